// The weekday computation and the year page.
#pragma once

#include <cstdint>

#include "print_job.h"

namespace calendar {

// 0 Sunday to 6 Saturday, for the Gregorian dates of the years 1584 to 9999.
int16_t DayOfWeek(int16_t month, int16_t day, int16_t year);

// Writes one page, twelve months in four blocks of three, ended by a form
// feed, to file number 1. Overwrites the months' working fields, so every
// call writes the same page.
void PrintYearPage(PrintJob& job);

}  // namespace calendar
