// The message box: its lines, its one button, and what closes it.
#include <gtest/gtest.h>

#include "deskutils/textscreen.h"
#include "forms_fixture.h"

using namespace du;

TEST_F(FormsTest, MessageBoxSplitsLinesAtCrLfAndCrLf) {
  Later(CharKey('\r'));
  ShowMessageBox("one\rtwo\nthree\r\nfour\n\nsix", 0, "Title");
  ASSERT_EQ(Frames().size(), 1u);
  const Screen& box = Frames()[0];
  int first = RowWith(box, "one");
  ASSERT_NE(first, -1);
  const char* lines[] = {"one", "two", "three", "four", "", "six"};
  int col = static_cast<int>(box.row_text(first).find("one"));
  for (int i = 0; i < 6; ++i) {
    std::string row = box.row_text(first + i);
    EXPECT_EQ(row.substr(col, std::string(lines[i]).size() + 1), std::string(lines[i]) + " ") << i;
  }
  EXPECT_NE(RowWith(box, " Title "), -1);
  // One button "OK", below the text, with the focus mark (a double frame).
  int ok = RowWith(box, "OK");
  EXPECT_GT(ok, first + 5);
  int ok_col = static_cast<int>(box.row_text(ok).find("OK"));
  EXPECT_EQ(box.row_text(ok - 1).substr(ok_col - 1, 1), "\xCD");  // ═
  EXPECT_EQ(RowWith(box, "Cancel"), -1);
  // Gone once closed.
  Run();
  EXPECT_EQ(RowWith(console().screen(), "three"), -1);
}

TEST_F(FormsTest, MessageBoxOkClickedWithTheMouse) {
  // First show: learn where OK is; Enter closes it.
  Later(CharKey('\r'));
  ShowMessageBox("Where is it", 0, "Box");
  const Screen& first = Frames().back();
  int row = RowWith(first, "OK");
  int col = static_cast<int>(first.row_text(row).find("OK"));
  // The same box again: a click on a cell that is not OK keeps it open,
  // a click on OK closes it (a press and a release each).
  LaterClick(0, 0);
  LaterClick(row, col);
  ShowMessageBox("Where is it", 0, "Box");
  EXPECT_EQ(Frames().size(), 5u);
  // Keys other than Enter, Esc and Space do not close it.
  Later(CharKey('x'));
  Later(ScanKey(scan::kF10));
  Later(CharKey('\t'));
  Later(CharKey(' '));
  ShowMessageBox("Keys", 0, "");
  EXPECT_EQ(Frames().size(), 9u);
}

TEST_F(FormsTest, MessageBoxOverAPlainTextScreenPutsTheTextBack) {
  PlaceCursor(3, 30);
  PrintText("calendar text");
  std::string before = Row(2);
  Later(CharKey('\r'));
  ShowMessageBox("Printer not ready", 0, "Calendar");
  // The box stood over the text, not over a desktop.
  EXPECT_NE(RowWith(Frames()[0], "calendar text"), -1);
  EXPECT_EQ(Row(2), before);
  EXPECT_EQ(Row(0), std::string(80, ' '));
}

// A line wider than the box can show wraps at blanks, or inside a word
// that has none, and the box grows to hold it: no character is lost.
TEST_F(FormsTest, MessageBoxWrapsLongLinesAndLosesNoText) {
  std::string path = "C:\\TMP";
  for (int i = 1; i <= 6; ++i) path += "\\SUB_DIR_0" + std::to_string(i) + "_ABCDEFGH";
  const std::string text = "Help file " + path + "\\HELP.TXT not found.";
  Later(CharKey('\r'));
  ShowMessageBox(text, 0, "Help");
  ASSERT_EQ(Frames().size(), 1u);
  const Screen& box = Frames()[0];
  int first = RowWith(box, "Help file ");
  ASSERT_NE(first, -1);
  int col = static_cast<int>(box.row_text(first).find("Help file "));
  // The rows inside the frame, read back and joined at the breaks.
  std::string shown;
  for (int r = first; r < box.rows(); ++r) {
    std::string part = box.row_text(r).substr(col, 80 - 2 * col);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (part.empty()) break;
    EXPECT_LE(col + static_cast<int>(part.size()), 78) << r;
    // A break at a blank drops the blank; one inside a word drops nothing.
    if (!shown.empty() && text.rfind(shown + part, 0) != 0) shown += ' ';
    shown += part;
  }
  EXPECT_EQ(shown, text);
  EXPECT_GT(RowWith(box, "OK"), first + 1);
}

TEST_F(FormsTest, MessageBoxWrapsAtTheLastBlankThatFits) {
  std::string words;
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i % 10) + " ";
  words.pop_back();  // 20 words of 5 letters: 119 characters
  Later(CharKey('\r'));
  ShowMessageBox(words, 0, "");
  const Screen& box = Frames()[0];
  int first = RowWith(box, "word0 word1");
  ASSERT_NE(first, -1);
  // 74 columns hold twelve words and a blank (71 characters).
  int col = static_cast<int>(box.row_text(first).find("word0"));
  EXPECT_EQ(box.row_text(first).substr(col, 72), words.substr(0, 71) + " ");
  EXPECT_EQ(box.row_text(first + 1).substr(col, 48), words.substr(72) + " ");
}

// With no form shown and nothing written on the text screen, the box
// stands on the desktop in its fill character and colours.
TEST_F(FormsTest, MessageBoxWithNoFormShownPaintsTheDesktop) {
  SetScreenColour(colour::kDesktopBackground, 1);
  SetScreenColour(colour::kDesktopForeground, 7);
  SetScreenColour(colour::kDesktopFill, 0xB0);
  Later(CharKey('\r'));
  ShowMessageBox("Help topic 'Contents' not found.", 0, "Help");
  const Screen& box = Frames()[0];
  for (auto [row, col] : {std::pair{0, 0}, {24, 79}, {12, 0}}) {
    EXPECT_EQ(box.at(row, col).ch, 0xB0) << row << "," << col;
    EXPECT_EQ(box.at(row, col).bg, 1) << row << "," << col;
    EXPECT_EQ(box.at(row, col).fg, 7) << row << "," << col;
  }
  EXPECT_NE(RowWith(box, "Help topic 'Contents' not found."), -1);
}
