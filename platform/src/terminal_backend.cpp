#include "backends.h"

namespace du {

// Replaced by the ncursesw back end.
std::unique_ptr<Backend> MakeTerminalBackend(int) { return nullptr; }

}  // namespace du
