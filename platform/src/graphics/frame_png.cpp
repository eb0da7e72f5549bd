#include <png.h>

#include <cstdio>

#include "graphics/displays.h"

namespace du {

bool WriteFramePng(const Frame& frame, const std::string& path) {
  // A palette image of the 16 colours: a third of the RGB data to encode.
  uint8_t colours[16 * 3];
  for (int i = 0; i < 16; ++i) {
    Rgb c = PaletteColour(i);
    colours[i * 3] = c.r;
    colours[i * 3 + 1] = c.g;
    colours[i * 3 + 2] = c.b;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kFrameWidth;
  image.height = kFrameHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.flags = PNG_IMAGE_FLAG_FAST;
  image.colormap_entries = 16;
  // A reader never sees half a file: write beside it, then rename.
  std::string temporary = path + ".part";
  if (!png_image_write_to_file(&image, temporary.c_str(), 0, frame.pixels().data(), 0, colours)) {
    png_image_free(&image);
    std::remove(temporary.c_str());
    return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace du
