// The printer device: where its jobs go, and how its failures are reported.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include "deskutils/program.h"

#include "file_test_support.h"
#include "harness/wait.h"

namespace {

using filetest::ErrorOf;
using du::FileMode;

class Printer : public filetest::ScratchDir {
 protected:
  void SetTarget(const std::string& target) { setenv("DESKUTILS_LPT1", target.c_str(), 1); }
  void OpenPrinter(const std::string& name = "LPT1:") { du::OpenFile(name, 1, -1, FileMode::Output); }
  // Enough to fill any pipe, so that a spooler that takes nothing blocks.
  static void PrintMuch() {
    for (int i = 0; i < 4000; ++i) du::PrintLine(1, std::string(70, 'x'));
  }
  // True while the thread sleeps in one of the calls a stalled printer
  // job waits in: poll for room in the pipe, nanosleep for the spooler.
  static bool Waiting(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long call = -1;
    if (!(in >> call)) return false;
    for (long waiting : {long{SYS_poll}, long{SYS_ppoll}, long{SYS_nanosleep}, long{SYS_clock_nanosleep}})
      if (call == waiting) return true;
    return false;
  }
  // The break key, pressed once this thread waits on the printer.
  static std::thread BreakWhenWaiting() {
    return std::thread([thread = gettid()] {
      EXPECT_TRUE(du::test::Eventually([&] { return Waiting(thread); })) << "the job never waited";
      du::RequestBreak();
    });
  }
};

TEST_F(Printer, PathReceivesOneJobPerOpen) {
  SetTarget(Path("lpt.out"));
  // The colon is optional and case does not matter.
  for (const char* name : {"LPT1:", "lpt1", "PRN", "prn:"}) {
    OpenPrinter(name);
    du::SetLineWidth(1, 255);
    du::PrintLine(1, name);
    du::PrintText(1, "\x0c");
    du::CloseFiles(1);
    // Only the latest job is in the file, so each open starts it anew. The form feed comes last,
    // with no line end added at the close.
    EXPECT_EQ(Read("lpt.out"), std::string(name) + "\r\n\x0c") << name;
  }
}

TEST_F(Printer, PrinterLinesBreakAt80UntilWidthIsSet) {
  SetTarget(Path("lpt.out"));
  OpenPrinter();
  du::PrintLine(1, std::string(85, 'a'));
  du::CloseFiles(1);
  EXPECT_EQ(Read("lpt.out"), std::string(80, 'a') + "\r\n" + "aaaaa\r\n");
}

TEST_F(Printer, CommandTakesTheJob) {
  // What follows the bar is run as a shell command in the current folder, here the scratch folder.
  // The close waits for the command to end, so job.out is complete when it is read.
  SetTarget("|cat > job.out");
  OpenPrinter();
  du::PrintLine(1, "hello");
  du::CloseFiles(1);
  EXPECT_EQ(Read("job.out"), "hello\r\n");
}

TEST_F(Printer, DefaultIsLp) {
  std::filesystem::create_directory(dir_ / "bin");
  // $0 is the script's own path, so the job lands beside it as bin/lp.job.
  Write("bin/lp", "#!/bin/sh\ncat > \"$0.job\"\n");
  chmod(Path("bin/lp").c_str(), 0755);
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  // Put first, so that this lp is found before one of the system.
  setenv("PATH", (Path("bin") + ":" + old_path).c_str(), 1);
  OpenPrinter();
  du::PrintLine(1, "via lp");
  // The error is kept and PATH put back before the checks, since PATH belongs to the whole process
  // and TearDown does not reset it.
  auto error = ErrorOf([] { du::CloseFiles(1); });
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(Read("bin/lp.job"), "via lp\r\n");
}

TEST_F(Printer, DeviceFaults) {
  struct Case {
    const char* what;
    std::string target;
    bool much;
    int error;
  };
  const Case cases[] = {
      {"unopenable path", "/nonexistent/dir/lpt", false, du::err::kDeviceFault},
      {"a directory", "/tmp", false, du::err::kDeviceFault},
      {"empty command", "|", false, du::err::kDeviceFault},
      {"spooler fails", "|cat >/dev/null; exit 3", false, du::err::kDeviceFault},
      {"spooler fails early", "|exit 1", true, du::err::kDeviceFault},
      {"no such spooler", "|no-such-spooler-here", false, du::err::kDeviceFault},
      {"spooler killed", "|kill -9 $$", false, du::err::kDeviceFault},
      {"spooler leaves the job", "|true", true, du::err::kDeviceIOError},
      {"device full", "/dev/full", false, du::err::kDeviceIOError},
      {"device full, long job", "/dev/full", true, du::err::kDeviceIOError},
  };
  for (const Case& c : cases) {
    SetTarget(c.target);
    auto error = ErrorOf([&] {
      OpenPrinter();
      if (c.much) PrintMuch();
      du::PrintLine(1, "page");
      du::CloseFiles(1);
    });
    EXPECT_EQ(error, c.error) << c.what;
    // Whatever failed, the number is free and closing it again is quiet.
    EXPECT_EQ(ErrorOf([] { du::CloseFiles(1); }), std::nullopt) << c.what;
    EXPECT_EQ(du::NextFreeFileNumber(), 1) << c.what;
  }
  // The report left for the user names the setting that sent the pages.
  SetTarget("|exit 1");
  try {
    OpenPrinter();
    du::PrintLine(1, "page");
    du::CloseFiles(1);
    ADD_FAILURE() << "no fault";
  } catch (const du::RuntimeError& error) {
    EXPECT_EQ(error.detail(), "the printer LPT1: is |exit 1 (DESKUTILS_LPT1)");
  }
}

TEST_F(Printer, WriteErrorIsRaisedWhileWritingAndStaysRaised) {
  SetTarget("/dev/full");
  OpenPrinter();
  EXPECT_EQ(ErrorOf([] { PrintMuch(); }), du::err::kDeviceIOError);
  EXPECT_EQ(ErrorOf([] { du::PrintLine(1, "more"); }), du::err::kDeviceIOError);
  // The error was raised while printing, so the close does not raise it again.
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(1); }), std::nullopt);
}

TEST_F(Printer, SpoolerThatTakesNothingTimesOut) {
  // Far shorter than the spooler's 30 seconds; TearDown sets 30000 again.
  du::SetDeviceTimeout(200);
  // It reads nothing: the writes stall once the pipe is full.
  SetTarget("|sleep 30");
  OpenPrinter();
  EXPECT_EQ(ErrorOf([] { PrintMuch(); }), du::err::kDeviceTimeout);
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(1); }), std::nullopt);

  // It takes the job but never ends: the close cannot report success.
  SetTarget("|cat >/dev/null; sleep 30");
  OpenPrinter();
  du::PrintLine(1, "page");
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(1); }), du::err::kDeviceTimeout);
}

TEST_F(Printer, BreakWhileThePrinterStallsAbandonsTheJob) {
  // The timeout stays long: only the break can end the wait.
  SetTarget("|sleep 30");
  OpenPrinter();
  std::thread breaker = BreakWhenWaiting();
  EXPECT_THROW(PrintMuch(), du::BreakRequest);
  breaker.join();
  EXPECT_FALSE(du::BreakPending());
  EXPECT_EQ(ErrorOf([] { du::PrintLine(1, "more"); }), du::err::kDeviceIOError);
  EXPECT_EQ(ErrorOf([] { du::CloseFiles(1); }), std::nullopt);
  EXPECT_EQ(du::NextFreeFileNumber(), 1);

  // A spooler that has the job but does not end.
  SetTarget("|cat >/dev/null; sleep 30");
  OpenPrinter();
  du::PrintLine(1, "page");
  breaker = BreakWhenWaiting();
  EXPECT_THROW(du::CloseFiles(1), du::BreakRequest);
  breaker.join();
  EXPECT_EQ(du::NextFreeFileNumber(), 1);
}

TEST_F(Printer, ProgramEndHandsTheJobOverWithoutWaiting) {
  SetTarget("|echo $$ > spooler.pid; cat > job.out; sleep 30");
  OpenPrinter();
  du::PrintLine(1, "page");
  du::CloseAllFiles();
  // The spooler has the page and goes on on its own.
  EXPECT_TRUE(du::test::Eventually([&] { return Read("job.out") == "page\r\n"; })) << Read("job.out");
  pid_t spooler = std::stoi(Read("spooler.pid"));
  EXPECT_EQ(kill(spooler, 0), 0);
  kill(-spooler, SIGKILL);
  EXPECT_EQ(du::NextFreeFileNumber(), 1);
}

TEST_F(Printer, FifoWithoutReaderIsAFault) {
  // An ordinary open of a FIFO for writing blocks until a reader comes; here it has to fail at
  // once.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  SetTarget(Path("fifo"));
  EXPECT_EQ(ErrorOf([this] { OpenPrinter(); }), du::err::kDeviceFault);
}

TEST_F(Printer, NoPositionsOnThePrinter) {
  SetTarget(Path("lpt.out"));
  OpenPrinter();
  EXPECT_EQ(ErrorOf([] { du::FilePosition(1); }), du::err::kBadFileMode);
  EXPECT_EQ(ErrorOf([] { du::SetFilePosition(1, 1); }), du::err::kBadFileMode);
}

}  // namespace
