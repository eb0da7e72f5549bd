// The finder in tmux on a temporary tree mapped as drive C. The suite
// folder is the drive's root, so the program starts at C:\ and finds the
// stand-in "utils" there; the trees to search lie in C:\WORK.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "harness/dir_gate.h"
#include "harness/tmux.h"

namespace {

namespace fs = std::filesystem;
using du::test::DirGate;
using du::test::Environment;
using du::test::SuiteDir;
using du::test::TmuxSession;

// Screen cells (0-based) of the design layout and the result layout.
constexpr int kButtonRow = 19;
constexpr int kCancelColumn = 38;
// A click is a press and a release, each an X10 report.
const std::size_t kClickBytes = 2 * TmuxSession::x10_report(0, kButtonRow, kCancelColumn).size();
// The design layout's bottom frame, the last of that form drawn.
const std::string kDesignBottom = std::string(19, ' ') + "└" + [] {
  std::string line;
  for (int i = 0; i < 36; ++i) line += "─";
  return line;
}() + "┘";

class SeekE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.add_suite_program("seek");
    dir_.write_file("utils", "#!/bin/sh\necho UTILS STARTED\nsleep 5\n");
    chmod(dir_.file_path("utils").c_str(), 0755);
  }
  void File(const std::string& path) {
    fs::create_directories(fs::path(dir_.file_path(path)).parent_path());
    std::ofstream(dir_.file_path(path)) << "x";
  }
  void Directories(std::initializer_list<std::string> paths) {
    for (const auto& path : paths) fs::create_directories(dir_.file_path(path));
  }
  // The settings given (a gate's) go into the program's environment.
  std::unique_ptr<TmuxSession> Start(const std::string& drives = "", Environment settings = {}) {
    settings.emplace_back("DESKUTILS_DRIVES", drives.empty() ? "C=" + dir_.path() : drives);
    auto t = std::make_unique<TmuxSession>("./seek", dir_.path(), settings);
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->wait_for_row(21, kDesignBottom));
    return t;
  }
  // From the start (focus in the text box, C:\ shown): opens C:\WORK by
  // highlighting it in the directory list and pressing Enter. The list
  // shows WORK before and after, so the test's next keys, read in order,
  // act on the opened folder; a wait for it is the test's own.
  static void OpenWork(TmuxSession& t) { t.send_keys({"Tab", "Tab", "Tab", "Down", "Enter"}); }

  SuiteDir dir_;
};

TEST_F(SeekE2E, BrowseOpenWithEnterThenSearch) {
  File("work/x.txt");
  File("work/a/y.txt");
  auto t = Start();
  EXPECT_NE(t->row(9).find("C:\\"), std::string::npos) << t->screen_text();
  OpenWork(*t);
  ASSERT_TRUE(t->wait_for_row(11, "  A"));
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Reset"));
  EXPECT_TRUE(t->wait_for_row(5, "Files Found:   2"));
  EXPECT_TRUE(t->wait_for_row(7, "C:\\WORK\\A\\Y.TXT"));
  EXPECT_TRUE(t->wait_for_row(8, "C:\\WORK\\X.TXT"));

  // Reset: the first state, on the directory the program started in.
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for_row(21, kDesignBottom));
  EXPECT_FALSE(t->shows("Files Found"));
  EXPECT_NE(t->row(9).find("C:\\"), std::string::npos) << t->screen_text();
  EXPECT_EQ(t->row(11).find("  A "), std::string::npos) << t->screen_text();

  // The search text has the focus, selected: typing replaces it, and Enter
  // there clicks Search.
  t->type("y.txt");
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Reset"));
  EXPECT_TRUE(t->wait_for_row(5, "Files Found:   1"));
  EXPECT_TRUE(t->wait_for_row(7, "C:\\WORK\\A\\Y.TXT"));
}

TEST_F(SeekE2E, HostNamesShowAsTheirOwnDosNames) {
  File("work/caf\xC3\xA9.txt");
  File("work/DUP/upper.txt");
  File("work/Dup/mixed.txt");
  auto t = Start();
  OpenWork(*t);
  EXPECT_TRUE(t->wait_for("CAF\xC3\xA9.TXT"));
  EXPECT_TRUE(t->wait_for("  DUP~1"));
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Reset"));
  EXPECT_TRUE(t->wait_for_row(5, "Files Found:   3"));
  EXPECT_TRUE(t->wait_for("C:\\WORK\\DUP~1\\MIXED.TXT"));
  EXPECT_TRUE(t->wait_for("C:\\WORK\\DUP\\UPPER.TXT"));
}

// The walk is held as it goes to open WORK\BIG\HOLD; the click waits on the
// terminal meanwhile, and the walk's next step, in that directory, takes it.
TEST_F(SeekE2E, CancelDuringAWalk) {
  Directories({"work/big/a", "work/big/hold", "work/big/z"});
  File("work/found.txt");
  DirGate gate(dir_.file_path("gate"), "hold");
  auto t = Start("", gate.environment());
  OpenWork(*t);
  t->send_key("Enter");
  ASSERT_TRUE(gate.wait_held(*t));
  t->click(kButtonRow, kCancelColumn);
  ASSERT_TRUE(t->wait_input_unread(kClickBytes));
  ASSERT_TRUE(gate.release(*t));
  ASSERT_TRUE(t->wait_for_row(21, kDesignBottom));
  EXPECT_FALSE(t->shows("Files Found"));
  EXPECT_FALSE(t->exited());
  EXPECT_NE(t->row(9).find("C:\\"), std::string::npos) << t->screen_text();
}

TEST_F(SeekE2E, ADriveWithoutADiskFallsBackSilently) {
  auto t = Start("C=" + dir_.path() + ";D=" + dir_.path() + "/no-such-disk");
  t->send_keys({"Tab", "Tab"});  // the drive list
  t->type("d");
  // The drop-down lists both drives; once it shows, the "d" before it has
  // been taken, and C: stays without a word about D:.
  t->send_key("Down");
  ASSERT_TRUE(t->wait_for("D:"));
  EXPECT_NE(t->row(6).find("C:"), std::string::npos) << t->screen_text();
  EXPECT_FALSE(t->shows("not ready")) << t->screen_text();
  t->send_key("Escape");
  EXPECT_TRUE(t->wait_gone("D:"));
}

TEST_F(SeekE2E, AFullListIsReportedAndTheWindowReturns) {
  for (int i = 0; i < 1200; ++i) File("work/" + std::string(60, 'n') + std::to_string(i) + ".txt");
  auto t = Start();
  OpenWork(*t);
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Too many entries found to display in listbox."));
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_gone("Too many entries found"));
  EXPECT_TRUE(t->wait_for_row(21, kDesignBottom));
  EXPECT_FALSE(t->exited());
}

// The walk of WORK is held as it goes to open WORK\BIG, and the directory
// is moved away meanwhile: the walk finds it gone.
TEST_F(SeekE2E, ADirectoryRemovedDuringTheWalkEndsTheProgram) {
  Directories({"work/big/a", "work/big/b"});
  DirGate gate(dir_.file_path("gate"), "big");
  auto t = Start("", gate.environment());
  OpenWork(*t);
  t->send_key("Enter");
  ASSERT_TRUE(gate.wait_held(*t));
  fs::rename(dir_.file_path("work/big"), dir_.file_path("gone"));
  ASSERT_TRUE(gate.release(*t));
  ASSERT_TRUE(t->wait_for("Path not found. Exiting program."));
  EXPECT_TRUE(t->wait_for("File search"));
  t->send_key("Enter");
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_EQ(t->screen_text().find("UTILS STARTED"), std::string::npos) << t->screen_text();
  EXPECT_TRUE(t->terminal_restored());
}

TEST_F(SeekE2E, ExitStartsUtils) {
  auto t = Start();
  t->send_keys({"BTab", "Enter"});  // backwards from the text box: Exit
  EXPECT_TRUE(t->wait_for("UTILS STARTED"));
}

TEST_F(SeekE2E, WithoutUtilsExitEndsWithTheErrorReport) {
  fs::remove(dir_.file_path("utils"));
  auto t = Start();
  t->send_keys({"BTab", "Enter"});
  EXPECT_EQ(t->wait_exit(), 255);
  EXPECT_TRUE(t->wait_for("File not found"));
  EXPECT_TRUE(t->terminal_restored());
}

// A drive of the map that is not there ends the program with the message
// and the setting on stderr, off the screen.
TEST_F(SeekE2E, ADriveMappedToNothingNamesItsSettingOnStderr) {
  TmuxSession t("./seek 2>err", dir_.path(), du::test::Environment{{"DESKUTILS_DRIVES", "C=/nonexistent"}});
  EXPECT_EQ(t.wait_exit(), 255);
  EXPECT_EQ(dir_.read_file("err"), "seek: Disk not ready\nseek: drive C: is /nonexistent (DESKUTILS_DRIVES)\n");
  EXPECT_EQ(t.screen_text().find("Disk not ready"), std::string::npos) << t.screen_text();
  EXPECT_TRUE(t.terminal_restored());
}

// Ctrl+C typed while the walk is held reaches it at its next step.
TEST_F(SeekE2E, BreakEndsAWalk) {
  Directories({"work/big/a", "work/big/hold", "work/big/z"});
  DirGate gate(dir_.file_path("gate"), "hold");
  auto t = Start("", gate.environment());
  OpenWork(*t);
  t->send_key("Enter");
  ASSERT_TRUE(gate.wait_held(*t));
  t->send_key("C-c");
  ASSERT_TRUE(t->wait_input_unread(1));
  ASSERT_TRUE(gate.release(*t));
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_TRUE(t->wait_for("*Break*"));
  EXPECT_TRUE(t->terminal_restored());
}

TEST_F(SeekE2E, BreakEndsTheProgramWhenIdle) {
  auto t = Start();
  t->send_key("C-c");
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_TRUE(t->wait_for("*Break*"));
  EXPECT_EQ(t->screen_text().find("UTILS STARTED"), std::string::npos);
  EXPECT_TRUE(t->terminal_restored());
}

}  // namespace
