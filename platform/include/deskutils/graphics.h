// Screen mode 12: a 640 x 480 frame of colour indices 0-15 with world
// coordinates, lines, points and 8 x 16 text cells (30 rows of 80). The
// frame is rasterised here, the same for every back end; a window or a PNG
// file only shows it. DESKUTILS_GRAPHICS picks the back end: window,
// offscreen (DESKUTILS_FRAME names the PNG) or none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace du {

class Backend;
class Console;
class TextTarget;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kGraphicsTextRows = 30;
constexpr int kGraphicsTextColumns = 80;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
// The 16 text colours as the adapter shows them.
Rgb PaletteColour(int index);

// Colour indices, row by row; writes outside are ignored.
class Frame {
 public:
  Frame();
  uint8_t at(int x, int y) const;
  void set(int x, int y, uint8_t colour);
  void fill(uint8_t colour);
  // Counts the changes, so a back end shows only a frame that changed.
  uint64_t generation() const { return generation_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint8_t> pixels_;
  uint64_t generation_ = 0;
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Pixel {
  int64_t x = 0;
  int64_t y = 0;
  bool operator==(const Pixel&) const = default;
};

// Maps world points to pixels and draws lines and points. (x1, y1) of the
// world window is the top-left corner of the frame's top-left pixel row
// and column, (x2, y2) the bottom-right: x1 maps to column 0, x2 to column
// 639, y1 to row 0, y2 to row 479, rounding half up.
class Painter {
 public:
  explicit Painter(Frame& frame);
  // Back to physical pixel coordinates; the last point to the centre.
  void reset();
  // Raises 5 when the window has no width or height.
  void set_world(double x1, double y1, double x2, double y2);
  Pixel to_pixel(Point point) const;
  void line(Point from, Point to, uint8_t colour);
  // From the last point drawn.
  void line_to(Point to, uint8_t colour);
  void point(Point point, uint8_t colour);
  Pixel last_point() const { return last_; }

 private:
  void raster_line(Pixel from, Pixel to, uint8_t colour);

  Frame& frame_;
  double x1_ = 0, y1_ = 0, x2_ = kFrameWidth - 1, y2_ = kFrameHeight - 1;
  Pixel last_{kFrameWidth / 2, kFrameHeight / 2};
};

// A code page 437 font of 256 glyphs, 8 pixels wide, 16 high.
class PsfFont {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/consolefonts/default8x16.psf.gz";
  static constexpr int kHeight = 16;
  // Reads a gzipped or plain PSF1 file; throws std::runtime_error with a
  // message that names the file and the cause.
  static PsfFont Load(const std::string& path);
  // Row r of the glyph; the leftmost pixel is the top bit.
  uint8_t row(uint8_t ch, int r) const { return glyphs_[static_cast<std::size_t>(ch) * kHeight + r]; }

 private:
  std::vector<uint8_t> glyphs_;
};

enum class GraphicsKind { None, Window, Offscreen };

// The graphics adapter of the program: its mode, frame and back end.
class GraphicsDevice {
 public:
  // frame_file: with Offscreen, the PNG written when the frame changed and
  // the keyboard is next read; empty keeps the frame in memory only.
  explicit GraphicsDevice(GraphicsKind kind, std::string frame_file = "");
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // From DESKUTILS_GRAPHICS and DESKUTILS_FRAME; a window only where a real
  // display opens.
  static std::unique_ptr<GraphicsDevice> FromSettings();

  GraphicsKind kind() const { return kind_; }
  bool available() const { return kind_ != GraphicsKind::None; }
  int mode() const { return mode_; }
  Frame& frame() { return frame_; }
  Painter& painter() { return painter_; }

  // 12 on the given console: the frame cleared to colour 0, text written
  // into it, the back end shown. 0: the text screen again. Raises 5 for
  // other modes and for 12 without graphics.
  void set_mode(int mode, Console& console);

 private:
  void leave_graphics();

  GraphicsKind kind_;
  std::string frame_file_;
  int mode_ = 0;
  Frame frame_;
  Painter painter_;
  std::unique_ptr<PsfFont> font_;
  std::unique_ptr<TextTarget> text_;
  std::unique_ptr<Backend> display_;
  Console* console_ = nullptr;
};

// Makes a graphics device current for a scope (tests use offscreen ones).
class GraphicsScope {
 public:
  explicit GraphicsScope(GraphicsDevice& device);
  ~GraphicsScope();
  GraphicsScope(const GraphicsScope&) = delete;
  GraphicsScope& operator=(const GraphicsScope&) = delete;

 private:
  GraphicsDevice* previous_;
};

// The current device; the program's, from the settings, if none was set.
GraphicsDevice& TheGraphics();
bool GraphicsAvailable();

void SetScreenMode(int mode);
void SetWorldCoordinates(double x1, double y1, double x2, double y2);
// Colours 0-15; others raise 5. Graphics operations in text mode raise 5.
void DrawLine(Point from, Point to, int colour);
void DrawLine(Point to, int colour);  // from the last point drawn
void PlotPoint(Point point, int colour);

}  // namespace du
