/*
 * Tests file names against a list of wildcard patterns separated by semicolons. The constructor
 * cuts the text into base and extension pairs; matches cuts a name the same way and accepts it
 * when both halves fit one pair. Both sides go through DosUpper first, so they are compared in the
 * same form.
 */
#include "deskutils/drives.h"

namespace du {

namespace {

// "*" any run, "?" one character or, at the end of the text, nothing.
bool MatchPart(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, star_t = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_t = t;
    } else if (star != std::string_view::npos) {
      // Let the last star take one more character and retry: "*AB" on "AAB" fails at the second A,
      // then fits with the star holding the first.
      p = star + 1;
      t = ++star_t;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view name) {
  auto dot = name.rfind('.');
  // Without a dot the extension is empty, so "*.*" also fits README.
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

FilePattern::FilePattern(std::string_view text) {
  std::string upper = DosUpper(text);
  std::string_view rest = upper;
  while (true) {
    auto semi = rest.find(';');
    std::string_view piece = rest.substr(0, semi);
    if (piece.empty()) break;
    auto [base, ext] = SplitAtLastDot(piece);
    pieces_.push_back(Piece{std::string(base), std::string(ext)});
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
}

bool FilePattern::matches(std::string_view name) const {
  std::string upper = DosUpper(name);
  auto [base, ext] = SplitAtLastDot(upper);
  for (const auto& piece : pieces_)
    if (MatchPart(piece.base, base) && MatchPart(piece.ext, ext)) return true;
  return false;
}

}  // namespace du
