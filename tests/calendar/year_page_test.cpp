// The printed pages, byte for byte, through the whole program.
#include <fstream>
#include <iterator>
#include <string>

#include "calendar_printer.h"
#include "calendar_run.h"

namespace {

// Read as binary to keep the line ends and the form feed as they are. A missing file gives an
// empty string, which GoldenPages checks for before it compares.
std::string Golden(int year) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/calendar/year_" + std::to_string(year) + ".txt",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int CountLines(const std::string& page) {
  int lines = 0;
  for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2))
    ++lines;
  return lines;
}

class YearPage : public caltest::CalendarRun {
 protected:
  // Runs the program from the first prompt to "utils" and returns what reached lpt1.out. When the
  // printer is sent elsewhere, the result is of no use and the caller reads the other target.
  std::string Print(int year, const std::string& printer, const std::string& copies) {
    Script({std::to_string(year) + "\r", printer, copies + "\r"});
    EXPECT_EQ(Run(calendar::CalendarPrinterMain), "utils");
    return Read("lpt1.out");
  }
};

TEST_F(YearPage, GoldenPages) {
  for (int year : {1584, 1995, 2000, 2015, 9999}) {
    std::string golden = Golden(year);
    ASSERT_FALSE(golden.empty()) << year;
    ASSERT_EQ(CountLines(golden), 51);
    // The page ends with a form feed after its 51 lines, so the next copy starts on a new sheet.
    ASSERT_EQ(golden.back(), '\x0c');
    EXPECT_EQ(Print(year, "4", "1"), golden) << year;
  }
}

TEST_F(YearPage, ThreeCopiesAreThreeIdenticalPagesInOneJob) {
  // Each job the spooler takes goes to a file of its own.
  setenv("DESKUTILS_LPT1", ("|cat > " + Path("job.$$")).c_str(), 1);
  Print(1995, "1", "3");
  int jobs = 0;
  std::string job;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    if (entry.path().filename().string().rfind("job.", 0) != 0) continue;
    ++jobs;
    job = Read(entry.path().filename().string());
  }
  // One file means that the printer is opened once for all copies, not once for each.
  EXPECT_EQ(jobs, 1);
  std::string page = Golden(1995);
  EXPECT_EQ(job, page + page + page);
}

TEST_F(YearPage, ThePrintingBoxIsShownWhileThePagesGoOut) {
  Print(1995, "1", "1");
  ASSERT_EQ(backend_->shown.size(), 25u);
  // Counted from 0, this is row 21, column 35, where the dialogue writes the text.
  EXPECT_EQ(backend_->shown[20].substr(34, 13), "PRINTING ... ");
}

TEST_F(YearPage, EveryPrinterChoiceGivesThePlainPage) {
  // Choice 4 is covered by GoldenPages. Each run must also start lpt1.out afresh, or the second
  // page would follow the first.
  for (const char* choice : {"1", "2", "3"}) EXPECT_EQ(Print(2000, choice, "1"), Golden(2000)) << choice;
}

}  // namespace
