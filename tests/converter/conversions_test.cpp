/*
 * Checks the converter's arithmetic and its number text, from the typed string to the displayed
 * one. Fixed tables pin down known outputs and odd inputs, while a second implementation in
 * 128-bit arithmetic predicts the single-precision result for listed and pseudo-random inputs.
 * ExpectLikeModel joins the two: it runs ConvertText under ErrorOf, which gives the number of a
 * raised error or 0 for none, and compares text and bits with ModelResult. The order of
 * converter::Conversions() is itself under test, because the first table is walked alongside it by
 * index.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "conversions.h"
#include "deskutils/numbers.h"
#include "numbers/error_of.h"

namespace {

using converter::Conversion;
using converter::ConvertText;
using converter::FindConversion;
using converter::Operation;

const Conversion& Button(std::string_view form, std::string_view button) {
  const Conversion* conversion = FindConversion(form, button);
  // An unknown name in a test table throws here, so it shows up as a failed test rather than a
  // null dereference.
  if (!conversion) throw std::invalid_argument(std::string(form) + "." + std::string(button));
  return *conversion;
}

// Every button with input 1: the constant itself (or the formula at 1),
// written down from the conversion tables.
TEST(Conversions, EveryButtonAtOne) {
  // Expected texts follow the number format: a blank takes the place of the sign on non-negative
  // values, no zero stands before the point, and at most seven digits are shown, as in (1 - 32) *
  // 5 / 9 giving -17.22222.
  const struct {
    const char *module, *form, *button, *text;
  } cases[] = {
      {"CONVERT1", "frmkilomile", "cmdToKilometres", " 1.61"},
      {"CONVERT1", "frmkilomile", "cmdzkilonamile", " .62"},
      {"TEPLOTA", "frmteplota", "cmdToDegreesF", " 33.8"},
      {"TEPLOTA", "frmteplota", "cmdToDegreesC", "-17.22222"},
      {"METRFEET", "frmmetrfeet", "cmdmetertofeet", " 3.2808"},
      {"METRFEET", "frmmetrfeet", "cmdfeettometers", " .3048"},
      {"CMINCHES", "frmcminches", "cmdcmtoinches", " .3937"},
      {"CMINCHES", "frmcminches", "cmdinchestocm", " 2.54"},
      {"SQKIMI", "frmsqkimi", "cmdsqkitosqmi", " .3861"},
      {"SQKIMI", "frmsqkimi", "cmdsqmitosqki", " 2.5899"},
      {"MILIINCH", "frmmiliinch", "cmdmilitoinches", " .0394"},
      {"MILIINCH", "frmmiliinch", "cmdinchestomili", " 25.4"},
      {"INFEET", "frminfeet", "cmdintofeet", " .0833"},
      {"INFEET", "frminfeet", "cmdfeettoinches", " 12"},
      {"SQMETFE", "frmsqmetfe", "cmdsqmettofeet", " 10.76426"},
      {"SQMETFE", "frmsqmetfe", "cmdsqfeettomet", " .0929"},
      {"SQCMINCH", "frmsqcminch", "cmdsqcmtosqinch", " .155"},
      {"SQCMINCH", "frmsqcminch", "cmdsqinchtosqcm", " 6.4516"},
      {"SQMIINCH", "frmsqmiinch", "cmdsqmilitosqinch", " .0016"},
      {"SQMIINCH", "frmsqmiinch", "cmdsqinchtosqmili", " 645.16"},
      {"SQFEINCH", "frmSqfeinch", "cmdsqinchtosqfeet", " .0069"},
      {"SQFEINCH", "frmSqfeinch", "cmdsqfeettosqinch", " 144"},
      {"YARMETER", "frmyarmeter", "cmdmetertoyard", " 1.0936"},
      {"YARMETER", "frmyarmeter", "cmdyardtometer", " .9144"},
      {"SQKILACR", "frmsqkilacr", "cmdkilotoacres", " 247.1053"},
      {"SQKILACR", "frmsqkilacr", "cmdacrestokilo", " 4.046858E-03"},
      {"SQMETRYA", "frmsqmetrya", "cmdsqmeterstoyards", " 1.196"},
      {"SQMETRYA", "frmsqmetrya", "cmdsqyardstometers", " .8361"},
      {"SQMTRACR", "frmsqmetracr", "cmdmetertoacre", " .0002"},
      {"SQMTRACR", "frmsqmetracr", "cmdacretometer", " 4046.857"},
      {"SQMILEAC", "frmsqmilesacres", "cmdsqmilestoacres", " 640"},
      {"SQMILEAC", "frmsqmilesacres", "cmdacrestosqmiles", " .0016"},
      {"SQFETYAR", "frmsqfeetyard", "cmdsqfeettoyard", " .1111"},
      {"SQFETYAR", "frmsqfeetyard", "cmdsqyardtofeet", " 9"},
      {"KILOOUNC", "frmkiloounce", "cmdkilotoounce", " 35.274"},
      {"KILOOUNC", "frmkiloounce", "cmdouncetokilo", " .0284"},
      {"KILOPOUN", "frmkilopounds", "cmdkilotopounds", " 2.2046"},
      {"KILOPOUN", "frmkilopounds", "cmdpoundstokilo", " .4536"},
      {"USTONTON", "frmustonton", "cmdustometric", " .9072"},
      {"USTONTON", "frmustonton", "cmdmetrictous", " 1.1023"},
      {"LITRGALN", "frmlitrgalon", "cmdlitrtogalon", " .2642"},
      {"LITRGALN", "frmlitrgalon", "cmdgalontolitr", " 3.7854"},
      {"LITRUNCE", "frmlitrunce", "cmdlitrtounce", " 33.814"},
      {"LITRUNCE", "frmlitrunce", "cmduncetolitr", " .0296"},
      {"LITRQUAR", "frmlitrquarts", "cmdlitertoquarts", " 1.0567"},
      {"LITRQUAR", "frmlitrquarts", "cmdquartstoliters", " .9464"},
      {"LITRPINT", "frmlitrpint", "cmdlitrtopints", " 2.1134"},
      {"LITRPINT", "frmlitrpint", "cmdpinttolitr", " .4732"},
  };
  // Fatal, because the loop indexes Conversions() by the table's position.
  ASSERT_EQ(converter::Conversions().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const Conversion* conversion = FindConversion(c.form, c.button);
    ASSERT_NE(conversion, nullptr) << c.form << "." << c.button;
    // Comparing addresses proves both that the lookup found this entry and that it stands at this
    // position.
    EXPECT_EQ(conversion, &converter::Conversions()[i]) << c.button << " out of order";
    EXPECT_EQ(conversion->module, c.module) << c.button;
    EXPECT_EQ(ConvertText(*conversion, "1"), c.text) << c.form << "." << c.button;
  }
  EXPECT_EQ(FindConversion("frmkilomile", "cmdclose"), nullptr);
  EXPECT_EQ(FindConversion("frmsqfeinch", "cmdsqinchtosqfeet"), nullptr);  // names are exact
}

// An independent model of steps 4 and 5 in binary128: every operation is
// exact there or rounded at 113 bits and then, explicitly, to a 64-bit
// significand with ties to even.
using Quad = __float128;

Quad RoundTo64Bits(Quad value) {
  unsigned __int128 bits;
  std::memcpy(&bits, &value, sizeof bits);
  const unsigned __int128 sign = static_cast<unsigned __int128>(1) << 127;
  // The sign is set aside so that rounding is judged on the magnitude, the same way for negative
  // values.
  unsigned __int128 magnitude = bits & ~sign;
  // Binary128 holds 113 significant bits, so 49 go; unit is the weight of the last bit kept and
  // rest is what lies below it.
  const int dropped = 113 - 64;
  const unsigned __int128 unit = static_cast<unsigned __int128>(1) << dropped;
  const unsigned __int128 rest = magnitude & (unit - 1);
  magnitude -= rest;
  // A rest of exactly half goes up only when the last kept bit is 1, which makes it 0. A carry out
  // of the significand runs into the exponent field above it, which gives the correct next power
  // of two.
  if (rest > unit / 2 || (rest == unit / 2 && (magnitude & unit))) magnitude += unit;
  bits = (bits & sign) | magnitude;
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}

// The single-precision result, or infinity where step 5 overflows.
float ModelResult(const Conversion& conversion, float x) {
  // Widening is exact, and so is a product below: 24 bits times at most 53 need at most 77 of the
  // 113.
  const Quad q = x;
  Quad result = 0;
  switch (conversion.operation) {
    case Operation::kMultiply:
      // The constants fit a double, as AcreConstantIsDoublePrecision checks, so the detour through
      // double changes nothing.
      result = RoundTo64Bits(q * static_cast<Quad>(static_cast<double>(conversion.constant)));
      break;
    case Operation::kDivide:
      result = RoundTo64Bits(q / static_cast<Quad>(static_cast<double>(conversion.constant)));
      break;
    case Operation::kToFahrenheit:
      // Rounded after each step, as separate extended operations would be: 100 runs through 900
      // and 180 to 212.
      result = RoundTo64Bits(RoundTo64Bits(RoundTo64Bits(q * 9) / 5) + 32);
      break;
    case Operation::kToCelsius:
      result = RoundTo64Bits(RoundTo64Bits(RoundTo64Bits(q - 32) * 5) / 9);
      break;
  }
  // The rounding to single comes last; a value too large becomes infinity, which ExpectLikeModel
  // takes as error 6.
  return static_cast<float>(result);
}

void ExpectLikeModel(const Conversion& conversion, const std::string& input, float x) {
  const float model = ModelResult(conversion, x);
  std::string text;
  const int error = ErrorOf([&] { text = ConvertText(conversion, input); });
  if (std::isinf(model)) {
    ASSERT_EQ(error, 6) << conversion.button << " of \"" << input << "\"";
  } else {
    ASSERT_EQ(error, 0) << conversion.button << " of \"" << input << "\"";
    ASSERT_EQ(text, du::NumberToText(model)) << conversion.button << " of \"" << input << "\"";
    // The text shows only seven digits, so the single itself is compared too, bit for bit; that
    // also tells -0 from 0.
    const float y = du::ToSingle(converter::ConversionResult(conversion, x));
    ASSERT_EQ(std::memcmp(&y, &model, sizeof y), 0) << conversion.button << " of \"" << input << "\"";
  }
}

TEST(Conversions, AgreeWithAnIndependentModel) {
  const char* inputs[] = {"0", "1", "100", "0.1", "-5", "37", "-40", "1E8", "12345.67", "3.14159",
                          "-273.15", "1E-5", "6.02E23", "1E-38", "1E-44", "1E-45", "3E38",
                          "-3.4E38", "1.5E38", "9.4E37", "247.1053", "0.0929",
                          // Just below and just above where step 3 stops rounding to the
                          // largest single.
                          "3.4028235E38", "-3.4028235E38", "3.4028236E38",
                          // Here double instead of extended arithmetic gives
                          // another single result in the temperature formulas.
                          "1.90734866E-07", "1.60128149E+17"};
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const Conversion& conversion : converter::Conversions()) {
    for (const char* input : inputs) {
      // 3.4028236E38 becomes infinity here, so the model demands error 6 for it, while
      // 3.4028235E38 becomes the largest single.
      ExpectLikeModel(conversion, input, static_cast<float>(std::strtod(input, nullptr)));
    }
    for (int i = 0; i < 3000; ++i) {
      // Random bit patterns spread over all exponents, subnormal values included; a uniform range
      // would hardly touch the small ones.
      const uint32_t bits = random();
      float x;
      std::memcpy(&x, &bits, sizeof x);
      if (!std::isfinite(x)) continue;
      char input[32];
      std::snprintf(input, sizeof input, "%.9g", double(x));  // reads back as x
      ExpectLikeModel(conversion, input, x);
    }
  }
}

struct EdgeCase {
  const char *form, *button, *input, *text;
};

TEST(Conversions, EdgeCases) {
  // Blanks inside a number are passed over, so " 1 0 " is 10; reading stops at the first character
  // that does not fit, so 1,5 is 1 and 1.2.3 is 1.2. For 2E38 to Celsius the product with 5 is
  // about 1E39, beyond a single, yet the result 1.111111E+38 appears, because only the end result
  // is narrowed.
  const EdgeCase cases[] = {
      {"frmkilomile", "cmdToKilometres", "1", " 1.61"},
      {"frmkilomile", "cmdToKilometres", "100", " 161"},
      {"frmkilomile", "cmdToKilometres", "0.1", " .161"},
      {"frmkilomile", "cmdToKilometres", "-5", "-8.05"},
      {"frmkilomile", "cmdzkilonamile", "1E8", " 6.2E+07"},
      {"frmteplota", "cmdToDegreesF", "100", " 212"},
      {"frmteplota", "cmdToDegreesF", "37", " 98.6"},
      {"frmteplota", "cmdToDegreesF", "-40", "-40"},
      {"frmteplota", "cmdToDegreesC", "-40", "-40"},
      {"frmteplota", "cmdToDegreesC", "212", " 100"},
      {"frmteplota", "cmdToDegreesF", "      ", " 32"},
      {"frmteplota", "cmdToDegreesC", "      ", "-17.77778"},
      {"frmteplota", "cmdToDegreesC", "2E38", " 1.111111E+38"},
      {"frmsqmetracr", "cmdmetertoacre", "1", " .0002"},
      {"frmsqmetracr", "cmdacretometer", "1", " 4046.857"},
      {"frmsqmiinch", "cmdsqmilitosqinch", "1E-5", " 1.6E-08"},
      {"frmsqmetfe", "cmdsqfeettomet", "1", " .0929"},
      {"frmsqmetfe", "cmdsqmettofeet", "1", " 10.76426"},
      {"frmsqkilacr", "cmdkilotoacres", "1", " 247.1053"},
      {"frmsqkilacr", "cmdacrestokilo", "247.1053", " 1"},
      {"frmkilomile", "cmdToKilometres", "abc", " 0"},
      {"frmkilomile", "cmdToKilometres", "", " 0"},
      {"frmkilomile", "cmdToKilometres", "-", " 0"},
      {"frmkilomile", "cmdToKilometres", "12abc", " 19.32"},
      {"frmkilomile", "cmdToKilometres", "1,5", " 1.61"},
      {"frmkilomile", "cmdToKilometres", "1.2.3", " 1.932"},
      {"frmkilomile", "cmdToKilometres", " 1 0 ", " 16.1"},
  };
  for (const EdgeCase& c : cases) {
    EXPECT_EQ(ConvertText(Button(c.form, c.button), c.input), c.text)
        << c.form << "." << c.button << " of \"" << c.input << "\"";
  }
}

// The double constant of the acre button differs from its single value.
TEST(Conversions, AcreConstantIsDoublePrecision) {
  const Conversion& acre = Button("frmsqmetracr", "cmdacretometer");
  EXPECT_TRUE(acre.double_constant);
  EXPECT_EQ(acre.constant, static_cast<long double>(4046.8566));
  // Were the two equal, the check above could not tell which precision is stored.
  EXPECT_NE(acre.constant, static_cast<long double>(4046.8566f));
  for (const Conversion& conversion : converter::Conversions()) {
    if (&conversion == &acre) continue;
    EXPECT_FALSE(conversion.double_constant) << conversion.button;
    EXPECT_EQ(conversion.constant, static_cast<float>(conversion.constant)) << conversion.button;
  }
  // x = 24 shows it: with the single 4046.8566 the result would be 97124.56.
  EXPECT_EQ(ConvertText(acre, "24"), " 97124.55");
  // Works out the other result for real, so 24 is shown to tell the two constants apart.
  EXPECT_EQ(du::NumberToText(du::ToSingle(24.0L * 4046.8566f)), " 97124.56");
}

TEST(Conversions, DesignBlanksReadAsZero) {
  for (const Conversion& conversion : converter::Conversions()) {
    // The temperature formulas add or subtract 32, so a zero input does not give zero there.
    if (conversion.form == "frmteplota") continue;
    EXPECT_EQ(ConvertText(conversion, "       "), " 0") << conversion.button;
    // 1E-50 lies below the smallest single and becomes 0 on narrowing.
    EXPECT_EQ(ConvertText(conversion, "1E-50"), " 0") << conversion.button;
  }
}

TEST(Conversions, Overflow) {
  for (const Conversion& conversion : converter::Conversions()) {
    // 4E38 is above the largest single, about 3.4028235E38, so it fails before the formula runs;
    // even a constant such as .0002 that would shrink it does not help.
    EXPECT_EQ(ErrorOf([&] { ConvertText(conversion, "4E38"); }), 6) << conversion.button;
    EXPECT_EQ(ErrorOf([&] { ConvertText(conversion, "-4E38"); }), 6) << conversion.button;
  }
  // 2E38 itself fits, but 2E38 * 9 / 5 is 3.6E38 and does not.
  EXPECT_EQ(ErrorOf([] { ConvertText(Button("frmteplota", "cmdToDegreesF"), "2E38"); }), 6);
  // Step 3 passes 1E38; step 5 overflows.
  EXPECT_EQ(du::ToSingle(du::TextToNumber("1E38")), 1e38f);
  EXPECT_EQ(ErrorOf([] { ConvertText(Button("frmkiloounce", "cmdkilotoounce"), "1E38"); }), 6);
  // Errors of the reading pass through.
  EXPECT_EQ(ErrorOf([] { ConvertText(Button("frmkilomile", "cmdToKilometres"), "1.5%"); }), 13);
  EXPECT_EQ(ErrorOf([] { ConvertText(Button("frmkilomile", "cmdToKilometres"), "1E999"); }), 6);
}

}  // namespace
