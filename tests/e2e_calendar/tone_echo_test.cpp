// What the calendar printer shows while its tones sound: each tone holds
// the program (its tone file is a FIFO the test reads), so the screen of
// that moment can be read.
#include <gtest/gtest.h>

#include <string>

#include "harness/tmux.h"
#include "harness/tone_gate.h"

namespace {

using du::test::SuiteDir;
using du::test::TmuxSession;
using du::test::ToneGate;

TEST(YearplanTones, EnterAloneShowsZeroWhileTheTonesSound) {
  SuiteDir dir;
  dir.add_suite_program("yearplan");
  dir.add_test_program("screen_probe", "utils");
  ToneGate gate(dir.file_path("tones"));
  TmuxSession t("./yearplan", dir.path(),
                {{"DESKUTILS_LPT1", dir.file_path("lpt1.out")}, {"DESKUTILS_TONES", gate.path()}});
  ASSERT_TRUE(t.wait_for("To print calendar enter year")) << t.screen_text();
  const std::string prompt = t.row(9);
  auto at = prompt.find("1584): ");
  ASSERT_NE(at, std::string::npos) << t.screen_text();
  t.send_key("Enter");
  // Held in the first tone: "0" stands at the cursor.
  ASSERT_TRUE(t.wait_for_row(9, "1584): 0")) << t.screen_text();
  EXPECT_EQ(gate.take(), "400 3");
  EXPECT_EQ(gate.take(), "200 3");
  // Then the prompt is asked again, empty.
  ASSERT_TRUE(t.wait_until([&] { return t.row(9) == prompt; })) << t.screen_text();
  t.type("2015");
  EXPECT_TRUE(t.wait_for_row(9, "1584): 2015")) << t.screen_text();
}

}  // namespace
