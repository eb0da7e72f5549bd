// The month table and the values of one print job: the dialogue fills
// them, the year page and the copy loop read them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "deskutils/text.h"

namespace calendar {

struct MonthInfo {
  du::FixedText monthName{19};
  du::FixedText monthAbbrev{3};
  int16_t dayCount = 0;
  // Working fields of the year page.
  int16_t nextDay = 0;
  int16_t weekdayColumn = 0;  // 0 Sunday to 6 Saturday; 7: the week line is full
};

// Months 1 (January) to 12 (December); entry 0 is not used.
using MonthTable = std::array<MonthInfo, 13>;

// Fills the twelve months from the program's constant data, in month order.
void LoadMonthTable(MonthTable& monthTable);

struct PrintJob {
  MonthTable monthTable;
  int16_t calendarYear = 0;
  int16_t copies = 0;
  std::string printerDevice;
  du::FixedText printerChoice{1};
  std::string titleLine;
  std::string titleEnd;
};

}  // namespace calendar
