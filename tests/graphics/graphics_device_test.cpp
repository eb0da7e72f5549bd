/*
 * Drives the text and drawing functions through a headless console and an offscreen device, then
 * compares the frame's pixels, the console's own cells, the error numbers and the PNG file with
 * what is expected. Those functions take neither console nor device as an argument, so a
 * ConsoleScope and a GraphicsScope have to be in place first. SetScreenMode(12) then switches from
 * text to graphics, and output lands in the device's frame. The last test needs none of this and
 * loads the font directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/graphics.h"
#include "deskutils/textscreen.h"
#include "graphics/frame_png.h"

namespace du {
namespace {

// Pixels of one 8 x 16 text cell (rows and columns from 1) against the
// glyph in the given colour on colour 0.
::testing::AssertionResult CellShows(const Frame& frame, int row, int col, uint8_t ch, uint8_t fg) {
  // Static, so the font file is loaded on the first call and not again for every cell checked.
  static const PsfFont font = PsfFont::Load(PsfFont::kDefaultPath);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c) {
      // The top bit of a font row is the leftmost pixel: c = 0 tests 0x80 and c = 7 tests 0x01.
      uint8_t want = (font.row(ch, r) & (0x80 >> c)) ? fg : 0;
      // Cell 30,80 starts at x = 632, y = 464 and ends at 639,479, the last pixel of the frame.
      uint8_t got = frame.at((col - 1) * 8 + c, (row - 1) * 16 + r);
      if (got != want)
        return ::testing::AssertionFailure() << "cell " << row << "," << col << " pixel " << c << "," << r
                                             << ": " << int(got) << " instead of " << int(want);
    }
  return ::testing::AssertionSuccess();
}

// Gives 0 when nothing is thrown, so a comparison with an error number also fails if the error is
// absent. Exceptions of other types pass through to the test.
int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

class GraphicsTest : public ::testing::Test {
 protected:
  // Declaration order matters: each scope is built after the object it is given, and destroyed
  // before it.
  std::unique_ptr<Console> console = MakeHeadlessConsole();
  ConsoleScope console_scope{*console};
  GraphicsDevice device{GraphicsKind::Offscreen};
  GraphicsScope graphics_scope{device};
};

TEST_F(GraphicsTest, TextInModeTwelveFillsWholeCellsOfTheFrame) {
  SetScreenMode(12);
  DrawLine({0, 0}, {639, 479}, 4);  // text covers what lies in its cells
  SetTextColours(13);
  PlaceCursor(1, 1);
  PrintText("A");
  PlaceCursor(30, 79);
  PrintText("Zq!");  // the third character falls off the 80th column
  EXPECT_TRUE(CellShows(device.frame(), 1, 1, 'A', 13));
  EXPECT_TRUE(CellShows(device.frame(), 30, 79, 'Z', 13));
  EXPECT_TRUE(CellShows(device.frame(), 30, 80, 'q', 13));
  // Filling column 80 leaves the cursor one past the edge, without a wrap to row 31, and the
  // dropped character does not move it further.
  EXPECT_EQ(CursorColumn(), 81);
  // The text screen stays as it was.
  EXPECT_EQ(console->screen().at(0, 0), Cell{});
  PlaceCursor(1, 1);
  // A blank has no lit pixels, so this shows that printing also paints the cell's background over
  // the 'A'.
  PrintLine(" ");
  EXPECT_TRUE(CellShows(device.frame(), 1, 1, ' ', 13));
  EXPECT_EQ(CursorRow(), 2);
  ClearScreen();
  for (uint8_t p : device.frame().pixels()) ASSERT_EQ(p, 0);
}

TEST_F(GraphicsTest, ModeZeroGivesBackTheTextScreen) {
  SetScreenMode(12);
  EXPECT_EQ(device.mode(), 12);
  SetScreenMode(0);
  EXPECT_EQ(device.mode(), 0);
  EXPECT_EQ(console->text_target, nullptr);
  EXPECT_EQ(console->graphics_display, nullptr);
  PrintText("x");
  EXPECT_EQ(console->screen().at(0, 0).ch, 'x');
  EXPECT_EQ(ErrorOf([] { DrawLine({0, 0}, {1, 1}, 1); }), err::kIllegalFunctionCall);
}

TEST_F(GraphicsTest, IllegalModesColoursAndMissingGraphics) {
  EXPECT_EQ(ErrorOf([] { PlotPoint({0, 0}, 1); }), err::kIllegalFunctionCall);  // text mode
  EXPECT_EQ(ErrorOf([] { SetScreenMode(7); }), err::kIllegalFunctionCall);
  SetScreenMode(12);
  EXPECT_EQ(ErrorOf([] { PlotPoint({0, 0}, 16); }), err::kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { DrawLine({0, 0}, -1); }), err::kIllegalFunctionCall);

  // This inner scope replaces the fixture's device while it lives, so graphics count as missing
  // although the outer device is still in mode 12.
  GraphicsDevice none(GraphicsKind::None);
  GraphicsScope scope(none);
  EXPECT_FALSE(GraphicsAvailable());
  EXPECT_EQ(ErrorOf([] { SetScreenMode(12); }), err::kIllegalFunctionCall);
}

TEST(OffscreenFrame, WrittenWhenChangedAndTheKeyboardIsRead) {
  auto dir = std::filesystem::temp_directory_path() / ("frame_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "frame.png").string();
  auto console = MakeHeadlessConsole();
  ConsoleScope console_scope(*console);
  GraphicsDevice device(GraphicsKind::Offscreen, file);
  GraphicsScope scope(device);

  SetScreenMode(12);
  SetWorldCoordinates(-100, 100, 100, -100);
  // Ten world units are 639 * 10 / 200 = 31.95 pixels, which gives sixteen vertical lines, one in
  // each colour.
  for (int c = 0; c < 16; ++c) DrawLine({-100.0 + c * 10, 100}, {-100.0 + c * 10, -100}, c);
  EXPECT_FALSE(std::filesystem::exists(file));  // nothing until the keyboard is read
  ReadKeyNoWait();
  test::RgbImage image;
  ASSERT_TRUE(test::ReadPng(file, image));
  EXPECT_EQ(test::DifferingPixels(image, device.frame()), 0);
  // Colour c lies at x = 31.95 c.
  EXPECT_EQ(image.at(32, 7), (Rgb{0x00, 0x00, 0xAA}));   // 1, blue
  // 31.95 * 6 = 191.7 rounds up to 192, while 31.95 * 14 = 447.3 rounds down to 447.
  EXPECT_EQ(image.at(192, 7), (Rgb{0xAA, 0x55, 0x00}));  // 6, brown
  EXPECT_EQ(image.at(447, 7), (Rgb{0xFF, 0xFF, 0x55}));  // 14, yellow

  // With the file deleted, its mere existence tells whether a later key read wrote it again.
  std::filesystem::remove(file);
  ReadKeyNoWait();
  EXPECT_FALSE(std::filesystem::exists(file)) << "rewritten without a change";
  PlotPoint({0, 0}, 15);
  ReadKeyNoWait();
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove_all(dir);
}

TEST(PsfFont, LoadsTheConsoleFontAndNamesAMissingFile) {
  PsfFont font = PsfFont::Load(PsfFont::kDefaultPath);
  int lit = 0;
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(font.row(' ', r), 0);
    lit += font.row('A', r) != 0;
  }
  EXPECT_GT(lit, 6);
  try {
    PsfFont::Load("/nonexistent/font.psf.gz");
    // Reached only if Load returns; without it a missing exception would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("/nonexistent/font.psf.gz"), std::string::npos) << what;
    EXPECT_NE(what.find("console-data"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace du
