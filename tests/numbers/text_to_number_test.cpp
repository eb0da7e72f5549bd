/*
 * Pins down, as tables of exact inputs and results, how text becomes a double, how wide values
 * narrow to a single or a 32-bit integer, and how the math functions round and fail. The text
 * cases run through two helpers: one demands a value and no error, the other an error number, both
 * relying on ErrorOf to turn a raised error into a number. Unreadable text is not an error here:
 * it reads as 0, or as the part before the first character that does not fit.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "deskutils/numbers.h"
#include "numbers/error_of.h"

namespace {

struct ReadCase {
  const char* text;
  double value;
};

// Values are compared exactly, not within a tolerance, so a result one unit off in the last place
// fails. A failing case does not stop the ones after it.
void ExpectReads(std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    // NaN equals nothing, itself included, so a call that raises an error before assigning cannot
    // pass the value check by chance.
    double value = NAN;
    const int error = ErrorOf([&] { value = du::TextToNumber(c.text); });
    EXPECT_EQ(error, 0) << "text \"" << c.text << "\"";
    EXPECT_EQ(value, c.value) << "text \"" << c.text << "\"";
  }
}

struct ErrorCase {
  const char* text;
  int error;
};

void ExpectErrors(std::initializer_list<ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(ErrorOf([&] { du::TextToNumber(c.text); }), c.error) << "text \"" << c.text << "\"";
  }
}

TEST(TextToNumber, DecimalForms) {
  ExpectReads({
      {"17", 17}, {"+5", 5}, {"-5", -5}, {".5", 0.5}, {"5.", 5}, {"-0.25", -0.25},
      {"1E3", 1000}, {"1e3", 1000}, {"1D3", 1000}, {"1d-3", 0.001}, {"1E+3", 1000},
      {"2.5E-3", 0.0025}, {"007", 7}, {"1.5!", 1.5}, {"1.5#", 1.5},
  });
}

// An exponent counts only once it has a digit: "1E+" is 1, while "1E3.5" takes the exponent 3,
// drops ".5" and gives 1000.
TEST(TextToNumber, ReadingStopsAtTheFirstCharacterThatCannotContinue) {
  ExpectReads({
      {"", 0}, {"abc", 0}, {"12abc", 12}, {"1,5", 1}, {"1.2.3", 1.2}, {"-", 0}, {".", 0},
      {"--5", 0}, {"+-5", 0}, {"E5", 0}, {".E5", 0}, {"1E", 1}, {"1E+", 1}, {"1E3.5", 1000},
      {"1E3E4", 1000}, {"12@", 12}, {"12%3", 12}, {"$5", 0}, {"1-2", 1},
  });
}

TEST(TextToNumber, BlanksBeforeAndWithin) {
  ExpectReads({
      {"       ", 0}, {"  -5", -5}, {"\t\n 7", 7}, {"1 2 3", 123}, {"1\r\n2", 12},
      {"- 5", -5}, {"1 . 5", 1.5}, {"1 E 2", 100}, {"1E - 2", 0.01}, {"7   ", 7},
      {"12 %", 12}, {"1\t2", 12},
      // A carriage return is passed over only inside the number.
      {"\r7", 0},
  });
}

// A value that fits 16 bits is read as a signed 16-bit number, so &HFFFF is 65535 - 65536 = -1,
// while &H10000 needs more and stays 65536. The value decides, not the count of digits: leading
// zeros change nothing. Without a letter the digits are octal, so &18 stops at the 8 and gives 1.
TEST(TextToNumber, HexAndOctal) {
  ExpectReads({
      {"&HFFFF", -1}, {"&hff", 255}, {"&H7FFF", 32767}, {"&H8000", -32768},
      {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H80000000", -2147483648.0},
      {"&H7FFFFFFF", 2147483647}, {"&H0000000000FF", 255}, {"&O17", 15}, {"&o777", 511},
      {"&17", 15}, {"&18", 1}, {"&177777", -1}, {"&H", 0}, {"&", 0}, {"&HG", 0},
      {"&H1FG", 31}, {" &H 1F", 31}, {"&HFFFF%", -1}, {"&HFFFF&", -1}, {"-&H10", 0},
  });
  // Both texts are 2^32, the first value that 32 bits cannot hold.
  ExpectErrors({{"&H100000000", 6}, {"&O40000000000", 6}});
}

TEST(TextToNumber, TypeMarks) {
  ExpectReads({
      {"12!", 12}, {"12#", 12}, {"12%", 12}, {"12&", 12}, {"-32768%", -32768},
      {"32767%", 32767}, {"32768&", 32768}, {"-2147483648&", -2147483648.0},
      {"1E3%", 1000}, {"2.0%", 2}, {"%", 0}, {"abc%", 0},
  });
  // A % holds the number to 16 signed bits and an & to 32. A fraction under either mark is error
  // 13 rather than being rounded, yet 2.0% passes because its value is whole.
  ExpectErrors({
      {"1.5%", 13}, {"32768%", 13}, {"-32769%", 13}, {"2147483648&", 13}, {"1.5&", 13},
      {"1E10%", 13}, {"0.1 %", 13},
  });
}

TEST(TextToNumber, DoubleRange) {
  ExpectReads({
      {"1E308", 1e308}, {"1.7976931348623157E308", DBL_MAX}, {"-1.7976931348623157D308", -DBL_MAX},
      {"1E-400", 0}, {"4.9406564584124654E-324", 4.9406564584124654e-324},
      {"1E-99999999999999999999", 0}, {"0E99999", 0},
  });
  // The twenty-digit exponent would overflow a 64-bit counter, yet must still end as error 6, and
  // its negative twin above as 0.
  ExpectErrors({{"1.8E308", 6}, {"-1E309", 6}, {"1D999", 6}, {"1E99999999999999999999", 6}});
}

TEST(TextToNumber, CorrectlyRounded) {
  ExpectReads({
      {"0.1", 0.1}, {"4046.8566", 4046.8566}, {"1.61", 1.61},
      {"9007199254740993", 9007199254740992.0},  // a tie, to even
      {"9007199254740995", 9007199254740996.0},
      {"2.2250738585072011E-308", 2.2250738585072011e-308},
      // Halfway between two doubles, and just below it.
      {"0.3000000000000000166533453693773481063544750213623046875", 0.30000000000000004},
      {"0.3000000000000000166533453693773481063544750213623046874", 0.3},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  });
}

// A locale with a decimal comma, built into a folder of its own, so that
// the test runs where no German locale is installed.
TEST(TextToNumber, LocaleDoesNotMatter) {
  const char* source = "/usr/share/i18n/locales/de_DE";
  if (!std::filesystem::exists(source))
    GTEST_SKIP() << "no " << source << " to build a locale with a decimal comma from (Debian package locales)";
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
  char folder[] = "/tmp/du-locale-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string build = std::string("localedef -i de_DE -f UTF-8 ") + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  // glibc reads LOCPATH at each setlocale.
  setenv("LOCPATH", folder, 1);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  // Shows that the comma is really in force; without it the conversions below would prove nothing.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  const double value = du::TextToNumber("1.5");
  const std::string text = du::NumberToText(2.25);
  // The locale belongs to the whole process, so it is put back before the results are compared and
  // later tests run.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(text, " 2.25");
}

TEST(ToSingle, RoundsToNearestEven) {
  EXPECT_EQ(du::ToSingle(1.0L), 1.0f);
  EXPECT_EQ(du::ToSingle(1.0L + std::ldexp(1.0L, -24)), 1.0f);  // tie, to even
  EXPECT_EQ(du::ToSingle(1.0L + 3 * std::ldexp(1.0L, -24)), 1.0f + std::ldexp(1.0f, -22));
  // The 2^-60 is lost if the value passes through a double on its way, leaving a tie that would
  // round down to 1.
  EXPECT_EQ(du::ToSingle(1.0L + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -60)),
            1.0f + std::ldexp(1.0f, -23));  // just above a tie: no double rounding
  EXPECT_EQ(du::ToSingle(0.1L), 0.1f);
  EXPECT_EQ(du::ToSingle(-2.5L), -2.5f);
}

TEST(ToSingle, LargestSingleAndOverflow) {
  const long double max = FLT_MAX;
  const long double half_ulp = std::ldexp(1.0L, 103);  // FLT_MAX's unit is 2^104
  EXPECT_EQ(du::ToSingle(max), FLT_MAX);
  // Near 2^128 a long double with a 64-bit significand steps by 2^64, about 1.8e19, so taking off
  // 1e20 really moves the value below the tie.
  EXPECT_EQ(du::ToSingle(max + half_ulp - 1e20L), FLT_MAX);  // rounds down to it
  EXPECT_EQ(du::ToSingle(-(max + half_ulp - 1e20L)), -FLT_MAX);
  EXPECT_EQ(ErrorOf([&] { du::ToSingle(max + half_ulp); }), 6);  // the tie goes up: odd max
  EXPECT_EQ(ErrorOf([&] { du::ToSingle(-(max + half_ulp)); }), 6);
  EXPECT_EQ(ErrorOf([] { du::ToSingle(4e38L); }), 6);
  EXPECT_EQ(ErrorOf([] { du::ToSingle(1e4000L); }), 6);
  EXPECT_EQ(ErrorOf([] { du::ToSingle(HUGE_VALL); }), 6);
}

TEST(ToSingle, TinyValuesPassSilently) {
  EXPECT_EQ(du::ToSingle(1e-50L), 0.0f);
  // Zero and negative zero compare equal, so the sign of the result is left open.
  EXPECT_EQ(du::ToSingle(-1e-50L), 0.0f);
  const float subnormal = du::ToSingle(1e-40L);
  EXPECT_EQ(std::fpclassify(subnormal), FP_SUBNORMAL);
  EXPECT_EQ(subnormal, 1e-40f);
  EXPECT_EQ(du::ToSingle(std::ldexp(1.0L, -149)), std::ldexp(1.0f, -149));
  EXPECT_EQ(du::ToSingle(std::ldexp(1.0L, -150)), 0.0f);  // tie, to even (0)
  // This is three quarters of the smallest subnormal, past the halfway point, so it rounds up to
  // it.
  EXPECT_EQ(du::ToSingle(std::ldexp(3.0L, -151)), std::ldexp(1.0f, -149));
}

TEST(RoundToInteger, HalvesToEvenWithin32Bits) {
  const struct {
    double value;
    int32_t result;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
               {-3.6, -4}, {2147483647.4, 2147483647}, {-2147483648.5, INT32_MIN}, {1995.0, 1995}};
  for (const auto& c : cases) EXPECT_EQ(du::RoundToInteger(c.value), c.result) << c.value;
  // The range applies after rounding: this tie goes to the even 2147483648, which does not fit,
  // whereas -2147483648.5 in the table goes to -2147483648, which does.
  EXPECT_EQ(ErrorOf([] { du::RoundToInteger(2147483647.5); }), 6);
  EXPECT_EQ(ErrorOf([] { du::RoundToInteger(-2147483649.0); }), 6);
  EXPECT_EQ(ErrorOf([] { du::RoundToInteger(1e300); }), 6);
  EXPECT_EQ(ErrorOf([] { du::RoundToInteger(std::nan("")); }), 6);
}

TEST(MathFunctions, FloorPowerSineCosine) {
  EXPECT_EQ(du::Floor(2.9), 2);
  EXPECT_EQ(du::Floor(-1.5), -2);
  // The single nearest 0.6 is about 0.60000002, so the product is about 3.0000001 and its floor 3.
  EXPECT_EQ(du::Floor(5 * double(0.6f)), 3);  // the single 0.6 lies above 0.6
  EXPECT_EQ(du::Power(2, 10), 1024);
  EXPECT_EQ(du::Power(-2, 3), -8);
  EXPECT_EQ(du::Power(0, 0), 1);
  // Each way to fail has its own number: 11 for zero to a negative power, 5 for a negative base
  // with a fractional exponent, even though -8 has a real cube root, and 6 for a result beyond the
  // double range.
  EXPECT_EQ(ErrorOf([] { du::Power(0, -1); }), 11);
  EXPECT_EQ(ErrorOf([] { du::Power(-8, 1.0 / 3); }), 5);
  EXPECT_EQ(ErrorOf([] { du::Power(10, 400); }), 6);
  EXPECT_DOUBLE_EQ(du::Sine(std::numbers::pi / 2), 1);
  EXPECT_DOUBLE_EQ(du::Cosine(std::numbers::pi), -1);
  EXPECT_EQ(du::Sine(0), 0);
}

}  // namespace
