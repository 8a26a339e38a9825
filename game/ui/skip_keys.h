// The skip test of the screens between battles: a person's menu key on either side. The
// stage information, profile and VS screens end early on it.
#pragma once
#include <cstdint>

// 1 when, for a side a person plays, any of menu keys 0 to 4 or the start bit (logical bit
// 24) fired this frame; else 0.
uint32_t IsAnyHumanSkipKeyTrigger();
