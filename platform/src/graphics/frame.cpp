/*
 * Stores the picture as one palette index per pixel, row after row, and turns an index into RGB on
 * request. The generation counter rises only when a pixel really changes, so a display can compare
 * it with the last value it showed and skip the work.
 */
#include <algorithm>

#include "deskutils/graphics.h"

namespace du {

namespace {
// The adapter's 16 text colours: low intensity at AAh, high adds 55h, and
// colour 6 is brown rather than dark yellow.
constexpr Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};
}  // namespace

// The mask keeps any index inside the table, so 17 gives colour 1.
Rgb PaletteColour(int index) { return kPalette[index & 15]; }

Frame::Frame() : pixels_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0) {}

uint8_t Frame::at(int x, int y) const {
  if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) return 0;
  return pixels_[static_cast<std::size_t>(y) * kFrameWidth + x];
}

void Frame::set(int x, int y, uint8_t colour) {
  // Pixels outside the frame are dropped, so callers may draw past the edges.
  if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) return;
  uint8_t& pixel = pixels_[static_cast<std::size_t>(y) * kFrameWidth + x];
  if (pixel == colour) return;
  pixel = colour;
  ++generation_;
}

void Frame::fill(uint8_t colour) {
  if (std::all_of(pixels_.begin(), pixels_.end(), [colour](uint8_t p) { return p == colour; })) return;
  std::fill(pixels_.begin(), pixels_.end(), colour);
  ++generation_;
}

}  // namespace du
