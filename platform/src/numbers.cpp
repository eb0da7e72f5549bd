#include "deskutils/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "deskutils/errors.h"

namespace du {

namespace {

std::string WholeNumberText(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

// Enough digits after the first that printf writes the exact expansion of
// a value with the given significand width and lowest bit exponent: the
// expansion ends at the lowest bit's place, 10^q for 2^q below 1.
int ExactPrecision(double value, int significand_bits, int lowest_exponent) {
  int top;
  std::frexp(value, &top);  // value < 2^top
  const int lowest_bit = std::max(top - significand_bits, lowest_exponent);
  const int first_digit = static_cast<int>(std::ceil(top * 0.30103)) + 1;  // upper bound
  return first_digit - std::min(lowest_bit, 0) + 1;
}

// The decimal form of a finite, non-zero value rounded to `precision`
// significant digits, halves away from zero. From the exact expansion the
// first dropped digit alone decides the rounding.
std::string RealText(double value, int precision, char exponent_letter) {
  char buffer[800];
  const int exact_digits = precision == 7 ? ExactPrecision(value, FLT_MANT_DIG, -149)
                                          : ExactPrecision(value, DBL_MANT_DIG, -1074);
  std::snprintf(buffer, sizeof buffer, "%.*e", std::max(exact_digits, precision + 1),
                std::fabs(value));
  // buffer: d.ddd...e[+-]xx
  std::string digits;
  digits.push_back(buffer[0]);
  const char* p = buffer + 2;
  while (*p != 'e') digits.push_back(*p++);
  int exponent = std::atoi(p + 1);  // of the first digit

  const bool round_up = digits[precision] >= '5';
  digits.resize(precision);
  if (round_up) {
    int i = precision - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // value = D x 10^e with D the n digits.
  const int n = static_cast<int>(digits.size());
  const int e = exponent - (n - 1);
  std::string text(value < 0 ? "-" : " ");
  if (std::abs(e) > precision || e + n > precision) {
    text += digits[0];
    if (n > 1) {
      text += '.';
      text.append(digits, 1);
    }
    const int shown = e + n - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%c%02d", exponent_letter, shown < 0 ? '-' : '+',
                  std::abs(shown));
    text += tail;
  } else if (e >= 0) {
    text += digits;
    text.append(e, '0');
  } else if (e + n >= 1) {
    text.append(digits, 0, e + n);
    text += '.';
    text.append(digits, e + n);
  } else {
    text += '.';
    text.append(-(e + n), '0');
    text += digits;
  }
  return text;
}

std::string FloatingText(double value, int precision, char exponent_letter) {
  if (std::isnan(value) || std::isinf(value)) RaiseError(err::kOverflow);
  if (value == 0) return " 0";
  return RealText(value, precision, exponent_letter);
}

bool IsBlankWithin(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Walks the text of TextToNumber: after the number has begun, the blanks
// inside it are passed over before every character.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  void SkipLeading() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n'))
      ++pos_;
  }
  // The next character inside the number, 0 at the end.
  char Peek() {
    while (pos_ < text_.size() && IsBlankWithin(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  // The very next character, no blanks passed over (the number's first).
  char PeekFirst() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void Next() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  return v < base ? v : -1;
}

// "&H..." or "&O..." / "&...", the "&" already taken.
double ReadRadixNumber(NumberReader& reader) {
  int base = 8;
  const char c = reader.Peek();
  if (c == 'H' || c == 'h') {
    base = 16;
    reader.Next();
  } else if (c == 'O' || c == 'o') {
    reader.Next();
  }
  uint64_t value = 0;
  for (int d; (d = DigitValue(reader.Peek(), base)) >= 0; reader.Next()) {
    value = value * base + d;
    if (value > 0xFFFFFFFFu) RaiseError(err::kOverflow);
  }
  if (value <= 0xFFFF) return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

locale_t CLocale() {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c_locale;
}

double ReadDecimalNumber(NumberReader& reader) {
  // A clean copy for strtod: sign, digits, point, exponent.
  std::string clean;
  bool any_digit = false;
  char c = reader.PeekFirst();
  if (c == '+' || c == '-') {
    clean += c;
    reader.Next();
  } else if (!IsDigit(c) && c != '.') {
    return 0;  // a CR before the number is not passed over
  }
  for (; IsDigit(c = reader.Peek()); reader.Next()) {
    clean += c;
    any_digit = true;
  }
  if (c == '.') {
    clean += '.';
    reader.Next();
    for (; IsDigit(c = reader.Peek()); reader.Next()) {
      clean += c;
      any_digit = true;
    }
  }
  if (!any_digit) return 0;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    reader.Next();
    std::string exponent = "e";
    c = reader.Peek();
    if (c == '+' || c == '-') {
      exponent += c;
      reader.Next();
    }
    bool exponent_digit = false;
    for (; IsDigit(c = reader.Peek()); reader.Next()) {
      exponent += c;
      exponent_digit = true;
    }
    if (exponent_digit) clean += exponent;
  }
  const double value = strtod_l(clean.c_str(), nullptr, CLocale());
  if (std::isinf(value)) RaiseError(err::kOverflow);
  return value == 0 ? 0.0 : value;
}

bool IsWhole(double value, double low, double high) {
  return value >= low && value <= high && value == std::floor(value);
}

}  // namespace

std::string NumberToText(int16_t value) { return WholeNumberText(value); }
std::string NumberToText(int32_t value) { return WholeNumberText(value); }
std::string NumberToText(float value) { return FloatingText(value, 7, 'E'); }
std::string NumberToText(double value) { return FloatingText(value, 15, 'D'); }

double TextToNumber(std::string_view text) {
  NumberReader reader(text);
  reader.SkipLeading();
  double value;
  if (reader.PeekFirst() == '&') {
    reader.Next();
    value = ReadRadixNumber(reader);
  } else {
    value = ReadDecimalNumber(reader);
  }
  switch (reader.Peek()) {
    case '%':
      if (!IsWhole(value, INT16_MIN, INT16_MAX)) RaiseError(err::kTypeMismatch);
      break;
    case '&':
      if (!IsWhole(value, INT32_MIN, INT32_MAX)) RaiseError(err::kTypeMismatch);
      break;
    default:
      break;  // "!" and "#" change nothing; anything else just ends the number.
  }
  return value;
}

float ToSingle(long double value) {
  const float single = static_cast<float>(value);
  if (std::isinf(single)) RaiseError(err::kOverflow);
  return single;
}

int32_t RoundToInteger(double value) {
  const double rounded = std::nearbyint(value);  // the default mode: halves to even
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) RaiseError(err::kOverflow);
  return static_cast<int32_t>(rounded);
}

double Floor(double value) { return std::floor(value); }

double Power(double base, double exponent) {
  if (base == 0 && exponent < 0) RaiseError(err::kDivisionByZero);
  if (base < 0 && exponent != std::floor(exponent)) RaiseError(err::kIllegalFunctionCall);
  const double result = std::pow(base, exponent);
  if (std::isinf(result)) RaiseError(err::kOverflow);
  return result;
}

double Sine(double value) { return std::sin(value); }
double Cosine(double value) { return std::cos(value); }

}  // namespace du
