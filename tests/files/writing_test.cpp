// PRINT # on files: bytes as written, the column counter and line width.
#include <string>

#include "deskutils/console.h"
#include "deskutils/program.h"
#include "file_test_support.h"

namespace {

using filetest::ErrorOf;
using du::FileMode;

// Prints to file number 1 in a scratch directory and compares the bytes that end up in out.txt.
// Open starts the file afresh under that number. Result closes the number before it reads the file
// back, so a test that goes on after Result has to open the file again.
class Writing : public filetest::ScratchDir {
 protected:
  void Open() { du::OpenFile("out.txt", 1, -1, FileMode::Output); }
  std::string Result() {
    du::CloseFiles(1);
    return Read("out.txt");
  }
};

TEST_F(Writing, ColumnsTabsAndSpaces) {
  Open();
  du::PrintText(1, "ab");
  du::PrintTab(1, 6);  // blanks up to column 6
  du::PrintText(1, "c");
  du::PrintSpaces(1, 2);
  du::PrintLine(1, "d");
  du::PrintTab(1, 3);
  du::PrintText(1, "xyz");
  du::PrintTab(1, 2);  // behind the column: on the next line
  du::PrintText(1, "e");
  du::PrintSpaces(1, -1);
  du::PrintText(1, "\x0c");
  // After "ab" the column is 3, so the tab to 6 writes three blanks. "xyz" leaves the column at 6,
  // so the tab to 2 ends the line and writes one blank. A count of -1 writes nothing.
  EXPECT_EQ(Result(), "ab   c  d\r\n  xyz\r\n e\x0c");
}

TEST_F(Writing, FormatHashes) {
  struct Case {
    std::string format;
    double value;
    std::string text;
  };
  const Case cases[] = {
      {"##", 1, " 1"},  {"##", 31, "31"},   {"##", 0, " 0"},     {"##", -5, "-5"},
      {"##", 9.4, " 9"}, {"##", 123, "%123"}, {"####", 42, "  42"}, {"##", -0.2, " 0"},
  };
  for (const Case& c : cases) {
    Open();
    du::PrintWithFormat(1, c.format, c.value);
    // 9.4 rounds to 9 and -0.2 to 0 without its sign; 123 is too wide for "##" and comes out whole
    // behind a %.
    EXPECT_EQ(Result(), c.text) << c.format << " " << c.value;
  }
  Open();
  EXPECT_EQ(ErrorOf([] { du::PrintWithFormat(1, "x#", 1); }), du::err::kIllegalFunctionCall);
}

TEST_F(Writing, LineWidth) {
  Open();
  du::SetLineWidth(1, 5);
  du::PrintLine(1, "abcdefgh");
  du::PrintText(1, "abcde");
  du::PrintLine(1, "");
  // "abcde" fills the width exactly, yet the empty PrintLine after it adds one line end, not two.
  EXPECT_EQ(Result(), "abcde\r\nfgh\r\nabcde\r\n");

  Open();
  // Width 255 stops the breaking: 600 characters stay on one line.
  du::SetLineWidth(1, 255);
  std::string long_line(600, 'x');
  du::PrintLine(1, long_line);
  EXPECT_EQ(Result(), long_line + "\r\n");
}

TEST_F(Writing, AppendAndPositions) {
  Write("out.txt", "old\r\n");
  du::OpenFile("out.txt", 1, -1, FileMode::Append);
  // Positions count from 1: "old\r\n" is 5 bytes, so the next byte goes to 6.
  EXPECT_EQ(du::FilePosition(1), 6);
  du::PrintLine(1, "new");
  EXPECT_EQ(du::FilePosition(1), 11);
  EXPECT_EQ(Result(), "old\r\nnew\r\n");

  Open();
  du::PrintText(1, "abcdef");
  du::SetFilePosition(1, 3);
  du::PrintText(1, "X");
  EXPECT_EQ(Result(), "abXdef");
}

TEST_F(Writing, WrittenFileReadsBack) {
  Open();
  std::string all;
  for (int i = 0; i < 20000; ++i) du::PrintLine(1, "line " + std::to_string(i));
  du::CloseFiles(1);
  du::OpenFile("out.txt", 1, -1, FileMode::Input);
  int count = 0;
  while (!du::AtEndOfFile(1)) {
    ASSERT_EQ(du::ReadLine(1), "line " + std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 20000);
}

TEST_F(Writing, EveryPrintedLineChecksTheBreakKey) {
  auto console = du::MakeHeadlessConsole();
  du::ConsoleScope scope(*console);
  console->break_enabled = true;
  Open();
  du::PrintLine(1, "before");
  du::RequestBreak();
  // The break is raised before the line is written, so "after" never reaches the file.
  EXPECT_THROW(du::PrintLine(1, "after"), du::BreakRequest);
  EXPECT_EQ(Result(), "before\r\n");
}

}  // namespace
