// The print-job dialogue on the headless console: cells, colours, keys,
// refusals and their tones.
#include <array>
#include <string>
#include <vector>

#include "calendar_run.h"
#include "deskutils/textscreen.h"
#include "print_job_dialogue.h"

namespace {

// The code page 437 shade character that fills the screen behind the boxes, in colour 2 on 1.
constexpr uint8_t kShade = 177;

// Positions in these helpers count from 1, as on an 80 by 25 text screen, so the last cell is
// 25,80.
class Dialogue : public caltest::CalendarRun {
 protected:
  calendar::PrintJob job;

  void ExpectCell(int row, int column, uint8_t ch, int fg, int bg) const {
    const du::Cell& cell = CellAt(row, column);
    EXPECT_EQ(cell.ch, ch) << "at " << row << "," << column;
    EXPECT_EQ(cell.fg, fg) << "at " << row << "," << column;
    EXPECT_EQ(cell.bg, bg) << "at " << row << "," << column;
  }
  // Blanks in the text count as cells too: "  99 to exit  " at column 33 checks the characters and
  // colours of columns 33 to 46, not just the visible words.
  void ExpectText(int row, int column, const std::string& text, int fg, int bg) const {
    EXPECT_EQ(TextAt(row, column, static_cast<int>(text.size())), text) << "at " << row << "," << column;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const du::Cell& cell = CellAt(row, column + static_cast<int>(i));
      EXPECT_EQ(cell.fg, fg) << "at " << row << "," << column + i;
      EXPECT_EQ(cell.bg, bg) << "at " << row << "," << column + i;
    }
  }
  // Corners of a box and a cell of each side, in its colours.
  void ExpectBox(int top, int bottom, int left, int right, bool double_line, int fg, int bg) const {
    // Code page 437 line characters: 201, 187, 200, 188, 205 and 186 make the double frame, 218,
    // 191, 192, 217, 196 and 179 the single one.
    const uint8_t tl = double_line ? 201 : 218, tr = double_line ? 187 : 191;
    const uint8_t bl = double_line ? 200 : 192, br = double_line ? 188 : 217;
    const uint8_t h = double_line ? 205 : 196, v = double_line ? 186 : 179;
    ExpectCell(top, left, tl, fg, bg);
    ExpectCell(top, right, tr, fg, bg);
    ExpectCell(bottom, left, bl, fg, bg);
    ExpectCell(bottom, right, br, fg, bg);
    ExpectCell(top, left + 1, h, fg, bg);
    ExpectCell(bottom, right - 1, h, fg, bg);
    ExpectCell(top + 1, left, v, fg, bg);
    ExpectCell(bottom - 1, right, v, fg, bg);
  }
  // One line per tone in the order they sounded; a refused entry adds "400 3" and "200 3", and an
  // empty string means silence.
  std::string Tones() const { return Read("tones"); }
};

TEST_F(Dialogue, ScreenAtTheYearPrompt) {
  // A Check placed among the keys runs when the input reaches it, so the screen is examined while
  // the prompt is still waiting for the next key.
  Script({caltest::Check([this] {
            EXPECT_FALSE(screen().cursor_visible());
            // The hidden cursor still has a position, and the echo starts there: the prompt's 47
            // characters from column 10 end at 56, so the year begins at 57.
            EXPECT_EQ(du::CursorRow(), 10);
            EXPECT_EQ(du::CursorColumn(), 57);
            for (int row : {1, 5, 25}) {
              ExpectCell(row, 1, kShade, 2, 1);
              ExpectCell(row, 80, kShade, 2, 1);
            }
            ExpectBox(2, 4, 23, 58, true, 0, 7);
            ExpectCell(3, 24, ' ', 0, 7);
            ExpectText(3, 33, "PRINT CALENDAR", 4, 7);
            // Column 59 is the first one right of the title box, so shade here shows that the box
            // stops at 58.
            ExpectCell(3, 59, kShade, 2, 1);
            ExpectBox(9, 11, 8, 73, false, 0, 7);
            ExpectText(10, 10, "    To print calendar enter year (since 1584): ", 0, 7);
            ExpectCell(10, 57, ' ', 0, 7);
            ExpectText(12, 33, "  99 to exit  ", 0, 7);
            ExpectCell(12, 32, kShade, 2, 1);
          }),
          "99\r"});
  EXPECT_EQ(Run([this] { calendar::AskPrintJob(job); }), "utils");
  EXPECT_FALSE(Exists("lpt1.out"));  // the printer was never opened
}

TEST_F(Dialogue, ScreensAtThePrinterAndCopiesPrompts) {
  // Year and copies are closed with Enter, but the printer choice is a single key that is taken at
  // once.
  Script({"1995\r", caltest::Check([this] {
            ExpectBox(8, 17, 24, 57, false, 0, 2);
            ExpectText(9, 33, "SELECT PRINTER", 0, 2);
            ExpectText(11, 26, "1 = Hewlett Packard and compat.", 0, 2);
            ExpectText(12, 26, "2 = Epson and compat.", 0, 2);
            ExpectText(13, 26, "3 = IBM and compat.            ", 0, 2);
            ExpectText(14, 26, "4 = Others                     ", 0, 2);
            ExpectText(16, 30, " Select a number: ", 0, 2);
            ExpectCell(16, 48, ' ', 0, 2);
            EXPECT_EQ(du::CursorColumn(), 48);
            // The printer box reaches to column 57 and covers the first digit of the echoed 1995,
            // which leaves "995" from column 58.
            ExpectText(10, 58, "995", 0, 7);  // the year beside the printer box
          }),
          "2", caltest::Check([this] {
            ExpectBox(16, 18, 12, 68, false, 0, 3);
            ExpectText(16, 25, " MAKE SURE THE PRINTER IS ONLINE ", 0, 3);
            ExpectText(17, 15, "How many copies do you want to print (up to 50): ", 0, 3);
            EXPECT_EQ(du::CursorRow(), 17);
            EXPECT_EQ(du::CursorColumn(), 64);
            ExpectCell(15, 24, 179, 0, 2);  // the printer box's rows above stay
          }),
          "12\r"});
  // The dialogue returns with the "PRINTING ... " box already drawn; the caller only has to print.
  calendar::AskPrintJob(job);

  // The last picture: every box where the later ones leave it.
  ExpectBox(2, 4, 23, 58, true, 0, 7);
  ExpectCell(9, 8, 218, 0, 7);
  ExpectCell(11, 73, 217, 0, 7);
  ExpectText(10, 58, "995", 0, 7);
  // The printer box's right side stands where the first digit of the year was echoed.
  ExpectCell(10, 57, 179, 0, 2);
  ExpectCell(8, 24, 218, 0, 2);
  ExpectText(14, 26, "4 = Others", 0, 2);
  ExpectText(16, 25, " MAKE SURE THE PRINTER IS ONLINE ", 0, 3);
  ExpectText(17, 64, "12", 0, 3);
  ExpectCell(18, 68, 217, 0, 3);
  // The copies box ends at row 18 and the printing box begins at row 20, so the background must
  // show through on row 19.
  ExpectCell(19, 40, kShade, 2, 1);
  ExpectBox(20, 22, 30, 51, true, 2, 4);
  ExpectText(21, 35, "PRINTING ... ", 2, 4);
  ExpectCell(21, 34, ' ', 2, 4);
  ExpectCell(23, 40, kShade, 2, 1);
  EXPECT_FALSE(screen().cursor_visible());
  // The boxes use several colour pairs; the current text colours must be 7 on 0 again when the
  // dialogue returns.
  EXPECT_EQ(console_->text_fg, 7);
  EXPECT_EQ(console_->text_bg, 0);

  EXPECT_EQ(job.calendarYear, 1995);
  EXPECT_EQ(job.copies, 12);
  EXPECT_EQ(job.printerDevice, "LPT1:");
  EXPECT_EQ(du::FixedTextValue(job.printerChoice), "2");
  // The title is 35 blanks and then each digit of the year followed by a blank, 43 characters in
  // all.
  EXPECT_EQ(job.titleLine, std::string(35, ' ') + "1 9 9 5 ");
  EXPECT_EQ(job.titleEnd, "");
  EXPECT_EQ(Tones(), "");
}

// The screen as the box and text tables lay it out, built up picture by
// picture and compared cell by cell with what the dialogue drew.
class Picture {
 public:
  // Starts as the bare background, so a cell that no box or text covers is expected to stay shade.
  Picture() {
    for (auto& row : cells_) row.fill(du::Cell{kShade, 2, 1});
  }
  // Fills the inside with blanks as well, so a later box wipes out whatever lay under it, just as
  // on the screen. Calls must therefore follow the drawing order wherever boxes overlap.
  Picture& Box(bool double_line, int fg, int bg, int top, int bottom, int left, int right) {
    const uint8_t h = double_line ? 205 : 196, v = double_line ? 186 : 179;
    for (int row = top; row <= bottom; ++row) {
      for (int col = left; col <= right; ++col) {
        uint8_t ch = ' ';
        // The row test comes first, so the corners get the horizontal line here and are replaced
        // by their own characters after the loop.
        if (row == top || row == bottom) ch = h;
        else if (col == left || col == right) ch = v;
        Put(row, col, ch, fg, bg);
      }
    }
    Put(top, left, double_line ? 201 : 218, fg, bg);
    Put(top, right, double_line ? 187 : 191, fg, bg);
    Put(bottom, left, double_line ? 200 : 192, fg, bg);
    Put(bottom, right, double_line ? 188 : 217, fg, bg);
    return *this;
  }
  Picture& Text(int row, int column, const std::string& text, int fg, int bg) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]), fg, bg);
    return *this;
  }
  // The first cell that differs, or "" when every cell is as laid out.
  std::string Difference(const du::Screen& screen) const {
    // Counts from 1 so that the report names positions as the tests write them; both the table and
    // the screen are indexed from 0.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const du::Cell& want = cells_[row - 1][col - 1];
        const du::Cell& got = screen.at(row - 1, col - 1);
        if (want.ch != got.ch || want.fg != got.fg || want.bg != got.bg)
          return "at " + std::to_string(row) + "," + std::to_string(col) + ": want " +
                 std::to_string(want.ch) + " " + std::to_string(want.fg) + "/" + std::to_string(want.bg) +
                 ", got " + std::to_string(got.ch) + " " + std::to_string(got.fg) + "/" +
                 std::to_string(got.bg);
      }
    }
    return "";
  }

 private:
  // Turns a position counted from 1 into table indexes: row 25, column 80 is stored in
  // cells_[24][79].
  void Put(int row, int col, uint8_t ch, int fg, int bg) {
    cells_[row - 1][col - 1] = du::Cell{ch, static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)};
  }
  std::array<std::array<du::Cell, 80>, 25> cells_;
};

// Passes every write on to the screen and notes the rows the shade went to.
class ShadeRows : public du::TextTarget {
 public:
  explicit ShadeRows(du::Screen& screen) : screen_(screen) {}
  int rows() const override { return screen_.rows(); }
  int columns() const override { return screen_.columns(); }
  void put_char(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) override {
    // Rows arrive counted from 0 and are noted from 1. A run of shade in one row is noted once, so
    // 80 writes to row 24 add a single 25, but going back to a row after another one adds it
    // again.
    if (ch == kShade && (rows_.empty() || rows_.back() != row + 1)) rows_.push_back(row + 1);
    screen_.put(row, col, du::Cell{ch, fg, bg});
  }
  void clear(uint8_t fg, uint8_t bg) override { screen_.fill(du::Cell{' ', fg, bg}); }
  const std::vector<int>& rows_written() const { return rows_; }

 private:
  du::Screen& screen_;
  std::vector<int> rows_;
};

TEST_F(Dialogue, EveryCellOfEachPicture) {
  // Holds what the screen should show at the current step; the script below extends it as the
  // dialogue moves on.
  Picture picture;
  picture.Box(true, 0, 7, 2, 4, 23, 58)
      .Text(3, 33, "PRINT CALENDAR", 4, 7)
      .Box(false, 0, 7, 9, 11, 8, 73)
      .Text(12, 33, "  99 to exit  ", 0, 7)
      .Text(10, 10, "    To print calendar enter year (since 1584): ", 0, 7);
  ShadeRows shade(console_->screen());
  // Must be in place before the dialogue starts, because the shade is the first layer drawn, under
  // the boxes.
  console_->text_target = &shade;
  // The check holds the picture by reference and compares it only when the script gets there, so
  // it sees the additions made by the Checks before it.
  auto expect_picture = [this, &picture](const char* when) {
    return caltest::Check([this, &picture, when] {
      EXPECT_EQ(picture.Difference(screen()), "") << when;
      EXPECT_FALSE(screen().cursor_visible()) << when;
    });
  };
  // Each change to the picture comes just before the comparison that needs it. The year is laid
  // down before the printer box, whose right side then covers the "1" at column 57 as on the
  // screen.
  Script({expect_picture("year prompt"), "1995\r", caltest::Check([&picture] {
            picture.Text(10, 57, "1995", 0, 7)
                .Box(false, 0, 2, 8, 17, 24, 57)
                .Text(9, 33, "SELECT PRINTER", 0, 2)
                .Text(11, 26, "1 = Hewlett Packard and compat.", 0, 2)
                .Text(12, 26, "2 = Epson and compat.", 0, 2)
                .Text(13, 26, "3 = IBM and compat.            ", 0, 2)
                .Text(14, 26, "4 = Others                     ", 0, 2)
                .Text(16, 30, " Select a number: ", 0, 2);
          }),
          expect_picture("printer prompt"), "2", caltest::Check([&picture] {
            picture.Text(16, 48, "2", 0, 2)
                .Box(false, 0, 3, 16, 18, 12, 68)
                .Text(16, 25, " MAKE SURE THE PRINTER IS ONLINE ", 0, 3)
                .Text(17, 15, "How many copies do you want to print (up to 50): ", 0, 3);
          }),
          expect_picture("copies prompt"), "12\r"});
  calendar::AskPrintJob(job);
  // The recorder is a local of this test while the console belongs to the fixture, so the console
  // must let go of it before the test ends.
  console_->text_target = nullptr;
  picture.Text(17, 64, "12", 0, 3).Box(true, 2, 4, 20, 22, 30, 51).Text(21, 35, "PRINTING ... ", 2, 4);
  EXPECT_EQ(picture.Difference(screen()), "") << "printing";
  EXPECT_FALSE(screen().cursor_visible());
  // The shade went on from the bottom row up, once per row.
  std::vector<int> bottom_up;
  for (int row = 25; row >= 1; --row) bottom_up.push_back(row);
  // Equality also rules out shade written later, for instance to repair the background under a
  // box, since that would add further rows.
  EXPECT_EQ(shade.rows_written(), bottom_up);
}

TEST_F(Dialogue, RefusalsSoundTwoTonesAndAskAgain) {
  // 1583 is one below the lowest year and 1584 is the first one taken; 100, 1 and an empty entry
  // are refused as well.
  Script({"1583\r", caltest::Check([this] {
            EXPECT_EQ(Tones(), "400 3\n200 3\n");
            ExpectCell(10, 57, ' ', 0, 7);  // the old echo is gone
            ExpectText(10, 10, "    To print calendar", 0, 7);
          }),
          "100\r", "1\r", "\r", "1584\r",
          // At the printer prompt every other key passes without a sound.
          "a", "\x1b", "\r", "5", "0", du::ScanKey(du::scan::kLeft), caltest::Check([this] {
            // Four pairs for the four refused years; the six keys at the printer prompt have added
            // nothing.
            EXPECT_EQ(Tones(), "400 3\n200 3\n400 3\n200 3\n400 3\n200 3\n400 3\n200 3\n");
            ExpectCell(16, 48, ' ', 0, 2);
          }),
          "4", "51\r", caltest::Check([this] { ExpectCell(17, 64, ' ', 0, 3); }), "\r", "0\r", "50\r"});
  calendar::AskPrintJob(job);
  EXPECT_EQ(job.calendarYear, 1584);
  EXPECT_EQ(du::FixedTextValue(job.printerChoice), "4");
  EXPECT_EQ(job.copies, 50);
  std::string refusals;
  // Seven refusals: the years 1583, 100, 1 and the empty entry, then the copies 51, the empty
  // entry and 0. The limit itself, 50, is accepted.
  for (int i = 0; i < 7; ++i) refusals += "400 3\n200 3\n";
  EXPECT_EQ(Tones(), refusals);
}

TEST_F(Dialogue, YearsAcceptedAndLeapFebruaries) {
  struct Case {
    const char* keys;
    int year;
    int february;
  };
  // Century years are leap years only when 400 divides them, hence 29 days for 1600 and 2000 but
  // 28 for 1700, 1800 and 1900.
  const Case cases[] = {
      {"1584\r", 1584, 29}, {"1600\r", 1600, 29}, {"1700\r", 1700, 28}, {"1800\r", 1800, 28},
      {"1900\r", 1900, 28}, {"1995\r", 1995, 28}, {"1996\r", 1996, 29}, {"2000\r", 2000, 29},
      {"9999\r", 9999, 28}, {"19956\r", 1995, 28},  // a fifth digit is not taken
  };
  for (const Case& c : cases) {
    // A new job for each case, so that a February set to 29 by one year cannot carry over into the
    // next.
    calendar::PrintJob fresh;
    Script({c.keys, "1", "1\r"});
    calendar::AskPrintJob(fresh);
    EXPECT_EQ(fresh.calendarYear, c.year) << c.keys;
    // The table is indexed by month number: 2 is February and 9 is September.
    EXPECT_EQ(fresh.monthTable[2].dayCount, c.february) << c.keys;
    EXPECT_EQ(fresh.monthTable[1].dayCount, 31) << c.keys;
    EXPECT_EQ(du::FixedTextValue(fresh.monthTable[9].monthName), " S E P T E M B E R ") << c.keys;
  }
  EXPECT_EQ(Tones(), "");
}

// The exit is decided by the number, not by the keys typed: "0099" has the value 99 and leaves as
// "99" does.
TEST_F(Dialogue, LeadingZerosGiveNinetyNine) {
  Script({"0099\r"});
  EXPECT_EQ(Run([this] { calendar::AskPrintJob(job); }), "utils");
}

TEST_F(Dialogue, InputNumberEchoAndEditing) {
  struct Case {
    std::vector<caltest::Step> keys;
    // The most digits that are taken; with 2, the keys "905" give 90 and the last digit is dropped
    // without a tone.
    int digits;
    int value;
    // Five cells, one more than the longest entry, so digits left behind by editing would show.
    // The echo is the number and not the keys: "0099" shows "99", and Enter alone shows "0".
    std::string echo;  // the cells from the start on
  };
  const Case cases[] = {
      {{"1995\r"}, 4, 1995, "1995 "},
      {{"19956\r"}, 4, 1995, "1995 "},
      {{"\r"}, 4, 0, "0    "},
      {{"0099\r"}, 4, 99, "99   "},
      {{"100\r"}, 4, 100, "100  "},
      {{"19\b\r"}, 4, 1, "1    "},
      {{"1\b\r"}, 4, 0, "0    "},
      {{"\b\b12\r"}, 4, 12, "12   "},
      {{"a1\x1b", du::ScanKey(du::scan::kLeft), "2\r"}, 4, 12, "12   "},
      {{"905\r"}, 2, 90, "90   "},
  };
  for (const Case& c : cases) {
    // Clearing in 7 on 0 removes the echo of the case before; the switch to 1 on 3 afterwards
    // makes the colours checked below come from the echo alone.
    du::SetTextColours(7, 0);
    du::ClearScreen();
    du::SetTextColours(1, 3);
    du::PlaceCursor(5, 10);
    Script(c.keys);
    EXPECT_EQ(calendar::InputNumber(static_cast<int16_t>(c.digits)), c.value) << c.echo;
    EXPECT_EQ(TextAt(5, 10, 5), c.echo);
    EXPECT_EQ(CellAt(5, 10).fg, 1);
    EXPECT_EQ(CellAt(5, 10).bg, 3);
  }
  EXPECT_EQ(Tones(), "");
}

TEST_F(Dialogue, BreakAtAPromptEndsWithoutUtils) {
  // Character 3 is the break key, here pressed in the middle of the year. AskPrintJob is called
  // without Run so that the exception reaches the test.
  Script({"19", du::CharKey(3)});
  EXPECT_THROW(calendar::AskPrintJob(job), du::BreakRequest);
  EXPECT_EQ(started_, "");
}

}  // namespace
