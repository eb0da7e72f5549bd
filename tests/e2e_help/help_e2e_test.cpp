// The help viewer in a terminal: the real program in tmux, 80 x 25, over
// small help files. The window stands at its centred place: frame on row
// 3, buttons on rows 4-6, the text area on rows 7-20 from column 8.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "harness/tmux.h"

namespace {

using du::test::SuiteDir;
using du::test::TmuxSession;

constexpr int kTextRow = 7;   // screen row of the text area's first row
constexpr int kTextCol = 8;   // screen column of its first column

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/help/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class HelpE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.add_suite_program("help");
    dir_.add_test_program("screen_probe", "utils");
  }
  // Starts help over the given HELP.TXT content (none: no file).
  void Start(const std::string& help_text = Fixture("e2e_help.txt"), bool with_file = true) {
    if (with_file) dir_.write_file("HELP.TXT", help_text);
    session_ = std::make_unique<TmuxSession>("./help", dir_.path());
    ASSERT_TRUE(session_->started());
  }
  TmuxSession& t() { return *session_; }
  // The 64 characters of a screen row inside the text area.
  std::string Cells(int row) {
    std::string out;
    auto cells = t().cells();
    for (int c = kTextCol; c < kTextCol + 64; ++c) out += cells[row][c].ch;
    return out;
  }
  // Waits until the text area's row r starts with the text.
  ::testing::AssertionResult WaitText(int r, const std::string& text) {
    return t().wait_until([&] { return Cells(kTextRow + r).rfind(text, 0) == 0; })
           << "\nwaited for text row " << r << " to start with \"" << text << "\"";
  }
  // Waits until the cell shows in light cyan, as a selected link does.
  ::testing::AssertionResult WaitSelected(int r, int c) {
    return t().wait_until([&] { return t().cell(kTextRow + r, kTextCol + c).fg == 11; })
           << "\nwaited for a selected link at text row " << r << ", column " << c;
  }

  SuiteDir dir_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(HelpE2E, StartsWithContentsAndEscDoesNothing) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  EXPECT_TRUE(WaitText(0, "Start page of the test help."));
  EXPECT_NE(t().row(5).find("Contents"), std::string::npos);
  EXPECT_NE(t().row(5).find("Close Help"), std::string::npos);
  EXPECT_EQ(t().cell(kTextRow, kTextCol).bg, 3);  // the text area in cyan
  EXPECT_EQ(t().cell(kTextRow, kTextCol).fg, 0);
  // Ctrl+C and Esc, then a link followed: once it shows, the two keys
  // before it were read and ended nothing. Shift+Tab starts with Esc, so
  // the Esc before it is decoded alone however the keys arrive.
  t().send_keys({"C-c", "Escape", "BTab", "Enter"});
  EXPECT_TRUE(t().wait_for("Help: Beta"));
  EXPECT_FALSE(t().exited());
}

TEST_F(HelpE2E, TabShiftTabAndEnterFollowLinks) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_key("Tab");
  // "Zeta" on the text area's second row, highlighted in light cyan.
  EXPECT_TRUE(WaitSelected(1, 7));
  EXPECT_EQ(t().cell(kTextRow + 1, kTextCol + 6).fg, 0);  // its open marker
  t().send_keys({"Tab", "Tab", "Tab", "BTab"});  // alpha, Long, Beta, back to Long
  t().send_key("Enter");
  ASSERT_TRUE(t().wait_for("Help: Long"));
  t().send_key("c");
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_keys({"BTab", "Enter"});  // the last link: Beta
  EXPECT_TRUE(t().wait_for("Help: Beta"));
}

TEST_F(HelpE2E, TabWrapsAndBringsALinkLeftOfTheViewBack) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Enter"});  // past Beta back to Zeta
  ASSERT_TRUE(t().wait_for("Help: Zeta"));
  t().send_key("c");
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_keys({"Tab", "Tab", "Tab", "Enter"});
  ASSERT_TRUE(t().wait_for("Help: Long"));
  t().send_key("End");  // the view starts right of the link on line 4
  ASSERT_TRUE(WaitText(2, " wide wide"));
  t().send_key("Tab");
  EXPECT_TRUE(WaitText(3, "Line 04 see \xe2\x97\x84" "Beta"));
  EXPECT_TRUE(WaitSelected(3, 13));
  t().send_keys({"Tab", "Enter"});  // the only link of the topic again
  EXPECT_TRUE(t().wait_for("Help: Beta"));
}

TEST_F(HelpE2E, MouseClickOnALink) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().click(kTextRow + 1, kTextCol + 2);  // beside the links: nothing
  // Tab after it selects the first link of the same topic.
  t().send_key("Tab");
  ASSERT_TRUE(WaitSelected(1, 7));
  EXPECT_TRUE(t().shows("Help: Contents"));
  t().click(kTextRow + 1, kTextCol + 18);  // on "alpha"
  ASSERT_TRUE(t().wait_for("Help: alpha"));
  EXPECT_TRUE(WaitText(0, "Alpha text."));
}

TEST_F(HelpE2E, EveryScrollingKey) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_keys({"Tab", "Tab", "Tab", "Enter"});
  ASSERT_TRUE(t().wait_for("Help: Long"));
  struct Step {
    const char* key;
    int row;
    const char* text;
  } steps[] = {
      {"Down", 0, "Line 02"},    {"Up", 0, "Line 01"},   {"Up", 0, "Line 01"},
      {"NPage", 0, "Line 15"},   {"NPage", 0, "Line 29"}, {"PPage", 0, "Line 15"},
      {"C-End", 13, "Line 60"},  {"Down", 13, "Line 60"}, {"C-Home", 0, "Line 01"},
      {"Right", 2, "ine 03 wide"}, {"Left", 2, "Line 03 wide"}, {"End", 2, " wide wide"},
      {"Home", 2, "Line 03"},
      // Modified forms act as the plain keys; only Home and End read Ctrl.
      {"S-End", 2, " wide wide"}, {"S-Home", 2, "Line 03"}, {"M-Right", 2, "ine 03 wide"},
      {"S-Left", 2, "Line 03 wide"}, {"S-Down", 0, "Line 02"}, {"C-Up", 0, "Line 01"},
  };
  for (const auto& s : steps) {
    t().send_key(s.key);
    EXPECT_TRUE(WaitText(s.row, s.text)) << "\nafter " << s.key;
  }
  t().send_key("End");
  EXPECT_TRUE(t().wait_for("wide END"));
}

// In a terminal larger than the screen a drag of the window's corner that
// is released outside the screen ends there; the window then follows no
// pointer.
TEST_F(HelpE2E, ADragReleasedOutsideALargerTerminalEnds) {
  dir_.write_file("HELP.TXT", Fixture("e2e_help.txt"));
  session_ = std::make_unique<TmuxSession>("./help", dir_.path(), du::test::Environment{}, 132, 50);
  ASSERT_TRUE(t().wait_for("Help: Contents")) << t().screen_text();
  ASSERT_EQ(t().cell(21, 72).ch, "┘") << t().screen_text();
  t().mouse_sgr(21, 72, true);
  t().type("\x1b[<32;79;24M");    // moved to (23,78) with the button held
  t().type("\x1b[<32;121;46M");   // and on, far outside the screen
  ASSERT_TRUE(t().wait_until([&] { return t().cell(24, 79).ch == "┘"; })) << t().screen_text();
  t().mouse_sgr(45, 120, false);
  t().type("\x1b[<35;41;11M");  // the pointer alone, back inside
  // The next click is a click, not the drag's end: Search... opens.
  auto column_of = [&](const std::string& caption) {
    // Columns of the row in characters, not bytes.
    auto cells = t().cells();
    for (int c = 0; c + 1 < static_cast<int>(cells[5].size()); ++c)
      if (cells[5][c].ch == caption.substr(0, 1) && cells[5][c + 1].ch == caption.substr(1, 1)) return c;
    return -1;
  };
  int search = column_of("Search...");
  ASSERT_GT(search, 0) << t().screen_text();
  t().click(5, search + 2);
  ASSERT_TRUE(t().wait_for("Select topic to display:")) << t().screen_text();
  EXPECT_EQ(t().cell(24, 79).ch, "┘") << t().screen_text();
  EXPECT_NE(t().cell(10, 40).ch, "┘") << t().screen_text();
}

TEST_F(HelpE2E, SearchListsTopicsSortedIgnoringCase) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_key("s");
  ASSERT_TRUE(t().wait_for("Select topic to display:"));
  // The list: alpha, Beta, Broken, Contents, Long, Zeta on rows 6 to 11.
  const char* order[] = {"alpha", "Beta", "Broken", "Contents", "Long", "Zeta"};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(t().wait_for_row(6 + i, order[i]));
  t().send_key("Enter");
  EXPECT_TRUE(t().wait_for("Help: alpha"));
}

TEST_F(HelpE2E, HistoryNewestFirstThenBackAndContents) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_keys({"Tab", "Enter"});
  ASSERT_TRUE(t().wait_for("Help: Zeta"));
  t().send_key("c");
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_keys({"Tab", "Tab", "Enter"});
  ASSERT_TRUE(t().wait_for("Help: alpha"));
  t().send_key("t");
  // The dialog's own caption and label (the button bar reads "History..." too).
  ASSERT_TRUE(t().wait_for("Select topic to display:"));
  EXPECT_NE(t().row(3).find(" History "), std::string::npos) << t().screen_text();
  const char* order[] = {"alpha", "Contents", "Zeta", "Contents"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(t().wait_for_row(6 + i, order[i]));
  t().send_key("Enter");  // the second item is selected
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_key("b");  // Back: the topic before, alpha
  EXPECT_TRUE(t().wait_for("Help: alpha"));
  t().click(5, 10);  // the Contents button
  EXPECT_TRUE(t().wait_for("Help: Contents"));
}

TEST_F(HelpE2E, MissingFileEndsWithoutStartingAnything) {
  Start("", false);
  ASSERT_TRUE(t().wait_for("HELP.TXT not found."));
  EXPECT_TRUE(t().wait_for("Help file C:\\"));
  t().send_key("Enter");
  EXPECT_EQ(t().wait_exit(), 0);  // a started "utils" would still run
  EXPECT_FALSE(t().shows("Probe ready"));
  EXPECT_TRUE(t().terminal_restored());
}

TEST_F(HelpE2E, FileWithoutTopicsIsReported) {
  Start("no topics here\r\n.topic:\r\n");
  ASSERT_TRUE(t().wait_for("HELP.TXT is not a valid Help file."));
  t().send_key("Enter");
  EXPECT_EQ(t().wait_exit(), 0);
}

TEST_F(HelpE2E, LinkWithoutEndMarkerIsReported) {
  Start(".TOPIC:\r\nContents\r\nA link without an end: \x11Nowhere\r\n");
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_key("Tab");
  ASSERT_TRUE(t().wait_for("No topic end marker found."));
  t().send_key("Enter");
  EXPECT_TRUE(t().wait_gone("No topic end marker found."));
  EXPECT_TRUE(t().wait_for("Help: Contents"));
}

TEST_F(HelpE2E, CloseHelpStartsUtils) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().click(5, 8 + 4 * 13 + 5);
  EXPECT_TRUE(t().wait_for("Probe ready"));
}

TEST_F(HelpE2E, KeyLStartsUtils) {
  Start();
  ASSERT_TRUE(t().wait_for("Help: Contents"));
  t().send_key("l");
  EXPECT_TRUE(t().wait_for("Probe ready"));
}

}  // namespace
