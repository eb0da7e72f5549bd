// The rows of a framed list (the directory and file lists, the drive list's
// drop-down): a highlighted row, the first row shown and a scroll bar on
// the frame's right side once the rows do not fit.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "deskutils/forms/canvas.h"
#include "deskutils/input.h"

namespace du::lists {

struct RowColours {
  uint8_t fg = 0;
  uint8_t bg = 7;
  uint8_t selected_fg = 15;
  uint8_t selected_bg = 0;
};

class RowList {
 public:
  // The row highlighted (-1: none) and the first row shown.
  int selected = -1;
  int top = 0;

  // Keeps the highlighted row in view among `visible` rows of `count`.
  void show_selected(int count, int visible);
  // The row a movement key leads to, or nullopt for other keys.
  std::optional<int> moved_by(const KeyEvent& key, int count, int visible) const;

  // Draws the frame, rows [top, top + visible) through row_text and the
  // scroll bar. The highlighted row is drawn in the selected colours while
  // the list has the focus, else inverted; a focused list without one
  // marks its first row shown instead.
  void draw(Canvas& canvas, int count, bool focused, const RowColours& colours,
            const std::function<std::string(int row)>& row_text) const;

  // A mouse event at (row, col) of the framed rectangle (height x width).
  // Scrolling happens here (a press on the scroll bar's thumb drags it
  // until the release); a press or double click on a row gives it.
  struct Hit {
    int row = -1;
    bool double_click = false;
  };
  std::optional<Hit> mouse(const MouseEvent& event, int row, int col, int height, int width,
                           int count);

  static int VisibleRows(int height) { return height > 2 ? height - 2 : 0; }

 private:
  void scroll(int by, int count, int visible);

  bool dragging_ = false;
};

}  // namespace du::lists
