// The programs under the conditions a user may have: other terminal
// types than tmux's own, no UTF-8, the mouse on list scroll bars.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>

#include "harness/tmux.h"
#include "probe_keys.h"

namespace du::test {
namespace {

// Drags with the left button held: the X10 motion report.
void DragX10(TmuxSession& t, int row, int col) { t.send_bytes(TmuxSession::x10_report(32, row, col)); }

// tmux sends its own key sequences whatever TERM says inside it, so most
// of them are missing from the description of a screen, a Linux console,
// an xterm or a VT100: each still gives the key pressed.
TEST(Conditions, KeysDecodeAlikeUnderEveryTerminalType) {
  for (const char* term : {"screen", "linux", "xterm-256color", "vt100"}) {
    SuiteDir dir;
    dir.add_test_program("screen_probe", "probe");
    TmuxSession t("./probe", dir.path(), {{"TERM", term}});
    ASSERT_TRUE(t.wait_for("Probe ready")) << term;
    ExpectKeysShown(t,
                    {
                        {"BTab", "Key: 0 15 1"},    {"Home", "Key: 0 71 0"},   {"End", "Key: 0 79 0"},
                        {"C-Home", "Key: 0 119 2"}, {"C-End", "Key: 0 117 2"}, {"F1", "Key: 0 59 0"},
                        {"F10", "Key: 0 68 0"},     {"PPage", "Key: 0 73 0"},  {"M-f", "Key: 0 33 4"},
                    },
                    term);
  }
}

// Without UTF-8 every shade would be "#": the scroll bars' thumbs would
// vanish in their tracks.
TEST(Conditions, ScrollThumbsStandOutOfTheirTracksWithoutUtf8) {
  SuiteDir dir;
  dir.add_suite_program("help");
  dir.add_suite_file("HELP.TXT");
  TmuxSession t("./help", dir.path(), {{"LC_ALL", "C"}});
  ASSERT_TRUE(t.wait_for("Help: Contents"));
  // The horizontal bar on the bottom frame, drawn after the vertical one.
  ASSERT_TRUE(t.wait_until([&] { return t.row(21).substr(7, 5) == "+<#::"; }));
  // The vertical bar on the form's right frame: arrow, thumb, track.
  EXPECT_EQ(t.cell(4, 72).ch, "^") << t.screen_text();
  EXPECT_EQ(t.cell(5, 72).ch, "#") << t.screen_text();
  EXPECT_EQ(t.cell(6, 72).ch, ":") << t.screen_text();
}

// The file finder's lists carry the two kinds of list scroll bar: the file
// list's (drive, directory and file lists) and the list box's (files found).
TEST(Conditions, ListScrollBarsTakeTrackClicksAndThumbDrags) {
  SuiteDir dir;
  dir.add_suite_program("seek");
  for (int i = 0; i < 30; ++i) dir.write_file("f" + std::to_string(10 + i) + ".txt", "");
  TmuxSession t("./seek", dir.path(), {{"DESKUTILS_DRIVES", "C=" + dir.path()}});
  ASSERT_TRUE(t.wait_for("File search"));
  // The file list: rows 8-15 of column 54, the thumb at the top of its track.
  const int bar = 54;
  ASSERT_TRUE(t.wait_until([&] { return t.cell(8, bar).ch == "↑" && t.cell(9, bar).ch == "█"; }));
  t.mouse_x10(9, bar, true);
  DragX10(t, 12, bar);
  DragX10(t, 14, bar);
  t.mouse_x10(14, bar, false);
  EXPECT_TRUE(t.wait_until([&] { return t.cell(14, bar).ch == "█"; }));
  EXPECT_EQ(t.cell(9, bar).ch, "░");
  t.click(10, bar);  // the track above the thumb: a page up
  EXPECT_TRUE(t.wait_until([&] { return t.cell(14, bar).ch == "░"; }));

  // The files found: rows 7-16 of column 72 after the walk.
  t.click(19, 31);  // Search
  ASSERT_TRUE(t.wait_for("Files Found:"));
  ASSERT_TRUE(t.wait_for("Reset"));
  const int found = 72;
  ASSERT_TRUE(t.wait_until([&] { return t.cell(7, found).ch == "↑" && t.cell(8, found).ch == "■"; }));
  const std::string first = t.row(7);
  t.mouse_x10(8, found, true);
  DragX10(t, 15, found);
  t.mouse_x10(15, found, false);
  EXPECT_TRUE(t.wait_until([&] { return t.cell(15, found).ch == "■"; }));
  EXPECT_NE(t.row(7), first);
  t.click(9, found);
  EXPECT_TRUE(t.wait_until([&] { return t.cell(15, found).ch == "░"; }));
}

// A terminal without an alternate screen keeps the last picture: a program
// ended by a signal leaves the cursor below it, as a normal end does, so
// the shell does not write into the middle of it.
TEST(Conditions, ASignalEndLeavesTheCursorBottomLeftWithoutAnAlternateScreen) {
  SuiteDir dir;
  dir.add_suite_program("yearplan");
  TmuxSession t("./yearplan", dir.path(), {{"TERM", "linux"}});
  ASSERT_TRUE(t.wait_for("PRINT CALENDAR"));
  // The shade's last row ends the first picture.
  ASSERT_TRUE(t.wait_until([&] { return t.row(24).find(" ") == std::string::npos; }));
  ASSERT_TRUE(t.signal(SIGTERM));
  EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
  EXPECT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(24, 0); }))
      << "the cursor is at " << t.cursor().first << ", " << t.cursor().second;
  std::string why;
  EXPECT_TRUE(t.terminal_restored(&why)) << why;
}

}  // namespace
}  // namespace du::test
