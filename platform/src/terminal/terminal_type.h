// Which terminal the program runs on (internal to the terminal back end).
#pragma once

#include <string>

namespace du {

// The terminal description to use for standard input and output: the one
// TERM names, or xterm-256color where TERM names one not installed. False,
// with the reason, where no terminal can be used: standard input or output
// not a terminal, TERM unset, or a terminal that cannot move the cursor.
bool ChooseTerminal(std::string& name, std::string& reason);

}  // namespace du
