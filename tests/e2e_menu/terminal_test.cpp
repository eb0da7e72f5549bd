// utils and bio in a real terminal (tmux, 80 x 25).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/tmux.h"

namespace du::test {
namespace {

// A test puts the programs it needs into dir_ before calling Start, which runs in that folder.
// session_ is declared after dir_, so it is destroyed first and the folder outlives the session.
class UtilsTerminal : public ::testing::Test {
 protected:
  // A failed ASSERT here returns from Start alone; the calling test goes on to its next statement.
  void Start(const std::string& program = "./utils") {
    session_ = std::make_unique<TmuxSession>(program, dir_.path());
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->wait_for("MAIN MENU"));
    // The form's bottom frame is the last of it drawn.
    ASSERT_TRUE(session_->wait_for_row(19, "╚════════════════════════════╝"));
  }
  TmuxSession& t() { return *session_; }

  SuiteDir dir_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(UtilsTerminal, ListsTheFiveProgramsAndQuit) {
  dir_.add_suite_program("utils");
  Start();
  const char* entries[] = {"Unit converter", "Calendar printer", "File finder", "Help", "Clock", "Quit"};
  // Entry i stands on screen row 8 + i, so Quit, i = 5, is on row 13.
  for (int i = 0; i < 6; ++i)
    EXPECT_NE(t().row(8 + i).find(std::string("│") + entries[i]), std::string::npos) << t().screen_text();
  // The first entry is selected at start.
  EXPECT_TRUE(t().wait_until([&] {
    PaneCell c = t().cell(8, 29);
    return c.bg == 0 && c.fg == 7;
  })) << "the first entry is not selected";
}

TEST_F(UtilsTerminal, ChoosingAnEntryStartsItsProgram) {
  dir_.add_suite_program("utils");
  dir_.add_suite_program("prevod");
  Start();
  t().send_key("Enter");  // Unit converter
  ASSERT_TRUE(t().wait_for("CONVERSION MENU"));
  // And back: the converter's "&Main menu".
  t().send_keys({"F10", "Left", "m"});
  ASSERT_TRUE(t().wait_for("MAIN MENU"));
}

TEST_F(UtilsTerminal, EachEntryStartsTheProgramOfItsName) {
  dir_.add_suite_program("utils");
  const char* programs[] = {"prevod", "yearplan", "seek", "help", "monitor"};
  // Each round starts with the first entry selected, so i presses of Down reach entry i: two for
  // "File finder", which must start seek.
  for (int i = 0; i < 5; ++i) {
    dir_.add_test_program("screen_probe", programs[i]);
    Start();
    for (int down = 0; down < i; ++down) t().send_key("Down");
    t().send_key("Enter");
    // The same probe is installed under each name, so the name it shows tells which file the menu
    // ran.
    ASSERT_TRUE(t().wait_for("Name: ./" + std::string(programs[i]))) << programs[i];
    // Ends this session before the next Start; assigning over it there would create the new one
    // while the old still ran.
    session_.reset();
  }
}

TEST_F(UtilsTerminal, AMissingProgramIsReportedAndTheMenuStays) {
  dir_.add_suite_program("utils");
  Start();
  // Row 11 is 8 + 3, the fourth entry.
  t().double_click(11, 30);  // Help: not in this folder
  ASSERT_TRUE(t().wait_for("File not found"));
  t().send_key("Escape");
  ASSERT_TRUE(t().wait_gone("File not found"));
  EXPECT_FALSE(t().exited());
}

TEST_F(UtilsTerminal, QuitEndsWithExitCode0) {
  dir_.add_suite_program("utils");
  Start();
  t().send_keys({"End", "Enter"});
  EXPECT_EQ(t().wait_exit(), 0);
  EXPECT_TRUE(t().terminal_restored());
}

TEST_F(UtilsTerminal, CtrlCEndsWithBreak) {
  dir_.add_suite_program("utils");
  Start();
  t().send_key("C-c");
  EXPECT_EQ(t().wait_exit(), 0);
  EXPECT_TRUE(t().wait_for("*Break*"));
}

TEST_F(UtilsTerminal, BioStartsUtils) {
  dir_.add_suite_program("utils");
  dir_.add_suite_program("bio");
  // The check is Start's own wait for the menu, which bio reaches by running utils.
  Start("./bio");
}

}  // namespace
}  // namespace du::test
