// Small texts the front-end screens share: dates and version names as the replay and
// ranking lists show them, value rows' text IDs, and the completion-rate comparison.
#pragma once
#include <cstddef>
#include <cstdint>

struct VX_DateTime;

constexpr uint32_t kFormatDateBytes = 32;
constexpr uint32_t kVersionNameBytes = 16;

// "dd-MON-'yy hh:mm" (the date style 2: "dd-MON-yy  hh:mm"); a month outside 1 to 12
// shows "???".
void FormatDate(char* out, const VX_DateTime& date);
// "Ver.1.nn" into a 16-byte buffer.
void FormatVersionName(char* out, int32_t n);
// "<label>V<value>", a value row's text ID, cut at size - 1 characters. Every value row
// formats it every frame, so it stays off the printf path.
void FormatValueId(char* out, size_t size, const char* label, int32_t value);
// 1 when (b + 10) x 100 / (a + 10) < 86 in integer arithmetic (a player profile's
// low-completion test: a the games begun, b those finished).
int IsRatioBelow86(int64_t a, int64_t b);
