// Arithmetic shared by the command handlers: command words as signed values, 32-bit
// results that wrap (formed in 64 bits, so no signed overflow), facing-relative values,
// percentages truncated toward zero, flag switches and random draws from the battle
// generator.
#pragma once
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"

namespace ks_cmd_math {

// The source name the command handlers' checks report.
inline constexpr const char* kCommandSourcePath = "Scene/Battle/Object/obj_Command";

inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
inline int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }
inline uint32_t Word(int64_t v) { return static_cast<uint32_t>(v); }
// v negated when the root of the object's facing-parent chain faces left.
inline int32_t Relative(const OBJ_CBase* o, uint32_t v) {
  return o->GetRootFacing() == 1 ? Wrap(-int64_t(Signed(v))) : Signed(v);
}
// value x percent / 100, truncated toward zero, wrapped.
inline int32_t Percent(int32_t value, uint32_t percent) { return Wrap(int64_t(value) * Signed(percent) / 100); }
inline int32_t Add(int32_t a, uint32_t b) { return Wrap(int64_t(a) + Signed(b)); }
// -v as a command's word; the lowest value wraps to itself instead of overflowing.
inline uint32_t Negate(int32_t v) { return 0u - static_cast<uint32_t>(v); }
// Sets the bit when on is non-zero, clears it otherwise.
inline void Switch(uint32_t& word, uint32_t bit, uint32_t on) { word = on ? word | bit : word & ~bit; }

// One number of the battle generator.
uint32_t DrawBattle();
// A number in [a, b] (swapped when a > b) from one draw; the span is formed in 64 bits.
int32_t RandomIn(uint32_t a, uint32_t b);

inline OBJ_CCharBase* AsFighter(OBJ_CBase* o) {
  return o && o->isFighter ? static_cast<OBJ_CCharBase*>(o) : nullptr;
}

}  // namespace ks_cmd_math
