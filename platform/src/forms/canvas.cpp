/*
 * Draws text, fills and frames into a rectangle of the screen, using coordinates local to that
 * rectangle. Cells are written by put() or recolour(), which add the area's origin and drop
 * whatever falls outside the clip, so the other drawing methods need no bounds checks of their
 * own. sub() makes nested canvases that inherit the clip. The caption functions read '&' as a mark
 * on the next character and "&&" as a literal '&'.
 */
#include "deskutils/forms/canvas.h"

#include <algorithm>
#include <cctype>

namespace du {

namespace {
// Box characters of code page 437: corners, then horizontal and vertical.
struct FrameChars {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameChars kSingle{218, 191, 192, 217, 196, 179};
constexpr FrameChars kDouble{201, 187, 200, 188, 205, 186};
}  // namespace

// Rectangles that do not overlap give a zero size, not a negative one: columns 0 to 4 against 10
// to 14 give left 10, right 5 and so width 0.
Rect Rect::intersect(const Rect& other) const {
  int t = std::max(top, other.top);
  int l = std::max(left, other.left);
  int b = std::min(bottom(), other.bottom());
  int r = std::min(right(), other.right());
  return Rect{t, l, std::max(0, b - t), std::max(0, r - l)};
}

Canvas::Canvas(Screen& screen, Rect area, Rect clip)
    : screen_(screen), area_(area), clip_(clip.intersect(area)) {}

void Canvas::put(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
  int r = area_.top + row;
  int c = area_.left + col;
  if (!clip_.contains(r, c)) return;
  screen_.put(r, c, Cell{ch, fg, bg});
}

void Canvas::recolour(int row, int col, uint8_t fg, uint8_t bg) {
  int r = area_.top + row;
  int c = area_.left + col;
  if (!clip_.contains(r, c)) return;
  // The character is read back from the screen, so only the colours change.
  screen_.put(r, c, Cell{screen_.at(r, c).ch, fg, bg});
}

void Canvas::text(int row, int col, std::string_view text, uint8_t fg, uint8_t bg) {
  for (std::size_t i = 0; i < text.size(); ++i)
    put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), fg, bg);
}

int Canvas::caption(int row, int col, std::string_view caption, uint8_t fg, uint8_t bg,
                    uint8_t access_fg) {
  int x = col;
  bool marked = false;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    char ch = caption[i];
    // An '&' at the very end has nothing to mark and is drawn as it is.
    if (ch == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') {
        put(row, x++, '&', fg, bg);
        ++i;
        continue;
      }
      // Only the first single '&' marks an access key; a later one falls through and is drawn.
      if (!marked) {
        marked = true;
        put(row, x++, static_cast<uint8_t>(caption[i + 1]), access_fg, bg);
        ++i;
        continue;
      }
    }
    put(row, x++, static_cast<uint8_t>(ch), fg, bg);
  }
  // Columns used, counting clipped ones too: "&File" gives 4 and "A&&B" gives 3.
  return x - col;
}

void Canvas::fill(uint8_t ch, uint8_t fg, uint8_t bg) {
  fill(Rect{0, 0, area_.height, area_.width}, ch, fg, bg);
}

void Canvas::fill(Rect part, uint8_t ch, uint8_t fg, uint8_t bg) {
  for (int r = part.top; r < part.bottom(); ++r)
    for (int c = part.left; c < part.right(); ++c) put(r, c, ch, fg, bg);
}

void Canvas::frame(FrameStyle style, uint8_t fg, uint8_t bg) {
  const FrameChars& f = style == FrameStyle::Double ? kDouble : kSingle;
  int h = area_.height;
  int w = area_.width;
  if (h < 1 || w < 1) return;
  for (int c = 1; c < w - 1; ++c) {
    put(0, c, f.horizontal, fg, bg);
    put(h - 1, c, f.horizontal, fg, bg);
  }
  for (int r = 1; r < h - 1; ++r) {
    put(r, 0, f.vertical, fg, bg);
    put(r, w - 1, f.vertical, fg, bg);
  }
  // The edges leave the corners out. In an area one cell high or wide the corners share cells, and
  // the one put last stays.
  put(0, 0, f.top_left, fg, bg);
  put(0, w - 1, f.top_right, fg, bg);
  put(h - 1, 0, f.bottom_left, fg, bg);
  put(h - 1, w - 1, f.bottom_right, fg, bg);
}

Canvas Canvas::sub(Rect part) const {
  // The constructor cuts the inherited clip down to this area, so a part larger than its parent
  // still cannot draw outside it.
  Rect area{area_.top + part.top, area_.left + part.left, part.height, part.width};
  return Canvas(screen_, area, clip_);
}

void Canvas::show_cursor(int row, int col) {
  int r = area_.top + row;
  int c = area_.left + col;
  // A clipped position leaves the cursor as it was, neither moved nor hidden.
  if (!clip_.contains(r, c)) return;
  screen_.set_cursor(r, c);
  screen_.set_cursor_visible(true);
}

std::string CaptionText(std::string_view caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text.push_back(caption[i]);
  }
  return text;
}

char AccessLetter(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // The pair is skipped as a whole, or its second '&' would be taken for a mark. "A&&B"
    // therefore has no access letter and gives 0.
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

}  // namespace du
