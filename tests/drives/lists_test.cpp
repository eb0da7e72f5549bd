// The drive, directory and file lists as controls of a form, over an
// in-memory drive table.
#include <gtest/gtest.h>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "drives/error_of.h"
#include "deskutils/forms.h"
#include "deskutils/forms/drive_lists.h"

namespace {

using du::test::ErrorOf;

// Positions in the design's control vector. ListsForm pushes the form itself first, which takes
// index 0, so these numbers follow the order of its later pushes and have to change with it.
constexpr int kDrv = 1, kDir = 2, kFil = 3;

// Builds the layout that the mouse and scrolling tests count rows on. The form's border takes
// screen row 0, so a control with top 0 starts on screen row 1. The directory list, with top 2 and
// height 8, covers rows 3 to 10, and its own border leaves rows 4 to 9 for entries.
du::FormDesign ListsForm() {
  du::FormDesign design;
  du::ControlDesign form;
  form.name = "frmLists";
  form.kind = du::kind::kForm;
  form.top = 0;
  form.left = 0;
  form.height = 20;
  form.width = 60;
  form.border = 1;
  design.controls.push_back(form);
  auto control = [](const char* name, const char* kind, int top, int left, int height, int width) {
    du::ControlDesign c = du::PlaceControl(name, kind, top, left, height, width);
    c.in_tab_order = true;
    // A control one row high has no room for a border, so the drive list goes without.
    c.border = height > 1 ? 1 : 0;
    return c;
  };
  du::ControlDesign drv = control("drvList", du::kind::kDriveList, 0, 0, 1, 16);
  du::ControlDesign dir = control("dirList", du::kind::kDirList, 2, 0, 8, 20);
  du::ControlDesign fil = control("filList", du::kind::kFileList, 2, 22, 6, 20);
  design.controls.push_back(drv);
  design.controls.push_back(dir);
  design.controls.push_back(fil);
  return design;
}

class ListsTest : public ::testing::Test {
 protected:
  // Runs after the members, form_ included, are constructed, when drives_ was still empty. The
  // tests expect the lists to start at C:\WORK, so the lists must first read the drives later than
  // the form's construction.
  void SetUp() override {
    du::ResetFormsRuntime();
    auto c = std::make_unique<du::MemoryDrive>();
    c->add_file("work/b.txt");
    // Capitals and small letters are mixed, and the names are added out of order, so that the file
    // list's sorting shows.
    c->add_file("work/A.md");
    c->add_file("work/c.TXT");
    c->add_file("work/readme");
    // A leading dot is what makes an entry hidden.
    c->add_file("work/.hidden");
    // The second argument marks the file read-only.
    c->add_file("work/locked.txt", true);
    // Neither a file nor a directory: the file list shows it only with ShowSystem on.
    c->add_other("work/socket");
    c->add_directory("work/zeta");
    c->add_directory("work/alpha/inner");
    c->add_directory("work/.git");
    // The blanks and both brackets each become an underscore in the DOS name, giving
    // MY_DOCS__OLD_.
    c->add_directory("work/My Docs [old]");
    // Taken before the move below hands the drive to the table. The table owns it, and this
    // pointer only lets a test change the tree later.
    c_ = c.get();
    auto d = std::make_unique<du::MemoryDrive>();
    d->add_directory("docs");
    auto e = std::make_unique<du::MemoryDrive>();
    // E: is in the table but has no disk, which gives a different error from a letter that is not
    // in the table at all.
    e->set_ready(false);
    drives_.add('C', std::move(c));
    drives_.add('D', std::move(d));
    drives_.add('E', std::move(e));
    drives_.set_current('C', "C:\\WORK");
    // The callback captures the fixture and returns a reference to its table, so it must not stay
    // registered after the fixture is gone; TearDown replaces it.
    du::RegisterDriveListKinds([this]() -> const du::DriveTable& { return drives_; });
  }
  // Puts the program's own drives back while drives_ and form_ still exist, so nothing registered
  // refers to a destroyed fixture.
  void TearDown() override {
    du::ResetFormsRuntime();
    du::RegisterDriveListKinds([]() -> const du::DriveTable& { return du::ProgramDrives(); });
  }
  du::ControlRef Ctl(int index) { return du::ControlRef(form_, index); }
  std::string Path() { return du::GetTextProperty(Ctl(kDir), "Path"); }
  // Reads the items one by one in list order, so comparing the result checks the sorting as well
  // as the names.
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    int n = du::GetIntegerProperty(Ctl(kFil), "ItemCount");
    for (int i = 0; i < n; ++i) names.push_back(du::GetListItem(Ctl(kFil), i));
    return names;
  }

  // Declaration order matters from here down: scope_ refers to the console, and form_ comes last,
  // so it is destroyed before the counters, the table and the console that it works with.
  std::unique_ptr<du::Console> console_ = du::MakeHeadlessConsole();
  du::ConsoleScope scope_{*console_};
  du::DriveTable drives_;
  du::MemoryDrive* c_ = nullptr;
  int dir_changes_ = 0, drive_changes_ = 0, dir_clicks_ = 0;
  du::Form form_{ListsForm(),
                 {{kDir, du::Event::Change, [this](du::EventArgs&) { ++dir_changes_; }},
                  {kDir, du::Event::Click, [this](du::EventArgs&) { ++dir_clicks_; }},
                  {kDrv, du::Event::Change, [this](du::EventArgs&) { ++drive_changes_; }}}};
};

using Strings = std::vector<std::string>;

TEST_F(ListsTest, DirectoryListLevelsSubdirectoriesAndItems) {
  du::ControlRef dir = Ctl(kDir);
  EXPECT_EQ(Path(), "C:\\WORK");
  // Subdirectories in directory order, neither hidden ones nor files.
  EXPECT_EQ(du::GetIntegerProperty(dir, "ItemCount"), 3);
  // ZETA comes before ALPHA because it was added first; unlike the file list, this list does not
  // sort.
  EXPECT_EQ(du::GetListItem(dir, 0), "C:\\WORK\\ZETA");
  EXPECT_EQ(du::GetListItem(dir, 1), "C:\\WORK\\ALPHA");
  EXPECT_EQ(du::GetListItem(dir, 2), "C:\\WORK\\MY_DOCS__OLD_");
  // Negative indexes climb from the open directory: -1 is the directory itself, -2 its parent, and
  // so on to the root. Past either end the item is an empty string, not an error.
  EXPECT_EQ(du::GetListItem(dir, -1), "C:\\WORK");
  EXPECT_EQ(du::GetListItem(dir, -2), "C:\\");
  EXPECT_EQ(du::GetListItem(dir, -3), "");
  EXPECT_EQ(du::GetListItem(dir, 3), "");
  EXPECT_EQ(du::GetIntegerProperty(dir, "SelectedIndex"), -1);
}

TEST_F(ListsTest, SettingPathTakesCapitalsRelativePathsAndDropsBlanksAndBrackets) {
  struct Case {
    const char* text;
    const char* path;
  };
  // The cases run in sequence, and a relative text starts from the path the case before it left:
  // "inner" works only from ALPHA, and "..\.." climbs from INNER to WORK. The last case returns to
  // C:\WORK, the current directory given in SetUp, so setting Path has not moved the drive's
  // current directory.
  const Case cases[] = {{"c:\\work\\alpha", "C:\\WORK\\ALPHA"},
                        {"inner", "C:\\WORK\\ALPHA\\INNER"},
                        {"..\\..", "C:\\WORK"},
                        {" z eta\t", "C:\\WORK\\ZETA"},
                        {"\\work\\alpha[x]\\", "C:\\WORK\\ALPHA"},
                        {"C:\\WORK\\MY_DOCS_[x]_OLD_", "C:\\WORK\\MY_DOCS__OLD_"},
                        {"D:", "D:\\"},
                        {"c:", "C:\\WORK"}};
  for (const auto& c : cases) {
    du::SetTextProperty(Ctl(kDir), "Path", c.text);
    EXPECT_EQ(Path(), c.path) << "set \"" << c.text << "\"";
  }
}

TEST_F(ListsTest, ChangeOnlyWhenThePathDiffers) {
  du::SetTextProperty(Ctl(kDir), "Path", "C:\\WORK");
  // Small letters and a closing backslash still resolve to C:\WORK, so this counts as the same
  // path.
  du::SetTextProperty(Ctl(kDir), "Path", "c:\\work\\");
  EXPECT_EQ(dir_changes_, 0);
  du::SetTextProperty(Ctl(kDir), "Path", "ZETA");
  EXPECT_EQ(dir_changes_, 1);
  EXPECT_EQ(du::GetIntegerProperty(Ctl(kDir), "ItemCount"), 0);
}

TEST_F(ListsTest, ABadPathRaisesAndLeavesTheListAsItWas) {
  struct Case {
    const char* text;
    int error;
  };
  // In turn: a letter not in the table, a missing directory, a file where a directory is needed,
  // and a drive without a disk.
  const Case cases[] = {{"Q:\\", du::err::kDeviceUnavailable},
                        {"C:\\NOWHERE", du::err::kPathNotFound},
                        {"C:\\WORK\\B.TXT", du::err::kPathNotFound},
                        {"E:", du::err::kDiskNotReady}};
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { du::SetTextProperty(Ctl(kDir), "Path", c.text); }), c.error) << c.text;
    EXPECT_EQ(Path(), "C:\\WORK");
    EXPECT_EQ(du::GetIntegerProperty(Ctl(kDir), "ItemCount"), 3);
  }
  EXPECT_EQ(dir_changes_, 0);
}

TEST_F(ListsTest, FileListSortsIgnoringCaseAndFiltersAttributes) {
  EXPECT_EQ(du::GetTextProperty(Ctl(kFil), "Path"), "C:\\WORK");
  EXPECT_EQ(du::GetTextProperty(Ctl(kFil), "Pattern"), "*.*");
  EXPECT_EQ(Files(), (Strings{"A.MD", "B.TXT", "C.TXT", "LOCKED.TXT", "README"}));
  du::SetIntegerProperty(Ctl(kFil), "ShowHidden", -1);
  du::SetIntegerProperty(Ctl(kFil), "ShowSystem", -1);
  // Takes out LOCKED.TXT even though normal files are still shown.
  du::SetIntegerProperty(Ctl(kFil), "ShowReadOnly", 0);
  EXPECT_EQ(Files(), (Strings{".HIDDEN", "A.MD", "B.TXT", "C.TXT", "README", "SOCKET"}));
  du::SetIntegerProperty(Ctl(kFil), "ShowReadOnly", -1);
  // Drops the files with no special attribute. Those left each have one that is switched on:
  // hidden, read-only or system.
  du::SetIntegerProperty(Ctl(kFil), "ShowNormal", 0);
  EXPECT_EQ(Files(), (Strings{".HIDDEN", "LOCKED.TXT", "SOCKET"}));
}

TEST_F(ListsTest, FileListPatternRules) {
  struct Case {
    const char* pattern;
    const char* stored;
    Strings names;
  };
  // The stored text is cleaned and put in capitals but otherwise kept whole: "*.MD;;*.TXT" reads
  // back complete, though matching stops at the empty piece and finds only A.MD.
  const Case cases[] = {{"*.txt", "*.TXT", {"B.TXT", "C.TXT", "LOCKED.TXT"}},
                        {"*.MD;README", "*.MD;README", {"A.MD", "README"}},
                        {"*.md;;*.txt", "*.MD;;*.TXT", {"A.MD"}},
                        {" *.m d [x]", "*.MD", {"A.MD"}},
                        {"", "", {}},
                        {"*", "*", {"README"}}};
  for (const auto& c : cases) {
    du::SetTextProperty(Ctl(kFil), "Pattern", c.pattern);
    EXPECT_EQ(du::GetTextProperty(Ctl(kFil), "Pattern"), c.stored);
    EXPECT_EQ(Files(), c.names) << "pattern \"" << c.pattern << "\"";
  }
}

TEST_F(ListsTest, FileListRefillsOnlyOnAChange) {
  EXPECT_EQ(Files().size(), 5u);
  // Added behind the list's back after its first fill, so the count tells whether a later setting
  // read the directory again.
  c_->add_file("work/new.txt");
  du::SetTextProperty(Ctl(kFil), "Path", "c:\\work");
  du::SetTextProperty(Ctl(kFil), "Pattern", "*.*");
  EXPECT_EQ(Files().size(), 5u) << "an equal value must not refill";
  // Going to another directory and back makes two real changes; the second fill finds the new
  // file, 5 + 1 = 6.
  du::SetTextProperty(Ctl(kFil), "Path", "C:\\WORK\\ZETA");
  du::SetTextProperty(Ctl(kFil), "Path", "..");
  EXPECT_EQ(Files().size(), 6u);
  EXPECT_EQ(ErrorOf([&] { du::SetTextProperty(Ctl(kFil), "Path", "C:\\GONE"); }),
            du::err::kPathNotFound);
}

TEST_F(ListsTest, DriveListSettingRules) {
  du::ControlRef drv = Ctl(kDrv);
  EXPECT_EQ(du::GetTextProperty(drv, "Drive"), "C:");
  EXPECT_EQ(du::GetIntegerProperty(drv, "ItemCount"), 3);
  // Only the first letter counts: this text means C:, already chosen, so no Change follows, and
  // "dx" below means D:.
  du::SetTextProperty(drv, "Drive", "c:\\whatever");
  EXPECT_EQ(drive_changes_, 0);
  du::SetTextProperty(drv, "Drive", "dx");
  EXPECT_EQ(du::GetTextProperty(drv, "Drive"), "D:");
  EXPECT_EQ(drive_changes_, 1);
  EXPECT_EQ(ErrorOf([&] { du::SetTextProperty(drv, "Drive", "Q"); }), du::err::kDeviceUnavailable);
  EXPECT_EQ(du::GetTextProperty(drv, "Drive"), "D:");
  // A drive without a disk can still be chosen; opening it is what fails.
  du::SetTextProperty(drv, "Drive", "E");
  EXPECT_EQ(drive_changes_, 2);
}

TEST_F(ListsTest, DriveListByKeys) {
  du::ShowForm(form_);
  du::GiveFocus(Ctl(kDrv));
  // A letter key picks its drive directly, without opening the drop-down.
  console_->events().push(du::CharKey('d'));
  du::ProcessPendingEvents();
  EXPECT_EQ(du::GetTextProperty(Ctl(kDrv), "Drive"), "D:");
  // The drop-down: open, move, choose.
  console_->events().push(du::ScanKey(du::scan::kDown));
  // The first Down only opens the list at D:; this one moves to E:, and Enter (13) chooses it.
  console_->events().push(du::ScanKey(du::scan::kDown));
  console_->events().push(du::CharKey(13));
  du::ProcessPendingEvents();
  EXPECT_EQ(du::GetTextProperty(Ctl(kDrv), "Drive"), "E:");
  // Esc closes it without a change.
  console_->events().push(du::ScanKey(du::scan::kDown));
  console_->events().push(du::ScanKey(du::scan::kHome));
  console_->events().push(du::CharKey(27));
  du::ProcessPendingEvents();
  EXPECT_EQ(du::GetTextProperty(Ctl(kDrv), "Drive"), "E:");
  // One change for the "d" key and one for Enter; the move that Esc dropped adds none.
  EXPECT_EQ(drive_changes_, 2);
}

TEST_F(ListsTest, DriveListByMouse) {
  du::ShowForm(form_);
  du::ProcessPendingEvents();
  // A click needs both the press and the release in the queue before the events are processed.
  auto click = [&](int row, int col) {
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Press, row, col});
    console_->events().push(du::MouseEvent{du::MouseEvent::Kind::Release, row, col});
    du::ProcessPendingEvents();
  };
  click(1, 5);  // opens below itself, over the directory list
  // The drop-down's border is on row 2 and C: on row 3, so D: is on row 4. The literal is in two
  // parts because D is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(console_->screen().row_text(4).substr(1, 4), "\xB3" "D: ");
  click(4, 5);
  EXPECT_EQ(du::GetTextProperty(Ctl(kDrv), "Drive"), "D:");
  EXPECT_EQ(drive_changes_, 1);
  // The closed drop-down leaves nothing behind on the rows it covered.
  EXPECT_EQ(console_->screen().row_text(4).find("D:"), std::string::npos);
}

TEST_F(ListsTest, LevelItemsOfADeepPath) {
  du::SetTextProperty(Ctl(kDir), "Path", "ALPHA\\INNER");
  EXPECT_EQ(du::GetListItem(Ctl(kDir), -1), "C:\\WORK\\ALPHA\\INNER");
  EXPECT_EQ(du::GetListItem(Ctl(kDir), -2), "C:\\WORK\\ALPHA");
  EXPECT_EQ(du::GetListItem(Ctl(kDir), -3), "C:\\WORK");
  EXPECT_EQ(du::GetListItem(Ctl(kDir), -4), "C:\\");
  EXPECT_EQ(du::GetListItem(Ctl(kDir), -5), "");
  // Each item set as Path goes there, names from blanks and brackets included.
  du::SetTextProperty(Ctl(kDir), "Path", du::GetListItem(Ctl(kDir), -3));
  // Back in C:\WORK, item 2 is the directory whose host name has blanks and brackets.
  du::SetTextProperty(Ctl(kDir), "Path", du::GetListItem(Ctl(kDir), 2));
  EXPECT_EQ(Path(), "C:\\WORK\\MY_DOCS__OLD_");
  du::SetTextProperty(Ctl(kDir), "Path", du::GetListItem(Ctl(kDir), -2));
  EXPECT_EQ(Path(), "C:\\WORK");
}

TEST_F(ListsTest, DirectoryListScrollsToTheHighlight) {
  // With "inner" already there, ALPHA holds 21 subdirectories, so the last index is 20. They are
  // added before Path is set, so that the fill includes them.
  for (int i = 0; i < 20; ++i) c_->add_directory("work/alpha/d" + std::to_string(i));
  du::SetTextProperty(Ctl(kDir), "Path", "ALPHA");
  du::ShowForm(form_);
  du::GiveFocus(Ctl(kDir));
  console_->events().push(du::ScanKey(du::scan::kEnd));
  du::ProcessPendingEvents();
  EXPECT_EQ(du::GetIntegerProperty(Ctl(kDir), "SelectedIndex"), 20);
  // Moving the highlight with a key raises Click, once for the whole jump to the end.
  EXPECT_EQ(dir_clicks_, 1);
  // Interior rows 4..9 of the screen; the last row holds the last entry.
  EXPECT_NE(console_->screen().row_text(9).find("D19"), std::string::npos);
}

}  // namespace
