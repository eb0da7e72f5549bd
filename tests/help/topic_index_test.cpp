// The topic index rules, over lines given directly: markers, names,
// preamble, line counts, table growth and the 16-bit limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deskutils/errors.h"
#include "topic_index.h"

namespace help {
namespace {

// Lines as the file layer would give them, each followed by CR LF.
class MemorySource : public LineSource {
 public:
  explicit MemorySource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool AtEnd() override { return next_ == lines_.size(); }
  void ReadLine(std::string& line) override {
    if (AtEnd()) du::RaiseError(du::err::kInputPastEnd);
    // The 2 is the CR LF the line would have in a file. Positions start at 1, so after a first
    // line of 10 characters the next one is at 13.
    position_ += static_cast<int32_t>(lines_[next_].size()) + 2;
    line = lines_[next_++];
  }
  int32_t Position() override { return position_; }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
  int32_t position_ = 1;
};

struct Scan {
  int count = 0;
  TopicTables tables;
  // Holds the new upper bound of each growth, in order; it stays empty when the first size is
  // enough.
  std::vector<int> resizes;
};

Scan ScanLines(std::vector<std::string> lines) {
  Scan s;
  MemorySource source(std::move(lines));
  // ScanTopics fills and grows tables that already have a size, so they get their first one here.
  SizeTablesAfresh(s.tables, kTableStep);
  s.count = ScanTopics(source, s.tables, [&](int upper) { s.resizes.push_back(upper); });
  return s;
}

// Only blanks may follow the marker: a tab after it makes the line ordinary text.
TEST(IsTopicMarkerLine, OnlyTheExactMarkerWithTrailingBlanks) {
  struct Case {
    const char* line;
    bool marker;
  } cases[] = {
      {".TOPIC:", true},    {".TOPIC:   ", true},  {" .TOPIC:", false},
      {".topic:", false},   {".TOPIC:\t", false},  {".TOPIC:x", false},
      {".TOPIC: x", false}, {".TOPIC", false},     {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTopicMarkerLine(c.line), c.marker) << '"' << c.line << '"';
}

TEST(ScanTopics, NamesPositionsAndLineCounts) {
  Scan s = ScanLines({"preamble 1", "preamble 2",  // positions 1 and 13
                ".TOPIC:", " First Name ", "a", "", "b",
                ".TOPIC:   ", "Empty",
                ".TOPIC:", ".TOPIC:", "x"});
  ASSERT_EQ(s.count, 3);
  EXPECT_EQ(s.tables.topicIndex[0].lineCount, 2);  // the preamble
  EXPECT_EQ(s.tables.topicIndex[0].filePos, 0);
  EXPECT_EQ(s.tables.topicNames[0], "");
  EXPECT_EQ(s.tables.topicNames[1], " First Name ");  // unchanged, blanks kept
  // The start at 1, two preamble lines of 10 + 2, the marker of 7 + 2 and the name of 12 + 2 add
  // up to 48, the position of the topic's first text line.
  EXPECT_EQ(s.tables.topicIndex[1].filePos, 1 + 12 + 12 + 9 + 14);
  EXPECT_EQ(s.tables.topicIndex[1].lineCount, 3);  // a blank line counts
  EXPECT_EQ(s.tables.topicNames[2], "Empty");
  EXPECT_EQ(s.tables.topicIndex[2].lineCount, 0);  // a marker follows at once
  // The line after a marker is taken as the name whatever it holds, so the second of two markers
  // in a row names topic 3, and x is its only text line.
  EXPECT_EQ(s.tables.topicNames[3], ".TOPIC:");     // a name line is never a marker
  EXPECT_EQ(s.tables.topicIndex[3].lineCount, 1);
}

TEST(ScanTopics, NoMarkerLineGivesNoTopics) {
  EXPECT_EQ(ScanLines({}).count, 0);
  EXPECT_EQ(ScanLines({"only", "preamble", " .TOPIC:"}).count, 0);
}

TEST(ScanTopics, MarkerAsTheLastLineFailsReadingItsName) {
  try {
    // The last marker needs a name line and none is left, so the whole scan fails, although topic
    // A before it was complete.
    ScanLines({".TOPIC:", "A", "text", ".TOPIC:"});
    FAIL() << "no error";
  } catch (const du::RuntimeError& e) {
    EXPECT_EQ(e.number(), du::err::kInputPastEnd);
  }
}

std::vector<std::string> Topics(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    lines.push_back(".TOPIC:");
    lines.push_back("T" + std::to_string(i));
  }
  return lines;
}

TEST(ScanTopics, TablesGrowByFiftyAndAreCutByTheCaller) {
  EXPECT_TRUE(ScanLines(Topics(50)).resizes.empty());
  EXPECT_EQ(ScanLines(Topics(51)).resizes, (std::vector<int>{100}));
  Scan s = ScanLines(Topics(101));
  // The tables grow when topic 51 and topic 101 turn up. The last step leaves 49 spare entries,
  // which the caller cuts with ResizeTablesKeep.
  EXPECT_EQ(s.resizes, (std::vector<int>{100, 150}));
  EXPECT_EQ(s.tables.UpperBound(), 150);
  EXPECT_EQ(s.tables.topicNames[101], "T101");
  ResizeTablesKeep(s.tables, s.count, {});
  EXPECT_EQ(s.tables.UpperBound(), 101);
  EXPECT_EQ(s.tables.topicNames.size(), s.tables.topicIndex.size());
  EXPECT_EQ(s.tables.topicNames[101], "T101");
}

TEST(ScanTopics, OutOfMemoryWhileGrowingReachesTheCaller) {
  MemorySource source(Topics(51));
  TopicTables tables;
  SizeTablesAfresh(tables, kTableStep);
  EXPECT_THROW(ScanTopics(source, tables, [](int) { throw TablesOutOfMemory{}; }),
               TablesOutOfMemory);
}

// Gives 0 when the scan succeeds. Only run-time errors become numbers; another exception, such as
// TablesOutOfMemory, passes through.
int ErrorOf(std::vector<std::string> lines) {
  try {
    ScanLines(std::move(lines));
  } catch (const du::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

TEST(ScanTopics, SixteenBitLimits) {
  // 32767 text lines fit in one topic; one more overflows.
  std::vector<std::string> lines = {".TOPIC:", "Big"};
  // The 2 is for the marker and the name, which do not count as text lines.
  lines.resize(2 + kMaxCount, "x");
  EXPECT_EQ(ErrorOf(lines), 0);
  lines.push_back("x");
  EXPECT_EQ(ErrorOf(lines), du::err::kOverflow);

  // 32767 topics fit, the last growth stopping at 32767 entries.
  Scan s = ScanLines(Topics(kMaxCount));
  EXPECT_EQ(s.count, kMaxCount);
  // At 32750 a full step of 50 would lead to 32800, past the 16-bit limit, so the last growth
  // stops at 32767.
  EXPECT_EQ(s.resizes.back(), kMaxCount);
  EXPECT_EQ(ErrorOf(Topics(kMaxCount + 1)), du::err::kOverflow);
}

}  // namespace
}  // namespace help
