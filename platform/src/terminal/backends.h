// Back ends the console can be built on (internal to the platform).
#pragma once

#include <memory>
#include <string>

#include "deskutils/console.h"

namespace du {

// The ncursesw terminal. Null, with the reason, when there is no terminal
// to run on.
std::unique_ptr<Backend> MakeTerminalBackend(int rows, std::string& reason);

}  // namespace du
