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
  du::LinePart ReadLinePart(std::size_t limit) override {
    if (AtEnd()) du::RaiseError(du::err::kInputPastEnd);
    std::string_view rest = std::string_view(lines_[next_]).substr(taken_);
    if (rest.size() > limit) {
      taken_ += limit;
      position_ += static_cast<int32_t>(limit);
      return {rest.substr(0, limit), false};
    }
    position_ += static_cast<int32_t>(rest.size()) + 2;
    taken_ = 0;
    ++next_;
    return {rest, true};
  }
  int32_t Position() override { return position_; }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
  size_t taken_ = 0;  // bytes of lines_[next_] given out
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

// Lines longer than any the window takes are read in parts: text lines
// and marker lines of any length still count for what they are.
TEST(ScanTopics, LongLinesAreTakenForWhatTheyAre) {
  const std::string blanks(kMaxLineLength * 2, ' ');
  const std::string text(kMaxLineLength * 3 + 5, 'x');
  Scan s = ScanLines({".TOPIC:", "A", text, "short",
                      ".TOPIC:" + blanks, "B",
                      ".TOPIC:" + blanks + "x", "t"});
  ASSERT_EQ(s.count, 2);
  EXPECT_EQ(s.tables.topicIndex[1].lineCount, 2);
  EXPECT_EQ(s.tables.topicNames[2], "B");
  EXPECT_EQ(s.tables.topicIndex[2].lineCount, 2);  // text after the blanks: not a marker
  const int32_t after_a = 1 + 9 + 3;
  EXPECT_EQ(s.tables.topicIndex[1].filePos, after_a);
  EXPECT_EQ(s.tables.topicIndex[2].filePos,
            after_a + static_cast<int32_t>(text.size() + 2 + 7 + 7 + blanks.size() + 2 + 3));
}

TEST(ScanTopics, NameLongerThanTheWindowTakesIsTooMuchForTheTables) {
  EXPECT_EQ(ScanLines({".TOPIC:", std::string(kMaxLineLength, 'n')}).tables.topicNames[1].size(),
            kMaxLineLength);
  EXPECT_THROW(ScanLines({".TOPIC:", std::string(kMaxLineLength + 1, 'n')}), TablesOutOfMemory);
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
