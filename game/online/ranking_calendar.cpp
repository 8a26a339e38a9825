/*
 * Turns UTC seconds into calendar months and week counts and back, in integer day arithmetic. The
 * parities choose a board's name for the period, while IsNewMonth and IsNewWeek tell whether a
 * stamp and the current time lie in different periods; no state is kept.
 */
#include "game/online/ranking_calendar.h"

namespace ranking_calendar {

namespace {

constexpr int64_t kDaySeconds = 86400;

// Floor division, so times before 1970 land on the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12), in 400-year eras.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last; 1970-01-01 becomes day 306 of year
  // 1969 and comes out as 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int64_t UtcSeconds(int32_t year, int32_t month, int32_t day) {
  return DaysFromCivil(year, month + 1, day) * kDaySeconds;
}

void UtcYearMonth(int64_t time, int32_t* year, int32_t* month) {
  const int64_t z = FloorDiv(time, kDaySeconds) + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  // mp counts from March, so 10 and 11 are January and February of the next civil year.
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = int32_t(yoe + era * 400 + (m <= 2));
  *month = int32_t(m - 1);
}

// Months are 0-based here, so 2 is March.
int64_t WeekEpoch() { return UtcSeconds(2010, 2, 21); }

int32_t MonthParity(int64_t time) {
  int32_t year = 0, month = 0;
  UtcYearMonth(time, &year, &month);
  return month % 2 == 0 ? 1 : 2;
}

int32_t WeekParity(int64_t time) {
  const int64_t epoch = WeekEpoch();
  if (time < epoch) return 0;
  const int64_t length = UtcSeconds(2010, 2, 28) - epoch;
  return (time - epoch) / length % 2 == 0 ? 2 : 1;
}

bool IsNewMonth(int64_t stamp, int64_t now) {
  int32_t y0 = 0, m0 = 0, y1 = 0, m1 = 0;
  UtcYearMonth(stamp, &y0, &m0);
  UtcYearMonth(now, &y1, &m1);
  return y0 != y1 || m0 != m1;
}

bool IsNewWeek(int64_t stamp, int64_t now) {
  const int64_t apart = now > stamp ? now - stamp : stamp - now;
  // Parity repeats every two weeks, so times 14 days apart match and only the length of the gap
  // separates them.
  return WeekParity(stamp) != WeekParity(now) || apart >= kWeekSeconds;
}

}  // namespace ranking_calendar
