/*
 * Checks how a program is found, started and ended, using real files in a temporary directory and
 * a launcher that only records the path it is given. StartProgram looks the name up, closes the
 * open files, calls the launcher and then leaves by throwing ProgramExit; errors and a pending
 * break must stop it before anything is closed or launched. The later tests put a headless console
 * in place through ConsoleScope, then check where a break is noticed and how RunProgram turns a
 * break, an error or a normal end into output and an exit code.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deskutils/console.h"
#include "deskutils/errors.h"
#include "deskutils/files.h"
#include "deskutils/program.h"
#include "deskutils/textscreen.h"

namespace du {
namespace {

namespace fs = std::filesystem;

// A fresh current directory holding the named files, each executable
// unless it ends in "-" (the "-" is cut off).
class ProgramDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // A writable array, because mkdtemp replaces the X's in place.
    char templ[] = "/tmp/du-program-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    fs::current_path(dir_);
  }
  // The launcher goes first, as the tests' lambdas refer to local variables that no longer exist
  // by now. Files are closed so that the next test finds number 1 free, and the process leaves the
  // directory before it is deleted.
  void TearDown() override {
    SetProgramLauncher(nullptr);
    CloseAllFiles();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void make(std::vector<std::string> names) {
    // A copy of each name, since the mark is cut off it below. Names must not be empty, or back()
    // is undefined.
    for (auto name : names) {
      bool executable = name.back() != '-';
      if (!executable) name.pop_back();
      // The temporary stream closes at the end of this statement, so the file exists when chmod is
      // called. chmod sets the mode exactly, whatever the umask.
      std::ofstream(name) << "#!/bin/sh\n";
      chmod(name.c_str(), executable ? 0755 : 0644);
    }
  }
  // Returns the error number, or 0 when the program is found, so an unexpected success shows up as
  // a mismatch.
  int error_of(const std::string& name) {
    try {
      FindProgram(name);
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  }

  fs::path old_, dir_;
};

// The result keeps the file's own spelling behind "./", not the spelling asked for. Where several
// files match, the bare name wins over .exe and .exe over .com. A name asked for with .EXE may
// still find the file without an extension.
TEST_F(ProgramDir, FindsTheProgramInAnyCaseWithOrWithoutExtension) {
  struct Case {
    std::vector<std::string> files;
    const char* name;
    const char* found;
  };
  const Case cases[] = {
      {{"utils"}, "utils", "./utils"},
      {{"utils"}, "UTILS", "./utils"},
      {{"utils"}, "UTILS.EXE", "./utils"},
      {{"UTILS.EXE"}, "utils", "./UTILS.EXE"},
      {{"utils.com"}, "Utils", "./utils.com"},
      {{"Utils.Exe"}, "utils.exe", "./Utils.Exe"},
      {{"utils.exe", "utils"}, "utils", "./utils"},
      {{"utils.com", "utils.exe"}, "utils", "./utils.exe"},
  };
  for (const auto& c : cases) {
    // Files left from the case before could win the search: a bare "utils" would be preferred to
    // the "utils.com" of a later case.
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry);
    make(c.files);
    EXPECT_EQ(FindProgram(c.name), c.found) << c.name;
  }
}

TEST_F(ProgramDir, ErrorsOfFindProgram) {
  // Only "plain" lacks the executable bit, so "notes.txt" is refused for its extension and not for
  // its mode.
  make({"other", "utils.com", "plain-", "notes.txt"});
  fs::create_directory("tools");
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {
      {"missing", err::kFileNotFound},
      {"utils.exe", err::kFileNotFound},  // only the extension asked for
      {"notes.txt", err::kFileNotFound},  // not a program's extension
      {"notes", err::kFileNotFound},
      {"tools", err::kFileNotFound},      // a directory is no program
      {"../other", err::kFileNotFound},   // only the current directory
      {"", err::kFileNotFound},
      {"plain", err::kPathFileAccess},    // there but not executable
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.name), c.error) << c.name;
}

TEST_F(ProgramDir, StartProgramClosesFilesThenLaunches) {
  make({"utils"});
  OpenFile("data.txt", 1, kDefaultRecordLength, FileMode::Output);
  PrintText(1, "kept");
  std::string launched;
  bool file_was_closed = false;
  SetProgramLauncher([&](const std::string& path) {
    launched = path;
    // Asked while the launcher runs: number 1 is free only if the file was closed before the
    // launch, not after it.
    file_was_closed = NextFreeFileNumber() == 1;
  });
  try {
    StartProgram("UTILS");
    FAIL() << "StartProgram returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
    EXPECT_EQ(exit.started, "./utils");
  }
  EXPECT_EQ(launched, "./utils");
  EXPECT_TRUE(file_was_closed);
  std::ifstream in("data.txt");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "kept");
}

// A caller that catches the error can go on using its files, so both kinds of failure must leave
// file 1 open.
TEST_F(ProgramDir, StartProgramRaisesBeforeClosingAnything) {
  make({"plain-"});
  OpenFile("data.txt", 1, kDefaultRecordLength, FileMode::Output);
  bool launched = false;
  SetProgramLauncher([&](const std::string&) { launched = true; });
  for (const char* name : {"missing", "plain"}) {
    EXPECT_THROW(StartProgram(name), RuntimeError) << name;
    EXPECT_NE(NextFreeFileNumber(), 1) << name << ": file 1 was closed";
  }
  EXPECT_FALSE(launched);
}

TEST_F(ProgramDir, ABreakTypedBeforeStartProgramStartsNothing) {
  make({"utils"});
  auto console = MakeHeadlessConsole();
  ConsoleScope scope(*console);
  console->break_enabled = true;
  // Typed but not yet read: StartProgram itself has to find it in the queue.
  console->events().push(CharKey(3, kCtrlKey));
  bool launched = false;
  SetProgramLauncher([&](const std::string&) { launched = true; });
  EXPECT_THROW(StartProgram("utils"), BreakRequest);
  EXPECT_FALSE(launched);
}

// Uses up the process's file handles, so StartProgram must report the shortage as an error and not
// end the program.
TEST_F(ProgramDir, NoFileHandlesLeftGives67) {
  make({"utils"});
  rlimit old_limit;
  getrlimit(RLIMIT_NOFILE, &old_limit);
  rlimit low = old_limit;
  // Only the soft limit is lowered, so it can be raised again afterwards. With 32 the loop below
  // needs few dup calls to take every free handle.
  low.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
  int error = 0;
  SetProgramLauncher([](const std::string&) {});
  try {
    StartProgram("utils");
  } catch (const RuntimeError& e) {
    // If StartProgram goes through instead, its ProgramExit is swallowed below and error stays 0,
    // which fails the comparison.
    error = e.number();
  } catch (const ProgramExit&) {
  }
  // Handles and limit are restored before the result is checked, so a failure does not leave later
  // tests short of files.
  for (int fd : taken) close(fd);
  setrlimit(RLIMIT_NOFILE, &old_limit);
  EXPECT_EQ(error, err::kTooManyFiles);
}

// The break: character 3 or a signal's request ends a program with break
// at its next check; elsewhere both are forgotten and 3 is a key.
TEST(Break, KeyAndRequestEndOnlyProgramsWithBreak) {
  for (bool with_break : {true, false}) {
    auto console = MakeHeadlessConsole();
    ConsoleScope scope(*console);
    console->break_enabled = with_break;

    // The break stands behind an ordinary key, so CheckBreak has to search the whole queue and not
    // just its front.
    console->events().push(CharKey('a'));
    console->events().push(CharKey(3, kCtrlKey));
    if (with_break) {
      EXPECT_THROW(CheckBreak(), BreakRequest);
      EXPECT_TRUE(console->events().empty());  // nothing typed before it runs
    } else {
      EXPECT_NO_THROW(CheckBreak());
      EXPECT_EQ(ReadKeyNoWait(), "a");
      EXPECT_EQ(ReadKeyNoWait(), "\x03");
    }

    // A request is not an event in the queue. PrintLine notices it, and uses it up even in a
    // program without break, as BreakPending shows afterwards.
    RequestBreak();
    if (with_break) {
      EXPECT_THROW(PrintLine("x"), BreakRequest);
    } else {
      EXPECT_NO_THROW(PrintLine("x"));
    }
    EXPECT_FALSE(BreakPending());

    console->events().push(CharKey(3, kCtrlKey));
    if (with_break) {
      EXPECT_THROW(console->next_event(), BreakRequest);
    } else {
      EXPECT_NO_THROW(console->next_event());
    }
  }
}

// An error's message goes to stderr under the program's name, with the
// setting that explains it on a line of its own; "*Break*" to stdout.
TEST(RunProgram, EndsWithBreakErrorOrExitCode) {
  const std::string name = ProgramName() + ": ";
  struct Case {
    bool with_break;
    // Runs inside RunProgram while the loop's console is current, so TheConsole() in these
    // functions is that headless console.
    std::function<void()> main;
    int code;
    std::string out, err;
  };
  // The first two cases run the same code and differ only in with_break: the character 3 ends one
  // with "*Break*" and is an ordinary key in the other. A break counts as a normal end with code
  // 0; an uncaught error gives 255.
  const Case cases[] = {
      {true, [] { TheConsole().events().push(CharKey(3)); ReadKeyNoWait(); }, 0, "*Break*\n", ""},
      {false, [] { TheConsole().events().push(CharKey(3)); ReadKeyNoWait(); }, 0, "", ""},
      {false, [] { RaiseError(err::kOverflow); }, 255, "", name + "Overflow\n"},
      {false, [] { RaiseError(err::kDiskNotReady, "drive D: is /none (DESKUTILS_DRIVES)"); }, 255, "",
       name + "Disk not ready\n" + name + "drive D: is /none (DESKUTILS_DRIVES)\n"},
      {true, [] { EndProgram(); }, 0, "", ""},
  };
  for (const auto& c : cases) {
    auto console = MakeHeadlessConsole();
    ConsoleScope scope(*console);
    ProgramOptions options;
    options.break_ends_program = c.with_break;
    // gtest allows one capture of each stream at a time, so both must be fetched below before the
    // next case begins.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunProgram(options, c.main);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
}  // namespace du
