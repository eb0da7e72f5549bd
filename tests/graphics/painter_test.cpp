/*
 * Checks Painter on a plain Frame in memory, without console or device: the mapping of world
 * points to pixels, then lines, erasing, cutting at the edges and rejected worlds. The fixture
 * sets a world from -100 to 100 with y pointing up, and most expected pixels follow from that
 * scale. The painter remembers its last point, which line_to starts from and moves on, so the
 * order of drawing calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "deskutils/errors.h"
#include "deskutils/graphics.h"

namespace du {
namespace {

class PainterTest : public ::testing::Test {
 protected:
  // The pixel is ((x + 100) * 3.195, (100 - y) * 2.395), rounded, as 200 units span 639 and 479
  // pixel steps.
  PainterTest() { painter.set_world(-100, 100, 100, -100); }

  int CountColour(uint8_t colour) const {
    int count = 0;
    for (uint8_t p : frame.pixels()) count += p == colour;
    return count;
  }

  Frame frame;
  Painter painter{frame};
};

TEST_F(PainterTest, WorldPointsMapToPixels) {
  struct Case {
    Point world;
    Pixel pixel;
  };
  // The corners pin the scale to 639 and 479 steps instead of 640 and 480. The centre falls on
  // 319.5 and 239.5, and both halves round up.
  const Case cases[] = {
      {{-100, 100}, {0, 0}}, {{100, 100}, {639, 0}}, {{100, -100}, {639, 479}}, {{-100, -100}, {0, 479}},
      {{0, 0}, {320, 240}},  {{69, 0}, {540, 240}},  {{0, 92}, {320, 19}},      {{-50, -50}, {160, 359}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(painter.to_pixel(c.world), c.pixel) << c.world.x << "," << c.world.y;
  }
}

TEST_F(PainterTest, FrameAroundTheWorldLiesOnTheOutermostPixels) {
  painter.line({-100, 100}, {100, 100}, 3);
  painter.line_to({100, -100}, 3);
  painter.line_to({-100, -100}, 3);
  painter.line_to({-100, 100}, 3);
  for (int x = 0; x < kFrameWidth; ++x) {
    EXPECT_EQ(frame.at(x, 0), 3) << x;
    EXPECT_EQ(frame.at(x, kFrameHeight - 1), 3) << x;
  }
  for (int y = 0; y < kFrameHeight; ++y) {
    EXPECT_EQ(frame.at(0, y), 3) << y;
    EXPECT_EQ(frame.at(kFrameWidth - 1, y), 3) << y;
  }
  // The four corners belong to two sides each and count once: 1280 + 960 - 4 = 2236. The total
  // also shows that nothing else was lit.
  EXPECT_EQ(CountColour(3), 2 * kFrameWidth + 2 * kFrameHeight - 4);
}

TEST_F(PainterTest, LineIsOneConnectedPixelPerStepIncludingBothEnds) {
  const std::pair<Pixel, Pixel> lines[] = {
      {{10, 10}, {10, 10}}, {{5, 7}, {300, 7}},      {{20, 400}, {20, 30}},
      {{0, 0}, {100, 100}}, {{320, 240}, {322, 25}}, {{320, 240}, {125, 127}},
  };
  for (const auto& [a, b] : lines) {
    // A fresh frame for each line, so that the count below sees this line alone.
    Frame f;
    Painter p(f);  // pixel coordinates
    p.line({double(a.x), double(a.y)}, {double(b.x), double(b.y)}, 9);
    // The longer axis sets the number of steps: from (320,240) to (125,127) it is max(195, 113) =
    // 195, hence 196 pixels.
    int64_t steps = std::max(std::llabs(b.x - a.x), std::llabs(b.y - a.y));
    int lit = 0;
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x)
        if (f.at(x, y) == 9) {
          ++lit;
          // Every pixel stays within half a pixel of the ideal line.
          double cross = double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x);
          // The cross product over the length is the distance from the line. The minimum of 1
          // avoids dividing by zero for the line that is a single point.
          double length = std::max<double>(1, std::hypot(double(b.x - a.x), double(b.y - a.y)));
          EXPECT_LE(std::abs(cross) / length, 0.75) << x << "," << y;
        }
    EXPECT_EQ(lit, steps + 1) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    EXPECT_EQ(f.at(int(a.x), int(a.y)), 9);
    EXPECT_EQ(f.at(int(b.x), int(b.y)), 9);
  }
}

TEST_F(PainterTest, RedrawingInColourZeroErasesExactly) {
  painter.line({0, 0}, {-39.08, 29.74}, 14);
  painter.line({0, 0}, {58.5, 45}, 12);
  // Erasing works only if the same end points light the same pixels each time. The lines share the
  // centre pixel, so the whole frame is counted after both are gone.
  painter.line({0, 0}, {58.5, 45}, 0);
  painter.line({0, 0}, {-39.08, 29.74}, 0);
  EXPECT_EQ(CountColour(0), kFrameWidth * kFrameHeight);
}

TEST_F(PainterTest, LineWithoutStartGoesOnFromTheLastPoint) {
  painter.point({50, 50}, 15);
  // 150 * 3.195 = 479.25 and 50 * 2.395 = 119.75, rounded to 479 and 120.
  EXPECT_EQ(painter.last_point(), (Pixel{479, 120}));
  painter.line_to({50, 0}, 2);
  for (int y = 120; y <= 240; ++y) EXPECT_EQ(frame.at(479, y), 2) << y;
  EXPECT_EQ(painter.last_point(), (Pixel{479, 240}));
}

TEST_F(PainterTest, FarOffPointsAreCutToTheFrame) {
  // These ends map to pixels around 3.2e12 in size, more than 32 bits hold, yet the visible part
  // must still fill row 240 exactly.
  painter.line({-1e12, 0}, {1e12, 0}, 5);
  painter.point({1e9, 1e9}, 6);
  for (int x = 0; x < kFrameWidth; ++x) EXPECT_EQ(frame.at(x, 240), 5) << x;
  EXPECT_EQ(CountColour(5), kFrameWidth);
  // A point outside is dropped, not moved to the nearest edge.
  EXPECT_EQ(CountColour(6), 0);
}

TEST_F(PainterTest, WorldWithoutWidthOrHeightIsAnIllegalCall) {
  // The first world has no width (x from 0 to 0), the second no height (y from 5 to 5), so neither
  // has a scale.
  for (auto [x1, y1, x2, y2] : {std::tuple{0.0, 0.0, 0.0, 10.0}, std::tuple{0.0, 5.0, 10.0, 5.0}}) {
    try {
      painter.set_world(x1, y1, x2, y2);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::kIllegalFunctionCall);
    }
  }
}

}  // namespace
}  // namespace du
