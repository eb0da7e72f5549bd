// The 24 conversion forms: one design and one pattern of handlers, with
// each form's own values as data.
#pragma once

#include <span>
#include <string_view>

#include "deskutils/forms.h"

namespace converter {

struct ConversionFormData {
  std::string_view module;
  std::string_view form;
  std::string_view caption;
  int top;
  // Which control stands at indices 1 to 4: T the text box, I Label1,
  // O Label2, R the output label.
  std::string_view order;
  std::string_view text_name;
  int text_left, text_width, text_blanks;
  int label1_left, label1_width;
  int label2_left, label2_width;
  std::string_view output_name;
  int output_blanks;
  int buttons_left, buttons_width;
  std::string_view button5_name, button5_caption;
  std::string_view button6_name, button6_caption;
  std::string_view close_name;
  int close_left, close_width;
  std::string_view close_caption;
};

// The 24 forms in menu order.
std::span<const ConversionFormData> ConversionForms();

// A conversion form's design, control indices 0 to 7.
du::FormDesign ConversionFormDesign(const ConversionFormData& data);

// The form variable of a conversion form by its name (frmkilomile ...).
du::Form& ConversionForm(std::string_view name);

}  // namespace converter
