/*
 * Writes short texts into buffers the caller owns and keeps nothing between calls; the date layout
 * alone also depends on the save data manager's languageSource.
 */
#include "Scene/Consumer/cons_FrontEndFormat.h"

#include <charconv>
#include <cstdio>

#include "engine/core/timer.h"
#include "game/framework/save_data_manager.h"

namespace {

const char* const kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JLY", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr uint32_t kDateStyleShort = 2;

}  // namespace

void FormatDate(char* out, const VX_DateTime& date) {
  const char* month = date.month >= 1 && date.month <= 12 ? kMonthNames[date.month - 1] : "???";
  const bool shortStyle = CSaveDataManager::GetInstance()->languageSource == kDateStyleShort;
  std::snprintf(out, kFormatDateBytes, shortStyle ? "%02d-%s-%02d  %02d:%02d" : "%02d-%s-'%02d %02d:%02d", date.day,
                month, date.year % 100, date.hour, date.minute);
}

void FormatVersionName(char* out, int32_t n) { std::snprintf(out, kVersionNameBytes, "Ver.1.%02d", n); }

void FormatValueId(char* out, size_t size, const char* label, int32_t value) {
  if (size == 0) return;
  // Twelve bytes hold the V and the longest int32_t, "-2147483648", exactly; no terminator fits,
  // so the copy below stops at end. Label "AB", value 123 and size 5 give "ABV1".
  char suffix[12] = {'V'};
  const char* end = std::to_chars(suffix + 1, suffix + sizeof suffix, value).ptr;
  size_t n = 0;
  for (const char* p = label; *p && n + 1 < size; ++p) out[n++] = *p;
  for (const char* p = suffix; p != end && n + 1 < size; ++p) out[n++] = *p;
  out[n] = 0;
}

int IsRatioBelow86(int64_t a, int64_t b) {
  const int64_t divisor = a + 10;
  if (divisor == 0) return 0;
  // The division truncates before the comparison: a = 90 and b = 75 give 85, so 1, while b = 76
  // gives 86, so 0.
  return (b + 10) * 100 / divisor < 86 ? 1 : 0;
}
