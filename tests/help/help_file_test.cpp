// The topic index read from real files through the numbered file layer:
// the line rules that decide what a line is, and where topics start.
#include <gtest/gtest.h>

#include <string>

#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "topic_index.h"

namespace help {
namespace {

const std::string kDir = std::string(FIXTURE_DIR) + "/help/";

struct FileScan {
  int count = -1;
  TopicTables tables;
  int error = 0;
  std::vector<std::string> lines;  // topic 1's lines, read back by position
};

FileScan ScanFixture(const std::string& name) {
  FileScan s;
  du::OpenFile(kDir + name, 1, du::kDefaultRecordLength, du::FileMode::Input);
  try {
    NumberedFileSource source(1);
    SizeTablesAfresh(s.tables, kTableStep);
    s.count = ScanTopics(source, s.tables, {});
    if (s.count > 0) {
      du::SetFilePosition(1, s.tables.topicIndex[1].filePos);
      for (int j = 0; j < s.tables.topicIndex[1].lineCount; ++j) s.lines.push_back(du::ReadLine(1));
    }
  } catch (const du::RuntimeError& e) {
    s.error = e.number();
  }
  du::CloseFiles(1);
  return s;
}

TEST(HelpFile, LineRulesPositionsAndReadingBack) {
  FileScan s = ScanFixture("line_rules.txt");
  ASSERT_EQ(s.error, 0);
  ASSERT_EQ(s.count, 2);
  EXPECT_EQ(s.tables.topicIndex[0].lineCount, 1);
  EXPECT_EQ(s.tables.topicNames[1], "First");
  EXPECT_EQ(s.tables.topicIndex[1].filePos, 24);
  EXPECT_EQ(s.tables.topicIndex[1].lineCount, 3);
  // A lone LF, and a CR right after it, are text; a lone CR ends a line;
  // NUL is dropped.
  EXPECT_EQ(s.lines, (std::vector<std::string>{"a\nb", "c\n\rd", "ef"}));
  EXPECT_EQ(s.tables.topicNames[2], "Second");
  EXPECT_EQ(s.tables.topicIndex[2].filePos, 56);
  EXPECT_EQ(s.tables.topicIndex[2].lineCount, 1);  // the last line needs no line end
}

TEST(HelpFile, FilesWithoutTopics) {
  for (const char* name : {"empty.txt", "preamble_only.txt", "lf_only.txt"}) {
    FileScan s = ScanFixture(name);
    EXPECT_EQ(s.error, 0) << name;
    EXPECT_EQ(s.count, 0) << name;
  }
}

TEST(HelpFile, CtrlZEndsTheFile) {
  FileScan s = ScanFixture("ctrl_z.txt");
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s.tables.topicNames[1], "Before");
  EXPECT_EQ(s.lines, (std::vector<std::string>{"text"}));
}

TEST(HelpFile, TrailingBlankLinesCountButTheLastLineEndAddsNone) {
  FileScan s = ScanFixture("trailing_blank_lines.txt");
  ASSERT_EQ(s.count, 1);
  EXPECT_EQ(s.tables.topicIndex[1].lineCount, 3);
}

TEST(HelpFile, MarkerAsTheLastLineFailsWithInputPastEnd) {
  EXPECT_EQ(ScanFixture("marker_last.txt").error, du::err::kInputPastEnd);
}

}  // namespace
}  // namespace help
