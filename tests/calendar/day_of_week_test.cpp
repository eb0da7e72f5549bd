/*
 * Compares calendar::DayOfWeek, which takes month, day and year and returns 0 for Sunday to 6 for
 * Saturday, with the standard chrono calendar on every first of a month from 1584 to 9999, then
 * with a few fixed dates.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "year_page.h"

namespace {

TEST(DayOfWeek, FirstOfEveryMonthIsTheGregorianWeekday) {
  using namespace std::chrono;
  for (int y = 1584; y <= 9999; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      unsigned expected = weekday(sys_days(year(y) / month(m) / day(1))).c_encoding();
      int16_t got = calendar::DayOfWeek(static_cast<int16_t>(m), 1, static_cast<int16_t>(y));
      // ASSERT stops at the first wrong month instead of reporting up to 100992 of them.
      ASSERT_EQ(got, static_cast<int16_t>(expected)) << y << "-" << m;
    }
  }
}

TEST(DayOfWeek, KnownDates) {
  EXPECT_EQ(calendar::DayOfWeek(1, 1, 1995), 0);  // Sunday
  EXPECT_EQ(calendar::DayOfWeek(1, 1, 2000), 6);  // Saturday
  EXPECT_EQ(calendar::DayOfWeek(1, 1, 1584), 0);
  EXPECT_EQ(calendar::DayOfWeek(7, 1, 1995), 6);
  EXPECT_EQ(calendar::DayOfWeek(2, 1, 2015), 0);
  EXPECT_EQ(calendar::DayOfWeek(2, 29, 2000), 2);  // a day other than the 1st
  EXPECT_EQ(calendar::DayOfWeek(12, 31, 9999), 5);
}

}  // namespace
