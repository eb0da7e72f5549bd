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
