// The program's one error trap: tones, the "ERROR" box, then "utils"; an
// error inside the trap is not trapped.
#include <string>

#include "calendar_printer.h"
#include "calendar_run.h"
#include "deskutils/errors.h"

namespace {

// Runs the calendar printer and its trap on scripted keys and checks what the user meets: the box
// text, the tones, the open file numbers and the program started next. Checks on the box are steps
// of the key script, placed before the Enter that closes it, so they run while it is on the
// screen. The script must therefore be set before the code under test is called. The table tests
// share one tone log, so each round deletes it first.
class ErrorTrap : public caltest::CalendarRun {
 protected:
  bool ScreenShows(const std::string& text) const {
    for (int row = 0; row < screen().rows(); ++row)
      if (screen().row_text(row).find(text) != std::string::npos) return true;
    return false;
  }
  // The dialogue's keys, then the box is checked and closed with Enter.
  // The printer is still open while the box shows when the error came
  // from a page being written.
  void PrintAndExpectBox(const std::string& message, const std::string& copies = "1",
                         bool printer_open = false) {
    Script({"1995\r", "1", copies + "\r", caltest::Check([this, message, printer_open] {
              EXPECT_TRUE(ScreenShows("ERROR")) << message;
              EXPECT_TRUE(ScreenShows(message)) << message;
              EXPECT_EQ(Read("tones"), "400 1\n200 1\n") << message;
              // File number 1 is taken while the printer is open, so the next free one is 2;
              // otherwise it is 1.
              EXPECT_EQ(du::NextFreeFileNumber(), printer_open ? 2 : 1) << message;
            }),
            "\r"});
  }
};

TEST_F(ErrorTrap, PrinterFaultsEndInTheBoxThenUtils) {
  struct Case {
    std::string target;
    std::string message;
    std::string copies = "1";
    bool printer_open = false;
    int timeout_ms = 30000;  // short only where the timeout is the fault
  };
  const Case cases[] = {
      {"/nonexistent/dir/lpt1", "Device fault"},
      {"|cat >/dev/null; exit 2", "Device fault"},
      {"/dev/full", "Device I/O error"},
      {"/dev/full", "Device I/O error", "3", true},  // fails on the second page
      {"|cat >/dev/null; sleep 30", "Error has occured", "1", false, 200},  // 24, device timeout
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Path("tones"));
    setenv("DESKUTILS_LPT1", c.target.c_str(), 1);
    du::SetDeviceTimeout(c.timeout_ms);
    PrintAndExpectBox(c.message, c.copies, c.printer_open);
    EXPECT_EQ(Run(calendar::CalendarPrinterMain), "utils") << c.target;
    EXPECT_EQ(du::NextFreeFileNumber(), 1) << c.target;
  }
  // The timeout outlives the loop, and the last case leaves it at 200 ms, which could cut later
  // tests short.
  du::SetDeviceTimeout(30000);
}

TEST_F(ErrorTrap, MessageForEachErrorNumber) {
  struct Case {
    int number;
    std::string message;
  };
  const Case cases[] = {
      {53, "File not found"},    {7, "Out of memory"},     {5, "Illegal function call"},
      {9, "Subscript out of range"}, {25, "Device fault"},  {27, "Out of paper"},
      {57, "Device I/O error"},  {24, "Error has occured"}, {61, "Error has occured"},
      {6, "Error has occured"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Path("tones"));
    Script({caltest::Check([this, c] {
              EXPECT_TRUE(ScreenShows(c.message)) << c.number;
              // Numbers 24, 61 and 6 get the general text, so their own text must not show. For 53
              // both texts are the same, and this check would contradict the one above.
              if (c.message != du::ErrorText(c.number)) {
                EXPECT_FALSE(ScreenShows(du::ErrorText(c.number))) << c.number;
              }
              EXPECT_EQ(Read("tones"), "400 1\n200 1\n") << c.number;
            }),
            "\r"});
    EXPECT_EQ(Run([&c] { calendar::ErrorTrap(c.number); }), "utils") << c.number;
  }
}

TEST_F(ErrorTrap, NoUtilsAfterPrintingIsUntrappedInTheTrap) {
  std::filesystem::remove(Path("utils"));
  // One copy prints without error; the box comes from the failed start of "utils". The trap then
  // tries to start it again, and that second error reaches the catch below.
  PrintAndExpectBox("File not found");
  try {
    calendar::CalendarPrinterMain();
    // Without this a normal return would skip the catch and pass unnoticed.
    ADD_FAILURE() << "returned";
  } catch (const du::RuntimeError& error) {
    EXPECT_EQ(error.number(), du::err::kFileNotFound);
  }
  EXPECT_EQ(started_, "");
  // The print run itself was complete.
  EXPECT_EQ(Read("lpt1.out").size(), 2252u);
}

TEST_F(ErrorTrap, NinetyNineWithoutUtilsGoesThroughTheTrap) {
  std::filesystem::remove(Path("utils"));
  Script({"99\r", caltest::Check([this] { EXPECT_TRUE(ScreenShows("File not found")); }), "\r"});
  EXPECT_THROW(calendar::CalendarPrinterMain(), du::RuntimeError);
  EXPECT_EQ(Read("tones"), "400 1\n200 1\n");
}

TEST_F(ErrorTrap, BreakWhilePrintingIsNotTrapped) {
  int enters = 0;
  console_->key_filter = [&enters](const du::KeyEvent& key) {
    // The first Enter ends the year and the "1" after it has none, so the second Enter is the one
    // after the copies.
    if (key.ch == '\r' && ++enters == 2) du::RequestBreak();  // right after the copies
  };
  Script({"1995\r", "1", "1\r"});
  EXPECT_THROW(calendar::CalendarPrinterMain(), du::BreakRequest);
  EXPECT_EQ(started_, "");
  EXPECT_FALSE(Exists("tones"));
}

}  // namespace
