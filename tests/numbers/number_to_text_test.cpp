#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "deskutils/numbers.h"
#include "numbers/error_of.h"

namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(NumberToText, SingleTable) {
  const FloatCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {1.61f, " 1.61"},
      {161.0f, " 161"},
      {0.161f, " .161"},
      {-8.05f, "-8.05"},
      {0.0002f, " .0002"},
      {62000000.0f, " 6.2E+07"},
      {1.6e-08f, " 1.6E-08"},
      {100.0f, " 100"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},  // the eighth digit rounds the seventh up
      {1e7f, " 1E+07"},
      {99999992.0f, " 9.999999E+07"},
      {0.1f, " .1"},
      {1e-7f, " .0000001"},  // e = -7 still fits the 7 places
      {1.5e-7f, " 1.5E-07"},
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {-160.0f / 9.0f, "-17.77778"},
      {4046.8566f, " 4046.857"},
      {FLT_MAX, " 3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {1e38f, " 1E+38"},
      {FLT_MIN, " 1.175494E-38"},
      {std::ldexp(1.0f, -149), " 1.401298E-45"},  // the smallest subnormal
      {9.9999995e-5f, " .0001"},  // rounding carries into a new leading digit
      // Exact ties round up, where printf would round to even.
      {1000000.5f, " 1000001"},
      {1048576.5f, " 1048577"},
      {-1000000.5f, "-1000001"},
      {1234567.5f, " 1234568"},
      {0.5f, " .5"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(du::NumberToText(c.value), c.text) << "value " << std::hexfloat << c.value;
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberToText, DoubleTable) {
  const DoubleCase cases[] = {
      {0.0, " 0"},
      {1.0 / 3.0, " .333333333333333"},
      {2.0 / 3.0, " .666666666666667"},
      {0.1, " .1"},
      {1.61, " 1.61"},  // no single-precision noise
      {double(1.61f), " 1.61000001430511"},
      {123456789012345.0, " 123456789012345"},
      {1234567890123456.0, " 1.23456789012346D+15"},
      {1e15, " 1D+15"},
      {1e14, " 100000000000000"},
      {1e-15, " .000000000000001"},
      {1.5e-16, " 1.5D-16"},
      {1e-300, " 1D-300"},
      {1e100, " 1D+100"},
      {-2.5e-100, "-2.5D-100"},
      {DBL_MAX, " 1.79769313486232D+308"},
      {4.9406564584124654e-324, " 4.94065645841247D-324"},
      {100000000000000.5, " 100000000000001"},  // exact tie, rounded up
      {-100000000000000.5, "-100000000000001"},
      {17.0, " 17"},
  };
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(du::NumberToText(c.value), c.text) << "value " << std::hexfloat << c.value;
  }
}

TEST(NumberToText, WholeNumbers) {
  EXPECT_EQ(du::NumberToText(0), " 0");
  EXPECT_EQ(du::NumberToText(1995), " 1995");
  EXPECT_EQ(du::NumberToText(-7), "-7");
  EXPECT_EQ(du::NumberToText(int16_t{-32768}), "-32768");
  EXPECT_EQ(du::NumberToText(int16_t{32767}), " 32767");
  EXPECT_EQ(du::NumberToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(du::NumberToText(INT32_MAX), " 2147483647");
  // Plain int, short and double literals each pick an overload.
  const short s = 12;
  EXPECT_EQ(du::NumberToText(s), " 12");
  EXPECT_EQ(du::NumberToText(1.0 / 3), " .333333333333333");
  EXPECT_EQ(du::NumberToText(1.0f / 3), " .3333333");
}

TEST(NumberToText, NotANumberOrInfinityIsOverflow) {
  EXPECT_EQ(ErrorOf([] { du::NumberToText(INFINITY); }), 6);
  EXPECT_EQ(ErrorOf([] { du::NumberToText(-HUGE_VAL); }), 6);
  EXPECT_EQ(ErrorOf([] { du::NumberToText(std::nan("")); }), 6);
}

// The text read back must be the value printf rounds to the same number of
// digits, except on exact ties, where the text is one unit further out.
template <typename Real>
void CheckAgainstPrintf(Real value, int precision) {
  const std::string text = du::NumberToText(value);
  ASSERT_TRUE(text[0] == (value < 0 ? '-' : ' ')) << text;
  std::string plain = text.substr(1);
  for (char& c : plain) {
    if (c == 'E' || c == 'D') c = 'e';
  }
  char exact[900];
  std::snprintf(exact, sizeof exact, "%.800e", std::fabs(double(value)));
  const std::string tail(exact + 1 + precision, std::strchr(exact, 'e'));
  const bool tie = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
  // Just above a tie printf rounds up as well.
  double reference = std::fabs(double(value));
  if (tie) reference = std::nextafter(reference, INFINITY);
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.*e", precision - 1, reference);
  ASSERT_EQ(std::strtod(plain.c_str(), nullptr), std::strtod(expected, nullptr))
      << "value " << std::hexfloat << value << " text " << text;
  // No trailing zeros in the digits, and never more digits than the precision.
  const std::string mantissa = plain.substr(0, plain.find('e'));
  if (mantissa.find('.') != std::string::npos) {
    ASSERT_NE(mantissa.back(), '0') << text;
    ASSERT_NE(mantissa.back(), '.') << text;
  }
  int digits = 0;
  for (char c : mantissa) digits += c >= '0' && c <= '9';
  ASSERT_LE(digits, precision) << text;
}

TEST(NumberToText, RandomSinglesAgreeWithPrintf) {
  std::mt19937 random(1);
  for (int i = 0; i < 50000; ++i) {
    uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || value == 0) continue;
    CheckAgainstPrintf(value, 7);
  }
  for (int i = 0; i < 20000; ++i) {  // short decimals, where ties and carries live
    CheckAgainstPrintf(float(int(random() % 2000001) - 1000000) / 8.0f, 7);
  }
}

TEST(NumberToText, RandomDoublesAgreeWithPrintf) {
  std::mt19937_64 random(2);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || value == 0) continue;
    CheckAgainstPrintf(value, 15);
  }
  for (int i = 0; i < 20000; ++i) {
    CheckAgainstPrintf(double(int64_t(random() % 2000000000000001) - 1000000000000000) / 4.0, 15);
  }
}

}  // namespace
