// Signals the program takes: a break sent as SIGINT, and the ends
// (SIGTERM, SIGHUP, crashes) that must leave the terminal as it was.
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

}  // namespace du
