// Values shared by the fighter's damage, combo and gauge rules: the gauge scale, the guard
// primer unit, the barrier-break wait, the low-health ratio and the state bits they test.
// Include in those rule files only; the fighter's header keeps its own public constants.
#pragma once

#include <cstdint>

#include "Scene/Battle/Object/obj_Base.h"

namespace char_gauge {

inline constexpr int32_t kGaugeMax = 10000;
inline constexpr int32_t kPrimer = 10000;  // one guard-primer unit
inline constexpr int32_t kBreakFrames = 600;
inline constexpr int32_t kLowHealthRatio = 3000;
inline constexpr uint32_t kStateStun = OBJ_CBase::kStateHitReaction;
inline constexpr uint32_t kStateDown = 0x2;
inline constexpr uint32_t kStatusBurstOpened = 0x80000;

}  // namespace char_gauge
