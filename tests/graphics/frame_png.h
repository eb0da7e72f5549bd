// Reads a PNG back as RGB pixels (the offscreen frame file, a screenshot).
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deskutils/graphics.h"

namespace du::test {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
  Rgb at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline bool ReadPng(const std::string& path, RgbImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// How many pixels of the image differ from the frame shown in its colours.
inline int DifferingPixels(const RgbImage& image, const Frame& frame) {
  if (image.width != kFrameWidth || image.height != kFrameHeight) return kFrameWidth * kFrameHeight;
  int differing = 0;
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x)
      if (!(image.at(x, y) == PaletteColour(frame.at(x, y)))) ++differing;
  return differing;
}

}  // namespace du::test
