// The suite's own HELP.TXT: a valid help file whose links all lead somewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "deskutils/files.h"
#include "line_source.h"
#include "topic_index.h"

namespace help {
namespace {

TEST(SuiteHelpText, ContentsFirstLinksResolveLinesFitTheWindow) {
  const std::string path = std::string(SUITE_DIR) + "/HELP.TXT";
  // Binary mode keeps the CR bytes; a text-mode read could drop them before the check.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every line ends with CR LF.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at byte " << i;
    }
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
    }
  }

  du::OpenFile(path, 1, du::kDefaultRecordLength, du::FileMode::Input);
  NumberedFileSource source(1);
  TopicTables tables;
  SizeTablesAfresh(tables, kTableStep);
  // The scan can leave the tables larger than the topics found, so count, not the table size,
  // bounds what follows.
  const int count = ScanTopics(source, tables, {});
  ASSERT_GT(count, 5);
  EXPECT_EQ(tables.topicNames[1], "Contents");
  // Entry 0 is the preamble and entries past count are spare, so both stay out. A set as large as
  // count means no name occurs twice.
  std::set<std::string> names(tables.topicNames.begin() + 1, tables.topicNames.begin() + count + 1);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(count));

  std::set<std::string> linked;
  for (int i = 1; i <= count; ++i) {
    // filePos is the first text line after the name, so reading lineCount lines from there gives
    // exactly the topic's text.
    du::SetFilePosition(1, tables.topicIndex[i].filePos);
    for (int j = 0; j < tables.topicIndex[i].lineCount; ++j) {
      std::string line = du::ReadLine(1);
      EXPECT_LE(line.size(), 64u) << tables.topicNames[i] << ": " << line;
      EXPECT_EQ(line.find('\t'), std::string::npos);
      // The link markers count towards the 64 characters too. The search goes on one past the last
      // open marker, so several links on a line are found.
      for (std::size_t open = line.find('\x11'); open != std::string::npos;
           open = line.find('\x11', open + 1)) {
        std::size_t close = line.find('\x10', open);
        ASSERT_NE(close, std::string::npos) << line;
        std::string target = line.substr(open + 1, close - open - 1);
        EXPECT_TRUE(names.count(target)) << tables.topicNames[i] << " links to " << target;
        linked.insert(target);
      }
    }
  }
  du::CloseFiles(1);
  // Every topic but Contents is reachable through a link.
  for (const auto& name : names)
    if (name != "Contents") {
      EXPECT_TRUE(linked.count(name)) << name;
    }
}

}  // namespace
}  // namespace help
