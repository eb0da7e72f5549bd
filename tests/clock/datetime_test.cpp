/*
 * Checks how instants become text and numbers, and how text becomes an instant or a time format.
 * Instants are microsecond counts built by MakeInstant; the tests that read the current time
 * install a TimeSourceScope first, so their results do not depend on the real clock. The
 * formatting tests pass a day number from DateValue straight in instead. Tables of cases drive one
 * function at a time, and the message names the case that failed.
 */
#include "deskutils/datetime.h"

#include <gtest/gtest.h>

#include "deskutils/errors.h"

namespace du {
namespace {

// 86400e6 is the number of microseconds in a day, so the quotient is whole days with the time as
// fraction: 18:00 gives .75.
double DateValue(int year, int month, int day, int hour, int minute, int second, int hundredths = 0) {
  return static_cast<double>(MakeInstant(year, month, day, hour, minute, second, hundredths)) / 86400e6;
}

TEST(CurrentTimeText, RoundsHundredthsToTheNearestSecondWithoutWrappingTheHour) {
  struct Case {
    int hour, minute, second, hundredths;
    const char* text;
  };
  const Case cases[] = {
      {10, 0, 5, 0, "10:00:05"},   {10, 0, 5, 49, "10:00:05"},   {10, 0, 5, 50, "10:00:06"},
      {9, 59, 59, 50, "10:00:00"}, {23, 59, 59, 49, "23:59:59"}, {23, 59, 59, 50, "24:00:00"},
      {0, 0, 0, 0, "00:00:00"},
  };
  for (const Case& c : cases) {
    LocalMicroseconds now = MakeInstant(1995, 9, 30, c.hour, c.minute, c.second, c.hundredths);
    // The scope lives for one pass only, so the next case installs its own time.
    TimeSourceScope scope([now] { return now; });
    EXPECT_EQ(CurrentTimeText(), c.text)
        << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths;
  }
}

TEST(CurrentDateTime, DaysSinceTheEndOf1899WithTheTimeAsFraction) {
  TimeSourceScope scope([] { return MakeInstant(1995, 9, 30, 18, 0, 0); });
  EXPECT_DOUBLE_EQ(CurrentDateTime(), 34972.75);
  // Installed while the first scope is still alive: the newest source answers, and the two unwind
  // in reverse order.
  TimeSourceScope epoch([] { return MakeInstant(1899, 12, 30); });
  EXPECT_DOUBLE_EQ(CurrentDateTime(), 0.0);
}

TEST(MillisecondsToNextSecond, CountsToTheNextHalfSecondMark) {
  // The mark lies at .50: from .49 it is 10 ms away, at .50 itself a full second, and from .75 it
  // is 250 ms to the second plus 500.
  for (auto [hundredths, ms] : {std::pair{0, 500}, {49, 10}, {50, 1000}, {75, 750}}) {
    TimeSourceScope scope([h = hundredths] { return MakeInstant(2000, 1, 1, 12, 0, 0, h); });
    EXPECT_EQ(MillisecondsToNextSecond(), ms) << hundredths;
  }
}

TEST(FormatDateTime, ThePicturesInBothKindsOfCountry) {
  const TimeFormat h24{false, ':'};
  const TimeFormat h12{true, ':'};
  const TimeFormat dotted{false, '.'};
  struct Case {
    double value;
    const char* picture;
    TimeFormat format;
    const char* text;
  };
  // A fraction of .50 or more rounds up, and here the carry reaches the date: 23:59:59.60 on
  // December 31, 1999 reads as 00:00:00 on January 1, 2000, not as 24:00:00 like CurrentTimeText.
  const Case cases[] = {
      {DateValue(1995, 9, 30, 10, 0, 5), "hh:mm:ss", h24, "10:00:05"},
      {DateValue(1995, 9, 30, 9, 5, 7), "hh:mm:ss", h12, "09:05:07"},
      {DateValue(1995, 9, 30, 9, 5, 7), "hh:mm:ss", dotted, "09.05.07"},
      {DateValue(1995, 9, 30, 9, 5, 7), "ttttt", h24, "9:05:07"},
      {DateValue(1995, 9, 30, 9, 5, 7), "ttttt", dotted, "9.05.07"},
      {DateValue(1995, 9, 30, 21, 5, 7), "ttttt", h24, "21:05:07"},
      {DateValue(1995, 9, 30, 10, 0, 5), "ttttt", h12, "10:00:05 AM"},
      {DateValue(1995, 9, 30, 21, 5, 7), "ttttt", h12, "9:05:07 PM"},
      {DateValue(1995, 9, 30, 0, 30, 0), "ttttt", h12, "12:30:00 AM"},
      {DateValue(1995, 9, 30, 12, 0, 0), "ttttt", h12, "12:00:00 PM"},
      {DateValue(1995, 9, 30, 0, 0, 0), "ttttt", h24, "0:00:00"},
      {DateValue(1995, 9, 30, 10, 0, 5, 50), "hh:mm:ss", h24, "10:00:06"},
      {DateValue(1995, 9, 30, 10, 0, 5), "mmmm d, yyyy", h24, "September 30, 1995"},
      {DateValue(1995, 10, 1, 0, 0, 1), "mmmm d, yyyy", h24, "October 1, 1995"},
      {DateValue(1995, 1, 5, 12, 0, 0), "d mmmm, yyyy", h24, "5 January, 1995"},
      {DateValue(2000, 2, 29, 8, 0, 0), "d mmmm, yyyy", h24, "29 February, 2000"},
      {DateValue(1999, 12, 31, 23, 59, 59, 60), "mmmm d, yyyy", h24, "January 1, 2000"},
      {DateValue(1999, 12, 31, 23, 59, 59, 60), "hh:mm:ss", h24, "00:00:00"},
      {0.0, "mmmm d, yyyy", h24, "December 30, 1899"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(c.value, c.picture, c.format), c.text) << c.value << " " << c.picture;
  }
  try {
    FormatDateTime(1.0, "dd/mm/yy", h24);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::kIllegalFunctionCall);
  }
}

TEST(TimeFormatFromPattern, TwelveHourWhereTheLocaleUsesIt) {
  struct Case {
    const char* pattern;
    const char* ampm;
    TimeFormat format;
  };
  // The second pattern matters only where the first defers to it with %r; %T stays 24-hour though
  // an AM/PM pattern is given, and so does a lone %p.
  const Case cases[] = {
      {"%H:%M:%S", "", {false, ':'}},       // C, POSIX
      {"%T", "%I:%M:%S %p", {false, ':'}},  // most of Europe
      {"%r", "%I:%M:%S %p", {true, ':'}},   // en_US
      {"%I:%M:%S %p", "", {true, ':'}},
      {"%l:%M:%S %p %Z", "", {true, ':'}},
      {"%H.%M.%S", "", {false, '.'}},  // fi_FI
      {"%OH:%OM:%OS", "", {false, ':'}},
      {"", "", {false, ':'}},
      {"%p", "", {false, ':'}},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeFormatFromPattern(c.pattern, c.ampm), c.format) << c.pattern;
}

TEST(ParseInstant, TheSettingsForm) {
  LocalMicroseconds at = 0;
  ASSERT_TRUE(ParseInstant("1995-09-30T10:00:05", at));
  EXPECT_EQ(at, MakeInstant(1995, 9, 30, 10, 0, 5));
  ASSERT_TRUE(ParseInstant("1995-09-30T23:59:59.50", at));
  EXPECT_EQ(at, MakeInstant(1995, 9, 30, 23, 59, 59, 50));
  // The fraction takes two digits or is left out, so .5 fails; hour 24, minute 60 and February 30
  // are out of range.
  for (const char* bad : {"", "1995-09-30", "1995-09-30 10:00:05", "1995-02-30T10:00:05",
                          "1995-09-30T24:00:00", "1995-09-30T10:00:05.5", "1995-09-30T10:60:05"})
    EXPECT_FALSE(ParseInstant(bad, at)) << bad;
}

}  // namespace
}  // namespace du
