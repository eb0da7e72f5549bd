/*
 * Holds the arithmetic behind the conversion buttons as a constant table and applies it to text. A
 * caller finds a row with FindConversion and passes it with the typed text to ConvertText, which
 * turns the text into a single, has ConversionResult compute in extended precision, and rounds
 * back to single before making text again. Nothing here changes after start, so calls do not
 * affect one another.
 */
#include "conversions.h"

#include <array>

#include "deskutils/numbers.h"

namespace converter {

namespace {

// A factor written as a float literal is the single-precision constant; the
// one double literal is the double-precision constant.
constexpr Conversion Times(std::string_view module, std::string_view form,
                           std::string_view button, float factor) {
  return {module, form, button, Operation::kMultiply, factor, false};
}

// Division is kept as its own operation because multiplying by a rounded reciprocal could give
// other last digits. For example, 10 divided by 0.0929 gives about 107.64. The divisor must not be
// zero.
constexpr Conversion DividedBy(std::string_view module, std::string_view form,
                               std::string_view button, float divisor) {
  return {module, form, button, Operation::kDivide, divisor, false};
}

// The size is two rows for each of the 24 forms. One row too many does not compile, but one too
// few does and leaves a default row at the end, so change the number together with the rows. The
// temperature rows carry 0 because their operations do not read the constant.
constexpr std::array<Conversion, 48> kConversions = {{
    Times("CONVERT1", "frmkilomile", "cmdToKilometres", 1.61f),
    Times("CONVERT1", "frmkilomile", "cmdzkilonamile", 0.62f),
    {"TEPLOTA", "frmteplota", "cmdToDegreesF", Operation::kToFahrenheit, 0, false},
    {"TEPLOTA", "frmteplota", "cmdToDegreesC", Operation::kToCelsius, 0, false},
    Times("METRFEET", "frmmetrfeet", "cmdmetertofeet", 3.2808f),
    Times("METRFEET", "frmmetrfeet", "cmdfeettometers", 0.3048f),
    Times("CMINCHES", "frmcminches", "cmdcmtoinches", 0.3937f),
    Times("CMINCHES", "frmcminches", "cmdinchestocm", 2.54f),
    Times("SQKIMI", "frmsqkimi", "cmdsqkitosqmi", 0.3861f),
    Times("SQKIMI", "frmsqkimi", "cmdsqmitosqki", 2.5899f),
    Times("MILIINCH", "frmmiliinch", "cmdmilitoinches", 0.0394f),
    Times("MILIINCH", "frmmiliinch", "cmdinchestomili", 25.4f),
    Times("INFEET", "frminfeet", "cmdintofeet", 0.0833f),
    Times("INFEET", "frminfeet", "cmdfeettoinches", 12.0f),
    DividedBy("SQMETFE", "frmsqmetfe", "cmdsqmettofeet", 0.0929f),
    Times("SQMETFE", "frmsqmetfe", "cmdsqfeettomet", 0.0929f),
    Times("SQCMINCH", "frmsqcminch", "cmdsqcmtosqinch", 0.155f),
    Times("SQCMINCH", "frmsqcminch", "cmdsqinchtosqcm", 6.4516f),
    Times("SQMIINCH", "frmsqmiinch", "cmdsqmilitosqinch", 0.0016f),
    Times("SQMIINCH", "frmsqmiinch", "cmdsqinchtosqmili", 645.16f),
    Times("SQFEINCH", "frmSqfeinch", "cmdsqinchtosqfeet", 0.0069f),
    Times("SQFEINCH", "frmSqfeinch", "cmdsqfeettosqinch", 144.0f),
    Times("YARMETER", "frmyarmeter", "cmdmetertoyard", 1.0936f),
    Times("YARMETER", "frmyarmeter", "cmdyardtometer", 0.9144f),
    Times("SQKILACR", "frmsqkilacr", "cmdkilotoacres", 247.1053f),
    DividedBy("SQKILACR", "frmsqkilacr", "cmdacrestokilo", 247.1053f),
    Times("SQMETRYA", "frmsqmetrya", "cmdsqmeterstoyards", 1.196f),
    Times("SQMETRYA", "frmsqmetrya", "cmdsqyardstometers", 0.8361f),
    Times("SQMTRACR", "frmsqmetracr", "cmdmetertoacre", 0.0002f),
    {"SQMTRACR", "frmsqmetracr", "cmdacretometer", Operation::kMultiply, 4046.8566, true},
    Times("SQMILEAC", "frmsqmilesacres", "cmdsqmilestoacres", 640.0f),
    Times("SQMILEAC", "frmsqmilesacres", "cmdacrestosqmiles", 0.0016f),
    Times("SQFETYAR", "frmsqfeetyard", "cmdsqfeettoyard", 0.1111f),
    Times("SQFETYAR", "frmsqfeetyard", "cmdsqyardtofeet", 9.0f),
    Times("KILOOUNC", "frmkiloounce", "cmdkilotoounce", 35.274f),
    Times("KILOOUNC", "frmkiloounce", "cmdouncetokilo", 0.0284f),
    Times("KILOPOUN", "frmkilopounds", "cmdkilotopounds", 2.2046f),
    Times("KILOPOUN", "frmkilopounds", "cmdpoundstokilo", 0.4536f),
    Times("USTONTON", "frmustonton", "cmdustometric", 0.9072f),
    Times("USTONTON", "frmustonton", "cmdmetrictous", 1.1023f),
    Times("LITRGALN", "frmlitrgalon", "cmdlitrtogalon", 0.2642f),
    Times("LITRGALN", "frmlitrgalon", "cmdgalontolitr", 3.7854f),
    Times("LITRUNCE", "frmlitrunce", "cmdlitrtounce", 33.814f),
    Times("LITRUNCE", "frmlitrunce", "cmduncetolitr", 0.0296f),
    Times("LITRQUAR", "frmlitrquarts", "cmdlitertoquarts", 1.0567f),
    Times("LITRQUAR", "frmlitrquarts", "cmdquartstoliters", 0.9464f),
    Times("LITRPINT", "frmlitrpint", "cmdlitrtopints", 2.1134f),
    Times("LITRPINT", "frmlitrpint", "cmdpinttolitr", 0.4732f),
}};

}  // namespace

std::span<const Conversion> Conversions() { return kConversions; }

// Both names must match exactly, including case, and the first match wins. The pointer leads into
// the constant table, so it stays valid and must not be freed; null means there is no such pair.
const Conversion* FindConversion(std::string_view form, std::string_view button) {
  for (const Conversion& conversion : kConversions) {
    if (conversion.form == form && conversion.button == button) return &conversion;
  }
  return nullptr;
}

// Returns the unrounded extended value; ConvertText does the rounding to single.
long double ConversionResult(const Conversion& conversion, float x) {
  // long double carries a 64-bit significand: a product with a single
  // constant is exact, everything else is rounded there once per step.
  const long double value = x;
  switch (conversion.operation) {
    case Operation::kMultiply: return value * conversion.constant;
    case Operation::kDivide: return value / conversion.constant;
    // Multiplying before dividing keeps the rounding late: 37 gives 333, then 66.6, then 98.6.
    case Operation::kToFahrenheit: return ((value * 9.0L) / 5.0L) + 32.0L;
    // The 32 has to come off before scaling: 212 gives 180, then 900, then 100.
    case Operation::kToCelsius: return ((value - 32.0L) * 5.0L) / 9.0L;
  }
  // Reached only for an operation outside the four cases, and then the input comes back unchanged.
  return value;
}

std::string ConvertText(const Conversion& conversion, std::string_view input) {
  // The input is rounded to single before any arithmetic, so digits beyond its 24-bit significand
  // are lost here: 16777217 is converted as 16777216.
  const float x = du::ToSingle(du::TextToNumber(input));
  return du::NumberToText(du::ToSingle(ConversionResult(conversion, x)));
}

}  // namespace converter
