// HelpShowTopic, DrawHelpPage, the history, Back, search and history dialog.
#include "engine_fixture.h"

namespace help::testing {
namespace {

// Topics are numbered from 1 in file order: Contents 1, Long 2, Wide 3, Longwide 4. Their sizes
// are picked against a text area of 14 rows by 64 columns, and alpha and ALPHA differ in case
// alone to test lookup and sorting.
class DisplayTest : public HelpEngineTest {
 protected:
  void SetUp() override {
    // The base goes first: it makes the console and enters the temporary folder that WriteTopics
    // writes to.
    HelpEngineTest::SetUp();
    std::vector<std::string> longer;
    for (int i = 1; i <= 30; ++i) longer.push_back("Line " + std::to_string(i));
    std::vector<std::string> long_and_wide = longer;
    // One wide line among 30 gives both scroll bars a range in a single topic.
    long_and_wide[4] = std::string(100, 'w');
    WriteTopics("HELP.TXT", {{"Contents", {"Welcome", "\tTabbed", "ab\t\tx"}},
                             {"Long", longer},
                             {"Wide", {std::string(100, 'w')}},
                             {"Longwide", long_and_wide},
                             {"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}, {"D", {"d"}},
                             {"Zeta", {"z"}}, {"alpha", {"first alpha"}}, {"Beta", {"b2"}},
                             {"ALPHA", {"second alpha"}},
                             {"Empty", {}}});
    // Registering comes last because it needs the finished HELP.TXT.
    Start();
  }
};

TEST_F(DisplayTest, ShowsLinesTabsCaptionAndRanges) {
  HelpShowTopic("Contents");
  EXPECT_EQ(Caption(), "Help: Contents");
  // Tabs stop at columns 4, 8 and so on, counted from 1: a leading tab becomes 3 blanks, and after
  // "ab" the first tab adds 1 blank and the second 4.
  EXPECT_EQ(H().topicLines, (std::vector<std::string>{"Welcome", "   Tabbed", "ab     x"}));
  // The length is taken after tab expansion: 3 blanks plus the 6 letters of "Tabbed".
  EXPECT_EQ(H().longestLine, 9);
  EXPECT_EQ(PictureRow(0), "Welcome" + std::string(57, ' '));
  EXPECT_EQ(PictureRow(13), std::string(64, ' '));  // blank rows to the bottom
  // A topic that fits the view leaves each bar with the single position 1.
  EXPECT_EQ(Get(Vsc(), "Maximum"), 1);
  EXPECT_EQ(Get(Hsc(), "Maximum"), 1);
  EXPECT_EQ(Get(Vsc(), "PageStep"), 14);
  EXPECT_TRUE(Main().instance()->shown);

  HelpShowTopic("Long");
  EXPECT_EQ(Get(Vsc(), "Maximum"), 30 - 14 + 1);
  HelpShowTopic("Wide");
  EXPECT_EQ(Get(Hsc(), "Maximum"), 100 - 64 + 1);
}

TEST_F(DisplayTest, NextTopicShorterAndNarrowerThanTheView) {
  HelpShowTopic("Longwide");
  KeyUp(35);     // End: the last columns
  KeyUp(35, 2);  // Ctrl+End: the last lines
  // Both offsets must be past the new topic's extent, or the switch below would not exercise the
  // case.
  ASSERT_EQ(H().topLine, 30 - 14 + 1);
  ASSERT_EQ(H().leftColumn, 100 - 64 + 1);
  // Its 3 lines end above the old top line, its 9 columns left of the old
  // left column: the bars' change handlers draw it from its start.
  HelpShowTopic("Contents");
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(H().topLine, 1);
  EXPECT_EQ(H().leftColumn, 1);
  // The bars and the state hold the position separately, so both are checked.
  EXPECT_EQ(Get(Vsc(), "Value"), 1);
  EXPECT_EQ(Get(Hsc(), "Value"), 1);
  EXPECT_EQ(PictureRow(0).substr(0, 7), "Welcome");
}

TEST_F(DisplayTest, LookupIgnoresCaseOfLettersOnlyAndTakesTheFirst) {
  HelpShowTopic("contents");
  // The caption keeps the spelling asked for, while the history records the name as the file
  // spells it.
  EXPECT_EQ(Caption(), "Help: contents");
  EXPECT_EQ(History().back(), "Contents");
  // "Alpha" matches both alpha and ALPHA, and the one earlier in the file wins.
  HelpShowTopic("Alpha");
  EXPECT_EQ(H().topicLines[0], "first alpha");
}

TEST_F(DisplayTest, FailedRequestsChangeNothing) {
  HelpShowTopic("Long");
  KeyUp(34);  // PgDn
  const int top = H().topLine;
  struct Case {
    std::string topic, message;
  } cases[] = {
      {"", "A Help topic must be supplied"},
      {"Contents ", "Help topic 'Contents ' not found."},
      {"Nowhere", "Help topic 'Nowhere' not found."},
  };
  for (const auto& c : cases) {
    // Shown searches all recorded screens, so an earlier case's message must go first. With no
    // step scripted, the back end presses Enter to dismiss the box.
    ForgetScreens();
    HelpShowTopic(c.topic);
    EXPECT_TRUE(Shown(c.message)) << c.topic;
    EXPECT_EQ(Caption(), "Help: Long");
    EXPECT_EQ(H().topLine, top);
    EXPECT_EQ(Get(Vsc(), "Value"), top);
    EXPECT_EQ(H().historyCount, 1);
  }
}

TEST_F(DisplayTest, HistoryKeepsTwentyAndButtonsFollowIt) {
  HelpShowTopic("A");
  // Button 2 is Back and button 3 is History; Enabled reads -1 for true and 0 for false. Back
  // needs two entries, History three.
  EXPECT_EQ(Get(Button(2), "Enabled"), 0);
  EXPECT_EQ(Get(Button(3), "Enabled"), 0);
  HelpShowTopic("A");  // the same topic twice is recorded twice
  EXPECT_EQ(Get(Button(2), "Enabled"), -1);
  EXPECT_EQ(Get(Button(3), "Enabled"), 0);
  HelpShowTopic("b");
  EXPECT_EQ(Get(Button(3), "Enabled"), -1);
  EXPECT_EQ(History(), (std::vector<std::string>{"A", "A", "B"}));
  // Three entries plus these 17 fill the history to its limit of 20.
  for (int i = 0; i < 17; ++i) HelpShowTopic("C");
  EXPECT_EQ(H().historyCount, 20);
  HelpShowTopic("D");  // the 21st drops the first
  EXPECT_EQ(H().historyCount, 20);
  // Two A entries led the list, so dropping one still leaves an A in front; B moving up to index 1
  // proves the shift.
  EXPECT_EQ(History().front(), "A");
  EXPECT_EQ(History()[1], "B");
  EXPECT_EQ(History().back(), "D");
}

TEST_F(DisplayTest, BackShowsThePreviousTopic) {
  HelpShowTopic("A");
  HelpShowTopic("B");
  HelpShowTopic("C");
  cmdButtonBar_Click(2);
  EXPECT_EQ(Caption(), "Help: B");
  // Back removes the current topic and shows the one before it without recording that again: A, B,
  // C becomes A, B.
  EXPECT_EQ(History(), (std::vector<std::string>{"A", "B"}));
  KeyPress('b');
  EXPECT_EQ(Caption(), "Help: A");
  EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Get(Button(2), "Enabled"), 0);
  KeyPress('B');  // disabled: nothing
  EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
}

TEST_F(DisplayTest, ContentsAgainIsReadAndRecordedAgain) {
  HelpShowTopic("Contents");
  KeyUp(39);  // Right does nothing at the maximum 1
  KeyPress('c');
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Contents"}));
  EXPECT_EQ(H().topLine, 1);
}

TEST_F(DisplayTest, EmptyTopicShowsABlankPage) {
  // Showing text first means leftovers would be seen on the blank page.
  HelpShowTopic("Contents");
  HelpShowTopic("Empty");
  EXPECT_EQ(Caption(), "Help: Empty");
  EXPECT_EQ(PictureRow(0), std::string(64, ' '));
  EXPECT_TRUE(H().topicLines.empty());
}

TEST_F(DisplayTest, SearchListsSortedIgnoringCaseAndShowsTheChoice) {
  std::vector<std::string> items;
  // The step runs when the dialog waits for input inside KeyPress below, so it must be queued
  // beforehand. The captured items outlive it because KeyPress returns after the dialog has
  // closed.
  Script([&](du::EventQueue& q) {
    du::ControlRef list(frmHelpUtils(), "LSTSEARCH");
    for (int i = 0; i < du::GetIntegerProperty(list, "ItemCount"); ++i)
      items.push_back(du::GetListItem(list, i));
    EXPECT_EQ(du::GetIntegerProperty(list, "SelectedIndex"), 0);
    EXPECT_EQ(du::GetTextProperty(du::ControlRef(frmHelpUtils()), "Caption"), "Search");
    EXPECT_EQ(du::GetIntegerProperty(du::ControlRef(frmHelpUtils()), "Left"), 12);
    EXPECT_EQ(du::GetIntegerProperty(du::ControlRef(frmHelpUtils()), "Top"), 3);
    // Enter accepts the selected entry, index 0, which is why "A" is shown afterwards.
    q.push(du::CharKey(13));
  });
  HelpShowTopic("Contents");
  KeyPress('s');
  // Guards the indexing below if the step never ran.
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[0], "A");
  // alpha and ALPHA both listed, case ignored in the order.
  auto at = [&](const std::string& s) { return std::find(items.begin(), items.end(), s) - items.begin(); };
  // In plain byte order alpha would sort after Zeta. A name missing from the left side gives
  // items.size(), which fails the comparison.
  EXPECT_LT(at("alpha"), at("B"));
  EXPECT_LT(at("ALPHA"), at("B"));
  EXPECT_LT(at("Beta"), at("C"));
  EXPECT_EQ(items.back(), "Zeta");
  EXPECT_EQ(Caption(), "Help: A");
  EXPECT_FALSE(frmHelpUtils().loaded());
  EXPECT_EQ(Main().instance()->focus(), &Pct().resolve());
}

TEST_F(DisplayTest, HistoryDialogNewestFirstWithTheSecondSelected) {
  for (const char* t : {"A", "B", "C", "D"}) HelpShowTopic(t);
  std::vector<std::string> items;
  Script([&](du::EventQueue& q) {
    du::ControlRef list(frmHelpUtils(), "LSTHISTORY");
    for (int i = 0; i < 4; ++i) items.push_back(du::GetListItem(list, i));
    // Index 0 is the topic on display, so the dialog preselects the one before it, here C.
    EXPECT_EQ(du::GetIntegerProperty(list, "SelectedIndex"), 1);
    EXPECT_EQ(du::GetIntegerProperty(list, "Visible"), -1);
    // Search and History share one form, with the other list hidden.
    EXPECT_EQ(du::GetIntegerProperty(du::ControlRef(frmHelpUtils(), "LSTSEARCH"), "Visible"), 0);
    EXPECT_EQ(du::GetTextProperty(du::ControlRef(frmHelpUtils()), "Caption"), "History");
    q.push(du::CharKey(13));
  });
  KeyPress('t');
  EXPECT_EQ(items, (std::vector<std::string>{"D", "C", "B", "A"}));
  EXPECT_EQ(Caption(), "Help: C");
  // Choosing from the history appends the topic; nothing after its earlier entry is cut.
  EXPECT_EQ(History(), (std::vector<std::string>{"A", "B", "C", "D", "C"}));
}

TEST_F(DisplayTest, CancelOrEscShowsNothing) {
  for (const char* t : {"A", "B", "C"}) HelpShowTopic(t);
  // Steps are used up in the order queued, one for each wait, so each is queued just before the
  // click that opens its dialog.
  Script(Keys({du::CharKey(27)}));
  cmdButtonBar_Click(3);
  Script(Keys({du::CharKey(9), du::CharKey(9), du::CharKey(13)}));  // to Cancel, press it
  cmdButtonBar_Click(1);
  EXPECT_EQ(Caption(), "Help: C");
  EXPECT_EQ(History(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Main().instance()->focus(), &Pct().resolve());
}

TEST_F(DisplayTest, WindowMenuCloseShowsNothing) {
  for (const char* t : {"A", "B", "C"}) HelpShowTopic(t);
  auto click = [](int row, int col) {
    return [row, col](du::EventQueue& q) {
      q.push(du::MouseEvent{du::MouseEvent::Kind::Press, row, col});
      q.push(du::MouseEvent{du::MouseEvent::Kind::Release, row, col});
    };
  };
  // The dialog's frame starts at row 3, column 12; its box right after the
  // corner, the menu's Close button below it.
  bool box_drawn = false;
  // The opening click, Esc, the reopening click and the click on Close are separate steps, so the
  // runtime handles each before the next arrives.
  Script([&](du::EventQueue& q) {
    box_drawn = console_->screen().at(3, 14).ch == 240;
    click(3, 14)(q);
  });
  Script(Keys({du::CharKey(27)}));  // Esc closes the menu only
  // Column 13 opens the menu as column 14 did, so the box is wider than its drawn character.
  Script(click(3, 13));
  Script(click(6, 15));
  cmdButtonBar_Click(3);
  // Checked out here so that a step that never ran also fails.
  EXPECT_TRUE(box_drawn);
  EXPECT_FALSE(frmHelpUtils().loaded());
  EXPECT_EQ(Caption(), "Help: C");
  EXPECT_EQ(History(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Main().instance()->focus(), &Pct().resolve());
}

TEST_F(DisplayTest, DoubleClickActsAsOK) {
  for (const char* t : {"A", "B", "C"}) HelpShowTopic(t);
  Script([&](du::EventQueue& q) {
    // The list is newest first, C, B, A, so top + 2 is the row of A.
    du::Rect b = du::ControlRef(frmHelpUtils(), "LSTHISTORY").resolve().screen_bounds();
    // The third item, "A".
    q.push(du::MouseEvent{du::MouseEvent::Kind::Press, b.top + 2, b.left + 1});
    q.push(du::MouseEvent{du::MouseEvent::Kind::Release, b.top + 2, b.left + 1});
    q.push(du::MouseEvent{du::MouseEvent::Kind::DoubleClick, b.top + 2, b.left + 1});
    q.push(du::MouseEvent{du::MouseEvent::Kind::Release, b.top + 2, b.left + 1});
  });
  cmdButtonBar_Click(3);
  EXPECT_EQ(Caption(), "Help: A");
}

TEST_F(DisplayTest, ClosedHelpRegistersAgainOnTheNextDisplay) {
  HelpShowTopic("A");
  HelpShowTopic("B");
  du::CloseFiles(H().helpFileNumber);
  // A file number of 0 marks help as not registered, which makes the next display register again.
  H().helpFileNumber = 0;
  HelpShowTopic("C");
  EXPECT_EQ(Caption(), "Help: C");
  EXPECT_EQ(History(), (std::vector<std::string>{"C"}));  // a fresh, empty history
}

TEST_F(DisplayTest, ReadsOnlyTheTopicsOwnLines) {
  HelpShowTopic("Long");
  const int number = H().helpFileNumber;
  // filePos points at a topic's first text line, past its marker and name lines. Stepping back
  // over Wide's two lines, 15 bytes with their CR LF, gives the end of Long's text.
  const int32_t start = H().tables.topicIndex[2].filePos;
  const int32_t end = H().tables.topicIndex[3].filePos;
  // Everything read ends where the next topic's marker line starts.
  EXPECT_EQ(du::FilePosition(number), end - static_cast<int32_t>(std::string(".TOPIC:\r\nWide\r\n").size()));
  // Rules out a pass where nothing was read.
  EXPECT_GT(du::FilePosition(number), start);
}

using LineLimitTest = HelpEngineTest;

// Lines up to 32767 columns, tabs expanded, are shown; a longer one closes
// help, however long it is.
TEST_F(LineLimitTest, LinesTheWindowCanTake) {
  // The limit counts columns, not characters: a leading tab takes 3, so with 32765 letters the
  // line has 32766 characters but 32768 columns, one too many.
  struct Case {
    const char* what;
    std::string line;
    int shown_length;  // 0: too long
  } cases[] = {
      {"32767 characters", std::string(kMaxLineLength, 'x'), static_cast<int>(kMaxLineLength)},
      {"32768 characters", std::string(kMaxLineLength + 1, 'x'), 0},
      {"32768 with its tab", "\t" + std::string(kMaxLineLength - 2, 'x'), 0},
      {"3 MB", std::string(3'000'000, 'x'), 0},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole test, so each case clears what the last one left, including a
    // help window that may be open or already closed.
    du::ResetFormsRuntime();
    du::CloseAllFiles();
    ResetHelpState();
    ForgetScreens();
    WriteTopics("HELP.TXT", {{"Contents", {"before", c.line, "after"}}, {"Next", {"n"}}});
    Start();
    // The scan counts the line as one, whatever its length.
    EXPECT_EQ(H().tables.topicIndex[1].lineCount, 3) << c.what;
    // Finding Next as topic 2 shows that the scan picks up correctly after the long line.
    EXPECT_EQ(H().tables.topicNames[2], "Next") << c.what;
    HelpShowTopic("Contents");
    if (c.shown_length > 0) {
      EXPECT_EQ(H().longestLine, c.shown_length) << c.what;
      // topicLines counts from 0, unlike the topic tables, so index 2 is the line after the long
      // one.
      EXPECT_EQ(H().topicLines[2], "after") << c.what;
      EXPECT_EQ(Caption(), "Help: Contents") << c.what;
    } else {
      EXPECT_TRUE(Shown("Insufficient memory to display Help.")) << c.what << "\n" << LastScreen();
      // The failure ends in a full close: flag set, file number back to 0 and the main form
      // unloaded.
      EXPECT_TRUE(H().closingHelp) << c.what;
      EXPECT_EQ(H().helpFileNumber, 0) << c.what;
      EXPECT_FALSE(Main().loaded()) << c.what;
    }
  }
}

}  // namespace
}  // namespace help::testing
