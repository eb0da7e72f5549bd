/*
 * Loads a PSF1 console font, gzipped or plain, into 256 glyphs of 16 bytes, one byte per pixel
 * row. The whole file is read and closed before its header and size are checked, and each failure
 * throws a runtime_error naming the path and the reason.
 */
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "deskutils/graphics.h"

namespace du {

namespace {
constexpr uint8_t kPsf1Magic0 = 0x36;
constexpr uint8_t kPsf1Magic1 = 0x04;
constexpr int kGlyphs = 256;
}  // namespace

PsfFont PsfFont::Load(const std::string& path) {
  auto fail = [&path](const std::string& why) -> std::runtime_error {
    return std::runtime_error("Cannot read the console font " + path + ": " + why +
                              " (Debian package console-data)");
  };
  // gzopen reads plain files as they are, so an unpacked font works too.
  gzFile file = gzopen(path.c_str(), "rb");
  // zlib can fail without setting errno, hence the fallback text.
  if (!file) throw fail(errno ? std::strerror(errno) : "cannot open it");
  std::vector<uint8_t> data;
  uint8_t buffer[8192];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + got);
  bool read_error = got < 0;
  gzclose(file);
  if (read_error) throw fail("the file is damaged");
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) throw fail("not a PSF1 font");
  if (data[3] != kHeight) throw fail("the glyphs are not 16 pixels high");
  // 4 header bytes and 256 * 16 glyph bytes make 4100; anything after them is ignored.
  std::size_t needed = 4 + static_cast<std::size_t>(kGlyphs) * kHeight;
  if (data.size() < needed) throw fail("the file is cut short");
  PsfFont font;
  font.glyphs_.assign(data.begin() + 4, data.begin() + static_cast<std::ptrdiff_t>(needed));
  return font;
}

}  // namespace du
