// prevod in a real terminal (tmux, 80 x 25).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/tmux.h"

namespace du::test {
namespace {

// The caption is the text the opened form must show; no menu item is looked up by it.
struct Item {
  std::vector<std::string> keys;  // from the menu form to the item
  const char* caption;
};

// Every conversion item, reached with F10, Right and its access letter.
std::vector<Item> Items() {
  // The row index is the number of Right presses from TEMPERATURE. Slots a row leaves out are
  // value-initialised to null pointers, which mark its end. The AREA row fills all ten slots and
  // has no such mark, so a longer menu needs a larger second dimension.
  const std::pair<const char*, const char*> by_title[][10] = {
      {{"f", "FAHRENHEIT/CELSIUS"}},
      {{"k", "KILOMETERS/MILES"}, {"m", "METERS/FEET"}, {"y", "METERS/YARDS"},
       {"c", "CENTIMETERS/INCHES"}, {"i", "MILLIMETERS/INCHES"}, {"f", "FEET/INCHES"}},
      {{"k", "SQ KILOMETERS/SQ MILES"}, {"a", "SQ KILOMETERS/ACRES"}, {"e", "SQ MILES/ACRES"},
       {"m", "SQ METERS/SQ FEET"}, {"t", "SQ METERS/SQ YARDS"}, {"r", "SQ METERS/ACRES"},
       {"c", "SQ CENTIMETRS/SQ INCHES"}, {"i", "SQ MILLIMETERS/SQ INCHES"},
       {"y", "SQ FEET/SQ YARDS"}, {"f", "SQ FEET/SQ INCHES"}},
      {{"k", "KILOGRAMS/OUNCES"}, {"p", "KILOGRAMS/POUNDS"}, {"u", "US TONS/METRIC TONS"}},
      {{"l", "LITRES/GALLONS"}, {"o", "LITRES/OUNCES"}, {"q", "LITRES/QUARTS"}, {"p", "LITRES/PINTS"}},
  };
  std::vector<Item> items;
  // Titles 0 to 4 have conversions; CLOSE, at 5, has none and is tested apart.
  for (int title = 0; title < 5; ++title)
    for (const auto& [letter, caption] : by_title[title]) {
      if (!letter) break;
      // For title 2 and letter "a" the keys become F10, Right, Right, a.
      Item item{{"F10"}, caption};
      for (int i = 0; i < title; ++i) item.keys.push_back("Right");
      item.keys.push_back(letter);
      items.push_back(item);
    }
  return items;
}

class PrevodTerminal : public ::testing::Test {
 protected:
  // Each test calls this first, since the folder must be filled before the program starts and t()
  // dereferences the session made here. It waits only for the menu's title, so the rows below may
  // still be undrawn on return.
  void Start(bool with_utils) {
    dir_.add_suite_program("prevod");
    if (with_utils) dir_.add_test_program("screen_probe", "utils");
    session_ = std::make_unique<TmuxSession>("./prevod", dir_.path());
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->wait_for("CONVERSION MENU"));
  }
  TmuxSession& t() { return *session_; }

  // Declared before the session, so it is destroyed after it and the folder outlasts the program
  // running in it.
  SuiteDir dir_;
  std::unique_ptr<TmuxSession> session_;
};

const char* const kMenuTop = "         ╔══════════════════════ CONVERSION MENU ══════════════════════╗        ";
const char* const kMenuBar = "         ║  TEMPERATURE   LENGTH    AREA    MASS    VOLUME   CLOSE     ║        ";
const char* const kMenuBottom = "         ╚═════════════════════════════════════════════════════════════╝        ";
// The bottom frame of a conversion form, the last of it drawn.
const char* const kFormBottom = "         ╚══════════════════════════════════════════════════════════════╝       ";

TEST_F(PrevodTerminal, MenuFormAtItsCellsInItsColours) {
  Start(false);
  // capture() is a single snapshot, so the bottom row has to be there first.
  ASSERT_TRUE(t().wait_for_row(20, kMenuBottom));
  auto rows = t().capture();
  EXPECT_EQ(rows[2], kMenuTop);
  EXPECT_EQ(rows[3], kMenuBar);
  EXPECT_EQ(rows[20], kMenuBottom);
  for (int r = 4; r < 20; ++r)
    EXPECT_EQ(rows[r], "         ║                                                             ║        ") << r;
  EXPECT_EQ(t().cell(0, 0).bg, 1);    // desktop blue
  EXPECT_EQ(t().cell(2, 33).fg, 14);  // title yellow on black
  EXPECT_EQ(t().cell(2, 33).bg, 0);
  EXPECT_EQ(t().cell(3, 12).bg, 3);  // menu bar cyan
  EXPECT_EQ(t().cell(3, 12).fg, 0);
  EXPECT_EQ(t().cell(10, 30).bg, 7);
}

TEST_F(PrevodTerminal, EveryItemOpensItsFormAndCloseShowsTheMenuAgain) {
  Start(false);
  for (const Item& item : Items()) {
    t().send_keys(item.keys);
    ASSERT_TRUE(t().wait_for(item.caption)) << item.caption;
    // The old menu must be gone, or the wait for it after closing could be met by the screen from
    // before the form opened.
    EXPECT_TRUE(t().wait_gone("CONVERSION MENU")) << item.caption;
    t().send_keys({"BTab", "Enter"});  // the close button
    ASSERT_TRUE(t().wait_for("CONVERSION MENU")) << item.caption;
    // Likewise the next item's keys go out only after this form has left the screen.
    ASSERT_TRUE(t().wait_gone(item.caption)) << item.caption;
  }
  ASSERT_TRUE(t().wait_for_row(20, kMenuBottom));
  EXPECT_EQ(t().row(2), kMenuTop);
  EXPECT_EQ(t().row(3), kMenuBar);
  EXPECT_FALSE(t().exited());
}

TEST_F(PrevodTerminal, TypedInputIsConvertedBothWaysAndAFreshVisitStartsOver) {
  Start(false);
  t().send_keys({"F10", "Right", "k"});
  ASSERT_TRUE(t().wait_for("KILOMETERS/MILES"));
  // The text box starts with seven blanks; End puts the caret behind them, so the typed 100 stands
  // after them in row 8.
  t().send_key("End");
  t().type("100");
  // The first button takes the input as miles: 100 miles are 160.9 km, shown as 161. The second
  // takes it as kilometres: 62.1 miles, shown as 62.
  t().send_keys({"Tab", "Enter"});
  ASSERT_TRUE(t().wait_for_row(13, "│ 161 "));
  t().send_keys({"Tab", "Space"});
  ASSERT_TRUE(t().wait_for_row(13, "│ 62 "));
  EXPECT_NE(t().row(8).find("│       100 "), std::string::npos) << t().row(8);
  // By mouse: "Convert to kilometres" lies at rows 7-9, columns 46-69.
  t().click(8, 50);
  // The label held 62 before the click, so 161 can only come from the click's own conversion.
  ASSERT_TRUE(t().wait_for_row(13, "│ 161 "));
  t().send_keys({"Tab", "Tab", "Enter"});  // from button 5 past button 6 to the close button
  ASSERT_TRUE(t().wait_for("CONVERSION MENU"));
  t().send_keys({"F10", "Right", "k"});
  ASSERT_TRUE(t().wait_for("KILOMETERS/MILES"));
  // On a half-drawn form the old values would be missing anyway; the checks for their absence
  // count only once the last row is drawn.
  ASSERT_TRUE(t().wait_for_row(18, kFormBottom));
  EXPECT_EQ(t().row(8).find("100"), std::string::npos);
  EXPECT_EQ(t().row(13).find("161"), std::string::npos);
}

TEST_F(PrevodTerminal, MainMenuStartsUtils) {
  Start(true);
  t().send_keys({"F10", "Left", "m"});  // Left wraps to CLOSE
  ASSERT_TRUE(t().wait_for("Probe ready"));
}

TEST_F(PrevodTerminal, WithoutUtilsFileNotFoundAndExit255) {
  Start(false);
  // Enter takes the item highlighted in CLOSE's drop-down, so no access letter is needed.
  t().send_keys({"F10", "Left", "Enter"});
  EXPECT_EQ(t().wait_exit(), 255);
  EXPECT_TRUE(t().wait_for("File not found"));
  EXPECT_TRUE(t().terminal_restored());
}

TEST_F(PrevodTerminal, CtrlCCtrlF4AndAltF4EndNothing) {
  // Each time a key after them shows its effect, the three were read and
  // ended nothing.
  Start(false);
  t().send_keys({"C-c", "C-F4", "M-F4"});
  t().send_keys({"F10", "k"});  // TEMPERATURE has no K: nothing
  // Escape leaves the menu that the unmatched K left active, so the second F10 starts again at
  // TEMPERATURE.
  t().send_keys({"Escape", "F10", "f"});
  ASSERT_TRUE(t().wait_for("FAHRENHEIT/CELSIUS"));
  EXPECT_FALSE(t().exited());
  // The same three keys again, now with a conversion form in front instead of the menu form.
  t().send_keys({"C-c", "C-F4", "M-F4"});
  t().type("5");
  EXPECT_TRUE(t().wait_for_row(8, "Input:  │5 "));
  EXPECT_TRUE(t().shows("FAHRENHEIT/CELSIUS"));
  EXPECT_FALSE(t().exited());
}

}  // namespace
}  // namespace du::test
