// Number services: numbers to text and back, precision changes, rounding
// and the few maths functions the programs call.
//
// Single precision is float, double precision is double, and the extended
// arithmetic with a 64-bit significand is long double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace du {

// A sign place (" " for 0 and up, "-" below) and the digits. A plain int
// picks the 32-bit overload; the text of a whole number does not depend on
// its width, so int16_t is there for callers that hold 16-bit values.
std::string NumberToText(int16_t value);
std::string NumberToText(int32_t value);
// A sign place, then the value rounded half-up (from its exact binary
// value) to 7 significant digits without trailing zeros; the exponent form
// "d.dddE+xx" when the digits do not fit in 7 places.
std::string NumberToText(float value);
// As for float, with 15 significant digits and "D" for the exponent.
std::string NumberToText(double value);

// Reads the number at the start of text as a double: leading blanks, tabs
// and line feeds are skipped, blanks, tabs, CR and LF inside the number
// too; sign, digits, one point, an exponent with E or D; "&H" hex, "&O" or
// "&" octal (16-bit two's complement when the value fits in 16 bits, else
// 32-bit). Reading stops at the first character that cannot continue; no
// digits give 0. A type mark "!", "#", "%" or "&" after the number is
// taken; "%" or "&" after a number that is not a whole 16- or 32-bit value
// raises 13. A value beyond the double range, or a hex or octal value
// beyond 32 bits, raises 6.
double TextToNumber(std::string_view text);

// Rounds to single precision, to nearest with ties to even. Raises 6 when
// the magnitude after rounding exceeds the largest finite single; values
// below the normal range become subnormal or 0 silently.
float ToSingle(long double value);

// Rounds to the nearest whole number, halves to even, as a 32-bit integer;
// raises 6 beyond the 32-bit range.
int32_t RoundToInteger(double value);
// The largest whole number not above value.
double Floor(double value);
double Power(double base, double exponent);
// The argument is in radians.
double Sine(double value);
double Cosine(double value);

}  // namespace du
