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
