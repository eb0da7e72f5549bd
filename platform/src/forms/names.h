// Property and control names compare with case ignored (internal).
#pragma once

#include <strings.h>

#include <string>
#include <string_view>

namespace du::forms {

inline bool SameName(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && strncasecmp(name.data(), wanted.data(), name.size()) == 0;
}

}  // namespace du::forms
