// The search form in its browse layout: start, highlight versus open, the
// drive fallback, Reset and Exit.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "seek_fixture.h"

namespace finder::test {
namespace {

// The tree and the current directory have to be in place before the form is shown, which is why
// ExampleTree comes before Start. From there the test reads both the drawn rows and the control
// properties.
TEST_F(SeekTest, StartShowsTheCurrentDriveDirectoryAndPattern) {
  ExampleTree();
  Start();
  EXPECT_NE(Row(5).find("File to search:  *.*"), std::string::npos) << Screen();
  EXPECT_NE(Row(6).find("C:"), std::string::npos) << Screen();
  // Indentation shows depth: the root has no blank before it, WORK has one, and its subdirectories
  // have two.
  EXPECT_EQ(Row(kDirFirstRow).substr(22, 6), "C:\\   ");
  EXPECT_EQ(Row(kDirFirstRow + 1).substr(22, 6), " WORK ");
  EXPECT_EQ(Row(kDirFirstRow + 2).substr(22, 6), "  A   ");
  EXPECT_EQ(Row(kDirFirstRow + 3).substr(22, 6), "  B   ");
  EXPECT_NE(Row(8).find("X.TXT"), std::string::npos) << Screen();
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK");
  // Only the subdirectories A and B count as items. The root and WORK are drawn above them as
  // level rows and have negative indexes.
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kDirList), "ItemCount"), 2);
  // The desktop colour scheme of the load handler.
  const int scheme[][2] = {{9, 3}, {11, 4}, {12, 15}, {5, 1}, {0, 14}, {17, 14}};
  for (const auto& entry : scheme) EXPECT_EQ(du::GetScreenColour(entry[0]), entry[1]) << entry[0];
  EXPECT_EQ(console_->screen().at(0, 0).bg, 1);
}

TEST_F(SeekTest, TheSearchTextIsSelectedWhenItGetsTheFocus) {
  ExampleTree();
  Start();
  // Focus first goes elsewhere, so that giving it to the text box is a real change and triggers
  // the selection.
  du::GiveFocus(Ctl(ctl::kCmdExit));
  du::GiveFocus(Ctl(ctl::kTxtSearchSpec));
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kTxtSearchSpec), "SelectionStart"), 0);
  // Three characters is the whole of "*.*".
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kTxtSearchSpec), "SelectionLength"), 3);
  // Typing replaces the selection. Had nothing been selected, the old "*.*" would still be part of
  // the text.
  for (char ch : std::string("*.md")) Key(du::CharKey(static_cast<uint8_t>(ch)));
  Run();
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kTxtSearchSpec), "Text"), "*.md");
  // The file list follows each edit and holds its pattern in upper case, while the text box keeps
  // what was typed.
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kFilList), "Pattern"), "*.MD");
}

TEST_F(SeekTest, TheFileListShowsTheFocus) {
  ExampleTree();
  // A second file supplies an unmarked row to compare with the marked one.
  c_->add_file("work/y.txt");
  Start();
  // The file list's rows: screen rows 8 on, columns 39 to 53.
  auto row_colours = [&](int row) {
    // Equal cells collapse in the set, so a row drawn in one colour pair yields exactly one
    // element, and a half-painted row yields more.
    std::set<std::pair<int, int>> seen;
    for (int col = 39; col <= 53; ++col) {
      const du::Cell& cell = console_->screen().at(row, col);
      seen.insert({cell.fg, cell.bg});
    }
    return seen;
  };
  using Colours = std::set<std::pair<int, int>>;
  const Colours plain{{0, 7}}, marked{{15, 4}};
  EXPECT_EQ(row_colours(8), plain) << Screen();
  Key(du::CharKey(9));  // from the text box
  Run();
  ASSERT_EQ(seek_.frmSeek().instance()->focus(), &Ctl(ctl::kFilList).resolve());
  EXPECT_EQ(row_colours(8), marked) << Screen();
  EXPECT_EQ(row_colours(9), plain) << Screen();
  EXPECT_NE(Row(8).find("X.TXT"), std::string::npos) << Screen();
  // The first key moves from the mark.
  Key(du::ScanKey(du::scan::kDown));
  Run();
  // The mark alone selects nothing, so the first Down lands on row 0, not on row 1.
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kFilList), "SelectedIndex"), 0);
  Key(du::CharKey(9));
  Run();
  // The row is now selected, so it does not go back to plain: {0, 7} becomes {7, 0}.
  EXPECT_EQ(row_colours(8), (Colours{{7, 0}})) << "the highlight inverted once the focus has gone";
  // A list with no rows marks the place of its first.
  du::SetTextProperty(Ctl(ctl::kTxtSearchSpec), "Text", "*.none");
  du::GiveFocus(Ctl(ctl::kFilList));
  Run();
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kFilList), "ItemCount"), 0);
  EXPECT_EQ(row_colours(8), marked) << Screen();
}

// Enter has two meanings here. With a directory highlight pending it opens that directory; with
// none pending it starts the search. The test presses it twice for each focused control.
TEST_F(SeekTest, EnterOpensAHighlightedEntryThenSearchesFromAnyControl) {
  ExampleTree();
  // Search is the default button: Enter reaches it from every control but
  // a push button.
  for (int focus : {ctl::kDirList, ctl::kTxtSearchSpec, ctl::kFilList, ctl::kDrvList}) {
    // Each pass reuses the same seek_ object, so the forms runtime is reset to load the form
    // afresh.
    du::ResetFormsRuntime();
    Start();
    Click({kDirFirstRow + 3, kDirColumn});  // B
    Run();
    // DirClicked is 1 while a highlight waits to be opened, and the next Enter consumes it.
    EXPECT_EQ(seek_.DirClicked, 1);
    EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kDirList), "SelectedIndex"), 1);
    du::GiveFocus(Ctl(focus));
    Key(du::CharKey(13));
    Run();
    // The first Enter only opens B. The file list has to follow the directory list, and the layout
    // stays in browse because no search has run.
    EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK\\B") << focus;
    EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kFilList), "Path"), "C:\\WORK\\B") << focus;
    EXPECT_EQ(seek_.DirClicked, 0);
    EXPECT_TRUE(InBrowseLayout()) << focus;
    Key(du::CharKey(13));
    Run();
    // W.TXT alone shows that the walk started at B and not at the current directory C:\WORK.
    EXPECT_EQ(Found(), std::vector<std::string>{"C:\\WORK\\B\\W.TXT"}) << focus;
  }
}

TEST_F(SeekTest, HighlightedShownRowOnlyClearsTheFlagALevelRowOpens) {
  ExampleTree();
  Start();
  Click({kDirFirstRow + 1, kDirColumn});  // WORK: the directory shown
  Key(du::CharKey(13));
  Run();
  // Opening the directory already shown changes no path, yet the highlight still counts as used
  // up. Otherwise the next Enter could not search.
  EXPECT_EQ(seek_.DirClicked, 0);
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK");
  EXPECT_TRUE(InBrowseLayout());

  Click({kDirFirstRow, kDirColumn});  // the root
  Key(du::CharKey(13));
  Run();
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\");
  EXPECT_TRUE(InBrowseLayout());
}

TEST_F(SeekTest, KeysMoveTheHighlightAndADoubleClickOpens) {
  ExampleTree();
  Start();
  du::GiveFocus(Ctl(ctl::kDirList));
  Key(du::ScanKey(du::scan::kDown));
  Run();
  // With C:\WORK shown, its own row is -1, so one Down reaches A at index 0. Moving by key sets
  // DirClicked just as a click does.
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kDirList), "SelectedIndex"), 0);
  EXPECT_EQ(seek_.DirClicked, 1);
  Key(du::ScanKey(du::scan::kHome));
  Run();
  // Home goes to the root, two rows above the first subdirectory: the root is -2, WORK is -1, A is
  // 0.
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kDirList), "SelectedIndex"), -2);

  // A double click opens A without Enter and leaves no highlight pending.
  console_->events().push(du::MouseEvent{du::MouseEvent::Kind::DoubleClick, kDirFirstRow + 2, kDirColumn});
  Run();
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK\\A");
  EXPECT_EQ(seek_.DirClicked, 0);
  // A has become a level row itself, so its child A1 appears on the next row, one blank deeper.
  EXPECT_EQ(Row(kDirFirstRow + 3).substr(22, 6), "   A1 ") << Screen();
}

TEST_F(SeekTest, EachRowOfNamesThatDifferOnlyInCaseOpensItsOwnDirectory) {
  c_->add_file("work/Dup/mixed.txt");
  c_->add_file("work/DUP/upper.txt");
  c_->add_file("work/dup/lower.txt");
  struct Case {
    int row;
    const char *shown, *path, *file;
  };
  // The name that is already upper case keeps DUP; the other two get numbered names in directory
  // order. Rows start at +2, below the root and WORK.
  const Case cases[] = {{kDirFirstRow + 2, "  DUP~1 ", "C:\\WORK\\DUP~1", "MIXED.TXT"},
                        {kDirFirstRow + 3, "  DUP   ", "C:\\WORK\\DUP", "UPPER.TXT"},
                        {kDirFirstRow + 4, "  DUP~2 ", "C:\\WORK\\DUP~2", "LOWER.TXT"}};
  for (const auto& c : cases) {
    du::ResetFormsRuntime();
    Start();
    EXPECT_EQ(Row(c.row).substr(22, 8), c.shown) << Screen();
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::DoubleClick, c.row, kDirColumn});
    Run();
    EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), c.path);
    // One file, with the expected name, proves that the DOS path leads back to this directory and
    // not to a sibling spelled alike.
    EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kFilList), "ItemCount"), 1) << c.path;
    EXPECT_EQ(du::GetListItem(Ctl(ctl::kFilList), 0), c.file) << c.path;
  }
}

TEST_F(SeekTest, OpeningAnEntryThatWentAwayIsNotTrapped) {
  ExampleTree();
  Start();
  Click({kDirFirstRow + 2, kDirColumn});  // A
  // The click is delivered before the directory is removed, so the highlight refers to an entry
  // that existed when it was chosen.
  Run();
  c_->remove("work/a");
  Key(du::CharKey(13));
  // The error passes through the event loop to the caller of Run. During a walk the same loss ends
  // the program with a message instead.
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const du::RuntimeError& error) {
    EXPECT_EQ(error.number(), du::err::kPathNotFound);
  }
}

TEST_F(SeekTest, ADriveWithoutADiskFallsBackSilently) {
  ExampleTree();
  Start();
  // The shown path is moved away from the current directory first; otherwise the fallback to
  // C:\WORK could not be told from no change.
  du::SetTextProperty(Ctl(ctl::kDirList), "Path", "C:\\WORK\\B");
  // The fixture's drive D is not ready, so this change fails and the drive list returns to C.
  du::SetTextProperty(Ctl(ctl::kDrvList), "Drive", "d:");
  Run();
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDrvList), "Drive"), "C:");
  // The second change, for drive C, shows the current directory of C.
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK");
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kFilList), "Path"), "C:\\WORK");
  EXPECT_TRUE(InBrowseLayout());
  EXPECT_EQ(Screen().find("not ready"), std::string::npos) << Screen();
}

// Esc is tried in both layouts: it must neither leave browse nor discard the results.
TEST_F(SeekTest, EscDoesNothing) {
  ExampleTree();
  Start();
  Key(du::CharKey(27));
  Run();
  EXPECT_TRUE(InBrowseLayout());
  Click(kSearchButton);
  Run();
  Key(du::CharKey(27));
  Run();
  EXPECT_EQ(Found().size(), 4u);
}

TEST_F(SeekTest, ResetBringsBackTheFirstState) {
  ExampleTree();
  Start();
  // Directory and search text both differ from their starting values, so the checks after Reset
  // show that each was restored.
  du::SetTextProperty(Ctl(ctl::kDirList), "Path", "C:\\WORK\\A");
  du::SetTextProperty(Ctl(ctl::kTxtSearchSpec), "Text", "Z*.*");
  Click(kSearchButton);
  Run();
  // Only Z.TXT in A1, below the chosen directory, matches "Z*.*".
  EXPECT_EQ(Found(), std::vector<std::string>{"C:\\WORK\\A\\A1\\Z.TXT"});
  Key(du::CharKey(13));  // Reset has the focus
  Run();
  EXPECT_TRUE(InBrowseLayout());
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kCmdSearch), "Caption"), "Search");
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kTxtSearchSpec), "Text"), "*.*");
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK");
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kLstFoundFiles), "ItemCount"), 0);
}

TEST_F(SeekTest, ExitStartsUtils) {
  namespace fs = std::filesystem;
  // mkdtemp writes the generated name over the X characters, so the template must be a writable
  // array.
  char tmpl[] = "/tmp/seek-exit-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its mode is set.
  std::ofstream(dir + "/utils") << "#!/bin/sh\n";
  chmod((dir + "/utils").c_str(), 0755);
  // The working directory belongs to the whole process. It is saved here and restored before the
  // temporary directory is deleted.
  std::string back = fs::current_path();
  fs::current_path(dir);
  std::string started;
  // The launcher only records the path, so no program is really started.
  du::SetProgramLauncher([&](const std::string& path) { started = path; });
  ExampleTree();
  // From Browse, and from Results (Exit then stands further right, over
  // the same cell).
  for (bool results : {false, true}) {
    // Clearing keeps the second pass from succeeding on the path recorded by the first.
    started.clear();
    du::ResetFormsRuntime();
    Start();
    if (results) {
      Click(kSearchButton);
      Run();
      EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kCmdSearch), "Caption"), "Reset");
    }
    Click(kExitButton);
    auto exit = RunToTheEnd();
    EXPECT_TRUE(exit) << "Exit did not start utils";
    // These are EXPECT checks so that the cleanup below still runs after a failure. With no exit,
    // value_or supplies code -1, which fails the comparison without reading an empty optional.
    EXPECT_EQ(exit.value_or(du::ProgramExit{-1, ""}).code, 0);
    EXPECT_EQ(started, "./utils") << results;
    EXPECT_FALSE(seek_.frmSeek().loaded());
  }
  // The launcher refers to the local variable started, so it is replaced before that variable goes
  // out of scope.
  du::SetProgramLauncher(nullptr);
  fs::current_path(back);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace finder::test
