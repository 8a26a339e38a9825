// The pad whose button icons localised text shows: a screen names the pad that works it,
// or -1 when every pad's icons may show.
#pragma once
#include <cstdint>

void SetTextIconPad(int32_t pad);
int32_t GetTextIconPad();
