// The leaderboards' periods: the month and week a server time falls in, worked out from
// UTC seconds by plain arithmetic (no time zone, no environment), so any thread may ask.
// Monthly and weekly boards alternate between two names by these parities.
#pragma once
#include <cstdint>

namespace ranking_calendar {

// Weeks count from Sunday 2010-03-21 00:00 UTC.
constexpr int64_t kWeekSeconds = 7 * 86400;

// UTC seconds of a calendar date (month 0-based).
int64_t UtcSeconds(int32_t year, int32_t month, int32_t day);
// The UTC year and 0-based month of a time.
void UtcYearMonth(int64_t time, int32_t* year, int32_t* month);
int64_t WeekEpoch();
// 1 for an even month number, 2 for an odd one.
int32_t MonthParity(int64_t time);
// 2 for an even number of whole weeks since the epoch, 1 for an odd one, 0 before it.
int32_t WeekParity(int64_t time);
bool IsNewMonth(int64_t stamp, int64_t now);
bool IsNewWeek(int64_t stamp, int64_t now);

}  // namespace ranking_calendar
