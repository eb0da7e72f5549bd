#include "clock_face.h"

#include <string>

#include "deskutils/console.h"
#include "deskutils/datetime.h"
#include "deskutils/files.h"
#include "deskutils/graphics.h"
#include "deskutils/numbers.h"
#include "deskutils/program.h"
#include "deskutils/textscreen.h"

namespace monitor {

namespace {

struct HourNumber {
  int row;
  int column;
  const char* text;
};

const HourNumber kHourNumbers[] = {
    {1, 40, "12"},
    {30, 41, "6"},
    {28, 25, "7                              5"},
    {23, 14, "8                                                   4"},
    {15, 11, "9                                                          3"},
    {8, 14, "10                                                  2"},
    {3, 25, "11                             1"},
};

// The hands' lengths in world units (about 216 and 144 pixels).
constexpr double kLongHandX = 67.5, kLongHandY = 90;
constexpr double kHourHandX = 45, kHourHandY = 60;

// The angle constants are single-precision values; the arithmetic around
// them is extended and only the stored angle is single.
constexpr float kRoughPi = 3.14f;
constexpr float kMinusThirty = -30.0f;
constexpr float kMinuteCreep = 0.0017f;
constexpr float kHourCreep = 0.0087f;

// steps x 3.14 / -30 - count x creep, counter-clockwise from 3 o'clock.
float AngleOf(int steps, int count, float creep) {
  long double angle =
      static_cast<long double>(steps) * kRoughPi / kMinusThirty - static_cast<long double>(count) * creep;
  return du::ToSingle(angle);
}

void DrawHand(float angle, double x, double y, int colour) {
  du::DrawLine({0, 0}, {du::Cosine(angle) * x, du::Sine(angle) * y}, colour);
}

// A two-digit field of the time text "hh:mm:ss", as a 16-bit integer.
int16_t Field(const std::string& text, std::size_t from) {
  return static_cast<int16_t>(du::RoundToInteger(du::TextToNumber(text.substr(from, 2))));
}

// Writes the text at its place; cells that only the earlier text of the
// same place covered are blanked, so exactly the new text shows.
void WriteReplacing(int row, int column, const std::string& text, int& last_length) {
  int length = static_cast<int>(text.size());
  du::PlaceCursor(row, column);
  du::PrintLine(text +
                std::string(static_cast<std::size_t>(last_length > length ? last_length - length : 0), ' '));
  last_length = length;
}

// One of the two text steps: its format file and place, and the two
// formats that write something.
struct TextStep {
  const char* file_name;
  int file_number;
  int row;
  int column;
  float open_format;
  const char* open_picture;
  float closing_format;
  const char* closing_picture;
};

const TextStep kTimeText{"casform.idx", 1, 23, 36, 1, "ttttt", 2, "hh:mm:ss"};
const TextStep kDateText{"datform.idx", 2, 6, 33, 2, "mmmm d, yyyy", 1, "d mmmm, yyyy"};

// Reads the step's format file anew and writes the text it selects.
float WriteFormattedText(const TextStep& step, int& last_length) {
  du::CloseFiles(step.file_number);
  du::OpenFile(step.file_name, step.file_number, du::kDefaultRecordLength, du::FileMode::Input);
  float format = du::ReadNumber(step.file_number);
  if (format == step.open_format) {
    // This format leaves the file open until the next update closes it.
    WriteReplacing(step.row, step.column, du::FormatDateTime(du::CurrentDateTime(), step.open_picture),
                   last_length);
  } else if (format == step.closing_format) {
    WriteReplacing(step.row, step.column, du::FormatDateTime(du::CurrentDateTime(), step.closing_picture),
                   last_length);
    du::CloseFiles(step.file_number);
  }
  return format;
}

// Sleeps until a key arrives or the time text next changes, so the loop
// costs nothing between updates.
void WaitForKeyOrNextSecond() { du::TheConsole().pump(du::MillisecondsToNextSecond()); }

}  // namespace

std::vector<float> MinuteDotAngles() {
  std::vector<float> angles;
  const float limit = 6.28f, step = 0.104666f;
  for (float i = 0; i <= limit; i = i + step) angles.push_back(i);
  return angles;
}

void ClockFace::SetUp() {
  du::SetScreenMode(12);
  du::SetWorldCoordinates(-100, 100, 100, -100);
  du::SetTextColours(15);
  for (const HourNumber& number : kHourNumbers) {
    du::PlaceCursor(number.row, number.column);
    du::PrintText(number.text);
  }
  du::DrawLine({-100, 100}, {100, 100}, 3);
  du::DrawLine({100, -100}, 3);
  du::DrawLine({-100, -100}, 3);
  du::DrawLine({-100, 100}, 3);
  for (float i : MinuteDotAngles()) du::PlotPoint({du::Cosine(i) * 69, du::Sine(i) * 92}, 15);
  du::SetTextColours(13);
}

bool ClockFace::Pass() {
  if (!du::ReadKeyNoWait().empty()) {
    du::SetScreenMode(0);
    du::StartProgram("utils");
  }
  std::string t = du::CurrentTimeText();
  if (Field(t, 6) == LastSecond) return false;
  Update(t);
  return true;
}

void ClockFace::Update(const std::string& t) {
  int16_t s = Field(t, 6);
  int16_t h = Field(t, 0);
  int16_t m = Field(t, 3);
  if (first_update_ || s == 15 || s == 30 || s == 45 || m != LastMinute) {
    DrawHand(MinAngle, kLongHandX, kLongHandY, 0);
    MinAngle = AngleOf(m - 15, s, kMinuteCreep);
    LastMinute = m;
    DrawHand(HourAngle, kHourHandX, kHourHandY, 0);
    HourAngle = AngleOf(5 * h - 15, m, kHourCreep);
    first_update_ = false;
  }
  DrawHand(MinAngle, kLongHandX, kLongHandY, HandColour);
  DrawHand(HourAngle, kHourHandX, kHourHandY, HandColour);
  // The old second hand goes after the other two are drawn, so where it
  // lay across them it leaves a gap until the next update.
  DrawHand(SecAngle, kLongHandX, kLongHandY, 0);
  SecAngle = AngleOf(s - 15, 0, 0);
  DrawHand(SecAngle, kLongHandX, kLongHandY, SecondColour);
  LastSecond = s;
  TimeFormat = WriteFormattedText(kTimeText, time_length_);
  DateFormat = WriteFormattedText(kDateText, date_length_);
}

void RunClock() {
  ClockFace face;
  face.SetUp();
  for (;;) {
    if (!face.Pass()) WaitForKeyOrNextSecond();
  }
}

}  // namespace monitor
