/*
 * Connects a list control's drawing, keys and mouse to the row state in rows_, and tells the
 * derived class through highlighted() and opened() what the user did with a row.
 */
#include "row_list_control.h"

#include "deskutils/forms.h"

namespace du::lists {

void RowListControl::draw(Canvas& canvas, bool focused) {
  RowColours colours{static_cast<uint8_t>(foreground), static_cast<uint8_t>(background),
                     ScreenColour(colour::kSelectedText), ScreenColour(colour::kSelectedBackground)};
  rows_.draw(canvas, row_count(), focused, colours, [this](int row) { return row_text(row); });
}

bool RowListControl::key(const KeyEvent& key) {
  int count = row_count();
  auto to = rows_.moved_by(key, count, visible_rows());
  if (!to) return false;
  // A key that leaves the highlight where it was is still consumed, but highlighted() isn't called
  // again for the same row.
  if (*to != rows_.selected) {
    rows_.selected = *to;
    rows_.show_selected(count, visible_rows());
    invalidate();
    highlighted(*to);
  }
  return true;
}

bool RowListControl::mouse(const MouseEvent& event, int row, int col) {
  auto hit = rows_.mouse(event, row, col, bounds().height, bounds().width, row_count());
  if (!hit) return Control::mouse(event, row, col);
  invalidate();
  // A negative row is a hit that landed on no row: repaint, but keep the selection.
  if (hit->row >= 0) {
    rows_.selected = hit->row;
    if (hit->double_click)
      opened(hit->row);
    else
      highlighted(hit->row);
  }
  return true;
}

}  // namespace du::lists
