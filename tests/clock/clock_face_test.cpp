#include "clock_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "clock/clock_fixture.h"
#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "deskutils/numbers.h"

namespace monitor {
namespace {

constexpr uint8_t kFrameColour = 3, kDial = 15, kHand = 14, kSecond = 12, kText = 13;

const du::PsfFont& Font() {
  static const du::PsfFont font = du::PsfFont::Load(du::PsfFont::kDefaultPath);
  return font;
}

// The cell (rows and columns from 1) shows the character in the colour on
// colour 0; skip_top / skip_bottom leave out a pixel row the frame covers.
::testing::AssertionResult CellShows(const du::Frame& frame, int row, int col, uint8_t ch, uint8_t fg,
                                     bool skip_top = false, bool skip_bottom = false) {
  for (int r = skip_top ? 1 : 0; r < (skip_bottom ? 15 : 16); ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t want = (Font().row(ch, r) & (0x80 >> c)) ? fg : 0;
      uint8_t got = frame.at((col - 1) * 8 + c, (row - 1) * 16 + r);
      if (got != want)
        return ::testing::AssertionFailure()
               << "cell " << row << "," << col << " ('" << ch << "') pixel " << c << "," << r << ": "
               << int(got) << " instead of " << int(want);
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TextShows(const du::Frame& frame, int row, int col, const std::string& text,
                                     uint8_t fg) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto result = CellShows(frame, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), fg);
    if (!result) return result << " in \"" << text << "\"";
  }
  return ::testing::AssertionSuccess();
}

bool InDigitCell(int x, int y) {
  static const std::set<std::pair<int, int>> cells = {{1, 40},  {1, 41},  {30, 41}, {28, 25}, {28, 56},
                                                      {23, 14}, {23, 66}, {15, 11}, {15, 70}, {8, 14},
                                                      {8, 15},  {8, 66},  {3, 25},  {3, 26},  {3, 56}};
  return cells.count({y / 16 + 1, x / 8 + 1}) > 0;
}

// The pixels of a hand: the same line drawn alone.
std::vector<std::pair<int, int>> HandPixels(float angle, double x, double y) {
  du::Frame scratch;
  du::Painter painter(scratch);
  painter.set_world(-100, 100, 100, -100);
  painter.line({0, 0}, {du::Cosine(angle) * x, du::Sine(angle) * y}, 1);
  std::vector<std::pair<int, int>> pixels;
  for (int py = 0; py < du::kFrameHeight; ++py)
    for (int px = 0; px < du::kFrameWidth; ++px)
      if (scratch.at(px, py) == 1) pixels.emplace_back(px, py);
  return pixels;
}

// Where the date (row 6) and the time (row 23) are written.
bool InTextPlace(int x, int y) {
  int row = y / 16 + 1, col = x / 8 + 1;
  return (row == 6 && col >= 33 && col <= 50) || (row == 23 && col >= 36 && col <= 46);
}

// The share of a hand's pixels, outside the centre and the text places,
// that show the colour.
double ShareInColour(const du::Frame& frame, const std::vector<std::pair<int, int>>& pixels, uint8_t colour) {
  int count = 0, total = 0;
  for (auto [x, y] : pixels) {
    if ((std::abs(x - 320) < 4 && std::abs(y - 240) < 4) || InTextPlace(x, y)) continue;
    ++total;
    count += frame.at(x, y) == colour;
  }
  return total ? double(count) / total : 0;
}

// The pixel farthest from the centre.
std::pair<int, int> Tip(const std::vector<std::pair<int, int>>& pixels) {
  auto tip = pixels.front();
  for (auto p : pixels)
    if (std::hypot(p.first - 320, p.second - 240) > std::hypot(tip.first - 320, tip.second - 240)) tip = p;
  return tip;
}

constexpr float kAngleAt10 =
    static_cast<float>(35 * 3.14f / -30.0f);  // hour hand at 10:00, second hand at 50

class ClockFaceTest : public test::ClockFixture {
 protected:
  // Sets the time and runs one pass.
  bool PassAt(int hour, int minute, int second, int hundredths = 0, int day = 30, int month = 9) {
    SetTime(1995, month, day, hour, minute, second, hundredths);
    return face.Pass();
  }
  ClockFace face;
};

TEST_F(ClockFaceTest, DialHasHourNumbersFrameAndMinuteDots) {
  face.SetUp();
  const du::Frame& f = frame();
  // The frame on the outermost pixel rows and columns.
  for (int x = 0; x < du::kFrameWidth; ++x) {
    ASSERT_EQ(f.at(x, 0), kFrameColour) << x;
    ASSERT_EQ(f.at(x, 479), kFrameColour) << x;
  }
  for (int y = 0; y < du::kFrameHeight; ++y) {
    ASSERT_EQ(f.at(0, y), kFrameColour) << y;
    ASSERT_EQ(f.at(639, y), kFrameColour) << y;
  }
  // The hour numbers at their cells; the frame covers the top row of "12"
  // and the bottom row of "6".
  EXPECT_TRUE(CellShows(f, 1, 40, '1', kDial, true));
  EXPECT_TRUE(CellShows(f, 1, 41, '2', kDial, true));
  EXPECT_TRUE(CellShows(f, 30, 41, '6', kDial, false, true));
  const std::pair<int, const char*> right[] = {{56, "1"}, {66, "2"}, {70, "3"}, {66, "4"}, {56, "5"}};
  const int right_rows[] = {3, 8, 15, 23, 28};
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(TextShows(f, right_rows[i], right[i].first, right[i].second, kDial));
  EXPECT_TRUE(TextShows(f, 28, 25, "7", kDial));
  EXPECT_TRUE(TextShows(f, 23, 14, "8", kDial));
  EXPECT_TRUE(TextShows(f, 15, 11, "9", kDial));
  EXPECT_TRUE(TextShows(f, 8, 14, "10", kDial));
  EXPECT_TRUE(TextShows(f, 3, 25, "11", kDial));

  // The minute dots: every white pixel outside the digits lies on the
  // ellipse of 69 by 92 units, about 6 degrees apart.
  std::set<int> sixths;
  int dots = 0;
  for (int y = 1; y < 479; ++y)
    for (int x = 1; x < 639; ++x) {
      if (f.at(x, y) != kDial || InDigitCell(x, y)) continue;
      ++dots;
      double wx = (x - 320) / 639.0 * 200, wy = (240 - y) / 479.0 * 200;
      EXPECT_NEAR(std::hypot(wx / 69, wy / 92), 1.0, 0.01) << x << "," << y;
      double angle = std::atan2(wy / 92, wx / 69);
      if (angle < -0.01) angle += 2 * M_PI;
      sixths.insert(static_cast<int>(std::lround(angle / 0.104666)));
    }
  // The 61st dot falls on the pixel of the first, at 3 o'clock.
  EXPECT_EQ(dots, 60);
  EXPECT_EQ(sixths.size(), 60u);
  EXPECT_EQ(f.at(540, 240), kDial);
}

TEST_F(ClockFaceTest, MinuteDotLoopTakesSixtyOneSinglePrecisionSteps) {
  std::vector<float> angles = MinuteDotAngles();
  ASSERT_EQ(angles.size(), 61u);
  EXPECT_EQ(angles[0], 0.0f);
  EXPECT_EQ(angles[1], 0.104666f);
  EXPECT_LT(6.28f - angles.back(), 0.001f);
  EXPECT_GT(6.28f - angles.back(), 0.0f);
}

TEST_F(ClockFaceTest, HandsAtFiveSecondsPastTen) {
  face.SetUp();
  ASSERT_TRUE(PassAt(10, 0, 5));
  const du::Frame& f = frame();
  struct Hand {
    const char* name;
    float angle;
    double x, y;
    uint8_t colour;
    double clock_degrees;  // counter-clockwise from 3 o'clock
  };
  const Hand hands[] = {
      {"minute", static_cast<float>(-15 * 3.14f / -30.0f - 5 * 0.0017f), 67.5, 90, kHand, 90},
      {"hour", kAngleAt10, 45, 60, kHand, 150},
      {"second", static_cast<float>(-10 * 3.14f / -30.0f), 67.5, 90, kSecond, 60},
  };
  for (const Hand& hand : hands) {
    auto pixels = HandPixels(hand.angle, hand.x, hand.y);
    EXPECT_GT(ShareInColour(f, pixels, hand.colour), 0.97) << hand.name;
    // The tip, the pixel farthest from the centre, points where it should
    // on the round dial.
    auto tip = Tip(pixels);
    double wx = (tip.first - 320) / 639.0 * 200 / hand.x, wy = (240 - tip.second) / 479.0 * 200 / hand.y;
    double degrees = std::atan2(wy, wx) * 180 / M_PI;
    if (degrees < 0) degrees += 360;
    EXPECT_NEAR(degrees, hand.clock_degrees, 1.0) << hand.name;
    EXPECT_NEAR(std::hypot(tip.first - 320, tip.second - 240), hand.y == 90 ? 216 : 144, 4) << hand.name;
  }
  // The texts cover the hands where they cross.
  EXPECT_TRUE(TextShows(f, 23, 36, "10:00:05", kText));
  EXPECT_TRUE(TextShows(f, 6, 33, "September 30, 1995", kText));
}

TEST_F(ClockFaceTest, FirstUpdateOfMinuteZeroAndOneUpdatePerSecond) {
  face.SetUp();
  // Started in second 00: nothing until second 01.
  EXPECT_FALSE(PassAt(10, 0, 0, 20));
  for (uint8_t p : frame().pixels()) ASSERT_NE(p, kHand);
  EXPECT_TRUE(PassAt(10, 0, 0, 50));  // rounds to 10:00:01
  EXPECT_TRUE(TextShows(frame(), 23, 36, "10:00:01", kText));
  EXPECT_FALSE(PassAt(10, 0, 1, 49));
  EXPECT_TRUE(PassAt(10, 0, 1, 50));
}

TEST_F(ClockFaceTest, LastHalfSecondOfTheDayThenSecondOne) {
  face.SetUp();
  EXPECT_TRUE(PassAt(23, 59, 59));
  EXPECT_TRUE(PassAt(23, 59, 59, 60));  // 24:00:00
  EXPECT_TRUE(TextShows(frame(), 23, 36, "00:00:00", kText));
  EXPECT_TRUE(TextShows(frame(), 6, 33, "October 1, 1995", kText));
  EXPECT_FALSE(PassAt(0, 0, 0, 30, 1, 10));
  EXPECT_TRUE(PassAt(0, 0, 0, 50, 1, 10));  // 00:00:01
  EXPECT_TRUE(TextShows(frame(), 23, 36, "00:00:01", kText));
}

TEST_F(ClockFaceTest, ErasedSecondHandLeavesAGapUntilTheNextUpdate) {
  face.SetUp();
  auto hour_hand = HandPixels(kAngleAt10, 45, 60);
  ASSERT_TRUE(PassAt(10, 0, 40));
  EXPECT_GT(ShareInColour(frame(), hour_hand, kHand), 0.99);
  // At second 50 the second hand lies along the hour hand (same angle, the
  // rasterised lines share most pixels) ...
  ASSERT_TRUE(PassAt(10, 0, 50));
  EXPECT_GT(ShareInColour(frame(), hour_hand, kSecond), 0.85);
  // ... and is erased after the hour hand has been drawn again.
  ASSERT_TRUE(PassAt(10, 0, 51));
  EXPECT_GT(ShareInColour(frame(), hour_hand, 0), 0.85);
  ASSERT_TRUE(PassAt(10, 0, 52));
  EXPECT_GT(ShareInColour(frame(), hour_hand, kHand), 0.95);
}

TEST_F(ClockFaceTest, MinuteHandMovesInQuarterMinutes) {
  face.SetUp();
  ASSERT_TRUE(PassAt(10, 20, 5));
  auto at_5 = HandPixels(static_cast<float>(5 * 3.14f / -30.0f - 5 * 0.0017f), 67.5, 90);
  auto at_15 = HandPixels(static_cast<float>(5 * 3.14f / -30.0f - 15 * 0.0017f), 67.5, 90);
  auto tip_5 = Tip(at_5), tip_15 = Tip(at_15);
  ASSERT_NE(tip_5, tip_15);
  ASSERT_TRUE(PassAt(10, 20, 14));  // not yet moved
  EXPECT_EQ(frame().at(tip_5.first, tip_5.second), kHand);
  ASSERT_TRUE(PassAt(10, 20, 15));
  EXPECT_EQ(frame().at(tip_15.first, tip_15.second), kHand);
  EXPECT_EQ(frame().at(tip_5.first, tip_5.second), 0);
}

TEST_F(ClockFaceTest, DateTextReplacesTheLongerTextBefore) {
  face.SetUp();
  ASSERT_TRUE(PassAt(23, 59, 58));
  EXPECT_TRUE(TextShows(frame(), 6, 33, "September 30, 1995", kText));
  ASSERT_TRUE(PassAt(0, 0, 1, 0, 1, 10));
  EXPECT_TRUE(TextShows(frame(), 6, 33, "October 1, 1995   ", kText));
}

TEST_F(ClockFaceTest, FormatFilesChooseThePictures) {
  struct Case {
    const char* casform;
    const char* datform;
    std::string time;  // empty: nothing written
    std::string date;
    // Only the second format of each file closes it after writing; the
    // next update closes the others before it opens the file again.
    bool time_file_open, date_file_open;
  };
  double at = static_cast<double>(du::MakeInstant(1995, 9, 30, 10, 0, 5)) / 86400e6;
  const Case cases[] = {
      {"2", "2", "10:00:05", "September 30, 1995", false, true},
      {"1", "1", du::FormatDateTime(at, "ttttt"), "30 September, 1995", true, false},
      {"  2.0\r\n", "1,5\r\n", "10:00:05", "30 September, 1995", false, false},
      {"3", "0", "", "", true, true},
      {"0", "3", "", "", true, true},
      {"-1", "2.5", "", "", true, true},
  };
  auto is_open = [](int number) {
    try {
      du::AtEndOfFile(number);
      return true;
    } catch (const du::RuntimeError&) {
      return false;
    }
  };
  for (const Case& c : cases) {
    ClockFace clock;
    clock.SetUp();
    WriteFile("casform.idx", c.casform);
    WriteFile("datform.idx", c.datform);
    SetTime(1995, 9, 30, 10, 0, 5);
    ASSERT_TRUE(clock.Pass());
    if (!c.time.empty()) {
      EXPECT_TRUE(TextShows(frame(), 23, 36, c.time, kText)) << c.casform;
    }
    if (!c.date.empty()) {
      EXPECT_TRUE(TextShows(frame(), 6, 33, c.date, kText)) << c.datform;
    }
    int text_pixels = 0;
    for (uint8_t p : frame().pixels()) text_pixels += p == kText;
    if (c.time.empty() && c.date.empty()) {
      EXPECT_EQ(text_pixels, 0) << c.casform << " " << c.datform;
    }
    EXPECT_EQ(is_open(1), c.time_file_open) << c.casform;
    EXPECT_EQ(is_open(2), c.date_file_open) << c.datform;
  }
  du::CloseAllFiles();
}

TEST_F(ClockFaceTest, TextWrittenEarlierStaysWhenTheFormatWritesNothing) {
  face.SetUp();
  // At 10:20:35 and 36 no hand crosses the texts.
  ASSERT_TRUE(PassAt(10, 20, 35));
  WriteFile("casform.idx", "3");
  WriteFile("datform.idx", "0");
  ASSERT_TRUE(PassAt(10, 20, 36));
  EXPECT_TRUE(TextShows(frame(), 23, 36, "10:20:35", kText));
  EXPECT_TRUE(TextShows(frame(), 6, 33, "September 30, 1995", kText));
}

TEST_F(ClockFaceTest, MissingOrEmptyFormatFileEndsWithExitCode255AtTheFirstUpdate) {
  struct Case {
    const char* remove;  // the file removed, or
    const char* empty;   // the file left empty
    const char* message;
    bool time_drawn;
  };
  const Case cases[] = {
      {"casform.idx", nullptr, "File not found", false},
      {"datform.idx", nullptr, "File not found", true},
      {nullptr, "casform.idx", "Input past end of file", false},
      {nullptr, "datform.idx", "Input past end of file", true},
  };
  for (const Case& c : cases) {
    WriteFile("casform.idx", "2");
    WriteFile("datform.idx", "2");
    if (c.remove) std::filesystem::remove(c.remove);
    if (c.empty) WriteFile(c.empty, "");
    started.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = du::RunProgram({.break_ends_program = true}, [] { RunClock(); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(code, 255);
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), du::ProgramName() + ": " + c.message + "\n");
    EXPECT_TRUE(started.empty());
    // The hands stand; the time text only when its file was read.
    int hand = 0, text = 0;
    for (uint8_t p : frame().pixels()) {
      hand += p == kHand;
      text += p == kText;
    }
    EXPECT_GT(hand, 100) << c.message;
    EXPECT_EQ(text > 0, c.time_drawn) << (c.remove ? c.remove : c.empty);
  }
}

TEST_F(ClockFaceTest, AnyKeyReturnsToTextModeAndStartsUtils) {
  face.SetUp();
  ASSERT_TRUE(PassAt(10, 0, 5));
  console->events().push(du::ScanKey(du::scan::kF1));
  EXPECT_THROW(face.Pass(), du::ProgramExit);
  EXPECT_EQ(started, "./utils");
  EXPECT_EQ(graphics.mode(), 0);
}

// Ctrl+Break, and a key when "utils" is missing, end the clock with their
// report on the text screen and start nothing.
TEST_F(ClockFaceTest, BreakOrMissingUtilsEndsWithoutStartingAnything) {
  struct Case {
    bool remove_utils;
    uint8_t key;
    std::string out, err;
    int code;
  };
  const std::string missing = du::ProgramName() + ": File not found\n";
  for (const Case& c : {Case{true, ' ', "", missing, 255}, Case{false, 3, "*Break*\n", "", 0}}) {
    if (c.remove_utils) std::filesystem::remove("utils");
    console->events().push(du::CharKey(c.key));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = du::RunProgram({.break_ends_program = true}, [] { RunClock(); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), c.err);
    EXPECT_EQ(code, c.code);
    // A key leaves graphics before it starts "utils".
    if (c.key != 3) {
      EXPECT_EQ(graphics.mode(), 0);
    }
    EXPECT_TRUE(started.empty()) << c.out << c.err;
  }
}

}  // namespace
}  // namespace monitor
