/*
 * Reads the host's monotonic clock for intervals and its calendar clock for dates, filling date
 * records with local time fields.
 */
#include "engine/core/timer.h"

#include "host/app/clock.h"

// The cast wraps to 0 after about 49.7 days, so compare by unsigned difference.
uint32_t VXWin_HQTimer::GetMilliseconds() { return static_cast<uint32_t>(host::MonotonicMicros() / 1000u); }

uint64_t VXWin_HQTimer::GetMicroseconds() { return host::MonotonicMicros(); }

void VXWin_HQTimer::SleepUntil(uint64_t microseconds) { host::SleepUntilMicros(microseconds); }

int VXWin_HQTimer::GetDateTime(VX_DateTime* record) {
  int64_t now = host::CalendarSeconds();
  VX_DateTimeFromTime(record, now);
  char text[64] = {};
  host::CTimeText(record->time, text, sizeof(text));
  record->text.Assign(text);
  return 1;
}

void VX_DateTimeFromTime(VX_DateTime* record, int64_t time) {
  host::LocalTime local{};
  // On failure both the stored time and the fields fall back to time 0, so they still agree.
  if (!host::ToLocalTime(time, local)) {
    time = 0;
    host::ToLocalTime(0, local);
  }
  record->time = time;
  record->year = local.year;
  record->month = local.month;
  record->day = local.day;
  record->hour = local.hour;
  record->minute = local.minute;
  record->second = local.second;
}
