/*
 * Reads local time and turns it into text. An instant counts microseconds of local time from 30
 * December 1899, so its whole days are the day numbers that CurrentDateTime gives and
 * FormatDateTime takes. Now asks the TimeSource of the innermost scope if there is one, else the
 * system clock or the DESKUTILS_NOW instant, and the other readers of the time build on it. A
 * shown second changes at the half second; CurrentTimeText, MillisecondsToNextSecond and
 * FormatDateTime have to keep to the same rule.
 */
#include "deskutils/datetime.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "deskutils/errors.h"
#include "deskutils/program.h"

namespace du {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// Days from 30 December 1899 to 1 January 1970.
constexpr int64_t kUnixEpochDay = 25569;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Builds the instant from local calendar fields, so it jumps where daylight saving starts or ends.
// The part below a second is added from the nanoseconds, cut to microseconds.
LocalMicroseconds SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return MakeInstant(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec) +
         ts.tv_nsec / 1000;
}

// The system clock, or the DESKUTILS_NOW instant running on from the first
// reading of the time.
LocalMicroseconds DefaultNow() {
  using Steady = std::chrono::steady_clock;
  // A steady clock, so that setting the system clock does not move the fixed time.
  static const auto start_steady = Steady::now();
  static const auto fixed_start = []() -> std::optional<LocalMicroseconds> {
    LocalMicroseconds start = 0;
    if (ParseInstant(Setting("DESKUTILS_NOW"), start)) return start;
    return std::nullopt;
  }();
  if (!fixed_start) return SystemNow();
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start_steady);
  return *fixed_start + elapsed.count();
}

TimeSource& CurrentSource() {
  static TimeSource source;
  return source;
}

// Rounds down where C++ division cuts towards zero, so that instants before day 0 fall in the
// right day: -1 by 86400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string TwoDigits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Takes exactly count digits; a short text, a sign or a blank gives false, and out may then hold
// part of the number.
bool ReadDigits(const std::string& text, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

LocalMicroseconds Now() {
  const TimeSource& source = CurrentSource();
  return source ? source() : DefaultNow();
}

// The old source is moved out before the new one goes in, and the destructor puts it back, so
// nested scopes have to end in reverse order.
TimeSourceScope::TimeSourceScope(TimeSource source) : previous_(std::move(CurrentSource())) {
  CurrentSource() = std::move(source);
}

TimeSourceScope::~TimeSourceScope() { CurrentSource() = std::move(previous_); }

// Day 0 is 30 December 1899, which makes 1 January 1900 day 2. The fields are not checked here;
// ParseInstant checks them before it calls.
LocalMicroseconds MakeInstant(int year, int month, int day, int hour, int minute, int second,
                              int hundredths) {
  using namespace std::chrono;
  auto date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
  int64_t days = sys_days{date}.time_since_epoch().count() + kUnixEpochDay;
  int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
  return seconds * kMicrosPerSecond + hundredths * int64_t{10000};
}

// Accepts YYYY-MM-DDTHH:MM:SS, 19 characters, or the same with a point and two digits of
// hundredths, 22 characters. out changes only on success.
bool ParseInstant(const std::string& text, LocalMicroseconds& out) {
  int year, month, day, hour, minute, second, hundredths = 0;
  // The length is tested first because the fixed positions below rely on it.
  if (text.size() != 19 && text.size() != 22) return false;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return false;
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
    return false;
  if (text.size() == 22 && (text[19] != '.' || !ReadDigits(text, 20, 2, hundredths))) return false;
  using namespace std::chrono;
  auto date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
  // ok() refuses a day the month does not have, such as 30 February.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
  out = MakeInstant(year, month, day, hour, minute, second, hundredths);
  return true;
}

// At 10:00:00.49 the text is 10:00:00, at 10:00:00.50 it is 10:00:01.
std::string CurrentTimeText() {
  int64_t of_day = Now() % kMicrosPerDay;
  // The remainder of a negative instant is negative; adding a day brings it back into 0 up to one
  // day.
  if (of_day < 0) of_day += kMicrosPerDay;
  // The clock counts in hundredths; 50 and more round up to the next second.
  int64_t seconds = (of_day / 10000 + 50) / 100;
  int hours = static_cast<int>(seconds / 3600);
  int minutes = static_cast<int>(seconds / 60 % 60);
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(static_cast<int>(seconds % 60));
}

// Whole days plus the part of the day gone: noon on day 2 gives 2.5. Before day 0 the fraction
// still counts forwards, so 18:00 on day -1 is -0.25.
double CurrentDateTime() {
  LocalMicroseconds now = Now();
  int64_t days = FloorDiv(now, kMicrosPerDay);
  int64_t of_day = now - days * kMicrosPerDay;
  return static_cast<double>(days) + static_cast<double>(of_day) / static_cast<double>(kMicrosPerDay);
}

// Waits for the next half second, where CurrentTimeText changes, not for the whole second: 0.2 s
// into a second gives 300 ms, 0.7 s gives 800 ms.
int MillisecondsToNextSecond() {
  int64_t within = Now() % kMicrosPerSecond;
  if (within < 0) within += kMicrosPerSecond;
  int64_t boundary = kMicrosPerSecond / 2;
  int64_t wait = within < boundary ? boundary - within : boundary + kMicrosPerSecond - within;
  // Rounded up, so that a sleep of this length does not end just short of the change; the result
  // lies between 1 and 1000.
  return static_cast<int>((wait + 999) / 1000);
}

// Takes the hour form and the separator from an strftime pattern. The first hour directive after
// expansion decides; a pattern without one gives the default TimeFormat.
TimeFormat TimeFormatFromPattern(const std::string& pattern, const std::string& ampm_pattern) {
  // Expand the composite conversions so that the hour directive shows.
  std::string expanded;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      char c = pattern[i + 1];
      if (c == 'r') {
        expanded += ampm_pattern.empty() ? std::string("%I:%M:%S %p") : ampm_pattern;
        ++i;
        continue;
      }
      if (c == 'T' || c == 'X') {
        expanded += "%H:%M:%S";
        ++i;
        continue;
      }
      if (c == 'R') {
        expanded += "%H:%M";
        ++i;
        continue;
      }
    }
    expanded += pattern[i];
  }
  TimeFormat format;
  for (std::size_t i = 0; i + 1 < expanded.size(); ++i) {
    if (expanded[i] != '%') continue;
    std::size_t j = i + 1;
    // Skips modifiers and padding flags, so that %-I is read as I.
    while (j < expanded.size() && (expanded[j] == 'E' || expanded[j] == 'O' || expanded[j] == '-' ||
                                   expanded[j] == '_' || expanded[j] == '0'))
      ++j;
    if (j >= expanded.size()) break;
    char c = expanded[j];
    if (c == 'H' || c == 'k' || c == 'I' || c == 'l') {
      format.twelve_hour = (c == 'I' || c == 'l');
      if (j + 1 < expanded.size()) {
        auto next = static_cast<unsigned char>(expanded[j + 1]);
        // The character right after the hour is the separator, as the point in %H.%M. A blank,
        // another directive or a byte of a multi-byte character leaves the default.
        if (next != '%' && next > ' ' && next < 0x80) format.separator = static_cast<char>(next);
      }
      return format;
    }
    // Continues after the directive, so that the second sign of %% does not start a new one.
    i = j;
  }
  return TimeFormat{};
}

// Worked out once, from the locale the environment names at the first call. A separate locale
// object is used, which leaves the program's global locale alone.
TimeFormat LocaleTimeFormat() {
  static const TimeFormat format = [] {
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return TimeFormat{};
    TimeFormat result =
        TimeFormatFromPattern(nl_langinfo_l(T_FMT, locale), nl_langinfo_l(T_FMT_AMPM, locale));
    // Freed only after the pattern is read, since the nl_langinfo_l strings belong to the locale.
    freelocale(locale);
    return result;
  }();
  return format;
}

std::string FormatDateTime(double value, const std::string& picture) {
  return FormatDateTime(value, picture, LocaleTimeFormat());
}

std::string FormatDateTime(double value, const std::string& picture, const TimeFormat& format) {
  if (!std::isfinite(value)) RaiseError(err::kIllegalFunctionCall);
  // To the hundredth first, as the clock counts, so that a value at half
  // a second rounds up however its fraction came out in binary.
  long double hundredths = std::floor(static_cast<long double>(value) * 8640000.0L + 0.5L);
  // Bounded before the cast, which is undefined for a value that int64_t cannot hold.
  if (std::fabs(hundredths) > 1e15L) RaiseError(err::kIllegalFunctionCall);
  // The half second is rounded before the day is split off, so the carry reaches the date:
  // 23:59:59.5 becomes 00:00:00 of the next day.
  int64_t seconds = FloorDiv(static_cast<int64_t>(hundredths) + 50, 100);
  int64_t days = FloorDiv(seconds, 86400);
  int of_day = static_cast<int>(seconds - days * 86400);
  int hour = of_day / 3600, minute = of_day / 60 % 60, second = of_day % 60;

  if (picture == "hh:mm:ss" || picture == "ttttt") {
    std::string sep(1, format.separator);
    std::string tail = sep + TwoDigits(minute) + sep + TwoDigits(second);
    if (picture == "hh:mm:ss") return TwoDigits(hour) + tail;
    // Only ttttt follows the 12 or 24 hour form, with no leading zero on the hour; hh:mm:ss takes
    // just the separator.
    if (!format.twelve_hour) return std::to_string(hour) + tail;
    // Hour 0 gives 12 AM, hour 12 gives 12 PM and hour 13 gives 1 PM.
    int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(twelve) + tail + (hour < 12 ? " AM" : " PM");
  }

  using namespace std::chrono;
  year_month_day date{sys_days{std::chrono::days{days - kUnixEpochDay}}};
  std::string month = kMonthNames[static_cast<unsigned>(date.month()) - 1];
  std::string day = std::to_string(static_cast<unsigned>(date.day()));
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(date.year()));
  if (picture == "mmmm d, yyyy") return month + " " + day + ", " + year;
  if (picture == "d mmmm, yyyy") return day + " " + month + ", " + year;
  RaiseError(err::kIllegalFunctionCall);
}

}  // namespace du
