// The suite as a user installs it: `cmake --install` into a fresh prefix,
// then started through PREFIX/bin/deskutils from a directory that has
// nothing of the suite in it.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "harness/tmux.h"

namespace du::test {
namespace {

namespace fs = std::filesystem;

const char* const kPrograms[] = {"utils", "bio", "prevod", "yearplan", "seek", "help", "monitor"};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string install = std::string(CMAKE_COMMAND) + " --install " + BUILD_DIR + " --prefix " + prefix() +
                          " >" + scratch_.file_path("install.log") + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << FileText(scratch_.file_path("install.log"));
  }

  std::string prefix() const { return prefix_.path(); }
  std::string launcher() const { return prefix() + "/bin/deskutils"; }

  // The launcher with these arguments, outside any terminal.
  Ran Launch(const std::string& arguments) {
    std::string out = scratch_.file_path("out"), err = scratch_.file_path("err");
    std::string command = "cd " + elsewhere_.path() + " && " + launcher() + " " + arguments + " <" +
                          "/dev/null >" + out + " 2>" + err;
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(out), FileText(err)};
  }

  SuiteDir prefix_;
  SuiteDir elsewhere_;  // nothing of the suite here
  SuiteDir scratch_;
};

TEST_F(Installed, SuiteFolderWholeUnderLibAndOnlyTheLauncherOnPath) {
  fs::path suite = fs::path(prefix()) / "lib/deskutils";
  EXPECT_EQ(Names(suite), Names(SUITE_DIR));
  for (const char* name : {"HELP.TXT", "casform.idx", "datform.idx"})
    EXPECT_EQ(FileText(suite / name), FileText(fs::path(SUITE_DIR) / name)) << name;
  for (const char* name : kPrograms) {
    auto perms = fs::status(suite / name).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << name;
  }
  EXPECT_EQ(Names(fs::path(prefix()) / "bin"), std::set<std::string>{"deskutils"});
  EXPECT_EQ(Names(prefix()), (std::set<std::string>{"bin", "lib"}));
}

TEST_F(Installed, LauncherUsageAndItsErrors) {
  for (const char* help : {"--help", "-h"}) {
    Ran r = Launch(help);
    EXPECT_EQ(r.code, 0) << help;
    EXPECT_EQ(r.err, "") << help;
    EXPECT_EQ(r.out.rfind("Usage: deskutils [PROGRAM]\n", 0), 0u) << r.out;
    for (const char* name : kPrograms) EXPECT_NE(r.out.find("\n  " + std::string(name) + " "), std::string::npos) << name;
  }
  // Nothing starts: one line on stderr, exit code 2.
  for (const char* wrong : {"nosuch", "seek extra", "''", "--version"}) {
    Ran r = Launch(wrong);
    EXPECT_EQ(r.code, 2) << wrong;
    EXPECT_EQ(r.out, "") << wrong;
    EXPECT_EQ(r.err.rfind("deskutils: ", 0), 0u) << wrong << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << wrong << ": " << r.err;
  }
}

// Started from elsewhere, the menu finds every program; each utility finds
// its files and its ordinary way out leads back to the menu.
TEST_F(Installed, EveryUtilityStartsFromTheMenuAndReturnsToIt) {
  std::string frame = scratch_.file_path("frame.png");
  TmuxSession t(launcher(), elsewhere_.path(), {{"DESKUTILS_GRAPHICS", "offscreen"}, {"DESKUTILS_FRAME", frame}});
  ASSERT_TRUE(t.wait_for("MAIN MENU")) << t.screen_text();

  auto choose = [&](int entry) {
    for (int i = 0; i < entry; ++i) t.send_key("Down");
    t.send_key("Enter");
  };
  choose(0);
  ASSERT_TRUE(t.wait_for("CONVERSION MENU")) << t.screen_text();
  t.send_keys({"F10", "Left", "m"});
  ASSERT_TRUE(t.wait_for("MAIN MENU")) << "from the converter\n" << t.screen_text();

  choose(1);
  ASSERT_TRUE(t.wait_for("To print calendar enter year")) << t.screen_text();
  t.type("99");
  t.send_key("Enter");
  ASSERT_TRUE(t.wait_for("MAIN MENU")) << "from the calendar printer\n" << t.screen_text();

  choose(2);
  ASSERT_TRUE(t.wait_for("File to search:")) << t.screen_text();
  t.click(19, 42);  // Exit
  ASSERT_TRUE(t.wait_for("MAIN MENU")) << "from the file finder\n" << t.screen_text();

  choose(3);
  ASSERT_TRUE(t.wait_for("Help: Contents")) << t.screen_text();
  EXPECT_TRUE(t.wait_for("Main Menu")) << t.screen_text();  // the suite's own Contents page
  t.send_key("l");
  ASSERT_TRUE(t.wait_for("MAIN MENU")) << "from the help viewer\n" << t.screen_text();

  // Each update of the clock reads both format files: two different frames
  // mean at least one update found them.
  choose(4);
  std::set<std::string> frames;
  ASSERT_TRUE(t.wait_until(
      [&] {
        if (fs::exists(frame)) frames.insert(FileText(frame));
        return frames.size() >= 2 || t.exited();
      },
      10000))
      << t.screen_text();
  ASSERT_FALSE(t.exited()) << t.screen_text();
  t.send_key("Enter");
  ASSERT_TRUE(t.wait_for("MAIN MENU")) << "from the clock\n" << t.screen_text();

  t.send_keys({"End", "Enter"});  // Quit
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.terminal_restored());
}

// A prefix moved elsewhere, its launcher reached through a symbolic link.
TEST_F(Installed, MovedPrefixAndLinkedLauncherStillFindTheSuite) {
  fs::path moved = fs::path(scratch_.path()) / "moved";
  fs::rename(prefix(), moved);
  fs::create_symlink(moved / "bin/deskutils", fs::path(elsewhere_.path()) / "deskutils");
  TmuxSession t("./deskutils HELP", elsewhere_.path());
  EXPECT_TRUE(t.wait_for("Help: Contents")) << t.screen_text();
  t.send_key("l");
  EXPECT_TRUE(t.wait_for("MAIN MENU")) << t.screen_text();
}

}  // namespace
}  // namespace du::test
