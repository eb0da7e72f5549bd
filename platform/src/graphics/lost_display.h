// The end of the program when its X display goes away (internal).
#pragma once

namespace du {

// From now on, losing the connection to the X server ends the program with
// exit code 1 and "NAME: lost the display (DISPLAY=...)" on stderr, after
// the terminal is restored. Xlib's own handler ends it with no word that
// stays on the screen, and SDL, taking the window down at exit, would wait
// on the dead connection for ever.
void EndProgramOnLostDisplay();

}  // namespace du
