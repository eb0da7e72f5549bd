#include <cmath>
#include <cstdlib>

#include "deskutils/errors.h"
#include "deskutils/graphics.h"

namespace du {

namespace {

// Beyond this many pixels a line is cut to the frame before it is walked,
// so a far-off point costs no more than a line across the screen.
constexpr double kWalkLimit = 1 << 20;

int64_t RoundHalfUp(double value) {
  double r = std::floor(value + 0.5);
  if (r > 4e18) return int64_t{4000000000000000000};
  if (r < -4e18) return -int64_t{4000000000000000000};
  return static_cast<int64_t>(r);
}

// Cuts the line to a box around the frame (Liang-Barsky); false when none
// of it is inside.
bool ClipToBox(double& x0, double& y0, double& x1, double& y1) {
  const double lo_x = -1, hi_x = kFrameWidth, lo_y = -1, hi_y = kFrameHeight;
  double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = nx0;
  y0 = ny0;
  return true;
}

}  // namespace

Painter::Painter(Frame& frame) : frame_(frame) {}

void Painter::reset() {
  x1_ = 0;
  y1_ = 0;
  x2_ = kFrameWidth - 1;
  y2_ = kFrameHeight - 1;
  last_ = Pixel{kFrameWidth / 2, kFrameHeight / 2};
}

void Painter::set_world(double x1, double y1, double x2, double y2) {
  if (!(x1 != x2) || !(y1 != y2) || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
      !std::isfinite(y2))
    RaiseError(err::kIllegalFunctionCall);
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
}

Pixel Painter::to_pixel(Point point) const {
  double x = (point.x - x1_) * (kFrameWidth - 1) / (x2_ - x1_);
  double y = (point.y - y1_) * (kFrameHeight - 1) / (y2_ - y1_);
  return Pixel{RoundHalfUp(x), RoundHalfUp(y)};
}

void Painter::line(Point from, Point to, uint8_t colour) {
  last_ = to_pixel(from);
  line_to(to, colour);
}

void Painter::line_to(Point to, uint8_t colour) {
  Pixel from = last_;
  Pixel end = to_pixel(to);
  last_ = end;
  if (std::llabs(end.x - from.x) <= kWalkLimit && std::llabs(end.y - from.y) <= kWalkLimit) {
    raster_line(from, end, colour);
    return;
  }
  double x0 = static_cast<double>(from.x), y0 = static_cast<double>(from.y);
  double x1 = static_cast<double>(end.x), y1 = static_cast<double>(end.y);
  if (!ClipToBox(x0, y0, x1, y1)) return;
  raster_line(Pixel{RoundHalfUp(x0), RoundHalfUp(y0)}, Pixel{RoundHalfUp(x1), RoundHalfUp(y1)}, colour);
}

void Painter::point(Point point, uint8_t colour) {
  last_ = to_pixel(point);
  if (last_.x >= 0 && last_.x < kFrameWidth && last_.y >= 0 && last_.y < kFrameHeight)
    frame_.set(static_cast<int>(last_.x), static_cast<int>(last_.y), colour);
}

// Bresenham's line from one end to the other, both ends included; drawing
// the same line again, in any colour, covers exactly the same pixels.
void Painter::raster_line(Pixel from, Pixel to, uint8_t colour) {
  int64_t x = from.x, y = from.y;
  const int64_t dx = std::llabs(to.x - x), dy = -std::llabs(to.y - y);
  const int64_t sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
  int64_t error = dx + dy;
  for (;;) {
    if (x >= 0 && x < kFrameWidth && y >= 0 && y < kFrameHeight)
      frame_.set(static_cast<int>(x), static_cast<int>(y), colour);
    if (x == to.x && y == to.y) break;
    int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace du
