#include "deskutils/adapter.h"

#include "deskutils/console.h"
#include "deskutils/graphics.h"

namespace du {

namespace {

constexpr uint32_t kCrtBaseLowByte = 0x463;  // 0040h:0063h
constexpr uint32_t kCrtBaseHighByte = 0x464;
constexpr uint16_t kMonochromeStatusPort = 0x3BA;
// The retrace bit flips after this many reads, so a polling loop sees it
// change as it would on the real adapter.
constexpr uint32_t kReadsPerRetracePhase = 8;

Adapter* g_current = nullptr;
std::unique_ptr<Adapter> g_program_adapter;

}  // namespace

SimulatedPc::SimulatedPc(bool colour_text, bool graphics) : colour_text_(colour_text), graphics_(graphics) {}

uint8_t SimulatedPc::read_memory_byte(uint16_t segment, uint16_t offset) {
  uint32_t address = (uint32_t{segment} << 4) + offset;
  if (address == kCrtBaseLowByte) return colour_text_ ? 0xD4 : 0xB4;
  if (address == kCrtBaseHighByte) return 0x03;
  return 0;
}

uint8_t SimulatedPc::read_port(uint16_t port) {
  if (port != kMonochromeStatusPort) return 0xFF;  // nothing decodes it
  bool retrace = (status_reads_++ / kReadsPerRetracePhase) % 2 != 0;
  return retrace ? 0xF1 : 0xF0;
}

void SimulatedPc::call_interrupt(int number, const Registers& in, Registers& out) {
  out = in;
  if (number != 0x10) return;
  // Read display combination code: VGA with a colour analog display.
  if (in.ax == 0x1A00 && graphics_) {
    out.ax = 0x001A;
    out.bx = 0x0008;
  }
  // Every other function, EGA information (12h) included, is not answered.
}

AdapterScope::AdapterScope(Adapter& adapter) : previous_(g_current) { g_current = &adapter; }
AdapterScope::~AdapterScope() { g_current = previous_; }

Adapter& TheAdapter() {
  if (g_current) return *g_current;
  g_program_adapter = std::make_unique<SimulatedPc>(TheConsole().backend().colour(), GraphicsAvailable());
  g_current = g_program_adapter.get();
  return *g_current;
}

uint8_t ReadMemoryByte(uint16_t segment, uint16_t offset) {
  return TheAdapter().read_memory_byte(segment, offset);
}

uint8_t ReadPort(uint16_t port) { return TheAdapter().read_port(port); }

void CallInterrupt(int number, const Registers& in, Registers& out) {
  TheAdapter().call_interrupt(number, in, out);
}

}  // namespace du
