/*
 * Asks for the year, printer and number of copies on a text screen and leaves the answers in the
 * PrintJob. The questions run in a fixed order, each drawing its box over the screen so far. Year
 * and copies are asked again, after two tones, until they are in range. Keys are read by polling,
 * and the number entry does its own echo and erasing.
 */
#include "print_job_dialogue.h"

#include <string>

#include "deskutils/files.h"
#include "deskutils/numbers.h"
#include "deskutils/program.h"
#include "deskutils/text.h"
#include "deskutils/textscreen.h"

namespace calendar {

namespace {

constexpr int kShade = 177;

// Character codes of a frame's corners and edges, used by DrawBox.
struct LineStyle {
  int topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr LineStyle kDouble{201, 187, 200, 188, 205, 186};
constexpr LineStyle kSingle{218, 191, 192, 217, 196, 179};

// Every box is drawn the same way and covers whatever lay under it.
void DrawBox(const LineStyle& line, int foreground, int background, int top, int bottom, int left,
             int right) {
  du::SetTextColours(foreground, background);
  // The edge leaves room for the two corners: left 8 and right 73 give 64 characters between them,
  // 66 columns in all.
  std::string inner = du::RepeatCharacter(right - left - 1, line.horizontal);
  du::PlaceCursor(top, left);
  du::PrintText(du::JoinText(du::CharacterFromCode(line.topLeft), inner, du::CharacterFromCode(line.topRight)));
  for (int row = top + 1; row < bottom; ++row) {
    du::PlaceCursor(row, left);
    du::PrintText(du::CharacterFromCode(line.vertical));
    du::PrintTab(right);
    du::PrintText(du::CharacterFromCode(line.vertical));
  }
  du::PlaceCursor(bottom, left);
  du::PrintText(
      du::JoinText(du::CharacterFromCode(line.bottomLeft), inner, du::CharacterFromCode(line.bottomRight)));
}

void TextAt(int row, int column, const std::string& text) {
  du::PlaceCursor(row, column);
  du::PrintText(text);
}

void RefusalTones() {
  du::PlayTone(400, 3);
  du::PlayTone(200, 3);
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

void DrawBackground() {
  du::ClearScreen();
  du::PlaceCursor(1, 1, 0);
  du::SetTextColours(2, 1);
  std::string shade = du::RepeatCharacter(80, kShade);
  for (int row = 25; row >= 1; --row) TextAt(row, 1, shade);
}

void AskYear(PrintJob& job) {
  for (;;) {
    DrawBox(kSingle, 0, 7, 9, 11, 8, 73);
    TextAt(12, 33, "  99 to exit  ");
    TextAt(10, 10, "    To print calendar enter year (since 1584): ");
    job.calendarYear = InputNumber(4);
    // 99 has to be tested before the range, which would refuse it as a year below 1584.
    if (job.calendarYear == 99) {
      du::CloseFiles(1);
      du::StartProgram("utils");
    }
    if (job.calendarYear >= 1584) return;
    RefusalTones();
  }
}

void AskPrinter(PrintJob& job) {
  // The device is the same for all four choices; the choice itself is only stored in the job.
  job.printerDevice = "LPT1:";
  DrawBox(kSingle, 0, 2, 8, 17, 24, 57);
  TextAt(9, 33, "SELECT PRINTER");
  TextAt(11, 26, "1 = Hewlett Packard and compat.");
  TextAt(12, 26, "2 = Epson and compat.");
  TextAt(13, 26, "3 = IBM and compat.            ");
  TextAt(14, 26, "4 = Others                     ");
  TextAt(16, 30, " Select a number: ");
  // Any key but 1 to 4 is passed over without a sound.
  do {
    du::AssignFixedText(job.printerChoice, du::UpperCase(du::ReadKeyNoWait()));
  } while (du::FindText("1234", du::FixedTextValue(job.printerChoice)) == 0);
  du::PrintText(du::FixedTextValue(job.printerChoice));
}

void AskCopies(PrintJob& job) {
  for (;;) {
    DrawBox(kSingle, 0, 3, 16, 18, 12, 68);
    du::PlaceCursor(16, 25);
    du::PrintLine(" MAKE SURE THE PRINTER IS ONLINE ");
    TextAt(17, 15, "How many copies do you want to print (up to 50): ");
    job.copies = InputNumber(2);
    if (job.copies >= 1 && job.copies <= 50) return;
    RefusalTones();
  }
}

// The page's title lines; the printer choice puts no printer codes in them.
void SetTitles(PrintJob& job) {
  // Blanks around the number are trimmed so that the length counts digits alone and the centring
  // holds.
  std::string yearText = du::TrimLeft(du::TrimRight(du::NumberToText(job.calendarYear)));
  int length = du::TextLength(yearText);
  // Each digit is followed by a space, so a year takes twice its length, and one space less for
  // each digit keeps it centred. For 2024, 35 spaces come before "2 0 2 4 ".
  job.titleLine = du::Spaces(39 - length);
  for (int position = 1; position <= length; ++position)
    job.titleLine = du::JoinText(job.titleLine, du::SubText(yearText, position, 1), " ");
  job.titleEnd.clear();
}

}  // namespace

void AskPrintJob(PrintJob& job) {
  DrawBackground();
  DrawBox(kDouble, 0, 7, 2, 4, 23, 58);
  du::SetTextColours(4, 7);
  TextAt(3, 33, "PRINT CALENDAR");
  LoadMonthTable(job.monthTable);
  AskYear(job);
  // This must follow both the table load, which writes 28, and the year question.
  if (IsLeapYear(job.calendarYear)) job.monthTable[2].dayCount = 29;
  AskPrinter(job);
  AskCopies(job);
  DrawBox(kDouble, 2, 4, 20, 22, 30, 51);
  TextAt(21, 35, "PRINTING ... ");
  SetTitles(job);
  du::SetTextColours(7, 0);
}

// Reads digits until Enter and returns their value. The echo starts at the cursor, so callers
// print the prompt just before. With at most 4 digits the value stays within 9999 and fits 16
// bits; 5 digits could overflow it.
int16_t InputNumber(int16_t maxDigits) {
  int row = du::CursorRow();
  int column = du::CursorColumn();
  int16_t digitCount = 0;
  int16_t value = 0;
  for (;;) {
    std::string key;
    while (key.empty()) key = du::ReadKeyNoWait();
    // Once maxDigits is reached, further digits are passed over, while backspace and Enter still
    // work.
    if (du::CompareText(key, "0") >= 0 && du::CompareText(key, "9") <= 0 && digitCount < maxDigits) {
      // A leading 0 is not taken.
      if (digitCount > 0 || key != "0") {
        value = static_cast<int16_t>(value * 10 + static_cast<int>(du::TextToNumber(key)));
        ++digitCount;
        du::PrintText(key);
        ++column;
      }
    } else if (key == "\b" && digitCount > 0) {
      // Dividing by ten and rounding down drops the last digit: 202 becomes 20.
      value = static_cast<int16_t>(du::Floor(value / 10.0));
      --digitCount;
      --column;
      // The cursor is placed twice because printing the blank over the digit moves it on again.
      du::PlaceCursor(row, column);
      du::PrintText(" ");
      du::PlaceCursor(row, column);
    }
    if (key == "\r") break;
  }
  // Enter with no digits shows and returns 0, which the year and copies questions both refuse.
  if (value == 0) du::PrintText("0");
  return value;
}

}  // namespace calendar
