/*
 * Lays out a calendar year for the printer line by line, with three months side by side.
 * PrintYearPage writes the titles and hands each quarter to PrintBlock, where nextDay and
 * weekdayColumn in the job's month table carry each month from one week line to the next. Titles,
 * month names, day counts and the year must already be set.
 */
#include "year_page.h"

#include "deskutils/files.h"
#include "deskutils/text.h"

namespace calendar {

namespace {

constexpr int kPrinter = 1;
constexpr char kWeekdayHeader[] = "Su Mo Tu We Th Fr Sa";

// The first column of position b (0, 1, 2) of a block.
int BlockColumn(int b) { return 6 + 24 * b; }

void PrintBlock(PrintJob& job, int firstMonth) {
  MonthTable& months = job.monthTable;
  for (int b = 0; b < 3; ++b) {
    du::PrintTab(kPrinter, BlockColumn(b));
    du::PrintText(kPrinter, du::FixedTextValue(months[firstMonth + b].monthName));
  }
  du::PrintLine(kPrinter, "");
  du::PrintLine(kPrinter, "");
  for (int b = 0; b < 3; ++b) {
    MonthInfo& month = months[firstMonth + b];
    du::PrintTab(kPrinter, BlockColumn(b));
    du::PrintText(kPrinter, kWeekdayHeader);
    month.weekdayColumn = DayOfWeek(static_cast<int16_t>(firstMonth + b), 1, job.calendarYear);
    month.nextDay = 1;
  }
  du::PrintLine(kPrinter, "");
  // Six lines cover the longest case, 31 days from a Saturday: 1 + 28 + 2.
  for (int week = 0; week < 6; ++week) {
    // The gap to each day is counted from the last column written.
    int col = 1;
    for (int b = 0; b < 3; ++b) {
      MonthInfo& month = months[firstMonth + b];
      while (month.nextDay <= month.dayCount && month.weekdayColumn < 7) {
        // A month starting on Wednesday (column 3) in the first block gets 9 + 0 + 6 - 1 = 14
        // spaces, and col becomes 17.
        int gap = 3 * month.weekdayColumn + 24 * b + 6 - col;
        du::PrintSpaces(kPrinter, gap);
        du::PrintWithFormat(kPrinter, "##", month.nextDay);
        col = col + gap + 2;
        month.nextDay = static_cast<int16_t>(month.nextDay + 1);
        month.weekdayColumn = static_cast<int16_t>(month.weekdayColumn + 1);
      }
      if (month.weekdayColumn > 6) month.weekdayColumn = 0;
    }
    du::PrintLine(kPrinter, "");
  }
  for (int i = 0; i < 3; ++i) du::PrintLine(kPrinter, "");
}

}  // namespace

void PrintYearPage(PrintJob& job) {
  du::PrintLine(kPrinter, "");
  du::PrintLine(kPrinter, job.titleLine);
  du::PrintLine(kPrinter, job.titleEnd);
  for (int quarter = 1; quarter <= 10; quarter += 3) PrintBlock(job, quarter);
  du::PrintText(kPrinter, du::CharacterFromCode(12));
}

}  // namespace calendar
