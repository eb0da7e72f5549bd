/*
 * Checks how the display adapter is recognised and what the program then does: explain and start
 * bio, or run the clock and go on to utils. DetectMonitor is driven first through FakeAdapter,
 * whose fields script the answers and count the questions, then through the simulated PC. The
 * MonitorMain tests queue their key before the call, because the code under test waits for one and
 * nothing else would supply it. Leaving for another program surfaces as a ProgramExit exception,
 * with the path kept in the fixture's started.
 */
#include "monitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "clock/clock_fixture.h"
#include "deskutils/errors.h"
#include "deskutils/textscreen.h"

namespace monitor {
namespace {

// An adapter that answers as told and records what the test asked.
class FakeAdapter : public du::Adapter {
 public:
  uint8_t crt_low_byte = 0xD4;
  int port_changes_at = -1;  // the read (from 0) that first differs; -1 never
  bool answers_1a = false;
  bool answers_12 = false;

  int port_reads = 0;
  std::vector<du::Registers> interrupts;

  uint8_t read_memory_byte(uint16_t segment, uint16_t offset) override {
    // The linear address is compared, so 0040:0063 and 0000:0463 both reach the byte.
    return (segment * 16 + offset == 0x463) ? crt_low_byte : 0;
  }
  uint8_t read_port(uint16_t port) override {
    EXPECT_EQ(port, 0x3BA);
    int n = port_reads++;
    return (port_changes_at >= 0 && n >= port_changes_at) ? 0x09 : 0x01;
  }
  void call_interrupt(int number, const du::Registers& in, du::Registers& out) override {
    EXPECT_EQ(number, 0x10);
    interrupts.push_back(in);
    // Starting from a copy of the input makes an unanswered call return its registers unchanged.
    out = in;
    if (in.ax == 0x1A00 && answers_1a) out.ax = 0x001A;
    if ((in.ax >> 8) == 0x12 && answers_12) out.bx = 0x0003;
  }
};

TEST(DetectMonitor, EveryAdapterKind) {
  struct Case {
    uint8_t crt;
    int changes_at;
    bool answers_1a, answers_12;
    int16_t kind;
    int port_reads;
    int interrupts;
  };
  // 30001 reads are one reference read plus 30000 comparisons: a change at read 30000 is still
  // noticed, and a change at read 1 ends the loop after 2.
  const Case cases[] = {
      {0xB4, -1, true, true, 1, 30001, 0},  // monochrome first, even on a VGA
      {0xB4, 30000, true, true, 2, 30001, 0}, {0xB4, 1, true, true, 2, 2, 0},
      {0xD4, -1, false, false, 3, 0, 2},      {0xD4, -1, false, true, 4, 0, 2},
      {0xD4, -1, true, false, 5, 0, 1},
  };
  for (const Case& c : cases) {
    FakeAdapter adapter;
    adapter.crt_low_byte = c.crt;
    adapter.port_changes_at = c.changes_at;
    adapter.answers_1a = c.answers_1a;
    adapter.answers_12 = c.answers_12;
    du::AdapterScope scope(adapter);
    EXPECT_EQ(DetectMonitor(), c.kind) << c.kind;
    EXPECT_EQ(adapter.port_reads, c.port_reads) << c.kind;
    ASSERT_EQ(static_cast<int>(adapter.interrupts.size()), c.interrupts) << c.kind;
    // Every word not named is 0 at each call.
    if (c.interrupts >= 1) {
      EXPECT_EQ(adapter.interrupts[0], (du::Registers{.ax = 0x1A00}));
    }
    if (c.interrupts >= 2) {
      EXPECT_EQ(adapter.interrupts[1], (du::Registers{.ax = 0x1200, .bx = 0x0010}));
    }
  }
}

TEST(DetectMonitor, OnTheSimulatedPc) {
  struct Case {
    bool colour, graphics;
    int16_t kind;
  };
  for (const Case& c :
       {Case{true, true, 5}, Case{true, false, 3}, Case{false, true, 2}, Case{false, false, 2}}) {
    du::SimulatedPc pc(c.colour, c.graphics);
    du::AdapterScope scope(pc);
    EXPECT_EQ(DetectMonitor(), c.kind) << c.colour << c.graphics;
  }
}

using MonitorMainTest = test::ClockFixture;

TEST_F(MonitorMainTest, WithoutVgaExplainsWaitsForAnyKeyAndStartsBio) {
  for (du::KeyEvent key : {du::CharKey('x'), du::ScanKey(du::scan::kUp)}) {
    du::SimulatedPc mono(true, false);
    // Takes the place of the fixture's VGA adapter until the end of this pass.
    du::AdapterScope scope(mono);
    console->events().push(key);
    started.clear();
    EXPECT_THROW(MonitorMain(), du::ProgramExit);
    EXPECT_EQ(started, "./bio");
    // The second pass writes over the screen the first one left and must again begin at the top
    // row.
    auto& screen = console->screen();
    EXPECT_EQ(screen.row_text(0), std::string("NO VGA MONITOR DETECTED").append(57, ' '));
    EXPECT_EQ(screen.row_text(1).substr(0, 58), "This module requires VGA colour high-resolution graphics. ");
    EXPECT_EQ(screen.row_text(2).substr(0, 40), "Cannot continue. Press any key to exit. ");
    EXPECT_EQ(screen.row_text(3), std::string(80, ' '));
    // The cursor counts from 1 where row_text counts from 0; the prompt's 39 characters leave it
    // in column 40 of the third row.
    EXPECT_EQ(du::CursorRow(), 3);
    EXPECT_EQ(du::CursorColumn(), 40);
    EXPECT_TRUE(console->events().empty());  // the key was taken
  }
}

TEST_F(MonitorMainTest, MissingBioIsAnUntrappedError) {
  du::SimulatedPc mono(false, false);
  du::AdapterScope scope(mono);
  // The relative name works because the fixture made its own directory current.
  std::filesystem::remove("bio");
  console->events().push(du::CharKey(' '));
  int code = du::RunProgram({.break_ends_program = true}, [] { MonitorMain(); });
  EXPECT_EQ(code, 255);
  EXPECT_TRUE(started.empty());
}

TEST_F(MonitorMainTest, BreakWhileWaitingEndsWithoutBio) {
  du::SimulatedPc mono(true, false);
  du::AdapterScope scope(mono);
  // Character 3 is Ctrl+C, which RunProgram is told to treat as a break; it prints the message and
  // returns 0.
  console->events().push(du::CharKey(3));
  testing::internal::CaptureStdout();
  int code = du::RunProgram({.break_ends_program = true}, [] { MonitorMain(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "*Break*\n");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(started.empty());
}

TEST_F(MonitorMainTest, OnVgaRunsTheClockWhichAKeyEndsIntoUtils) {
  // The fixture's own adapter, pc{true, true}, counts as VGA, so no scope is added here.
  console->events().push(du::CharKey('q'));
  EXPECT_THROW(MonitorMain(), du::ProgramExit);
  EXPECT_EQ(started, "./utils");
  EXPECT_EQ(graphics.mode(), 0);
  EXPECT_EQ(console->text_target, nullptr);
}

}  // namespace
}  // namespace monitor
