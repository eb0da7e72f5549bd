// Date and time of day, in local time. DESKUTILS_NOW sets a fixed starting
// instant from which the time then runs on in real time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace du {

// Local time as microseconds since 30 December 1899, 00:00.
using LocalMicroseconds = int64_t;

// Where the services read "now". The default is the system clock, or the
// DESKUTILS_NOW instant running on; tests install their own.
using TimeSource = std::function<LocalMicroseconds()>;
LocalMicroseconds Now();

// Makes a time source current for a scope.
class TimeSourceScope {
 public:
  explicit TimeSourceScope(TimeSource source);
  ~TimeSourceScope();
  TimeSourceScope(const TimeSourceScope&) = delete;
  TimeSourceScope& operator=(const TimeSourceScope&) = delete;

 private:
  TimeSource previous_;
};

// The local instant of a calendar date and time of day; false when the
// text is not YYYY-MM-DDThh:mm:ss with optional .cc hundredths.
bool ParseInstant(const std::string& text, LocalMicroseconds& out);
LocalMicroseconds MakeInstant(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int hundredths = 0);

// "hh:mm:ss", 24-hour, rounded to the nearest second from the hundredths;
// the hour is not wrapped, so the last half second of a day gives 24:00:00.
std::string CurrentTimeText();
// Days since 30 December 1899 with the time of day as the fraction.
double CurrentDateTime();
// Milliseconds until CurrentTimeText next changes (at least 1).
int MillisecondsToNextSecond();

// How the country writes the time of day.
struct TimeFormat {
  bool twelve_hour = false;
  char separator = ':';
  bool operator==(const TimeFormat&) const = default;
};
// From a strftime time pattern (the locale's T_FMT; ampm_pattern stands in
// for %r). An empty or unreadable pattern gives 24-hour with ":".
TimeFormat TimeFormatFromPattern(const std::string& pattern, const std::string& ampm_pattern);
// The time format of the user's LC_TIME locale.
TimeFormat LocaleTimeFormat();

// The value rounded to the nearest second, written by one of the pictures
// "hh:mm:ss", "ttttt", "mmmm d, yyyy" and "d mmmm, yyyy"; another picture
// raises 5.
std::string FormatDateTime(double value, const std::string& picture);
std::string FormatDateTime(double value, const std::string& picture, const TimeFormat& format);

}  // namespace du
