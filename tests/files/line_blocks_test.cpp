// The line rules wherever the read blocks end, and lines read in parts:
// the file layer against a byte-by-byte reading of the same rules.
#include <random>
#include <string>
#include <vector>

#include "file_test_support.h"

namespace {

using filetest::ErrorOf;

struct Line {
  std::string text;
  int position;  // FilePosition after the line
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  out << '"';
  for (unsigned char c : line.text) {
    if (c >= 32 && c < 127) out << c;
    else out << "\\x" << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
  }
  return out << "\"@" << line.position;
}

// The rules one byte at a time: CR ends a line and takes an LF after it
// (NULs between them dropped); a CR right after a text LF is text; NUL is
// dropped; Ctrl+Z ends the file.
std::vector<Line> RuleLines(const std::string& bytes) {
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::size_t i = 0;
  auto skip_nuls = [&] {
    while (i < end && bytes[i] == 0) ++i;
  };
  std::vector<Line> lines;
  for (skip_nuls(); i < end; skip_nuls()) {
    std::string text;
    bool after_lf = false;
    while (i < end) {
      char c = bytes[i++];
      if (c == 0) continue;
      if (c == '\r' && !after_lf) {
        skip_nuls();
        if (i < end && bytes[i] == '\n') ++i;
        break;
      }
      text += c;
      after_lf = c == '\n';
    }
    lines.push_back({text, static_cast<int>(i) + 1});
  }
  return lines;
}

class LineBlocks : public filetest::ScratchDir {
 protected:
  void TearDown() override {
    du::SetReadBlockSize(0);
    ScratchDir::TearDown();
  }

  void Open(const std::string& bytes, std::size_t block) {
    Write("in.txt", bytes);
    du::SetReadBlockSize(block);
    du::OpenFile("in.txt", 1, du::kDefaultRecordLength, du::FileMode::Input);
  }

  std::vector<Line> FileLines(const std::string& bytes, std::size_t block) {
    Open(bytes, block);
    std::vector<Line> lines;
    std::string text;
    while (!du::AtEndOfFile(1)) {
      du::ReadLine(1, text);
      lines.push_back({text, du::FilePosition(1)});
    }
    EXPECT_EQ(ErrorOf([] { du::ReadLine(1); }), du::err::kInputPastEnd);
    du::CloseFiles(1);
    return lines;
  }

  // Each line put together from parts of limit bytes; a part that is not
  // the whole rest of its line holds exactly limit bytes.
  std::vector<Line> PartLines(const std::string& bytes, std::size_t block, std::size_t limit) {
    Open(bytes, block);
    std::vector<Line> lines;
    while (!du::AtEndOfFile(1)) {
      std::string text;
      for (;;) {
        du::LinePart part = du::ReadLinePart(1, limit);
        text += part.text;
        if (part.whole) break;
        EXPECT_EQ(part.text.size(), limit);
        EXPECT_FALSE(du::AtEndOfFile(1)) << "a part that is not whole has more text after it";
      }
      lines.push_back({text, du::FilePosition(1)});
    }
    du::CloseFiles(1);
    return lines;
  }

  // Every line read again from the position before it.
  void ExpectSeeksBack(const std::string& bytes, std::size_t block, const std::vector<Line>& lines) {
    Open(bytes, block);
    for (std::size_t k = lines.size(); k-- > 0;) {
      du::SetFilePosition(1, k == 0 ? 1 : lines[k - 1].position);
      EXPECT_EQ((Line{du::ReadLine(1), du::FilePosition(1)}), lines[k]) << "line " << k << ", block " << block;
    }
    du::CloseFiles(1);
  }

  void ExpectRules(const std::string& bytes, const char* what, const std::vector<std::size_t>& blocks) {
    const std::vector<Line> expected = RuleLines(bytes);
    for (std::size_t block : blocks) {
      ASSERT_EQ(FileLines(bytes, block), expected) << what << ", block " << block;
      for (std::size_t limit : {1, 2, 3, 7})
        ASSERT_EQ(PartLines(bytes, block, limit), expected) << what << ", block " << block << ", parts of " << limit;
    }
    // Back within the block and back before it.
    ExpectSeeksBack(bytes, bytes.size() + 1, expected);
    ExpectSeeksBack(bytes, 3, expected);
  }

  // Every block size from 1 to one past the whole file.
  void ExpectRules(const std::string& bytes, const char* what) {
    std::vector<std::size_t> blocks(bytes.size() + 1);
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = i + 1;
    ExpectRules(bytes, what, blocks);
  }
};

TEST_F(LineBlocks, TrickyLinesAtEveryBlockSize) {
  using namespace std::string_literals;
  const std::pair<const char*, std::string> cases[] = {
      {"CR LF and lone CR", "ab\r\ncd\ref\r\n"},
      {"text LF, then CR is text", "a\n\rb\r\nc"},
      {"LF CR CR", "a\n\r\rb"},
      {"LF LF CR", "a\n\n\rb\r"},
      {"NULs everywhere", "\0a\0\r\0\nb\0\n\0\rc\0"s},
      {"NUL between CR and LF", "a\r\0\0\nb"s},
      {"NUL between text LF and CR", "a\n\0\rb\r\n"s},
      {"Ctrl+Z inside a line", "ab\r\ncd\x1a" "ef\r\ngh"},
      {"Ctrl+Z after CR", "ab\r\x1a\n"},
      {"only NULs and Ctrl+Z", "\0\0\x1a\r\n"s},
      {"empty lines", "\r\n\r\n\r\r"},
      {"no final line end", "first\r\nlast line"},
      {"trailing NULs", "a\r\nb\0\0"s},
      {"LF-only file", "a\nb\nc\n"},
  };
  for (const auto& [what, bytes] : cases) ExpectRules(bytes, what);
}

// Inputs made of the bytes the rules care about, at small block sizes.
TEST_F(LineBlocks, RandomLinesAgainstTheRules) {
  std::mt19937 random(12);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\0', '\x1a', '\r', '\n', 'c'};
  for (int round = 0; round < 300; ++round) {
    std::string bytes(random() % 24, ' ');
    for (char& c : bytes) {
      c = alphabet[random() % sizeof alphabet];
      if (c == '\x1a' && random() % 4 != 0) c = 'z';  // Ctrl+Z mostly late or absent
    }
    const std::vector<Line> expected = RuleLines(bytes);
    for (std::size_t block : {1, 2, 3, 5, 8, 64}) {
      ASSERT_EQ(FileLines(bytes, block), expected) << "round " << round << ", block " << block;
      ASSERT_EQ(PartLines(bytes, block, 2), expected) << "round " << round << ", block " << block;
    }
  }
}

TEST_F(LineBlocks, LinesLongerThanTheBlock) {
  const std::string big(1000, 'x');
  ExpectRules(big + "\r\n" + big + "\n\r" + big + "\r" + big, "lines of 1,000 bytes",
              {7, 999, 1000, 1001, 1002, 1003, 2003, 4096});
}

TEST_F(LineBlocks, PartsThenASeekOrTheEnd) {
  // A part ending in a text LF, then a seek to a CR: that CR ends a line.
  Open("a\n\r\rb", 64);
  du::LinePart part = du::ReadLinePart(1, 2);
  EXPECT_EQ(part.text, "a\n");
  EXPECT_FALSE(part.whole);
  du::SetFilePosition(1, 4);
  EXPECT_EQ(du::ReadLine(1), "");
  EXPECT_EQ(du::ReadLine(1), "b");
  du::CloseFiles(1);

  Open("ab", 4);
  EXPECT_EQ(ErrorOf([] { du::ReadLinePart(1, 0); }), du::err::kIllegalFunctionCall);
  EXPECT_EQ(du::ReadLinePart(1, 5).text, "ab");
  EXPECT_EQ(ErrorOf([] { du::ReadLinePart(1, 5); }), du::err::kInputPastEnd);
}

}  // namespace
