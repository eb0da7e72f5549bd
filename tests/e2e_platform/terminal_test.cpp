#include <gtest/gtest.h>

#include <csignal>

#include "harness/tmux.h"
#include "probe_keys.h"

namespace du::test {
namespace {

// The probe in a suite folder of its own; "break" makes the break key end it.
struct Probe {
  // The program must be in the folder before the session starts it. Calling prepare() among the
  // arguments of tmux ensures that, as it copies the program first and then returns the path to
  // start in.
  explicit Probe(bool with_break = false, const Environment& env = {}, int columns = 80,
                 int rows = 25)
      : dir(), tmux(command(with_break), prepare(dir), env, columns, rows) {}

  static std::string command(bool with_break) {
    return with_break ? "./probe break" : "./probe";
  }
  static std::string prepare(SuiteDir& d) {
    d.add_test_program("screen_probe", "probe");
    return d.path();
  }
  // The probe's first picture, up to its last cell drawn (the glyph row).
  ::testing::AssertionResult ready() {
    if (auto shown = tmux.wait_for("Probe ready"); !shown) return shown;
    return tmux.wait_until([&] { return tmux.cell(3, 10).ch != " "; }) << "\nthe glyph row is missing";
  }

  // Must stay declared before tmux: members are built in this order, and prepare() needs a
  // finished folder. They are destroyed in reverse, so the session ends before its folder goes.
  SuiteDir dir;
  TmuxSession tmux;
};

TEST(Terminal, ShowsTextGlyphsAndColoursAtTheirCells) {
  Probe p;
  ASSERT_TRUE(p.ready());
  EXPECT_EQ(p.tmux.row(2).substr(4, 11), "Probe ready");
  EXPECT_EQ(p.tmux.row(3).substr(4), "╔═╗►◄▒█" + std::string(69, ' '));
  PaneCell c = p.tmux.cell(2, 4);
  EXPECT_EQ(c.ch, "P");
  EXPECT_EQ(c.fg, 14);
  EXPECT_EQ(c.bg, 1);
  EXPECT_EQ(p.tmux.cell(3, 4).fg, 7);
  EXPECT_EQ(p.tmux.cell(3, 4).bg, 0);
}

TEST(Terminal, DecodesTheKeysAPersonPresses) {
  Probe p;
  ASSERT_TRUE(p.ready());
  ExpectKeysShown(p.tmux, {
      {"Tab", "Key: 9 0 0"},      {"BTab", "Key: 0 15 1"},    {"Enter", "Key: 13 0 0"},
      {"Escape", "Key: 27 0 0"},  {"Space", "Key: 32 0 0"},   {"BSpace", "Key: 8 0 0"},
      {"Up", "Key: 0 72 0"},      {"Down", "Key: 0 80 0"},    {"Left", "Key: 0 75 0"},
      {"Right", "Key: 0 77 0"},   {"Home", "Key: 0 71 0"},    {"End", "Key: 0 79 0"},
      {"PPage", "Key: 0 73 0"},   {"NPage", "Key: 0 81 0"},   {"DC", "Key: 0 83 0"},
      {"C-Home", "Key: 0 119 2"}, {"C-End", "Key: 0 117 2"},  {"F10", "Key: 0 68 0"},
      {"F1", "Key: 0 59 0"},      {"M-f", "Key: 0 33 4"},     {"M-X", "Key: 0 45 4"},
      {"M-1", "Key: 0 120 4"},    {"a", "Key: 97 0 0"},       {"Escape", "Key: 27 0 0"},
  });
}

TEST(Terminal, ReportsMousePressReleaseAndDoubleClick) {
  Probe p;
  ASSERT_TRUE(p.ready());
  p.tmux.mouse_x10(10, 20, true);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: press 10 20 1"));
  p.tmux.mouse_x10(10, 20, false);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: release 10 20 1"));
  // A double click is two presses close in time: sent one right after the
  // other, at another cell so that the press before is not the first.
  p.tmux.mouse_x10(12, 30, true);
  p.tmux.mouse_x10(12, 30, false);
  p.tmux.mouse_x10(12, 30, true);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: double 12 30 1"));
  p.tmux.mouse_x10(12, 30, false);
  p.tmux.mouse_x10(24, 79, true, 3);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: press 24 79 2"));
  p.tmux.mouse_x10(24, 79, false, 3);
  p.tmux.wheel_x10(3, 4, true);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: wheelup 3 4"));
  p.tmux.wheel_x10(3, 4, false);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: wheeldown 3 4"));
}

TEST(Terminal, ReadsSgrMouseReportsUnderXterm) {
  Probe p(false, {{"TERM", "xterm-256color"}});
  ASSERT_TRUE(p.ready());
  p.tmux.mouse_sgr(5, 10, true);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: press 5 10 1"));
  p.tmux.mouse_sgr(5, 10, false);
  EXPECT_TRUE(p.tmux.wait_for("Mouse: release 5 10 1"));
}

TEST(Terminal, StartProgramReplacesTheProgramWhateverTheCaseAndExtension) {
  for (const char* name : {"utils", "UTILS", "utils.exe", "Utils.EXE", "UTILS.COM"}) {
    Probe p;
    p.dir.add_test_program("screen_probe", name);
    ASSERT_TRUE(p.ready());
    p.tmux.type("s");
    EXPECT_TRUE(p.tmux.wait_for(std::string("Name: ./") + name)) << name;
    // The program started reads keys as well: the terminal was handed on sane.
    p.tmux.send_key("Up");
    EXPECT_TRUE(p.tmux.wait_for("Key: 0 72 0")) << name;
    p.tmux.type("q");
    EXPECT_EQ(p.tmux.wait_exit(), 0) << name;
    std::string why;
    EXPECT_TRUE(p.tmux.terminal_restored(&why)) << name << ": " << why;
  }
}

TEST(Terminal, ErrorsEndTheProgramWithTheirMessageAndCode255) {
  struct Case {
    const char* key;
    const char* message;
  };
  for (const Case& c : {Case{"s", "File not found"}, Case{"e", "Illegal function call"}}) {
    Probe p;
    p.dir.write_file("utils.txt", "not a program");
    ASSERT_TRUE(p.ready());
    p.tmux.type(c.key);
    EXPECT_EQ(p.tmux.wait_exit(), 255) << c.key;
    EXPECT_TRUE(p.tmux.wait_for(c.message)) << c.key;
    std::string why;
    EXPECT_TRUE(p.tmux.terminal_restored(&why)) << c.key << ": " << why;
  }
}

TEST(Terminal, ProgramFoundButNotExecutableGives75) {
  Probe p;
  p.dir.write_file("UTILS.EXE", "not executable");
  ASSERT_TRUE(p.ready());
  p.tmux.type("s");
  EXPECT_EQ(p.tmux.wait_exit(), 255);
  EXPECT_TRUE(p.tmux.wait_for("Path/File access error"));
}

TEST(Terminal, BreakKeyEndsAProgramWithBreak) {
  Probe p(true);
  p.dir.add_test_program("screen_probe", "utils");
  ASSERT_TRUE(p.ready());
  p.tmux.send_key("C-c");
  EXPECT_EQ(p.tmux.wait_exit(), 0);
  EXPECT_TRUE(p.tmux.wait_for("*Break*"));
  std::string why;
  EXPECT_TRUE(p.tmux.terminal_restored(&why)) << why;
}

TEST(Terminal, SigintIsABreakWhereBreakEndsTheProgram) {
  Probe p(true);
  ASSERT_TRUE(p.ready());
  ASSERT_TRUE(p.tmux.signal(SIGINT));
  EXPECT_EQ(p.tmux.wait_exit(), 0);
  EXPECT_TRUE(p.tmux.wait_for("*Break*"));
  EXPECT_TRUE(p.tmux.terminal_restored());
}

TEST(Terminal, BreakKeyIsAnOrdinaryKeyElsewhere) {
  Probe p(false);
  ASSERT_TRUE(p.ready());
  p.tmux.send_key("C-c");
  EXPECT_TRUE(p.tmux.wait_for("Key: 3 0 2"));
  ASSERT_TRUE(p.tmux.signal(SIGINT));
  p.tmux.type("a");
  EXPECT_TRUE(p.tmux.wait_for("Key: 97 0 0"));
  EXPECT_FALSE(p.tmux.exited());
  p.tmux.type("q");
  EXPECT_EQ(p.tmux.wait_exit(), 0);
}

TEST(Terminal, TerminationAndCrashSignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP}) {
    Probe p;
    ASSERT_TRUE(p.ready());
    ASSERT_TRUE(p.tmux.signal(sig));
    EXPECT_EQ(p.tmux.wait_exit(), 128 + sig);
    std::string why;
    EXPECT_TRUE(p.tmux.terminal_restored(&why)) << sig << ": " << why;
  }
  {
    Probe p;
    ASSERT_TRUE(p.ready());
    p.tmux.type("x");
    EXPECT_EQ(p.tmux.wait_exit(), 128 + SIGSEGV);
    std::string why;
    EXPECT_TRUE(p.tmux.terminal_restored(&why)) << why;
  }
}

TEST(Terminal, TonesAreRecordedInOrder) {
  SuiteDir tones;
  Probe p(false, {{"DESKUTILS_TONES", tones.file_path("tones.txt")}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(p.ready());
  p.tmux.type("t");
  ASSERT_TRUE(p.tmux.wait_for("Tones started"));
  EXPECT_TRUE(p.tmux.wait_until([&] { return tones.read_file("tones.txt") == "440 2\n880 1\n"; }))
      << "recorded:\n" << tones.read_file("tones.txt");
}

TEST(Terminal, ASmallerTerminalIsAskedToGrowThenShowsTheScreen) {
  Probe p(false, {}, 60, 20);
  EXPECT_TRUE(p.tmux.wait_for("Please enlarge the terminal to 80 x 25"));
  p.tmux.resize(100, 30);
  EXPECT_TRUE(p.ready());
  EXPECT_FALSE(p.tmux.shows("Please enlarge"));
  // The screen stands at the top-left; the rest of the terminal is blank.
  EXPECT_EQ(p.tmux.row(2).substr(4, 11), "Probe ready");
  EXPECT_EQ(p.tmux.row(27), std::string(100, ' '));
}

TEST(Terminal, WithoutUtf8GlyphsFallBackToLookAlikes) {
  Probe p(false, {{"LC_ALL", "C"}});
  ASSERT_TRUE(p.ready());
  EXPECT_EQ(p.tmux.row(3).substr(4, 7), "+=+><##");
}

TEST(Terminal, EightColourTerminalsShowBrightForegroundsBold) {
  Probe p(false, {{"TERM", "screen"}});
  ASSERT_TRUE(p.ready());
  PaneCell c = p.tmux.cell(2, 4);
  EXPECT_EQ(c.fg, 6);
  EXPECT_TRUE(c.bold);
  EXPECT_EQ(c.bg, 1);
}

TEST(Terminal, MonochromeTerminalsShowTextWithoutColours) {
  Probe p(false, {{"TERM", "vt100"}});
  ASSERT_TRUE(p.ready());
  PaneCell c = p.tmux.cell(2, 4);
  EXPECT_EQ(c.fg, -1);
  EXPECT_EQ(c.bg, -1);
}

}  // namespace
}  // namespace du::test
