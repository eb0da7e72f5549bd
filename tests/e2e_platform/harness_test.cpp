#include <gtest/gtest.h>

#include "harness/tmux.h"

namespace du::test {
namespace {

// The harness itself: text, colours, exit codes and the environment reach
// the test as a program left them.
TEST(Harness, ReadsTextColoursAndExitCode) {
  TmuxSession t("printf 'ab\\033[31;44mX\\033[0m\\n%s %s' \"$DESKUTILS_ROWS\" \"$TERM\"; exit 7", "",
                {{"DESKUTILS_ROWS", "43"}});
  ASSERT_TRUE(t.started());
  EXPECT_EQ(t.wait_exit(), 7);
  ASSERT_TRUE(t.wait_for("43 tmux-256color")) << t.screen_text();
  EXPECT_EQ(t.capture().size(), 25u);
  EXPECT_EQ(t.row(0).substr(0, 3), "abX");
  PaneCell x = t.cell(0, 2);
  EXPECT_EQ(x.ch, "X");
  EXPECT_EQ(x.fg, 4);  // ANSI red is the PC's colour 4
  EXPECT_EQ(x.bg, 1);  // ANSI blue is the PC's colour 1
  EXPECT_EQ(t.cell(0, 0).fg, -1);
}

TEST(Harness, TypesKeysIntoTheProgramInItsDirectory) {
  SuiteDir dir;
  dir.write_file("marker", "here");
  TmuxSession t("cat marker; echo; read line; echo got:$line", dir.path());
  ASSERT_TRUE(t.wait_for("here"));
  t.type("hello");
  t.send_key("Enter");
  EXPECT_TRUE(t.wait_for("got:hello")) << t.screen_text();
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.terminal_restored());
}

}  // namespace
}  // namespace du::test
