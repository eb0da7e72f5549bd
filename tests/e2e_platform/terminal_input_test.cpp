// What a real terminal sends, as the probe receives it: modified keys, the
// keypad in application mode, pastes with bytes that are not UTF-8 and
// terminal strings.
#include <gtest/gtest.h>

#include <string>

#include "harness/tmux.h"
#include "probe_keys.h"

namespace du::test {
namespace {

struct Probe {
  Probe() : tmux("./probe", prepare(dir)) {}
  static std::string prepare(SuiteDir& d) {
    d.add_test_program("screen_probe", "probe");
    return d.path();
  }
  // Waits until the probe has counted this many events; the last one's
  // description is then on row 5.
  bool counted(int count) { return tmux.wait_for_row(6, "Count: " + std::to_string(count) + " "); }
  std::string last() const { return tmux.row(5); }

  SuiteDir dir;
  TmuxSession tmux;
};

bool StartsWith(const std::string& row, const std::string& text) { return row.compare(0, text.size(), text) == 0; }

TEST(TerminalInput, ModifiedKeysAndTheKeypadArriveWithTheirShiftState) {
  Probe p;
  ASSERT_TRUE(p.tmux.wait_for("Probe ready")) << p.tmux.screen_text();
  EXPECT_EQ(p.tmux.format("#{keypad_flag}"), "1") << "keypad application mode";
  ExpectKeysShown(p.tmux, {
      {"S-Home", "Key: 0 71 1"},   {"S-End", "Key: 0 79 1"},    {"C-Left", "Key: 0 75 2"},
      {"M-Up", "Key: 0 72 4"},     {"S-PPage", "Key: 0 73 1"},  {"C-NPage", "Key: 0 81 2"},
      {"C-S-Right", "Key: 0 77 3"}, {"S-F5", "Key: 0 88 1"},     {"KP1", "Key: 49 0 0"},
      {"KP0", "Key: 48 0 0"},      {"KP*", "Key: 42 0 0"},      {"KPEnter", "Key: 13 0 0"},
  });
}

TEST(TerminalInput, ABadByteIsDroppedAloneAndTerminalStringsAreNotTyped) {
  Probe p;
  ASSERT_TRUE(p.tmux.wait_for("Probe ready")) << p.tmux.screen_text();
  // "A", a byte that is no UTF-8, then a long paste: every character after
  // the bad byte arrives.
  p.tmux.send_bytes("A\xff" + std::string(400, 'y') + "B");
  ASSERT_TRUE(p.counted(402)) << p.tmux.screen_text();
  EXPECT_TRUE(StartsWith(p.last(), "Key: 66 0 1 ")) << p.last();
  // A title string and a status request between two letters: two keys.
  p.tmux.send_bytes("C\x1b]0;title\x07" "D\x1bP1$q\x1b\\E");
  ASSERT_TRUE(p.counted(405)) << p.tmux.screen_text();
  EXPECT_TRUE(StartsWith(p.last(), "Key: 69 0 1 ")) << p.last();
}

}  // namespace
}  // namespace du::test
