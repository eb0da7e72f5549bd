/*
 * Holds a grid of character cells in one row-major array and keeps a change mark for each row and
 * one for the cursor. Cell writes go through put, which checks the bounds and marks the row; the
 * marks stay set until clear_dirty. The rest converts between code page 437 and Unicode through
 * tables indexed by code, and row_utf8 joins the two by reading a row as code page bytes and
 * converting them.
 */
#include "deskutils/screen.h"

#include <algorithm>
#include <array>

namespace du {

// All rows start dirty, so a new screen counts as wholly changed.
Screen::Screen(int rows)
    : rows_(rows), cells_(static_cast<std::size_t>(rows) * kColumns), dirty_(rows, 1) {}

const Cell& Screen::at(int row, int col) const {
  // Reads outside the grid give this default cell; it is static so that the returned reference
  // stays valid.
  static const Cell kOutside{};
  if (!contains(row, col)) return kOutside;
  return cells_[static_cast<std::size_t>(row) * kColumns + col];
}

void Screen::put(int row, int col, Cell cell) {
  if (!contains(row, col)) return;
  Cell& target = cells_[static_cast<std::size_t>(row) * kColumns + col];
  // Writing an equal cell leaves the row's mark alone, so repainting the same content does not
  // count as a change.
  if (target == cell) return;
  target = cell;
  dirty_[row] = 1;
}

void Screen::fill(Cell cell) {
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < kColumns; ++c) put(r, c, cell);
}

// The position is stored as given, without the bounds check that put makes.
void Screen::set_cursor(int row, int col) {
  if (row == cursor_row_ && col == cursor_col_) return;
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_dirty_ = true;
}

void Screen::set_cursor_visible(bool visible) {
  if (visible == cursor_visible_) return;
  cursor_visible_ = visible;
  cursor_dirty_ = true;
}

void Screen::mark_all_dirty() {
  std::fill(dirty_.begin(), dirty_.end(), 1);
  cursor_dirty_ = true;
}

void Screen::clear_dirty() {
  std::fill(dirty_.begin(), dirty_.end(), 0);
  cursor_dirty_ = false;
}

// The result is kColumns code page 437 bytes, not UTF-8; a row outside the grid gives the default
// cell's character throughout.
std::string Screen::row_text(int row) const {
  std::string text;
  for (int c = 0; c < kColumns; ++c) text.push_back(static_cast<char>(at(row, c).ch));
  return text;
}

std::string Screen::row_utf8(int row) const { return Cp437ToUtf8(row_text(row)); }

namespace {

// The glyphs shown for codes 0 to 31, with code 0 shown as a space.
constexpr char32_t kLow[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by code minus 128, so the order is fixed: U+00C7 is code 128 and U+00A0 is code 255.
constexpr char32_t kHigh[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// Three bytes are the most it writes, which is enough because no table entry lies above U+FFFF.
// U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return U'\u2302';
  if (code < 128) return code;
  return kHigh[code - 128];
}

// Values below 128 pass unchanged, control characters included, so the kLow glyphs do not map
// back: U+263A gives 0, not 1. A result of 0 means no equivalent, or that ch was itself 0.
uint8_t UnicodeToCp437(char32_t ch) {
  if (ch < 128) return static_cast<uint8_t>(ch);
  // The characters of codes 128-255, sorted for a binary search.
  struct HighCode {
    char32_t ch;
    uint8_t code;
  };
  // Built and sorted on the first call that gets here, then kept, since kHigh is in code order and
  // cannot be searched by character.
  static const std::array<HighCode, 128> table = [] {
    std::array<HighCode, 128> t{};
    for (int code = 128; code < 256; ++code)
      t[static_cast<std::size_t>(code - 128)] = {kHigh[code - 128], static_cast<uint8_t>(code)};
    std::sort(t.begin(), t.end(), [](const HighCode& a, const HighCode& b) { return a.ch < b.ch; });
    return t;
  }();
  // The search stops at the first entry not below ch, so the match must still be checked: U+20AC
  // lands on U+2219 and gives 0.
  auto it = std::lower_bound(table.begin(), table.end(), ch, [](const HighCode& h, char32_t c) { return h.ch < c; });
  return it != table.end() && it->ch == ch ? it->code : 0;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) AppendUtf8(out, Cp437ToUnicode(ch));
  return out;
}

}  // namespace du
