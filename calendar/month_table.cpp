/*
 * Turns a flat list of texts into the month table. Each month takes three items in a row, and
 * position alone tells them apart, so the list and the reads in the loop must keep the same order.
 */
#include <string_view>

#include "constant_data.h"
#include "print_job.h"

namespace calendar {

namespace {

// Name as printed, abbreviation and day count of each month.
constexpr std::string_view kMonthData[] = {
    "   J A N U A R Y   ", "Jan", "31",  //
    "  F E B R U A R Y  ", "Feb", "28",  //
    "     M A R C H     ", "Mar", "31",  //
    "     A P R I L     ", "Apr", "30",  //
    "       M A Y       ", "May", "31",  //
    "      J U N E      ", "Jun", "30",  //
    "      J U L Y      ", "Jul", "31",  //
    "    A U G U S T    ", "Aug", "31",  //
    " S E P T E M B E R ", "Sep", "30",  //
    "   O C T O B E R   ", "Oct", "31",  //
    "  N O V E M B E R  ", "Nov", "30",  //
    "  D E C E M B E R  ", "Dec", "31",  //
};

}  // namespace

// Each call reads from the start with a new reader and puts February back to 28 days.
void LoadMonthTable(MonthTable& monthTable) {
  ConstantData data(kMonthData);
  for (int month = 1; month <= 12; ++month) {
    MonthInfo& info = monthTable[month];
    du::AssignFixedText(info.monthName, data.ReadDataItem());
    du::AssignFixedText(info.monthAbbrev, data.ReadDataItem());
    info.dayCount = data.ReadDataNumber();
  }
}

}  // namespace calendar
