/*
 * Works on text as plain bytes, one byte to a character, with positions that count from 1. Starts,
 * counts and character codes arrive as signed ints and are range-checked by the small helpers
 * before they are cast to unsigned sizes, where a negative number would turn into a huge one.
 * Reaching past the end of the text is no error: the result is shorter, empty or 0. Fixed-length
 * values are filled through one assignment routine that keeps their size.
 */
#include "deskutils/text.h"

#include <algorithm>

#include "deskutils/errors.h"

namespace du {

namespace {

void RequireNotNegative(int count) {
  if (count < 0) RaiseError(err::kIllegalFunctionCall);
}

void RequireStart(int start) {
  if (start < 1) RaiseError(err::kIllegalFunctionCall);
}

char CharacterOf(int code) {
  if (code < 0 || code > 255) RaiseError(err::kIllegalFunctionCall);
  return static_cast<char>(static_cast<unsigned char>(code));
}

}  // namespace

// Where one text begins the other, the shorter sorts first: "AB" against "ABC" gives -1.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char may be signed; without the cast, codes 128 to 255 could sort before the letters.
    const int ca = static_cast<unsigned char>(a[i]);
    const int cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int FindText(std::string_view text, std::string_view sought, int start) {
  RequireStart(start);
  const std::size_t from = static_cast<std::size_t>(start) - 1;
  // Empty text ends here too, so even an empty sought text gives 0 in it.
  if (from >= text.size()) return 0;
  const std::size_t at = text.find(sought, from);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    // Changes a to z only; accented letters keep their codes whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string SubText(std::string_view text, int start) {
  RequireStart(start);
  const std::size_t from = static_cast<std::size_t>(start) - 1;
  return from >= text.size() ? std::string() : std::string(text.substr(from));
}

std::string SubText(std::string_view text, int start, int length) {
  RequireStart(start);
  RequireNotNegative(length);
  const std::size_t from = static_cast<std::size_t>(start) - 1;
  // substr throws when it starts beyond the end, hence the test; it shortens an overlong length
  // itself, so "HELLO" from 4 for 9 gives "LO".
  return from >= text.size() ? std::string()
                             : std::string(text.substr(from, static_cast<std::size_t>(length)));
}

std::string LeftPart(std::string_view text, int count) {
  RequireNotNegative(count);
  return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string RightPart(std::string_view text, int count) {
  RequireNotNegative(count);
  // Without this limit the subtraction below would wrap round when count exceeds the size.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(count));
  return std::string(text.substr(text.size() - n));
}

std::string Spaces(int count) {
  RequireNotNegative(count);
  return std::string(static_cast<std::size_t>(count), ' ');
}

std::string RepeatCharacter(int count, int code) {
  RequireNotNegative(count);
  // The code is checked even when count is 0.
  return std::string(static_cast<std::size_t>(count), CharacterOf(code));
}

std::string CharacterFromCode(int code) { return std::string(1, CharacterOf(code)); }

int TextLength(std::string_view text) { return static_cast<int>(text.size()); }

FixedText::FixedText(std::size_t length, std::string_view text) : value_(length, '\0') {
  AssignFixedText(*this, text);
}

// Cuts or pads to the existing size: with length 5, "AB" gains three spaces and "ABCDEFG" becomes
// "ABCDE".
void AssignFixedText(FixedText& fixed, std::string_view text) {
  const std::size_t kept = std::min(text.size(), fixed.value_.size());
  std::copy_n(text.begin(), kept, fixed.value_.begin());
  std::fill(fixed.value_.begin() + static_cast<std::ptrdiff_t>(kept), fixed.value_.end(), ' ');
}

std::string FixedTextValue(const FixedText& fixed) { return fixed.value(); }

}  // namespace du
