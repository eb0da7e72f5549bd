// The directory walk: what it finds, in which order, and how it stops.
#include <gtest/gtest.h>

#include "deskutils/errors.h"
#include "deskutils/program.h"
#include "seek_fixture.h"

namespace finder::test {
namespace {

using Strings = std::vector<std::string>;

// The order comes from the walk: subdirectories before a directory's own files, and the last
// subdirectory first. From C:\WORK that gives B, then A, which visits A1 before listing Y.TXT, and
// X.TXT at the end.
TEST_F(SeekTest, ExampleTreeInWalkOrderWithTheCount) {
  ExampleTree();
  Start();
  Click(kSearchButton);
  Run();
  EXPECT_EQ(Found(), (Strings{"C:\\WORK\\B\\W.TXT", "C:\\WORK\\A\\A1\\Z.TXT", "C:\\WORK\\A\\Y.TXT",
                              "C:\\WORK\\X.TXT"}));
  // A count above zero carries a leading blank; a search that finds nothing shows plain "0".
  EXPECT_EQ(Count(), " 4");
  // Results: Reset and Exit, the focus on Reset, dirList back where it began.
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kCmdSearch), "Caption"), "Reset");
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kCmdSearch), "Left"), 22);
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kCmdExit), "Caption"), "Exit");
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kCmdExit), "Left"), 34);
  EXPECT_EQ(seek_.frmSeek().instance()->focus(), &Ctl(ctl::kCmdSearch).resolve());
  // The walk moves dirList's Path through the tree as it goes, so it has to put the starting
  // directory back.
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK");
  EXPECT_NE(Screen().find("C:\\WORK\\A\\A1\\Z.TXT"), std::string::npos) << Screen();
}

TEST_F(SeekTest, ResultLayoutGeometry) {
  ExampleTree();
  Start();
  Click(kSearchButton);
  Run();
  EXPECT_EQ(du::GetIntegerProperty(Ctl(0), "Width"), 70);
  EXPECT_EQ(du::GetIntegerProperty(Ctl(0), "Left"), 5);
  // Top 3 and height 19 take rows 3 to 21 of the 25-row console, leaving three rows free above and
  // below.
  EXPECT_EQ(du::GetIntegerProperty(Ctl(0), "Top"), 3);
  EXPECT_EQ(du::GetIntegerProperty(Ctl(0), "Height"), 19);
  du::ControlRef list = Ctl(ctl::kLstFoundFiles);
  EXPECT_EQ(du::GetIntegerProperty(list, "Left"), 1);
  EXPECT_EQ(du::GetIntegerProperty(list, "Top"), 2);
  EXPECT_EQ(du::GetIntegerProperty(list, "Width"), 66);
  EXPECT_EQ(du::GetIntegerProperty(list, "Height"), 12);
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kLblFound), "Top"), 1);
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kLblFound), "Left"), 2);
  // "Files Found:" is 12 characters from column 2, so it ends before column 14. The count label at
  // 16 starts with its own blank, which gives the three blanks expected in the drawn row.
  EXPECT_EQ(du::GetIntegerProperty(Ctl(ctl::kLblCount), "Left"), 16);
  for (int hidden : {ctl::kTxtSearchSpec, ctl::kDrvList, ctl::kDirList, ctl::kFilList, ctl::kLblCriteria})
    EXPECT_EQ(du::GetIntegerProperty(Ctl(hidden), "Visible"), 0) << hidden;
  // Screen row 5 is the form's Top 3, plus one row of frame, plus the label's Top 1.
  EXPECT_NE(Row(5).find("Files Found:   4"), std::string::npos) << Screen();
}

// "C:\" already ends in a backslash while deeper paths do not, so joining a file name must add a
// separator only where none is present.
TEST_F(SeekTest, FromTheRootOneBackslash) {
  ExampleTree();
  c_->add_file("root.txt");
  Start("C:\\");
  Click(kSearchButton);
  Run();
  Strings found = Found();
  // This is an ASSERT because front and back are undefined on an empty vector.
  ASSERT_EQ(found.size(), 5u);
  // The root's own file comes last, since its subdirectories are walked first.
  EXPECT_EQ(found.back(), "C:\\ROOT.TXT");
  EXPECT_EQ(found.front(), "C:\\WORK\\B\\W.TXT");
}

TEST_F(SeekTest, SearchTextsAsPatterns) {
  struct Case {
    const char* text;
    Strings found;
  };
  // Patterns are separated by semicolons and match in any letter case. An empty pattern ends the
  // list: "*.EXE;;*.COM" finds A.EXE but neither COM file, and an empty text finds nothing. "*.*"
  // also matches MAKEFILE, which has no dot.
  const Case cases[] = {
      {"*.EXE;*.COM", {"C:\\WORK\\SUB\\RUN.COM", "C:\\WORK\\A.EXE", "C:\\WORK\\B.COM"}},
      {"*.exe", {"C:\\WORK\\A.EXE"}},
      {"", {}},
      {"*.EXE;;*.COM", {"C:\\WORK\\A.EXE"}},
      {"*.*", {"C:\\WORK\\SUB\\RUN.COM", "C:\\WORK\\A.EXE", "C:\\WORK\\B.COM", "C:\\WORK\\MAKEFILE",
               "C:\\WORK\\NOTE.TXT"}},
  };
  c_->add_file("work/note.txt");
  c_->add_file("work/b.com");
  c_->add_file("work/Makefile");
  c_->add_file("work/a.exe");
  c_->add_file("work/sub/run.com");
  for (const auto& c : cases) {
    du::ResetFormsRuntime();
    Start();
    // The text is set after Start because the form loads with "*.*".
    du::SetTextProperty(Ctl(ctl::kTxtSearchSpec), "Text", c.text);
    Click(kSearchButton);
    Run();
    EXPECT_EQ(Found(), c.found) << "search text \"" << c.text << "\"";
    if (c.found.empty()) {
      // Finding nothing still counts as a finished search: the result layout appears, with Reset
      // on the button.
      EXPECT_EQ(Count(), "0");
      EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kCmdSearch), "Caption"), "Reset");
    }
  }
}

TEST_F(SeekTest, HiddenAndSystemNeverListedNorWalked) {
  c_->add_file("work/seen.txt");
  c_->add_file("work/.hidden.txt");
  c_->add_other("work/device");
  // The file's own name is ordinary, so its absence shows that the walk did not enter the hidden
  // directory.
  c_->add_file("work/.git/config.txt");
  c_->add_file("work/sub/.secret");
  c_->add_file("work/sub/ro.txt", true);
  Start();
  Click(kSearchButton);
  Run();
  EXPECT_EQ(Found(), (Strings{"C:\\WORK\\SUB\\RO.TXT", "C:\\WORK\\SEEN.TXT"}));
}

TEST_F(SeekTest, EveryFileOnceWhateverTheHostNamesOfItsDirectories) {
  // In directory order; each directory's own DOS name leads to its file.
  c_->add_file("work/Dup/mixed.txt");
  c_->add_file("work/DUP/upper.txt");
  c_->add_file("work/dup/lower.txt");
  // A blank becomes an underscore and is not dropped, which keeps this directory apart from "ab"
  // on the next line.
  c_->add_file("work/a b/blank.txt");
  c_->add_file("work/ab/ab.txt");
  c_->add_file("work/[old]/old.txt");
  c_->add_file("work/ /only.txt");
  // On the host the backslash is part of one directory name. In a DOS path it would separate two,
  // so it is replaced by an underscore.
  c_->add_file("work/x\\y/slash.txt");
  // The two UTF-8 bytes of the accented letter become the single byte 0x82 in the DOS name.
  c_->add_file("work/caf\xC3\xA9/menu.txt");
  c_->add_file("work/top.txt");
  Start();
  Click(kSearchButton);
  Run();
  // Directories come back in the reverse of the order they were added, then the file of C:\WORK
  // itself. Each DUP variant must yield its own file: a mix-up would list one file twice and lose
  // another.
  EXPECT_EQ(Found(), (Strings{"C:\\WORK\\CAF\x82\\MENU.TXT", "C:\\WORK\\X_Y\\SLASH.TXT",
                              "C:\\WORK\\_\\ONLY.TXT", "C:\\WORK\\_OLD_\\OLD.TXT",
                              "C:\\WORK\\AB\\AB.TXT", "C:\\WORK\\A_B\\BLANK.TXT",
                              "C:\\WORK\\DUP~2\\LOWER.TXT", "C:\\WORK\\DUP\\UPPER.TXT",
                              "C:\\WORK\\DUP~1\\MIXED.TXT", "C:\\WORK\\TOP.TXT"}));
  EXPECT_EQ(Count(), " 10");
}

// Plain byte order would put GAMMA.txt before beta.txt, because capitals sort before small
// letters.
TEST_F(SeekTest, FilesOfADirectorySortedIgnoringCase) {
  c_->add_file("work/beta.txt");
  c_->add_file("work/Alpha.txt");
  c_->add_file("work/GAMMA.txt");
  Start();
  Click(kSearchButton);
  Run();
  EXPECT_EQ(Found(), (Strings{"C:\\WORK\\ALPHA.TXT", "C:\\WORK\\BETA.TXT", "C:\\WORK\\GAMMA.TXT"}));
}

TEST_F(SeekTest, CancelDuringTheWalkReturnsToTheFirstState) {
  for (int i = 0; i < 30; ++i) c_->add_file("work/d" + std::to_string(i) + "/f.txt");
  Start();
  // The first request for input is the one of Run itself; the walk's
  // yields follow, one per directory: C:\WORK, then D29, D28 ...
  int pumps = 0;
  std::size_t found_before_cancel = 0;
  backend_->on_wait = [&](du::EventQueue&, int timeout) {
    // A non-zero timeout comes from a loop that waits for input, not from the walk, so it is not
    // counted.
    if (timeout != 0) return;
    // Subtracting Run's own request leaves the walk's yields. The fifth falls in D26, after
    // C:\WORK, D29, D28 and D27.
    if (++pumps - 1 == 5) {
      found_before_cancel = Found().size();
      Click(kCancelButton);
    }
  };
  Click(kSearchButton);
  Run();
  // Three files, from D29, D28 and D27, are listed by then. D26 has been entered but not listed,
  // so the yield comes before a directory's files are added.
  EXPECT_EQ(found_before_cancel, 3u);
  // Cancel takes effect at the yield that delivers it; one more directory would have raised the
  // count to 6.
  EXPECT_EQ(pumps - 1, 5) << "the walk went on after Cancel";
  EXPECT_TRUE(InBrowseLayout());
  EXPECT_EQ(Found(), Strings{});
  EXPECT_EQ(du::GetTextProperty(Ctl(ctl::kDirList), "Path"), "C:\\WORK");
  EXPECT_EQ(seek_.ContinueSearch, 0);
}

TEST_F(SeekTest, CancelAtTheFirstYieldListsNothing) {
  ExampleTree();
  Start();
  int pumps = 0;
  backend_->on_wait = [&](du::EventQueue&, int timeout) {
    // Request 1 is Run's and request 2 is the walk's first yield, in C:\WORK, before anything has
    // been listed.
    if (timeout == 0 && ++pumps == 2) Click(kCancelButton);
  };
  Click(kSearchButton);
  Run();
  EXPECT_EQ(pumps, 2);
  EXPECT_TRUE(InBrowseLayout());
  EXPECT_EQ(Found(), Strings{});
}

TEST_F(SeekTest, AFullListIsReportedOnceAndTheWindowReloads) {
  // Long names deep down, so every enclosing call has to give up in turn;
  // and one directory of more files than a 16-bit count holds.
  struct Case {
    std::string dir, name;
    int files;
  };
  // The first case fills the list with long entries four levels down, the second with sheer
  // number: 40000 is above 32767, the largest signed 16-bit value.
  const Case cases[] = {{"work/l1/l2/l3", std::string(60, 'n'), 2000}, {"work/many", "f", 40000}};
  for (const auto& c : cases) {
    du::ResetFormsRuntime();
    // Both cases share one drive, so the previous tree is removed before the next is built.
    c_->remove("work");
    for (int i = 0; i < c.files; ++i) c_->add_file(c.dir + "/" + c.name + std::to_string(i) + ".txt");
    Start();
    int boxes = 0;
    std::string box_screen, box_title;
    // Only a waiting loop passes a non-zero timeout, so each such call is taken as a message box
    // asking for input.
    backend_->on_wait = [&](du::EventQueue& queue, int timeout) {
      if (timeout == 0) return;
      ++boxes;
      box_screen = Screen();
      // The box's top edge, two rows above its text.
      for (int r = 2; r < console_->screen().rows(); ++r) {
        std::string row = Row(r);
        auto at = row.find("Too many");
        if (at == std::string::npos) continue;
        std::string top = Row(r - 2);
        // Searching outward from the text's column finds the corners of the box itself and not
        // those of another frame on the same row.
        auto left = top.rfind('\xC9', at), right = top.find('\xBB', at);
        if (left != std::string::npos && right != std::string::npos)
          box_title = top.substr(left + 1, right - left - 1);
      }
      // Enter closes the box. Without it the loop would go on waiting, as no other input arrives.
      queue.push(du::CharKey(13));
    };
    Click(kSearchButton);
    Run();
    // The hook refers to variables of this pass, so it is removed before they go out of scope.
    backend_->on_wait = nullptr;
    // The enclosing calls of the walk unwind without each showing the message again.
    EXPECT_EQ(boxes, 1) << c.dir;
    EXPECT_NE(box_screen.find("Too many entries found to display in listbox."), std::string::npos)
        << box_screen;
    // The message box has no title: its top edge is the frame alone.
    EXPECT_FALSE(box_title.empty()) << box_screen;
    // Any character other than the horizontal line between the corners would be a title.
    EXPECT_EQ(box_title.find_first_not_of('\xCD'), std::string::npos) << box_screen;
    EXPECT_TRUE(InBrowseLayout());
    EXPECT_EQ(Found(), Strings{});
  }
}

TEST_F(SeekTest, ADirectoryRemovedDuringTheWalkEndsTheProgram) {
  ExampleTree();
  Start();
  bool removed = false;
  std::string box_screen;
  backend_->on_wait = [&](du::EventQueue& queue, int timeout) {
    if (timeout == 0) {
      // The directory the walk has just entered goes away under it.
      if (du::GetTextProperty(Ctl(ctl::kDirList), "Path") == "C:\\WORK\\A" && !removed) {
        // The walk is between entering A and reading it, so its next access fails. B has already
        // been visited by then.
        c_->remove("work/a");
        removed = true;
      }
      return;
    }
    box_screen = Screen();
    queue.push(du::CharKey(13));
  };
  Click(kSearchButton);
  // Here the loss ends the program through ProgramExit, after the message box has been answered,
  // and no run-time error reaches the test.
  auto exit = RunToTheEnd();
  // The checks below dereference exit, so the test must stop here if there is none.
  ASSERT_TRUE(exit) << "the program did not end";
  EXPECT_EQ(exit->code, 0);
  // An empty name means that no other program is started, unlike leaving through the Exit button.
  EXPECT_EQ(exit->started, "");
  EXPECT_NE(box_screen.find("Path not found. Exiting program."), std::string::npos) << box_screen;
  EXPECT_NE(box_screen.find(" File search "), std::string::npos);
  EXPECT_FALSE(seek_.frmSeek().loaded());
}

}  // namespace
}  // namespace finder::test
