// Small texts and copies the front-end screens share: dates and version names as the
// replay and ranking lists show them, a draw transform's copy and a rating comparison.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"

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
void CopyDrawTransform(KS_TextTransform* out, const KS_TextTransform& transform);
// 1 when (b + 10) x 100 / (a + 10) < 86 in integer arithmetic.
int IsRatioBelow86(int32_t a, int32_t b);
