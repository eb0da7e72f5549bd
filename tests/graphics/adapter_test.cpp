/*
 * Checks what a simulated PC answers when a program probes its display through memory bytes, a
 * port and video interrupts. Each test builds its own SimulatedPc from a colour flag and a
 * graphics flag, so no state passes between tests.
 */
#include "deskutils/adapter.h"

#include <gtest/gtest.h>

namespace du {
namespace {

TEST(SimulatedPc, BiosByteFollowsTheTextScreensColours) {
  for (bool colour : {true, false}) {
    SimulatedPc pc(colour, true);
    uint8_t expected = colour ? 0xD4 : 0xB4;
    EXPECT_EQ(pc.read_memory_byte(0, 0x0463), expected);
    // The same byte through another segment: 0x0040 * 16 + 0x0063 = 0x0463.
    EXPECT_EQ(pc.read_memory_byte(0x0040, 0x0063), expected);
  }
}

TEST(SimulatedPc, StatusPortRetraceBitChangesWhileRead) {
  SimulatedPc pc(false, false);
  uint8_t first = pc.read_port(0x3BA);
  int changes = 0;
  uint8_t previous = first;
  for (int i = 0; i < 30000; ++i) {
    uint8_t now = pc.read_port(0x3BA);
    changes += now != previous;
    EXPECT_EQ(now & 0xFE, first & 0xFE);  // only the retrace bit moves
    previous = now;
  }
  EXPECT_GT(changes, 10);
}

TEST(SimulatedPc, VideoBiosAnswersTheCombinationCallOnlyWithGraphics) {
  for (bool graphics : {true, false}) {
    SimulatedPc pc(true, graphics);
    Registers in, out;
    in.ax = 0x1A00;
    pc.call_interrupt(0x10, in, out);
    EXPECT_EQ(out.ax & 0xFF, graphics ? 0x1A : 0x00) << graphics;
    in = Registers{};
    in.ax = 0x1200;
    in.bx = 0x0010;
    in.cx = 0x1234;
    pc.call_interrupt(0x10, in, out);
    // An unanswered call hands the registers back as they went in.
    EXPECT_EQ(out, in) << "function 12h answered";
  }
}

}  // namespace
}  // namespace du
