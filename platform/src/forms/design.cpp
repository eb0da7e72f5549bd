/*
 * Looks up a control's extra design values by name, ignoring case; the first match wins.
 */
#include "deskutils/forms/design.h"

#include <strings.h>

namespace du {

const DesignValue* ControlDesign::extra(const std::string& wanted) const {
  for (const DesignValue& value : extras)
    if (strcasecmp(value.name.c_str(), wanted.c_str()) == 0) return &value;
  return nullptr;
}

int ControlDesign::extra_number(const std::string& wanted, int fallback) const {
  const DesignValue* value = extra(wanted);
  // A value of the other type counts as missing, so text stored under this name gives the
  // fallback. extra_text() does the same for numbers.
  return value && !value->is_text ? value->number : fallback;
}

std::string ControlDesign::extra_text(const std::string& wanted, const std::string& fallback) const {
  const DesignValue* value = extra(wanted);
  return value && value->is_text ? value->text : fallback;
}

}  // namespace du
