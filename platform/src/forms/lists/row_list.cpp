#include "row_list.h"

#include <algorithm>

#include "forms/list_scroll_mark.h"

namespace du::lists {

namespace {
constexpr uint8_t kThumb = 219;
}  // namespace

// Moves top no further than needed: with 5 visible rows and top 0, selecting row 7 makes top 3.
// The final clamp also pulls top back when the list has become shorter.
void RowList::show_selected(int count, int visible) {
  if (visible <= 0) return;
  if (selected >= 0) {
    if (selected < top) top = selected;
    if (selected >= top + visible) top = selected - visible + 1;
  }
  top = std::clamp(top, 0, std::max(0, count - visible));
}

void RowList::scroll(int by, int count, int visible) {
  top = std::clamp(top + by, 0, std::max(0, count - visible));
}

std::optional<int> RowList::moved_by(const KeyEvent& key, int count, int visible) const {
  if (count <= 0 || key.ch != 0) return std::nullopt;
  int page = std::max(1, visible - 1);
  // With nothing highlighted the focus mark stands on the first row shown.
  int from = selected < 0 ? top : selected;
  int to;
  switch (key.scan) {
    case scan::kUp:
      to = selected < 0 ? from : from - 1;
      break;
    case scan::kDown:
      to = selected < 0 ? from : from + 1;
      break;
    case scan::kPgUp:
      to = from - page;
      break;
    case scan::kPgDn:
      to = from + page;
      break;
    case scan::kHome:
    case scan::kCtrlHome:
      to = 0;
      break;
    case scan::kEnd:
    case scan::kCtrlEnd:
      to = count - 1;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(to, 0, count - 1);
}

void RowList::draw(Canvas& canvas, int count, bool focused, const RowColours& c,
                   const std::function<std::string(int)>& row_text) const {
  int h = canvas.height(), w = canvas.width();
  canvas.fill(' ', c.fg, c.bg);
  canvas.frame(FrameStyle::Single, c.fg, c.bg);
  int visible = VisibleRows(h);
  int inner = std::max(0, w - 2);
  // A focused list with nothing highlighted marks its first row shown (an
  // empty one, the place of that row), so the focus always shows.
  int marked = selected >= 0 ? selected : focused ? top : -1;
  if (focused && count == 0 && visible > 0)
    canvas.fill(Rect{1, 1, 1, inner}, ' ', c.selected_fg, c.selected_bg);
  for (int i = 0; i < visible && top + i < count; ++i) {
    int row = top + i;
    bool hot = row == marked;
    uint8_t fg = hot ? (focused ? c.selected_fg : c.bg) : c.fg;
    uint8_t bg = hot ? (focused ? c.selected_bg : c.fg) : c.bg;
    std::string text = row_text(row);
    text.resize(static_cast<std::size_t>(inner), ' ');
    canvas.text(1 + i, 1, text, fg, bg);
  }
  if (count > visible && visible >= 2) {
    forms::ListScrollMark(h, count - visible, top).draw(canvas, w - 1, kThumb, c.fg, c.bg);
  }
}

// Returns nullopt for an event it does not use, a Hit with row -1 for one it used without choosing
// a row, and otherwise the row. Scrolling moves top and leaves the highlight alone.
std::optional<RowList::Hit> RowList::mouse(const MouseEvent& event, int row, int col, int height,
                                           int width, int count) {
  int visible = VisibleRows(height);
  using Kind = MouseEvent::Kind;
  if (event.kind == Kind::WheelUp || event.kind == Kind::WheelDown) {
    scroll(event.kind == Kind::WheelUp ? -3 : 3, count, visible);
    return Hit{};
  }
  forms::ListScrollMark mark(height, count - visible, top);
  if (event.kind == Kind::Move) {
    if (!dragging_) return std::nullopt;
    // For height 10 and 20 rows the span is 12 and the track 6; dragging to frame row 5 gives top
    // (3 * 12 + 4) / 5 = 8.
    scroll(mark.top_for_thumb_at(row) - top, count, visible);
    return Hit{};
  }
  // Ends a drag wherever the button is released, before the position tests below can return.
  if (event.kind == Kind::Release) dragging_ = false;
  if (event.kind != Kind::Press && event.kind != Kind::DoubleClick) return std::nullopt;
  if (row < 1 || row > visible) return std::nullopt;
  if (col == width - 1 && count > visible && visible >= 2) {
    // The scroll bar: arrows move a row, the track a page, the thumb drags.
    switch (mark.part_at(row)) {
      case forms::ListScrollMark::Part::UpArrow: scroll(-1, count, visible); break;
      case forms::ListScrollMark::Part::DownArrow: scroll(1, count, visible); break;
      case forms::ListScrollMark::Part::PageUp: scroll(-(visible - 1), count, visible); break;
      case forms::ListScrollMark::Part::PageDown: scroll(visible - 1, count, visible); break;
      case forms::ListScrollMark::Part::Thumb: dragging_ = true; break;
      case forms::ListScrollMark::Part::None: break;
    }
    return Hit{};
  }
  if (col < 1 || col >= width - 1) return std::nullopt;
  int hit = top + row - 1;
  if (hit >= count) return Hit{};
  return Hit{hit, event.kind == Kind::DoubleClick};
}

}  // namespace du::lists
