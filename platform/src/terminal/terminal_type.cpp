#include "terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace du {

namespace {
// Loads a description without letting ncurses print or exit.
bool Loads(const std::string& name) {
  int status = 0;
  return setupterm(name.c_str(), STDOUT_FILENO, &status) == OK;
}
}  // namespace

bool ChooseTerminal(std::string& name, std::string& reason) {
  if (!isatty(STDIN_FILENO)) {
    reason = "standard input is not a terminal";
    return false;
  }
  if (!isatty(STDOUT_FILENO)) {
    reason = "standard output is not a terminal";
    return false;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    reason = "TERM is not set";
    return false;
  }
  name = term;
  if (!Loads(name)) {
    // Emulators whose own description is not installed speak xterm's.
    if (!Loads("xterm-256color")) {
      reason = "no terminal description for TERM=" + name;
      return false;
    }
    name = "xterm-256color";
  }
  bool addressable = cursor_address != nullptr && !hard_copy && !generic_type;
  del_curterm(cur_term);
  if (!addressable) {
    reason = "TERM=" + name + " cannot move the cursor";
    return false;
  }
  return true;
}

}  // namespace du
