/*
 * Switches the console between text and graphics mode and routes the drawing calls to the current
 * device. Entering mode 12 builds a display and a text target over the device's frame and lends
 * both to the console as raw pointers; leaving takes the pointers back before the objects are
 * destroyed. The free functions find their device through g_current, which a GraphicsScope can
 * replace for a while, and drawing raises an error unless that device is in mode 12.
 */
#include <cstdio>
#include <stdexcept>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/graphics.h"
#include "deskutils/program.h"
#include "graphics/displays.h"

namespace du {

namespace {

// Not owned: it points at a scope's device or at the static one in TheGraphics().
GraphicsDevice* g_current = nullptr;

// Text in graphics mode: 8 x 16 cells, each character in its colour on
// background 0 over the whole cell.
class FrameTextTarget : public TextTarget {
 public:
  FrameTextTarget(Frame& frame, const PsfFont& font) : frame_(frame), font_(font) {}
  int rows() const override { return kGraphicsTextRows; }
  int columns() const override { return kGraphicsTextColumns; }
  void put_char(int row, int col, uint8_t ch, uint8_t fg, uint8_t) override {
    if (row < 0 || row >= kGraphicsTextRows || col < 0 || col >= kGraphicsTextColumns) return;
    for (int r = 0; r < PsfFont::kHeight; ++r) {
      uint8_t bits = font_.row(ch, r);
      // The top bit is the leftmost pixel: a row of 0xC0 colours columns 0 and 1 and sets the
      // other six to 0.
      for (int c = 0; c < 8; ++c)
        frame_.set(col * 8 + c, row * PsfFont::kHeight + r, (bits & (0x80 >> c)) ? fg : 0);
    }
  }
  void clear(uint8_t, uint8_t) override { frame_.fill(0); }

 private:
  Frame& frame_;
  const PsfFont& font_;
};

uint8_t CheckedColour(int colour) {
  if (colour < 0 || colour > 15) RaiseError(err::kIllegalFunctionCall);
  return static_cast<uint8_t>(colour);
}

Painter& GraphicsPainter() {
  GraphicsDevice& device = TheGraphics();
  if (device.mode() != 12) RaiseError(err::kIllegalFunctionCall);
  return device.painter();
}

// A missing font leaves nothing sensible to draw with: say which file and
// package, on the restored terminal, and end the program.
[[noreturn]] void FontMissing(Console& console, const std::exception& error) {
  console.backend().shutdown();
  std::fprintf(stderr, "%s\n", error.what());
  throw ProgramExit{255, {}};
}

}  // namespace

GraphicsDevice::GraphicsDevice(GraphicsKind kind, std::string frame_file)
    : kind_(kind), frame_file_(std::move(frame_file)), painter_(frame_) {}

GraphicsDevice::~GraphicsDevice() { leave_graphics(); }

std::unique_ptr<GraphicsDevice> GraphicsDevice::FromSettings() {
  std::string wanted = Setting("DESKUTILS_GRAPHICS", "window");
  GraphicsKind kind = GraphicsKind::None;
  // Any other setting, or a window that is not available, leaves the kind at None.
  if (wanted == "offscreen")
    kind = GraphicsKind::Offscreen;
  else if (wanted == "window" && WindowAvailable())
    kind = GraphicsKind::Window;
  return std::make_unique<GraphicsDevice>(kind, Setting("DESKUTILS_FRAME"));
}

void GraphicsDevice::set_mode(int mode, Console& console) {
  if (mode == 0) {
    // The text target and display are detached first, then the text screen is reset to colour 7 on
    // 0, blank, with the cursor at the top left.
    leave_graphics();
    mode_ = 0;
    console.text_fg = 7;
    console.text_bg = 0;
    console.screen().fill(Cell{});
    console.screen().set_cursor(0, 0);
    return;
  }
  if (mode != 12 || !available()) RaiseError(err::kIllegalFunctionCall);
  // The font is loaded on the first switch to graphics and kept for later ones.
  if (!font_) {
    try {
      font_ = std::make_unique<PsfFont>(PsfFont::Load(PsfFont::kDefaultPath));
    } catch (const std::runtime_error& error) {
      FontMissing(console, error);
    }
  }
  // Also runs when mode 12 is already set, so the console drops its pointers to the old display
  // and text target before they are replaced.
  leave_graphics();
  if (kind_ == GraphicsKind::Window)
    display_ = MakeWindowDisplay(frame_, console.backend());
  else
    display_ = MakeOffscreenDisplay(frame_, console.backend(), frame_file_);
  // MakeWindowDisplay() returns null when the window cannot be opened; the console has not been
  // given any new pointers at this point.
  if (!display_) RaiseError(err::kIllegalFunctionCall);
  text_ = std::make_unique<FrameTextTarget>(frame_, *font_);
  frame_.fill(0);
  painter_.reset();
  console.text_target = text_.get();
  console.graphics_display = display_.get();
  console.screen().set_cursor(0, 0);
  console_ = &console;
  mode_ = 12;
}

void GraphicsDevice::leave_graphics() {
  if (console_) {
    // Only pointers that are still this device's own are cleared, so a target installed by another
    // device stays in place.
    if (console_->text_target == text_.get()) console_->text_target = nullptr;
    if (console_->graphics_display == display_.get()) console_->graphics_display = nullptr;
    console_ = nullptr;
  }
  // The display and text target go only after the console has let go of them. With nothing set up
  // this does nothing, so repeated calls are harmless.
  display_.reset();
  text_.reset();
}

// Scopes nest: each one remembers the device before it and puts it back, so they must end in
// reverse order.
GraphicsScope::GraphicsScope(GraphicsDevice& device) : previous_(g_current) { g_current = &device; }
GraphicsScope::~GraphicsScope() { g_current = previous_; }

GraphicsDevice& TheGraphics() {
  if (g_current) return *g_current;
  // Made on first use, after the program's console, so that at exit it
  // goes first and can still take its display off that console.
  static std::unique_ptr<GraphicsDevice> program_device = GraphicsDevice::FromSettings();
  g_current = program_device.get();
  return *g_current;
}

bool GraphicsAvailable() { return TheGraphics().available(); }

void SetScreenMode(int mode) { TheGraphics().set_mode(mode, TheConsole()); }

void SetWorldCoordinates(double x1, double y1, double x2, double y2) {
  GraphicsPainter().set_world(x1, y1, x2, y2);
}

void DrawLine(Point from, Point to, int colour) { GraphicsPainter().line(from, to, CheckedColour(colour)); }

void DrawLine(Point to, int colour) { GraphicsPainter().line_to(to, CheckedColour(colour)); }

void PlotPoint(Point point, int colour) { GraphicsPainter().point(point, CheckedColour(colour)); }

}  // namespace du
