// The virtual text screen: 80 columns of code page 437 cells. Everything
// draws here; back ends only show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace du {

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;

  explicit Screen(int rows = 25);

  int rows() const { return rows_; }
  int columns() const { return kColumns; }
  bool contains(int row, int col) const {
    return row >= 0 && row < rows_ && col >= 0 && col < kColumns;
  }

  // Rows and columns count from 0 here; cells outside are ignored on write.
  const Cell& at(int row, int col) const;
  void put(int row, int col, Cell cell);
  void fill(Cell cell);

  // The cursor, 0-based.
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor(int row, int col);
  void set_cursor_visible(bool visible);

  // Change tracking for back ends that write only what changed.
  bool row_dirty(int row) const { return dirty_[row] != 0; }
  bool cursor_dirty() const { return cursor_dirty_; }
  void mark_all_dirty();
  void clear_dirty();

  // A row's characters as raw code page 437 bytes, and as UTF-8.
  std::string row_text(int row) const;
  std::string row_utf8(int row) const;

 private:
  int rows_;
  std::vector<Cell> cells_;
  std::vector<uint8_t> dirty_;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  bool cursor_visible_ = true;
  bool cursor_dirty_ = true;
};

// Code page 437 to Unicode, including the graphic forms of codes 1-31.
char32_t Cp437ToUnicode(uint8_t code);
std::string Cp437ToUtf8(const std::string& text);
// The code of a character above ASCII (or the character below 128 itself);
// 0 when code page 437 has none.
uint8_t UnicodeToCp437(char32_t ch);

}  // namespace du
