// Signals the program takes: a break sent as SIGINT, a new terminal size
// (SIGWINCH), and every signal that ends the program, which must leave the
// terminal as it was.
#pragma once

#include <termios.h>

#include <string>

namespace du {

// Installs the handlers once; the terminal back end calls it before
// ncurses starts, so ncurses installs none of its own for these signals.
void InstallSignalHandlers();

// What a signal handler writes to give the terminal back (mouse off, the
// saved attribute, cursor, keypad and screen strings) and the terminal
// modes to restore. Set while full-screen mode is on.
void SetEmergencyRestore(const std::string& bytes, const termios& modes, int fd);
void ClearEmergencyRestore();

// True once after each change of the terminal's size.
bool TakeWindowChange();

// The terminal went away without a SIGHUP (its reads end or fail): the
// program ends as a SIGHUP ends it.
[[noreturn]] void EndAsHangup();

}  // namespace du
