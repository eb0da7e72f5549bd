// The clock program's start: the adapter test, then the clock or, without
// a VGA adapter, a message and the program "bio".
#pragma once

#include <cstdint>

namespace monitor {

// 1 monochrome adapter whose status port did not change, 2 one whose port
// changed, 3 colour adapter without the EGA-information call, 4 EGA, 5 VGA.
int16_t DetectMonitor();

// Never returns: it ends by starting "utils" (from the clock) or "bio".
[[noreturn]] void MonitorMain();

}  // namespace monitor
