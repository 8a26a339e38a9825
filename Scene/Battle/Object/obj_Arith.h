// Integer helpers of the battle's frame logic. Scripts may drive any word to any value, so
// sums and percentages of script-set words are formed in 64 bits: a percentage stored back
// is truncated toward zero and kept inside the int32 range, an accumulator wraps as the
// 32-bit word it is instead of overflowing.
#pragma once
#include <cstdint>

// v x p / 100, truncated toward zero, saturated to int32.
inline int32_t KS_Percent(int64_t v, int64_t p) {
  const int64_t r = v * p / 100;
  return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : static_cast<int32_t>(r);
}

// a + b as a 32-bit word (two's complement wrap).
inline int32_t KS_WrapAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The low 32 bits of v as a command's word.
inline uint32_t KS_Word(int64_t v) { return static_cast<uint32_t>(v); }

// v kept inside the int32 range.
inline int32_t KS_Clamp32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// |v| of a 64-bit sum (script words never reach INT64_MIN).
inline int64_t KS_Abs64(int64_t v) { return v < 0 ? -v : v; }

// One frame off a timer; a timer at zero (or below) stays there.
inline void KS_CountDown(int32_t& v) {
  if (v > 0) --v;
}
inline void KS_CountDown(uint8_t& v) {
  if (v != 0) --v;
}
