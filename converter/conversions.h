// The arithmetic of the 24 conversion forms: for each conversion button
// what it computes, and the one routine that turns the input text into the
// output text.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace converter {

enum class Operation {
  kMultiply,      // x * constant
  kDivide,        // x / constant
  kToFahrenheit,  // ((x * 9) / 5) + 32
  kToCelsius,     // ((x - 32) * 5) / 9
};

struct Conversion {
  std::string_view module;  // "CONVERT1" ... "LITRPINT"
  std::string_view form;    // "frmkilomile" ...
  std::string_view button;  // "cmdToKilometres" ...
  Operation operation;
  // The stored constant, widened exactly: a single-precision value except
  // on "cmdacretometer", whose 4046.8566 is double precision. Unused by
  // the temperature formulas.
  long double constant;
  bool double_constant;
};

// All 48 conversion buttons, in module order, button 5 before button 6.
std::span<const Conversion> Conversions();

// The conversion of a button of a form; nullptr for any other pair.
const Conversion* FindConversion(std::string_view form, std::string_view button);

// Step 4 of a conversion: the result from the single-precision input at
// extended precision, each operation rounded to a 64-bit significand.
long double ConversionResult(const Conversion& conversion, float x);

// The whole conversion of an input text into the output text: TextToNumber,
// single precision (6 beyond its range), the arithmetic, single precision
// again (6 beyond its range), NumberToText. Errors of TextToNumber (13, 6)
// pass through.
std::string ConvertText(const Conversion& conversion, std::string_view input);

}  // namespace converter
