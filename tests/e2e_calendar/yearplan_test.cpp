// The calendar printer as a person runs it: the real program in an 80 x 25
// tmux pane, the printer and the speaker in files, a probe as "utils".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "harness/tmux.h"

namespace {

using du::test::SuiteDir;
using du::test::TmuxSession;

std::string Golden(int year) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/calendar/year_" + std::to_string(year) + ".txt",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The piece n times over: rows of shade and box lines.
std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

std::string Pairs(int refusals, int ticks) {
  std::string tones;
  for (int i = 0; i < refusals; ++i)
    tones += "400 " + std::to_string(ticks) + "\n200 " + std::to_string(ticks) + "\n";
  return tones;
}

class Yearplan : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.add_suite_program("yearplan");
    dir_.add_test_program("screen_probe", "utils");
  }

  // Starts the program with the printer going to the target given.
  void Start(std::string printer = "") {
    if (printer.empty()) printer = dir_.file_path("lpt1.out");
    session_ = std::make_unique<TmuxSession>(
        "./yearplan", dir_.path(),
        du::test::Environment{{"DESKUTILS_LPT1", printer}, {"DESKUTILS_TONES", dir_.file_path("tones")}});
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->wait_for("To print calendar enter year"));
  }
  TmuxSession& t() { return *session_; }

  // Types a year or a number of copies, ended by Enter.
  void Enter(const std::string& digits) {
    if (!digits.empty()) t().type(digits);
    t().send_key("Enter");
  }
  // Answers the three prompts, each once it shows.
  void Answer(const std::string& year, const std::string& printer, const std::string& copies) {
    Enter(year);
    ASSERT_TRUE(t().wait_for("SELECT PRINTER"));
    t().type(printer);
    ASSERT_TRUE(t().wait_for("MAKE SURE"));
    Enter(copies);
  }
  bool UtilsStarted() { return t().wait_for("Probe ready"); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.file_path(name)); }
  std::string Tones() const { return Exists("tones") ? dir_.read_file("tones") : ""; }
  // Waits until the tones file holds this many lines.
  ::testing::AssertionResult WaitTones(std::size_t lines) const {
    auto counted = [&] {
      std::string tones = Tones();
      return static_cast<std::size_t>(std::count(tones.begin(), tones.end(), '\n')) >= lines;
    };
    if (du::test::Eventually(counted)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited for " << lines << " tones, got:\n"
                                         << Tones() << "the screen:" << session_->screen_text();
  }

  SuiteDir dir_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(Yearplan, ScreensAtEachPromptThenPagesThenUtils) {
  Start();
  // The year prompt: shade, title box and the year box in their colours.
  ASSERT_TRUE(t().wait_for_row(24, Repeat("▒", 80)));
  auto shade = t().cell(24, 79);
  EXPECT_EQ(shade.ch, "▒");
  EXPECT_EQ(shade.fg, 2);
  EXPECT_EQ(shade.bg, 1);
  EXPECT_NE(t().row(2).find("║         PRINT CALENDAR           ║"), std::string::npos);
  EXPECT_EQ(t().cell(2, 32).fg, 4);
  EXPECT_EQ(t().cell(2, 32).bg, 7);
  EXPECT_EQ(t().cell(9, 9).fg, 0);
  EXPECT_EQ(t().cell(9, 9).bg, 7);
  EXPECT_NE(t().row(11).find("▒  99 to exit  ▒"), std::string::npos);
  EXPECT_TRUE(t().wait_until([&] { return !t().cursor_visible(); })) << "the cursor stays visible";

  Enter("1995");
  ASSERT_TRUE(t().wait_for_row(15, "│      Select a number:"));
  EXPECT_NE(t().row(8).find("SELECT PRINTER"), std::string::npos) << t().screen_text();
  EXPECT_EQ(t().cell(8, 32).bg, 2);
  EXPECT_NE(t().row(9).find("│995"), std::string::npos) << t().screen_text();

  t().type("3");
  ASSERT_TRUE(t().wait_for_row(16, "How many copies do you want to print (up to 50): "));
  EXPECT_NE(t().row(15).find("MAKE SURE THE PRINTER IS ONLINE"), std::string::npos) << t().screen_text();
  EXPECT_EQ(t().cell(16, 20).bg, 3);

  Enter("2");
  ASSERT_TRUE(UtilsStarted());
  EXPECT_EQ(dir_.read_file("lpt1.out"), Golden(1995) + Golden(1995));
  EXPECT_EQ(Tones(), "");
}

TEST_F(Yearplan, ThePrintingPictureStaysWhileTheSpoolerWorks) {
  // The spooler takes the job only once the test lets it.
  Start("|while [ ! -e " + dir_.file_path("go") + " ]; do sleep 0.05; done; cat > " +
        dir_.file_path("job.out"));
  Answer("1995", "2", "2");
  // The printing box's bottom is the last of it drawn.
  ASSERT_TRUE(t().wait_for_row(21, "╚" + Repeat("═", 20) + "╝"));
  auto shade = [](int n) { return Repeat("▒", n); };
  // Title box, the printer box's top part over the year box, whose ends
  // stay with the year's last digits, the copies box and the printing box.
  EXPECT_EQ(t().row(2), shade(22) + "║         PRINT CALENDAR           ║" + shade(22));
  EXPECT_EQ(t().row(7), shade(23) + "┌" + Repeat("─", 32) + "┐" + shade(23));
  EXPECT_EQ(t().row(9), shade(7) + "│     To print c│" + std::string(32, ' ') + "│995            │" + shade(7));
  EXPECT_EQ(t().row(14), shade(23) + "│" + std::string(32, ' ') + "│" + shade(23));
  EXPECT_EQ(t().row(15),
            shade(11) + "┌" + Repeat("─", 12) + " MAKE SURE THE PRINTER IS ONLINE " + Repeat("─", 10) + "┐" + shade(12));
  EXPECT_EQ(t().row(16), shade(11) + "│  How many copies do you want to print (up to 50): 2   │" + shade(12));
  EXPECT_EQ(t().row(17), shade(11) + "└" + Repeat("─", 55) + "┘" + shade(12));
  EXPECT_EQ(t().row(18), shade(80));
  EXPECT_EQ(t().row(19), shade(29) + "╔" + Repeat("═", 20) + "╗" + shade(29));
  EXPECT_EQ(t().row(20), shade(29) + "║    PRINTING ...    ║" + shade(29));
  EXPECT_EQ(t().row(21), shade(29) + "╚" + Repeat("═", 20) + "╝" + shade(29));
  EXPECT_EQ(t().row(22), shade(80));
  EXPECT_EQ(t().cell(20, 34).fg, 2);
  EXPECT_EQ(t().cell(20, 34).bg, 4);
  EXPECT_EQ(t().cell(9, 58).bg, 7);
  EXPECT_TRUE(t().wait_until([&] { return !t().cursor_visible(); })) << "the cursor stays visible";

  dir_.write_file("go", "");
  ASSERT_TRUE(UtilsStarted());
  EXPECT_EQ(dir_.read_file("job.out"), Golden(1995) + Golden(1995));
}

TEST_F(Yearplan, NinetyNineStartsUtilsWithoutThePrinter) {
  Start();
  Enter("0099");  // leading zeros are not taken
  ASSERT_TRUE(UtilsStarted());
  EXPECT_FALSE(Exists("lpt1.out"));
}

TEST_F(Yearplan, RefusedEntriesSoundTonesAndAskAgain) {
  Start();
  Enter("");  // Enter alone: "0", tones, the prompt again
  ASSERT_TRUE(WaitTones(2));
  Enter("1583");
  Enter("100");
  // The last refusal's tones are recorded as they start; the prompt, empty
  // again, comes after them.
  ASSERT_TRUE(WaitTones(6));
  ASSERT_TRUE(t().wait_for_row(9, "(since 1584):                 │"));

  t().type("20156");  // the fifth digit is not taken
  ASSERT_TRUE(t().wait_for_row(9, "1584): 2015 "));
  t().send_key("BSpace");
  ASSERT_TRUE(t().wait_for_row(9, "1584): 201  "));
  Enter("5");
  ASSERT_TRUE(t().wait_for("SELECT PRINTER"));
  // Keys the printer prompt does not take. Esc comes right before a key
  // that starts with Esc itself, so it is decoded as a key of its own
  // however the two arrive, and "4" after them is never Alt+4.
  t().type("a");
  t().send_keys({"Left", "Enter", "Escape", "Left"});
  EXPECT_EQ(t().cell(15, 47).ch, " ");
  t().type("4");
  ASSERT_TRUE(t().wait_for("MAKE SURE THE PRINTER IS ONLINE"));
  Enter("0");
  Enter("51");
  ASSERT_TRUE(WaitTones(10));
  t().type("503");  // the third digit is not taken
  ASSERT_TRUE(t().wait_for_row(16, "(up to 50): 50 "));
  t().send_key("Enter");
  ASSERT_TRUE(UtilsStarted());
  EXPECT_EQ(Tones(), Pairs(5, 3));
  std::string pages;
  for (int i = 0; i < 50; ++i) pages += Golden(2015);
  EXPECT_EQ(dir_.read_file("lpt1.out"), pages);
}

// The keypad, which the program puts in application mode, answers every
// prompt: its digits are digits and its Enter is Enter.
TEST_F(Yearplan, TheKeypadAnswersThePrompts) {
  Start();
  t().send_keys({"KP2", "KP0", "KP1", "KP5"});
  ASSERT_TRUE(t().wait_for_row(9, "1584): 2015 "));
  t().send_key("KPEnter");
  ASSERT_TRUE(t().wait_for("SELECT PRINTER"));
  t().send_key("KP4");
  ASSERT_TRUE(t().wait_for("MAKE SURE THE PRINTER IS ONLINE"));
  t().send_keys({"KP1", "KPEnter"});
  ASSERT_TRUE(UtilsStarted());
  EXPECT_EQ(dir_.read_file("lpt1.out"), Golden(2015));
  EXPECT_EQ(Tones(), "");
}

TEST_F(Yearplan, PrinterFaultsEndInTheErrorBoxThenUtils) {
  struct Case {
    std::string printer;
    std::string message;
  };
  const Case cases[] = {
      {"/nonexistent/dir/lpt1", "Device fault"},
      {"|cat >/dev/null; exit 1", "Device fault"},
      {"/dev/full", "Device I/O error"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_.file_path("tones"));
    Start(c.printer);
    Answer("2000", "1", "1");
    ASSERT_TRUE(t().wait_for("ERROR")) << c.printer;
    EXPECT_TRUE(t().wait_for(c.message)) << c.printer;
    EXPECT_TRUE(WaitTones(2)) << c.printer;
    EXPECT_EQ(Tones(), Pairs(1, 1)) << c.printer;
    t().send_key("Enter");
    EXPECT_TRUE(UtilsStarted()) << c.printer;
  }
}

TEST_F(Yearplan, NoUtilsEndsInTheBoxThenTheUntrappedReport) {
  std::filesystem::remove(dir_.file_path("utils"));
  Start();
  Enter("99");
  ASSERT_TRUE(t().wait_for("ERROR"));
  EXPECT_TRUE(t().wait_for("File not found"));
  t().send_key("Enter");
  EXPECT_EQ(t().wait_exit(), 255);
  EXPECT_TRUE(t().wait_for("File not found"));
  EXPECT_TRUE(t().terminal_restored());
}

TEST_F(Yearplan, BreakAtAPromptEndsWithoutUtils) {
  Start();
  t().type("19");
  t().send_key("C-c");
  EXPECT_EQ(t().wait_exit(), 0);  // a started "utils" would still run
  EXPECT_TRUE(t().wait_for("*Break*"));
  EXPECT_FALSE(t().shows("Probe ready"));
  EXPECT_TRUE(t().terminal_restored());
}

TEST_F(Yearplan, BreakWhileThePrinterStallsEndsWithoutUtils) {
  // The spooler takes nothing, so fifty pages fill the pipe and the print
  // run waits on the printer.
  Start("|sleep 100");
  Answer("1995", "4", "50");
  ASSERT_TRUE(t().wait_for("PRINTING ... "));
  t().send_key("C-c");
  EXPECT_EQ(t().wait_exit(), 0);
  EXPECT_TRUE(t().wait_for("*Break*"));
  EXPECT_FALSE(t().shows("ERROR"));
  EXPECT_FALSE(t().shows("Probe ready"));
  EXPECT_TRUE(t().terminal_restored());
}

}  // namespace
