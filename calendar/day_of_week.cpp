#include "deskutils/numbers.h"
#include "year_page.h"

namespace calendar {

int16_t DayOfWeek(int16_t month, int16_t day, int16_t year) {
  int32_t m = month;
  int32_t d = day;
  int32_t y = year;
  // January and February count as months 13 and 14 of the year before.
  if (m < 3) {
    m = m + 12;
    y = y - 1;
  }
  // The single-precision 0.6 lies just above 0.6, so the product is never
  // below the exact value and Floor gives (3 (m + 1)) \ 5.
  const double factor = static_cast<double>(0.6f);
  double s = static_cast<double>(2 * m + d);
  s = s + du::Floor((m + 1) * factor);
  s = s + y;
  s = s + (y / 4 - y / 100);
  s = s + y / 400;
  s = s + 1;
  return static_cast<int16_t>(du::RoundToInteger(s) % 7);
}

}  // namespace calendar
