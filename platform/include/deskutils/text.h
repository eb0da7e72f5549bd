// Text operations. A text is a std::string of code page 437 bytes;
// positions count from 1. A start position below 1, a negative length or
// count, and a character code outside 0-255 raise 5.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace du {

// By unsigned byte codes, case counting; a proper prefix is smaller.
// Below 0, 0 or above 0 as a is smaller than, equal to or greater than b.
int CompareText(std::string_view a, std::string_view b);
// The position of the first sought at or after start, 0 when there is
// none; an empty sought is found at start when start is within the text.
int FindText(std::string_view text, std::string_view sought, int start = 1);
// Only a-z change.
std::string UpperCase(std::string_view text);
// Without the leading / trailing blanks (character 32 only).
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// From start on, length characters or to the end; empty past the end.
std::string SubText(std::string_view text, int start);
std::string SubText(std::string_view text, int start, int length);
// The first / last count characters, all when there are fewer.
std::string LeftPart(std::string_view text, int count);
std::string RightPart(std::string_view text, int count);
std::string Spaces(int count);
std::string RepeatCharacter(int count, int code);
std::string CharacterFromCode(int code);
int TextLength(std::string_view text);

template <typename... More>
std::string JoinText(std::string_view a, std::string_view b, const More&... more) {
  std::string joined;
  joined.reserve(a.size() + b.size() + (std::string_view(more).size() + ... + 0));
  joined.append(a).append(b);
  (joined.append(std::string_view(more)), ...);
  return joined;
}

// A text of a fixed number of characters. It starts as that many
// characters 0; an assignment keeps the first characters of the text and
// fills the rest with blanks.
class FixedText {
 public:
  explicit FixedText(std::size_t length) : value_(length, '\0') {}
  FixedText(std::size_t length, std::string_view text);
  std::size_t length() const { return value_.size(); }
  const std::string& value() const { return value_; }

 private:
  friend void AssignFixedText(FixedText& fixed, std::string_view text);
  std::string value_;
};

void AssignFixedText(FixedText& fixed, std::string_view text);
// All of its characters, blanks and characters 0 included.
std::string FixedTextValue(const FixedText& fixed);

}  // namespace du
