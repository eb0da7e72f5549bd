/*
 * Probes the display adapter through low memory, a status port and the video BIOS, and runs the
 * clock only for result 5. Every other result leads to a message and, after a key, to another
 * program.
 */
#include "monitor.h"

#include "clock_face.h"
#include "deskutils/adapter.h"
#include "deskutils/program.h"
#include "deskutils/textscreen.h"

namespace monitor {

namespace {
constexpr uint16_t kMonochromeStatusPort = 0x3BA;
constexpr int kStatusRereads = 30000;
constexpr int kVideoBios = 0x10;
}  // namespace

int16_t DetectMonitor() {
  du::Registers RegistersIn, RegistersOut;
  // The low byte of the CRT controller's port: B4h means monochrome.
  if (du::ReadMemoryByte(0, 0x0463) == 0xB4) {
    uint8_t first = du::ReadPort(kMonochromeStatusPort);
    // The first differing reading settles on 2; only a constant port gives 1.
    for (int i = 0; i < kStatusRereads; ++i)
      if (du::ReadPort(kMonochromeStatusPort) != first) return 2;
    return 1;
  }
  RegistersIn.ax = 0x1A00;  // read display combination code
  du::CallInterrupt(kVideoBios, RegistersIn, RegistersOut);
  // AL comes back as 1Ah only when the BIOS supports this call.
  if ((RegistersOut.ax & 0xFF) == 0x1A) return 5;
  RegistersIn.ax = 0x1200;  // return EGA information
  RegistersIn.bx = 0x0010;
  du::CallInterrupt(kVideoBios, RegistersIn, RegistersOut);
  // BL still holding the 10h passed in means the call went unanswered.
  if ((RegistersOut.bx & 0xFF) == 0x10) return 3;
  return 4;
}

void MonitorMain() {
  du::ClearScreen();
  int16_t MonitorKind = DetectMonitor();
  if (MonitorKind == 5) RunClock();
  du::ClearScreen();
  du::PrintLine("NO VGA MONITOR DETECTED");
  du::PrintLine("This module requires VGA colour high-resolution graphics.");
  du::PrintText("Cannot continue. Press any key to exit.");
  while (du::ReadKeyNoWait().empty()) {
  }
  du::StartProgram("bio");
}

}  // namespace monitor
