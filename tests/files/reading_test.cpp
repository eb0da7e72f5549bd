// Reading numbered files: the line rules, positions and numbers.
#include <string>
#include <vector>

#include "file_test_support.h"

namespace {

using filetest::ErrorOf;

class Reading : public filetest::ScratchDir {
 protected:
  // Every line of the bytes, with the position after each.
  std::vector<std::pair<std::string, int>> Lines(const std::string& bytes) {
    // Each call rewrites in.txt and closes number 1 at the end, so a test can call this
    // repeatedly. It also checks for every input that a read after the last line raises an error.
    Write("in.txt", bytes);
    du::OpenFile("in.txt", 1, du::kDefaultRecordLength, du::FileMode::Input);
    std::vector<std::pair<std::string, int>> lines;
    while (!du::AtEndOfFile(1)) {
      std::string line = du::ReadLine(1);
      lines.emplace_back(line, du::FilePosition(1));
    }
    EXPECT_EQ(ErrorOf([] { du::ReadLine(1); }), du::err::kInputPastEnd);
    du::CloseFiles(1);
    return lines;
  }
};

struct LineCase {
  const char* what;
  // A std::string, not a char pointer, because the bytes may contain NUL.
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(Reading, LineRules) {
  using namespace std::string_literals;
  // The s suffix keeps the bytes after a NUL, where a plain literal would be cut. A CR ends a line
  // unless it directly follows an LF that is text: in "a\n\r\rb" the first CR belongs to the line
  // and the second ends it. "\x1a" is split from "abc" because the escape would take the letters
  // as further hex digits.
  const LineCase cases[] = {
      {"CR LF ends lines", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"CR alone ends a line", "ab\rcd", {"ab", "cd"}},
      {"a lone LF is text", "ab\ncd\r\n", {"ab\ncd"}},
      {"LF-only file is one line", "a\nb\nc\n", {"a\nb\nc\n"}},
      {"CR directly after a text LF is text", "a\n\rb\r", {"a\n\rb"}},
      {"a second CR ends the line", "a\n\r\rb", {"a\n\r", "b"}},
      {"LF LF CR keeps the CR", "a\n\n\rb", {"a\n\n\rb"}},
      {"NUL is dropped", "a\0b\0\r\n"s, {"ab"}},
      {"NUL between CR and LF", "a\r\0\nb"s, {"a", "b"}},
      {"NUL-only file holds nothing", "\0\0\0"s, {}},
      {"Ctrl+Z ends the file", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"Ctrl+Z first", "\x1a" "abc", {}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\r\n\r", {"", "", ""}},
      {"the last line needs no end", "a\r\nlast", {"a", "last"}},
      {"blanks belong to the line", "  a  \r\n", {"  a  "}},
      {"8-bit bytes pass", "\xb1\xc9\xcd\r\n", {"\xb1\xc9\xcd"}},
  };
  for (const LineCase& c : cases) {
    std::vector<std::string> got;
    for (auto& [line, pos] : Lines(c.bytes)) got.push_back(line);
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

TEST_F(Reading, PositionIsTheByteAfterTheLineEnd) {
  // Positions count from 1, so the 14 bytes here end at position 15.
  auto lines = Lines("ab\r\ncd\ref\n\rg\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].second, 5);   // after "ab" CR LF
  EXPECT_EQ(lines[1].second, 8);   // after "cd" CR
  EXPECT_EQ(lines[2].second, 15);  // after "ef" LF CR "g" CR LF
}

TEST_F(Reading, SetFilePositionReadsOnFromThere) {
  Write("in.txt", "first\r\nsecond\r\nthird\r\n");
  du::OpenFile("in.txt", 3, -1, du::FileMode::Input);
  EXPECT_EQ(du::FilePosition(3), 1);
  du::ReadLine(3);
  // This is 8, as "first" with CR LF takes bytes 1 to 7.
  int32_t second = du::FilePosition(3);
  du::ReadLine(3);
  du::ReadLine(3);
  EXPECT_TRUE(du::AtEndOfFile(3));
  // Moving back also takes the file out of its end state.
  du::SetFilePosition(3, second);
  EXPECT_FALSE(du::AtEndOfFile(3));
  EXPECT_EQ(du::ReadLine(3), "second");
  du::SetFilePosition(3, 1);
  EXPECT_EQ(du::ReadLine(3), "first");
  // Positions start at 1, so 0 is refused.
  EXPECT_EQ(ErrorOf([] { du::SetFilePosition(3, 0); }), 63);
}

// Lines longer than the read buffer, and line ends split across refills.
TEST_F(Reading, LinesAcrossBufferRefills) {
  // The line ends below fall on buffer edges only while this equals the reader's buffer size;
  // change both together.
  const std::size_t buffer = 256 * 1024;
  std::string bytes(buffer - 1, 'x');
  bytes += "\r\n";                        // CR last in the buffer, LF first in the next
  bytes += std::string(buffer * 2, 'y');  // a line over two buffers
  bytes += "\n\r";                        // text LF, then its CR in the same buffer
  bytes += "z\r\n";
  auto lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, std::string(buffer - 1, 'x'));
  // The x's fill bytes 1 to buffer - 1, CR is byte buffer and LF buffer + 1, so the next line
  // starts at buffer + 2.
  EXPECT_EQ(lines[0].second, static_cast<int>(buffer + 2));
  EXPECT_EQ(lines[1].first, std::string(buffer * 2, 'y') + "\n\rz");

  // Seeking far back and forth across buffers.
  Write("in.txt", bytes);
  du::OpenFile("in.txt", 1, -1, du::FileMode::Input);
  du::SetFilePosition(1, static_cast<int32_t>(buffer + 2));
  // The y's, then LF, CR and "z": three more than two buffers.
  EXPECT_EQ(du::ReadLine(1).size(), buffer * 2 + 3);
  // The last x is byte buffer - 1, so three of them remain from here.
  du::SetFilePosition(1, static_cast<int32_t>(buffer - 3));
  EXPECT_EQ(du::ReadLine(1), "xxx");
}

TEST_F(Reading, ReadLineIntoReusesTheText) {
  Write("in.txt", "one\r\ntwo\r\n");
  du::OpenFile("in.txt", 1, -1, du::FileMode::Input);
  // Old text that must be replaced, not added to.
  std::string line = "left over";
  du::ReadLine(1, line);
  EXPECT_EQ(line, "one");
  du::ReadLine(1, line);
  EXPECT_EQ(line, "two");
}

TEST_F(Reading, Numbers) {
  // Blanks, a comma and line ends all separate numbers, and 4e2 is read as 400.
  Write("n.txt", "  12.5\r\n-3,4e2 7\r\n  1.1 ");
  du::OpenFile("n.txt", 1, -1, du::FileMode::Input);
  EXPECT_EQ(du::ReadNumber(1), 12.5f);
  EXPECT_EQ(du::ReadNumber(1), -3.0f);
  EXPECT_EQ(du::ReadNumber(1), 400.0f);
  EXPECT_EQ(du::ReadNumber(1), 7.0f);
  EXPECT_EQ(du::ReadNumber(1), 1.1f);
  // The blank after 1.1 does not count as more input.
  EXPECT_TRUE(du::AtEndOfFile(1));
  EXPECT_EQ(ErrorOf([] { du::ReadNumber(1); }), du::err::kInputPastEnd);
  du::CloseFiles(1);

  // Blanks alone hold no number, and Ctrl+Z hides the 5 behind it. 1e39 is above the largest
  // float, about 3.4e38.
  const std::pair<std::string, std::optional<int>> no_numbers[] = {
      {"", du::err::kInputPastEnd},
      {" \r\n\t\r\n", du::err::kInputPastEnd},
      {"\x1a" "5", du::err::kInputPastEnd},
      {"1e39", du::err::kOverflow},
  };
  for (const auto& [bytes, error] : no_numbers) {
    Write("n.txt", bytes);
    du::OpenFile("n.txt", 1, -1, du::FileMode::Input);
    EXPECT_EQ(ErrorOf([] { du::ReadNumber(1); }), error) << bytes;
    du::CloseFiles(1);
  }
  // What is not a number reads as 0, as the text conversion has it.
  Write("n.txt", "abc\r\n2");
  du::OpenFile("n.txt", 1, -1, du::FileMode::Input);
  EXPECT_EQ(du::ReadNumber(1), 0.0f);
  // The text "abc" was consumed by the read before, so reading goes on with the next item.
  EXPECT_EQ(du::ReadNumber(1), 2.0f);
}

}  // namespace
