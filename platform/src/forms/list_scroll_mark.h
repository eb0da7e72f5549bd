// The scroll bar a framed list draws on its right frame once its rows do
// not fit: an up arrow at row 1, a down arrow at row height - 2 and the
// track between them with the thumb. One geometry for drawing, clicking
// and dragging, shared by every list.
#pragma once

#include <algorithm>
#include <cstdint>

#include "deskutils/forms/canvas.h"

namespace du::forms {

class ListScrollMark {
 public:
  enum class Part { None, UpArrow, DownArrow, PageUp, PageDown, Thumb };

  // height: the framed list's rows, frame included; span: how far the
  // first row shown can go (rows - visible rows); top: the first row shown.
  ListScrollMark(int height, int span, int top)
      : track_(std::max(0, height - 4)), span_(std::max(1, span)), top_(top) {}

  int track() const { return track_; }
  // The frame row the thumb stands on.
  int thumb_row() const {
    return 2 + (track_ > 0 ? static_cast<int>(static_cast<long long>(top_) * (track_ - 1) / span_) : 0);
  }

  // The part of the bar at a frame row.
  Part part_at(int row) const {
    if (row == 1) return Part::UpArrow;
    if (row == track_ + 2) return Part::DownArrow;
    if (row < 2 || row > track_ + 1) return Part::None;
    int thumb = thumb_row();
    return row < thumb ? Part::PageUp : row > thumb ? Part::PageDown : Part::Thumb;
  }

  // The first row to show with the thumb dragged to a frame row: the
  // least that draws the thumb there.
  // Draws the arrows, the track and the thumb in a column of the list's
  // canvas (its right frame); the list chooses the thumb's character.
  void draw(Canvas& canvas, int col, uint8_t thumb, uint8_t fg, uint8_t bg) const {
    canvas.put(1, col, kArrowUp, fg, bg);
    canvas.put(track_ + 2, col, kArrowDown, fg, bg);
    for (int r = 0; r < track_; ++r) canvas.put(2 + r, col, kTrack, fg, bg);
    if (track_ > 0) canvas.put(thumb_row(), col, thumb, fg, bg);
  }

  int top_for_thumb_at(int row) const {
    if (track_ <= 1) return top_;
    int at = std::clamp(row - 2, 0, track_ - 1);
    return static_cast<int>((static_cast<long long>(at) * span_ + track_ - 2) / (track_ - 1));
  }

 private:
  static constexpr uint8_t kArrowUp = 24;
  static constexpr uint8_t kArrowDown = 25;
  static constexpr uint8_t kTrack = 176;

  int track_;
  int span_;
  int top_;
};

}  // namespace du::forms
