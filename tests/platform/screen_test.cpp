#include <gtest/gtest.h>

#include "deskutils/console.h"
#include "deskutils/textscreen.h"

namespace du {
namespace {

TEST(TextScreen, PrintsAtTheCursorInTheCurrentColours) {
  auto console = MakeHeadlessConsole();
  ConsoleScope scope(*console);
  SetTextColours(2, 4);
  PlaceCursor(3, 79);
  PrintText("abc");  // column 80 filled; the rest is dropped, no wrap
  EXPECT_EQ(console->screen().at(2, 78), (Cell{'a', 2, 4}));
  EXPECT_EQ(console->screen().at(2, 79), (Cell{'b', 2, 4}));
  EXPECT_EQ(console->screen().at(3, 0), (Cell{' ', 7, 0}));
  PlaceCursor(5, 1);
  PrintText("x");
  PrintTab(6);
  EXPECT_EQ(CursorColumn(), 6);
  PrintLine("y");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(console->screen().row_text(4).substr(0, 6), "x    y");
}

TEST(TextScreen, ClearScreenAndPlaceCursor) {
  auto console = MakeHeadlessConsole();
  ConsoleScope scope(*console);
  PlaceCursor(10, 10);
  PrintText("x");
  SetTextColours(1, 3);
  ClearScreen();
  // Every cell blank in the colours current at the call, cursor at 1, 1.
  for (int r : {0, 9, 24})
    for (int c : {0, 9, 79}) EXPECT_EQ(console->screen().at(r, c), (Cell{' ', 1, 3})) << r << "," << c;
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);

  // The third argument alone changes the visibility; without it nothing does.
  struct Step {
    int visible;  // -1: no third argument
    bool shown;
  };
  for (const Step& s : {Step{-1, true}, Step{0, false}, Step{-1, false}, Step{1, true}, Step{-1, true}}) {
    if (s.visible < 0) PlaceCursor(4, 7);
    else PlaceCursor(4, 7, s.visible);
    EXPECT_EQ(console->screen().cursor_visible(), s.shown) << s.visible;
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 7);
  }
}

TEST(TextScreen, PrintTabFillsInTheCurrentColours) {
  auto console = MakeHeadlessConsole();
  ConsoleScope scope(*console);
  // A box side as the calendar printer draws one: side, PrintTab to the
  // right column, side.
  SetTextColours(0, 2);
  PlaceCursor(8, 24);
  PrintText("\xB3");
  PrintTab(57);
  EXPECT_EQ(CursorColumn(), 57);
  PrintText("\xB3");
  EXPECT_EQ(console->screen().at(7, 23), (Cell{0xB3, 0, 2}));
  for (int c = 24; c < 56; ++c) EXPECT_EQ(console->screen().at(7, c), (Cell{' ', 0, 2})) << c;
  EXPECT_EQ(console->screen().at(7, 56), (Cell{0xB3, 0, 2}));
  EXPECT_EQ(console->screen().at(7, 57), (Cell{' ', 7, 0}));
  // At the column already: nothing written.
  PlaceCursor(9, 5);
  PrintTab(5);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorColumn(), 5);
  EXPECT_EQ(console->screen().at(8, 4), (Cell{' ', 7, 0}));
}

TEST(TextScreen, ReadKeyNoWaitGivesCharacterOrZeroAndScanCode) {
  auto console = MakeHeadlessConsole();
  ConsoleScope scope(*console);
  EXPECT_EQ(ReadKeyNoWait(), "");
  console->events().push(CharKey('a'));
  console->events().push(ScanKey(scan::kUp));
  EXPECT_EQ(ReadKeyNoWait(), "a");
  EXPECT_EQ(ReadKeyNoWait(), std::string("\0\x48", 2));
  EXPECT_EQ(ReadKeyNoWait(), "");
}

TEST(Cp437, GraphicFormsOfControlCodesAndBoxes) {
  EXPECT_EQ(Cp437ToUtf8("\x10\x11\xC9\xB1"), "\u25BA\u25C4\u2554\u2592");
}

}  // namespace
}  // namespace du
