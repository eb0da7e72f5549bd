// HelpRegister, HelpSetOptions and the program start.
#include "engine_fixture.h"

namespace help::testing {
namespace {

using RegisterTest = HelpEngineTest;

TEST_F(RegisterTest, IndexLoadsTheWindowWithoutShowingIt) {
  // Entry 0 of the tables belongs to the text before the first marker, so two topics fill entries
  // 1 and 2 and the upper bound equals the topic count.
  WriteTopics("HELP.TXT", {{"Contents", {"a", "b"}}, {"Other", {}}});
  int ok = 0;
  HelpRegister("HELP.TXT", ok);
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(H().tables.UpperBound(), 2);
  EXPECT_EQ(H().tables.topicNames[2], "Other");
  EXPECT_EQ(H().helpFilePath, du::CurrentDirectory() + "\\HELP.TXT");
  EXPECT_NE(H().helpFileNumber, 0);
  EXPECT_EQ(H().historyCount, 0);
  EXPECT_EQ(H().history.size(), 21u);
  EXPECT_EQ(H().blankLine, std::string(80, ' '));
  ASSERT_TRUE(Main().loaded());
  EXPECT_FALSE(Main().instance()->shown);
  // Flags use -1 for true and 0 for false.
  EXPECT_EQ(Get(Button(0), "Enabled"), -1);
  EXPECT_EQ(Get(Button(1), "Enabled"), -1);
  EXPECT_EQ(Get(Button(2), "Enabled"), 0);
  EXPECT_EQ(Get(Button(3), "Enabled"), 0);
  // The load handler centred the window and gave it 50 empty lines.
  EXPECT_EQ(Get(du::ControlRef(Main()), "Left"), 7);
  EXPECT_EQ(Get(du::ControlRef(Main()), "Top"), 3);
  EXPECT_EQ(H().topicLines.size(), 50u);
}

TEST_F(RegisterTest, MissingFileShowsTheFullPathOnce) {
  int ok = -1;
  HelpRegister("NOPE.TXT", ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(Shown("Help file " + du::CurrentDirectory() + "\\NOPE.TXT not found.")) << LastScreen();
  EXPECT_EQ(H().helpFileNumber, 0);
  EXPECT_TRUE(H().closingHelp);
  EXPECT_FALSE(Main().loaded());
  ForgetScreens();
  // A name holding a backslash is reported as given, without the current directory in front.
  HelpRegister("C:\\NO\\SUCH.TXT", ok);
  EXPECT_TRUE(Shown("Help file C:\\NO\\SUCH.TXT not found.")) << LastScreen();
}

TEST_F(RegisterTest, FullPathRule) {
  // The current directory is below the root here, so it gets a backslash.
  const std::string dir = du::CurrentDirectory();
  ASSERT_NE(dir.back(), '\\');
  struct Case {
    const char* name;
    std::string shown;
  } cases[] = {
      {"NOPE.TXT", dir + "\\NOPE.TXT"},
      {"D:NOPE.TXT", dir + "\\D:NOPE.TXT"},  // a drive without a backslash
      {"X\\NOPE.TXT", "X\\NOPE.TXT"},      // a backslash: as given
  };
  for (const auto& c : cases) {
    ForgetScreens();
    int ok = -1;
    HelpRegister(c.name, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(Shown("Help file " + c.shown + " not found.")) << c.name;
  }
}

TEST_F(RegisterTest, FileWithoutTopicsIsNotAValidHelpFile) {
  // The marker counts only at the very start of a line, so the leading blank turns the second line
  // into plain text and the scan finds no topics.
  Write("PLAIN.TXT", {"just text", " .TOPIC:"});
  int ok = -1;
  HelpRegister("PLAIN.TXT", ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(Shown("PLAIN.TXT is not a valid Help file.")) << LastScreen();
  EXPECT_EQ(H().helpFileNumber, 0);
  EXPECT_FALSE(H().closingHelp);  // CloseHelp is not called here
}

// The tables cannot take the file: they cannot grow, or a name is longer
// than the window can take.
TEST_F(RegisterTest, NoMemoryForTheTablesClosesHelp) {
  using Topics = std::vector<std::pair<std::string, std::vector<std::string>>>;
  Topics many;
  for (int i = 0; i < 51; ++i) many.push_back({"T" + std::to_string(i), {}});
  const struct Case {
    const char* what;
    Topics topics;
    bool growth_fails;
  } cases[] = {
      {"the tables cannot grow", many, true},
      {"a name too long", {{"Contents", {"x"}}, {std::string(kMaxLineLength + 1, 'n'), {"y"}}}, false},
  };
  for (const Case& c : cases) {
    ResetHelpState();
    ForgetScreens();
    WriteTopics("HELP.TXT", c.topics);
    SetTableResizeHook(c.growth_fails ? ResizeHook([](int) { throw TablesOutOfMemory{}; }) : ResizeHook());
    int ok = -1;
    HelpRegister("HELP.TXT", ok);
    EXPECT_EQ(ok, 0) << c.what;
    EXPECT_TRUE(Shown("Insufficient memory to display Help.")) << c.what << "\n" << LastScreen();
    EXPECT_TRUE(H().closingHelp) << c.what;
    EXPECT_EQ(H().helpFileNumber, 0) << c.what;
  }
}

TEST_F(RegisterTest, OptionsColoursAndButtons) {
  WriteTopics("HELP.TXT", {{"Contents", {"x"}}});
  Start();
  EXPECT_EQ(Get(Pct(), "BackgroundColour"), 3);
  EXPECT_EQ(H().highlightColour, 11);
  EXPECT_EQ(H().escClosesHelp, 0);
  EXPECT_EQ(H().unloadOnClose, 2);

  // Out-of-range colours change nothing; 0 and 15 are applied.
  HelpSetOptions(-1, 16, 0, 15, -1, 16, 2);
  EXPECT_EQ(Get(Pct(), "BackgroundColour"), 3);
  EXPECT_EQ(Get(Pct(), "ForegroundColour"), 0);
  EXPECT_EQ(H().dialogBackgroundColour, 0);
  EXPECT_EQ(H().dialogForegroundColour, 15);
  EXPECT_EQ(H().highlightColour, 11);

  // The button bits start at 8: button 0 is 8 and button 2 is 8 << 2 = 32, which makes 40. Since
  // -1 is out of range, the colours stay as they are.
  HelpSetOptions(-1, -1, -1, -1, -1, -1, 40);  // hide Contents and Back
  EXPECT_EQ(Get(Button(0), "Visible"), 0);
  // The visible buttons close up in steps of 13 columns: 0, 13, 26. Hidden button 2 still reports
  // 26, its place in the full row, 2 * 13.
  EXPECT_EQ(Get(Button(1), "Left"), 0);
  EXPECT_EQ(Get(Button(3), "Left"), 13);
  EXPECT_EQ(Get(Button(4), "Left"), 26);
  EXPECT_EQ(Get(Button(2), "Left"), 26);  // hidden buttons keep their place
  EXPECT_EQ(H().buttonBarHeight, 3);

  // 248 is 8 + 16 + 32 + 64 + 128, the five button bits together. With no button left the bar
  // takes no rows, so its height drops from 3 to 0.
  HelpSetOptions(-1, -1, -1, -1, -1, -1, 248 | 1 | 4 | 256);
  for (int e = 0; e <= 4; ++e) EXPECT_EQ(Get(Button(e), "Visible"), 0);
  EXPECT_EQ(H().buttonBarHeight, 0);
  EXPECT_EQ(H().escClosesHelp, 1);
  EXPECT_EQ(H().unloadOnClose, 0);

  // A new registration puts the highlight back to the access-key colour.
  du::CloseFiles(H().helpFileNumber);
  // The file was closed directly on the line above, so the engine's number for it is cleared by
  // hand before registering again.
  H().helpFileNumber = 0;
  int ok = 0;
  HelpRegister("HELP.TXT", ok);
  EXPECT_EQ(H().highlightColour, du::GetScreenColour(0));
  EXPECT_EQ(H().buttonBarHeight, 3);
}

TEST_F(RegisterTest, OptionsBeforeRegistrationAreIgnored) {
  // The value 1 is a legal colour, so the unchanged settings below can only come from the missing
  // registration.
  HelpSetOptions(1, 1, 1, 1, 1, 1, 1);
  EXPECT_TRUE(Shown("You must call the HelpRegister procedure before calling HelpSetOptions."));
  EXPECT_EQ(H().escClosesHelp, 0);
  EXPECT_EQ(H().dialogBackgroundColour, 7);
}

TEST_F(RegisterTest, ProgramStartShowsContentsWithTheSchemeColours) {
  WriteTopics("HELP.TXT", {{"Contents", {"Welcome"}}});
  // The scripted step throws to get out of HelpMain once the window is up, and the checks then
  // read the state left behind.
  Script([](du::EventQueue&) { throw std::runtime_error("idle"); });
  EXPECT_THROW(HelpMain(), std::runtime_error);
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_TRUE(Main().instance()->shown);
  EXPECT_EQ(du::GetScreenColour(16), 5);
  EXPECT_EQ(du::GetScreenColour(5), 1);
  EXPECT_EQ(du::GetScreenColour(0), 4);
  EXPECT_EQ(PictureRow(0).substr(0, 7), "Welcome");
  EXPECT_EQ(PictureCell(0, 0).bg, 3);
}

TEST_F(RegisterTest, ProgramEndsAtOnceWithoutItsFile) {
  try {
    HelpMain();
    FAIL();
  } catch (const du::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.started, "");
  }
  EXPECT_TRUE(Shown("HELP.TXT not found."));
}

TEST_F(RegisterTest, ProgramEndsWhenContentsIsMissing) {
  // The file has a topic and so is a valid help file; it is the start topic that cannot be found.
  WriteTopics("HELP.TXT", {{"Other", {"x"}}});
  EXPECT_THROW(HelpMain(), du::ProgramExit);
  EXPECT_TRUE(Shown("Help topic 'Contents' not found."));
  EXPECT_FALSE(Main().loaded());
}

}  // namespace
}  // namespace help::testing
