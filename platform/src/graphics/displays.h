// What shows the graphics frame: a window or a PNG file (internal).
#pragma once

#include <memory>
#include <string>

#include "deskutils/console.h"
#include "deskutils/graphics.h"

namespace du {

// True when SDL opens a real video driver (x11, wayland, kmsdrm); the
// video subsystem then stays initialised for the window.
bool WindowAvailable();

// Both take the console's back end, to which they pass on the text screen
// and the input wait. Null when the window cannot be opened.
std::unique_ptr<Backend> MakeWindowDisplay(const Frame& frame, Backend& inner);
std::unique_ptr<Backend> MakeOffscreenDisplay(const Frame& frame, Backend& inner, std::string file);

// Writes the frame as a PNG of the 16 colours; the file is replaced in one
// step.
bool WriteFramePng(const Frame& frame, const std::string& path);

}  // namespace du
