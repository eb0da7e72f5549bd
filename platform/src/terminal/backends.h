// Back ends the console can be built on (internal to the platform).
#pragma once

#include <memory>

#include "deskutils/console.h"

namespace du {

// The ncursesw terminal. Null when no terminal can be opened.
std::unique_ptr<Backend> MakeTerminalBackend(int rows);

}  // namespace du
