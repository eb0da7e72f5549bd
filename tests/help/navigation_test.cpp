// The window's keys, link selection, clicks, resizing and the ways out.
#include <fstream>

#include <sys/stat.h>

#include "engine_fixture.h"
#include "link_search.h"

namespace help::testing {
namespace {

class NavigationTest : public HelpEngineTest {
 protected:
  void SetUp() override {
    HelpEngineTest::SetUp();
    std::vector<std::string> links;  // 40 lines, links on lines 2 and 20
    for (int i = 1; i <= 40; ++i) links.push_back("line " + std::to_string(i));
    links[1] = "see " + Link("Two") + " and " + Link("Three") + " here";
    links[19] = "far " + Link("Two");
    std::vector<std::string> wide = {std::string(90, '.') + Link("Two") + " end"};
    WriteTopics("HELP.TXT", {{"Contents", links},
                             {"Two", {"two"}},
                             {"Three", {"three"}},
                             {"Plain", {"no links here", "at all"}},
                             {"Broken", {"x " + Link("Two") + " \x11Open"}},
                             {"Emptylink", {"\x11\x10 tail\x10"}},
                             {"Wide", wide}});
    Start();
    HelpShowTopic("Contents");
  }
};

TEST_F(NavigationTest, ScrollingKeys) {
  const int vmax = 40 - 14 + 1;
  struct Case {
    int key, shift, start_v, want_v;
  } cases[] = {
      {40, 0, 1, 2},          {38, 0, 2, 1},      {38, 0, 1, 1},  // Down, Up, Up at 1
      {40, 0, vmax, vmax},                                        // Down at the maximum
      {34, 0, 1, 15},         {34, 0, 20, vmax},                   // PgDn by 14, then stops
      {33, 0, 3, 1},          {33, 0, 20, 6},                      // PgUp
      {35, 2, 1, vmax},       {36, 2, vmax, 1},                    // Ctrl+End, Ctrl+Home
      {36, 1, 5, 5},          {35, 0, 5, 5},                       // Shift+Home, End: horizontal
  };
  for (const auto& c : cases) {
    du::SetIntegerProperty(Vsc(), "Value", c.start_v);
    KeyUp(c.key, c.shift);
    EXPECT_EQ(Get(Vsc(), "Value"), c.want_v) << c.key << " from " << c.start_v;
    EXPECT_EQ(H().topLine, c.want_v);
  }
  EXPECT_EQ(PictureRow(0).substr(0, 7), "line 5 ");

  HelpShowTopic("Wide");
  KeyUp(39);
  EXPECT_EQ(H().leftColumn, 2);
  KeyUp(35);
  EXPECT_EQ(H().leftColumn, Get(Hsc(), "Maximum"));
  KeyUp(39);  // Right at the maximum
  EXPECT_EQ(H().leftColumn, Get(Hsc(), "Maximum"));
  KeyUp(36, 1);
  EXPECT_EQ(H().leftColumn, 1);
  KeyUp(37);  // Left at 1
  EXPECT_EQ(H().leftColumn, 1);
}

TEST_F(NavigationTest, KeysReachTheHandlersThroughTheRuntime) {
  // Characters whose codes equal the scrolling keys' codes move nothing.
  for (char c : std::string("!\"#$%&'(")) console_->events().push(du::CharKey(c));
  du::ProcessPendingEvents();
  EXPECT_EQ(H().topLine, 1);
  EXPECT_EQ(H().leftColumn, 1);
  console_->events().push(du::ScanKey(du::scan::kPgDn));
  console_->events().push(du::ScanKey(du::scan::kDown));
  console_->events().push(du::ScanKey(du::scan::kCtrlEnd, du::kCtrlKey));
  du::ProcessPendingEvents();
  EXPECT_EQ(H().topLine, 27);
  console_->events().push(du::ScanKey(du::scan::kUp));
  console_->events().push(du::CharKey(9));
  du::ProcessPendingEvents();
  EXPECT_EQ(H().selectedTopic, "Two");
  EXPECT_EQ(Main().instance()->focus(), &Pct().resolve());
}

TEST_F(NavigationTest, TabSelectsAndHighlightsLinksInOrder) {
  KeyUp(9);
  EXPECT_EQ(H().selectedTopic, "Two");
  EXPECT_EQ(H().selectedLine, 2);
  EXPECT_EQ(H().selectedColumn, 6);
  EXPECT_EQ(PictureCell(1, 5).fg, 11);  // the name in the highlight colour
  EXPECT_EQ(PictureCell(1, 4).fg, 0);   // the markers keep the text colour
  EXPECT_EQ(PictureCell(1, 8).fg, 0);
  KeyUp(9);  // the second link on the same line
  EXPECT_EQ(H().selectedTopic, "Three");
  EXPECT_EQ(PictureCell(1, 5).fg, 0);
  KeyUp(9);  // below the view: its line becomes the last row
  EXPECT_EQ(H().selectedLine, 20);
  EXPECT_EQ(H().topLine, 20 - 14 + 1);
  EXPECT_EQ(Get(Vsc(), "Value"), 7);
  KeyUp(9);  // wraps to the first
  EXPECT_EQ(H().selectedColumn, 6);
  EXPECT_EQ(H().topLine, 2);
  KeyUp(9, 1);  // Shift+Tab from the first: the last
  EXPECT_EQ(H().selectedLine, 20);
  KeyUp(9, 1);
  EXPECT_EQ(H().selectedTopic, "Three");
  KeyPress(13);
  EXPECT_EQ(Caption(), "Help: Three");
  EXPECT_EQ(H().selectedLine, 0);
  KeyPress(13);  // Enter again shows the last link's topic again
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Three", "Three"}));
}

TEST_F(NavigationTest, ShiftTabWithNothingSelectedTakesTheLastLink) {
  KeyUp(9, 1);
  EXPECT_EQ(H().selectedLine, 20);
  EXPECT_EQ(H().selectedTopic, "Two");
}

TEST_F(NavigationTest, TabWithoutLinksDoesNothing) {
  HelpShowTopic("Plain");
  KeyUp(9);
  EXPECT_EQ(H().selectedLine, 0);
  EXPECT_EQ(H().selectedTopic, "");
  KeyPress(13);  // Enter with no link: nothing
  EXPECT_EQ(H().historyCount, 2);
}

TEST_F(NavigationTest, OpenMarkerWithoutCloseMarkerStopsTheSelection) {
  HelpShowTopic("Broken");
  KeyUp(9);
  EXPECT_EQ(H().selectedTopic, "Two");
  ForgetScreens();
  KeyUp(9);
  EXPECT_TRUE(Shown("No topic end marker found.")) << LastScreen();
  EXPECT_EQ(H().selectedTopic, "Two");
  EXPECT_EQ(H().selectedColumn, 4);
  ForgetScreens();
  KeyUp(9, 1);  // backward from the first link reaches the broken one too
  EXPECT_TRUE(Shown("No topic end marker found."));
  EXPECT_EQ(H().selectedColumn, 4);
}

TEST_F(NavigationTest, EmptyLinkSelectsUpToTheNextCloseMarker) {
  HelpShowTopic("Emptylink");
  KeyUp(9);
  EXPECT_EQ(H().selectedTopic, "\x10 tail");
  Click(0, 0);  // a click on its open marker asks for an empty name
  EXPECT_TRUE(Shown("A Help topic must be supplied"));
}

TEST_F(NavigationTest, LinkOutOfViewToTheRightOrLeft) {
  HelpShowTopic("Wide");
  KeyUp(9);
  // The name starts at column 92; its close marker at 95 goes to the last column.
  EXPECT_EQ(H().leftColumn, 95 - 64 + 1);
  EXPECT_EQ(Get(Hsc(), "Value"), 32);
  EXPECT_EQ(PictureCell(0, 92 - 32).fg, 11);
  HelpShowTopic("Contents");
  du::SetIntegerProperty(Hsc(), "Value", 1);
  H().leftColumn = 10;  // the view starts right of the links on line 2
  KeyUp(9);
  EXPECT_EQ(H().leftColumn, 1);
}

TEST_F(NavigationTest, HighlightOfALinkPartlyLeftOfTheView) {
  HelpShowTopic("Wide");
  KeyUp(9);
  // Scroll right so the name starts left of the view: its visible part
  // is highlighted from column 0. (The bar's range is widened so that it
  // takes these columns.)
  du::SetIntegerProperty(Hsc(), "Maximum", 32767);
  DrawHelpPage(1, 93);
  EXPECT_EQ(PictureCell(0, 0).ch, 'w');
  EXPECT_EQ(PictureCell(0, 0).fg, 11);
  EXPECT_EQ(PictureCell(0, 1).fg, 11);
  EXPECT_EQ(PictureCell(0, 2).fg, 0);  // the close marker
  DrawHelpPage(1, 95);                  // wholly left of the view
  EXPECT_EQ(PictureCell(0, 0).fg, 0);
}

TEST_F(NavigationTest, DrawingBeyondTheEndOfALineGivesBlankRows) {
  du::SetIntegerProperty(Hsc(), "Maximum", 32767);
  DrawHelpPage(1, 200);
  EXPECT_EQ(PictureRow(0), std::string(64, ' '));
  DrawHelpPage(41, 1);  // beyond the last line: nothing drawn, nothing changes
  EXPECT_EQ(H().topLine, 1);
}

TEST_F(NavigationTest, ClicksOnLinksShowTheirTopic) {
  // Line 2: "see <Two> and <Three> here", the open marker of Two at column 5.
  struct Case {
    double x;
    const char* caption;
  } hits[] = {{4, "Help: Two"}, {5, "Help: Two"}, {8, "Help: Two"}, {14, "Help: Three"},
              {20, "Help: Three"}};
  for (const auto& c : hits) {
    HelpShowTopic("Contents");
    Click(c.x, 1);
    EXPECT_EQ(Caption(), c.caption) << c.x;
    EXPECT_EQ(H().selectedTopic, std::string(c.caption).substr(6));
  }
}

TEST_F(NavigationTest, ClicksBesideLinksOnlyEmptyTheName) {
  KeyUp(9);
  const int count = H().historyCount;
  for (double x : {0.0, 9.0, 12.0, 21.0, 40.0}) {
    H().selectedTopic = "Two";
    Click(x, 1);
    EXPECT_EQ(H().selectedTopic, "") << x;
    EXPECT_EQ(H().selectedLine, 2);  // the highlighted link stays selected
  }
  KeyPress(13);
  EXPECT_EQ(H().historyCount, count);
  H().selectedTopic = "Two";
  Click(5, 40);  // below the last line: nothing at all
  Click(-1, 1);  // left of the text area
  Click(5, -2);  // above it
  EXPECT_EQ(H().selectedTopic, "Two");
  EXPECT_EQ(H().historyCount, count);
}

TEST_F(NavigationTest, MouseReleaseReachesTheHandlerThroughTheRuntime) {
  du::Rect b = Pct().resolve().screen_bounds();
  console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Press, b.top + 1, b.left + 6});
  console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Release, b.top + 1, b.left + 6});
  du::ProcessPendingEvents();
  EXPECT_EQ(Caption(), "Help: Two");
}

TEST_F(NavigationTest, MaximizeAndRestoreLayTheTextAreaOut) {
  du::SetIntegerProperty(Vsc(), "Value", 40 - 14 + 1);  // scrolled to the end
  du::SetIntegerProperty(du::ControlRef(Main()), "DisplayState", 2);
  EXPECT_EQ(Get(Pct(), "Width"), 78);
  EXPECT_EQ(Get(Pct(), "Height"), 23 - 3);
  EXPECT_EQ(Get(Vsc(), "PageStep"), 20);
  EXPECT_EQ(Get(Vsc(), "Maximum"), 40 - 20 + 1);
  EXPECT_EQ(H().topLine, 21);  // the new maximum lowered the value
  EXPECT_EQ(PictureRow(19).substr(0, 7), "line 40");
  // The bars lie on the frame of the maximized window.
  EXPECT_EQ(Get(Hsc(), "Top"), 24);
  EXPECT_EQ(Get(Hsc(), "Left"), 1);
  EXPECT_EQ(Get(Hsc(), "Width"), 77);
  EXPECT_EQ(Get(Vsc(), "Left"), 79);
  EXPECT_EQ(Get(Vsc(), "Height"), 22);
  du::SetIntegerProperty(du::ControlRef(Main()), "DisplayState", 0);
  EXPECT_EQ(Get(Pct(), "Width"), 64);
  EXPECT_EQ(Get(Pct(), "Height"), 14);
  EXPECT_EQ(Get(Vsc(), "Maximum"), 27);
  EXPECT_EQ(Main().instance()->focus(), &Pct().resolve());
}

TEST_F(NavigationTest, SmallInteriorKeepsTheLayout) {
  H().buttonBarHeight = 0;
  du::Control& frame = du::ControlRef(Main()).resolve();
  frame.set_bounds(du::Rect{3, 7, 5, 66});  // interior of 3 rows
  frame.moved();
  EXPECT_EQ(Get(Pct(), "Height"), 14);
  EXPECT_EQ(Get(Vsc(), "PageStep"), 14);
}

TEST_F(NavigationTest, EscDoesNothingWithTheProgramsOptions) {
  KeyPress(27);
  EXPECT_TRUE(Main().loaded());
  EXPECT_TRUE(Main().instance()->shown);
  EXPECT_NE(H().helpFileNumber, 0);
}

TEST_F(NavigationTest, EscClosesOrHidesWhenTheOptionsSaySo) {
  HelpSetOptions(-1, -1, -1, -1, -1, -1, 1);  // Esc closes, unload only hides
  KeyPress(27);
  EXPECT_TRUE(Main().loaded());
  EXPECT_FALSE(Main().instance()->shown);
  EXPECT_NE(H().helpFileNumber, 0);  // the file stays open
  HelpShowTopic("Two");
  HelpSetOptions(-1, -1, -1, -1, -1, -1, 3);
  KeyPress(27);
  EXPECT_FALSE(Main().loaded());
  EXPECT_EQ(H().helpFileNumber, 0);
}

void MakeUtils(const std::string& dir) {
  std::ofstream(dir + "/utils") << "#!/bin/sh\n";
  chmod((dir + "/utils").c_str(), 0755);
}

TEST_F(NavigationTest, CloseHelpAndTheKeyLStartUtils) {
  MakeUtils(dir_);
  du::SetProgramLauncher([](const std::string&) {});
  for (int way = 0; way < 2; ++way) {
    try {
      if (way == 0)
        cmdButtonBar_Click(4);
      else
        KeyPress('l');
      FAIL() << way;
    } catch (const du::ProgramExit& e) {
      EXPECT_EQ(e.started, "./utils");
    }
  }
}

TEST_F(NavigationTest, LettersForHiddenButtonsDoNothing) {
  HelpSetOptions(-1, -1, -1, -1, -1, -1, 8 | 128);  // hide Contents and Close Help
  HelpShowTopic("Two");
  KeyPress('c');
  KeyPress('L');
  EXPECT_EQ(Caption(), "Help: Two");
}

TEST_F(NavigationTest, LoadCentresOnATallerScreen) {
  du::ResetFormsRuntime();
  auto tall = du::MakeHeadlessConsole(43);
  du::ConsoleScope scope(*tall);
  frmHelpMain().touch();
  EXPECT_EQ(Get(du::ControlRef(Main()), "Left"), 7);
  EXPECT_EQ(Get(du::ControlRef(Main()), "Top"), 12);
  du::ResetFormsRuntime();
}

}  // namespace
}  // namespace help::testing
