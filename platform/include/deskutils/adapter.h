// The PC the adapter test looks at: a simulated BIOS data area, the
// monochrome status port and the video BIOS. "VGA" means that graphics can
// be shown: the video BIOS answers the display-combination call exactly
// when a graphics back end is available.
#pragma once

#include <cstdint>
#include <memory>

namespace du {

// Processor registers for CallInterrupt, in this order.
struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t bp = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t flags = 0;
  bool operator==(const Registers&) const = default;
};

class Adapter {
 public:
  virtual ~Adapter() = default;
  virtual uint8_t read_memory_byte(uint16_t segment, uint16_t offset) = 0;
  virtual uint8_t read_port(uint16_t port) = 0;
  virtual void call_interrupt(int number, const Registers& in, Registers& out) = 0;
};

// The simulated PC: 0040h:0063h holds D4h on a colour text screen and B4h
// on a monochrome one; port 3BAh has a retrace bit that changes as it is
// read; INT 10h function 1Ah answers only when graphics are available and
// function 12h leaves BL as it was.
class SimulatedPc : public Adapter {
 public:
  SimulatedPc(bool colour_text, bool graphics);
  uint8_t read_memory_byte(uint16_t segment, uint16_t offset) override;
  uint8_t read_port(uint16_t port) override;
  void call_interrupt(int number, const Registers& in, Registers& out) override;

 private:
  bool colour_text_;
  bool graphics_;
  uint32_t status_reads_ = 0;
};

// Makes an adapter current for a scope (tests use their own).
class AdapterScope {
 public:
  explicit AdapterScope(Adapter& adapter);
  ~AdapterScope();
  AdapterScope(const AdapterScope&) = delete;
  AdapterScope& operator=(const AdapterScope&) = delete;

 private:
  Adapter* previous_;
};

// The current adapter; the program's simulated PC, built from the console
// and the graphics setting, if none was set.
Adapter& TheAdapter();

uint8_t ReadMemoryByte(uint16_t segment, uint16_t offset);
uint8_t ReadPort(uint16_t port);
void CallInterrupt(int number, const Registers& in, Registers& out);

}  // namespace du
