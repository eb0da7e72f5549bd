// The program's one error trap: tones, the "ERROR" box, then "utils"; an
// error inside the trap is not trapped.
#include <string>

#include "calendar_printer.h"
#include "calendar_run.h"
#include "deskutils/errors.h"

namespace {

class ErrorTrap : public caltest::CalendarRun {
 protected:
  bool ScreenShows(const std::string& text) const {
    for (int row = 0; row < screen().rows(); ++row)
      if (screen().row_text(row).find(text) != std::string::npos) return true;
    return false;
  }
  // The dialogue's keys, then the box is checked and closed with Enter.
  void PrintAndExpectBox(const std::string& message) {
    Script({"1995\r", "1", "1\r", caltest::Check([this, message] {
              EXPECT_TRUE(ScreenShows("ERROR")) << message;
              EXPECT_TRUE(ScreenShows(message)) << message;
              EXPECT_EQ(Read("tones"), "400 1\n200 1\n") << message;
            }),
            "\r"});
  }
};

TEST_F(ErrorTrap, PrinterFaultsEndInTheBoxThenUtils) {
  struct Case {
    std::string target;
    std::string message;
  };
  const Case cases[] = {
      {"/nonexistent/dir/lpt1", "Device fault"},
      {"|cat >/dev/null; exit 2", "Device fault"},
      {"/dev/full", "Device I/O error"},
      {"|cat >/dev/null; sleep 30", "Error has occured"},  // 24, device timeout
  };
  du::SetDeviceTimeout(200);
  for (const Case& c : cases) {
    std::filesystem::remove(Path("tones"));
    setenv("DESKUTILS_LPT1", c.target.c_str(), 1);
    PrintAndExpectBox(c.message);
    EXPECT_EQ(Run(calendar::CalendarPrinterMain), "utils") << c.target;
    EXPECT_EQ(du::NextFreeFileNumber(), 1) << c.target;
  }
  du::SetDeviceTimeout(30000);
}

TEST_F(ErrorTrap, NoUtilsAfterPrintingIsUntrappedInTheTrap) {
  std::filesystem::remove(Path("utils"));
  PrintAndExpectBox("File not found");
  try {
    calendar::CalendarPrinterMain();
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
    if (key.ch == '\r' && ++enters == 2) du::RequestBreak();  // right after the copies
  };
  Script({"1995\r", "1", "1\r"});
  EXPECT_THROW(calendar::CalendarPrinterMain(), du::BreakRequest);
  EXPECT_EQ(started_, "");
  EXPECT_FALSE(Exists("tones"));
}

}  // namespace
