// Drawing into the virtual screen through a clipped rectangle, for the
// controls of the forms runtime.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "deskutils/screen.h"

namespace du {

struct Rect {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  int bottom() const { return top + height; }  // one past the last row
  int right() const { return left + width; }   // one past the last column
  bool contains(int row, int col) const {
    return row >= top && row < bottom() && col >= left && col < right();
  }
  Rect intersect(const Rect& other) const;
};

// Frame line styles.
enum class FrameStyle { Single, Double };

// Row and column 0 are the rectangle's top-left cell; anything outside the
// rectangle or the clip is dropped.
class Canvas {
 public:
  Canvas(Screen& screen, Rect area, Rect clip);
  Canvas(Screen& screen, Rect area) : Canvas(screen, area, area) {}

  int height() const { return area_.height; }
  int width() const { return area_.width; }
  Rect area() const { return area_; }  // in screen cells
  Screen& screen() { return screen_; }

  void put(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg);
  // Changes the colours of a cell and keeps its character.
  void recolour(int row, int col, uint8_t fg, uint8_t bg);
  // The text from (row, col) on, one cell per byte, clipped.
  void text(int row, int col, std::string_view text, uint8_t fg, uint8_t bg);
  // A caption whose "&" marks the access letter, drawn in access_fg;
  // "&&" stands for one "&". Returns the cells it took.
  int caption(int row, int col, std::string_view caption, uint8_t fg, uint8_t bg,
              uint8_t access_fg);
  void fill(uint8_t ch, uint8_t fg, uint8_t bg);
  void fill(Rect part, uint8_t ch, uint8_t fg, uint8_t bg);
  // A frame on the rectangle's outermost cells.
  void frame(FrameStyle style, uint8_t fg, uint8_t bg);
  // The part of this canvas at the given rectangle of its own cells.
  Canvas sub(Rect part) const;
  // Puts the text caret at this cell (shown only while the cell is visible).
  void show_cursor(int row, int col);

 private:
  Screen& screen_;
  Rect area_;
  Rect clip_;
};

// The characters of a caption without its "&" marks.
std::string CaptionText(std::string_view caption);
// The access letter a caption marks with "&" (upper case), or 0.
char AccessLetter(std::string_view caption);

}  // namespace du
