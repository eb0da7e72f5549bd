#include "graphics/lost_display.h"

#include <cstdio>
#include <cstdlib>

#include "deskutils/console.h"
#include "deskutils/files.h"
#include "deskutils/program.h"

// Last: Xlib's macros (None, Status, KeyPress ...) would clash with ours.
#include <X11/Xlib.h>

namespace du {

namespace {

// Xlib ends the program once this returns, so it never does. Nothing here
// may touch the display: neither SDL nor the console's graphics.
int LostDisplay(Display* display) {
  CloseAllFiles();
  if (Console* c = Console::current()) c->backend().shutdown();
  std::fflush(nullptr);
  std::fprintf(stderr, "%s: lost the display (DISPLAY=%s)\n", ProgramName().c_str(), DisplayString(display));
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void EndProgramOnLostDisplay() { XSetIOErrorHandler(&LostDisplay); }

}  // namespace du
