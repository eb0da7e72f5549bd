// The finder in tmux on a temporary tree mapped as drive C. The suite
// folder is the drive's root, so the program starts at C:\ and finds the
// stand-in "utils" there; the trees to search lie in C:\WORK.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "harness/tmux.h"

namespace {

namespace fs = std::filesystem;
using du::test::SuiteDir;
using du::test::TmuxSession;

// Screen cells (0-based) of the design layout and the result layout.
constexpr int kButtonRow = 19;
constexpr int kCancelColumn = 38;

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
  // Many directories, so that a walk lasts long enough to act during it.
  void BigTree(const std::string& under, int groups, int each) {
    for (int g = 0; g < groups; ++g)
      for (int i = 0; i < each; ++i)
        fs::create_directories(dir_.file_path(under + "/g" + std::to_string(g) + "/d" + std::to_string(i)));
  }
  std::unique_ptr<TmuxSession> Start(const std::string& drives = "") {
    auto t = std::make_unique<TmuxSession>(
        "./seek", dir_.path(),
        du::test::Environment{{"DESKUTILS_DRIVES", drives.empty() ? "C=" + dir_.path() : drives}});
    EXPECT_TRUE(t->started());
    EXPECT_TRUE(t->wait_for("File to search:")) << t->screen_text();
    return t;
  }
  // From the start (focus in the text box, C:\ shown): opens C:\WORK by
  // highlighting it in the directory list and pressing Enter.
  static bool OpenWork(TmuxSession& t) {
    t.send_keys({"Tab", "Tab", "Tab", "Down", "Enter"});
    return t.wait_for_row(10, " WORK");
  }

  SuiteDir dir_;
};

TEST_F(SeekE2E, BrowseOpenWithEnterThenSearch) {
  File("work/x.txt");
  File("work/a/y.txt");
  auto t = Start();
  EXPECT_NE(t->row(9).find("C:\\"), std::string::npos) << t->screen_text();
  ASSERT_TRUE(OpenWork(*t)) << t->screen_text();
  ASSERT_TRUE(t->wait_for_row(11, "  A")) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Reset")) << t->screen_text();
  EXPECT_NE(t->row(5).find("Files Found:   2"), std::string::npos) << t->screen_text();
  EXPECT_NE(t->row(7).find("C:\\WORK\\A\\Y.TXT"), std::string::npos) << t->screen_text();
  EXPECT_NE(t->row(8).find("C:\\WORK\\X.TXT"), std::string::npos) << t->screen_text();

  // Reset: the first state, on the directory the program started in.
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("File to search:")) << t->screen_text();
  EXPECT_TRUE(t->wait_gone("Files Found"));
  EXPECT_NE(t->row(9).find("C:\\"), std::string::npos) << t->screen_text();
  EXPECT_EQ(t->row(11).find("  A "), std::string::npos) << t->screen_text();

  // The search text has the focus, selected: typing replaces it, and Enter
  // there clicks Search.
  t->type("y.txt");
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Reset")) << t->screen_text();
  EXPECT_NE(t->row(5).find("Files Found:   1"), std::string::npos) << t->screen_text();
  EXPECT_NE(t->row(7).find("C:\\WORK\\A\\Y.TXT"), std::string::npos) << t->screen_text();
}

TEST_F(SeekE2E, HostNamesShowAsTheirOwnDosNames) {
  File("work/caf\xC3\xA9.txt");
  File("work/DUP/upper.txt");
  File("work/Dup/mixed.txt");
  auto t = Start();
  ASSERT_TRUE(OpenWork(*t)) << t->screen_text();
  EXPECT_TRUE(t->wait_for("CAF\xC3\xA9.TXT")) << t->screen_text();
  EXPECT_TRUE(t->wait_for("  DUP~1")) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Reset")) << t->screen_text();
  EXPECT_NE(t->row(5).find("Files Found:   3"), std::string::npos) << t->screen_text();
  EXPECT_TRUE(t->wait_for("C:\\WORK\\DUP~1\\MIXED.TXT")) << t->screen_text();
  EXPECT_TRUE(t->wait_for("C:\\WORK\\DUP\\UPPER.TXT")) << t->screen_text();
}

TEST_F(SeekE2E, CancelDuringTheWalkOfALargeTree) {
  BigTree("work/big", 200, 100);
  File("work/found.txt");
  auto t = Start();
  ASSERT_TRUE(OpenWork(*t)) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Cancel")) << t->screen_text();
  t->click(kButtonRow, kCancelColumn);
  ASSERT_TRUE(t->wait_for("File to search:")) << t->screen_text();
  EXPECT_TRUE(t->wait_gone("Files Found"));
  EXPECT_FALSE(t->exited());
  EXPECT_NE(t->row(9).find("C:\\"), std::string::npos) << t->screen_text();
}

TEST_F(SeekE2E, ADriveWithoutADiskFallsBackSilently) {
  auto t = Start("C=" + dir_.path() + ";D=" + dir_.path() + "/no-such-disk");
  t->send_keys({"Tab", "Tab"});  // the drive list
  t->type("d");
  ASSERT_TRUE(t->wait_stable());
  EXPECT_NE(t->row(6).find("C:"), std::string::npos) << t->screen_text();
  EXPECT_EQ(t->screen_text().find("not ready"), std::string::npos) << t->screen_text();
  // The drop-down lists both drives.
  t->send_key("Down");
  ASSERT_TRUE(t->wait_for("D:")) << t->screen_text();
  t->send_key("Escape");
  EXPECT_TRUE(t->wait_gone("D:"));
}

TEST_F(SeekE2E, AFullListIsReportedAndTheWindowReturns) {
  for (int i = 0; i < 1200; ++i) File("work/" + std::string(60, 'n') + std::to_string(i) + ".txt");
  auto t = Start();
  ASSERT_TRUE(OpenWork(*t)) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Too many entries found to display in listbox.")) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("File to search:")) << t->screen_text();
  EXPECT_FALSE(t->exited());
}

TEST_F(SeekE2E, ADirectoryRemovedDuringTheWalkEndsTheProgram) {
  BigTree("work/big", 200, 100);
  auto t = Start();
  ASSERT_TRUE(OpenWork(*t)) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Cancel")) << t->screen_text();
  // Moved away at once, the directory is gone from where the walk returns.
  fs::rename(dir_.file_path("work/big"), dir_.file_path("gone"));
  ASSERT_TRUE(t->wait_for("Path not found. Exiting program.")) << t->screen_text();
  EXPECT_TRUE(t->wait_for("File search")) << t->screen_text();
  t->send_key("Enter");
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_EQ(t->screen_text().find("UTILS STARTED"), std::string::npos) << t->screen_text();
  EXPECT_TRUE(t->terminal_restored());
}

TEST_F(SeekE2E, ExitStartsUtils) {
  auto t = Start();
  t->send_keys({"BTab", "Enter"});  // backwards from the text box: Exit
  EXPECT_TRUE(t->wait_for("UTILS STARTED")) << t->screen_text();
}

TEST_F(SeekE2E, WithoutUtilsExitEndsWithTheErrorReport) {
  fs::remove(dir_.file_path("utils"));
  auto t = Start();
  t->send_keys({"BTab", "Enter"});
  EXPECT_EQ(t->wait_exit(), 255);
  EXPECT_TRUE(t->wait_for("File not found")) << t->screen_text();
  EXPECT_TRUE(t->terminal_restored());
}

TEST_F(SeekE2E, BreakEndsAWalk) {
  BigTree("work/big", 200, 100);
  auto t = Start();
  ASSERT_TRUE(OpenWork(*t)) << t->screen_text();
  t->send_key("Enter");
  ASSERT_TRUE(t->wait_for("Cancel")) << t->screen_text();
  t->send_key("C-c");
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_TRUE(t->wait_for("*Break*")) << t->screen_text();
  EXPECT_TRUE(t->terminal_restored());
}

TEST_F(SeekE2E, BreakEndsTheProgramWhenIdle) {
  auto t = Start();
  t->send_key("C-c");
  EXPECT_EQ(t->wait_exit(), 0);
  EXPECT_TRUE(t->wait_for("*Break*")) << t->screen_text();
  EXPECT_EQ(t->screen_text().find("UTILS STARTED"), std::string::npos);
  EXPECT_TRUE(t->terminal_restored());
}

}  // namespace
