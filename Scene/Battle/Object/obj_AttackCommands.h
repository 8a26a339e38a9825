// The attack record's flag commands and the hit-parameter records' word commands as
// lists: the handlers (obj_CommandAttack.cpp, obj_CommandHitParams.cpp) are defined from
// them, and the content kit and the tests read the same rows as tables.
#pragma once
#include <cstdint>

// X(id, bit): the command switches this bit of the attack flag word (word 3).
#define KS_ATTACK_FLAG_COMMANDS(X)                                                                                 \
  X(11068, 0x1) X(11078, 0x4) X(11079, 0x8) X(11080, 0x10) X(11081, 0x20) X(11082, 0x40) X(11083, 0x80)            \
  X(11084, 0x100) X(11085, 0x200) X(11086, 0x400) X(11088, 0x800) X(11092, 0x1000) X(11093, 0x2000)                \
  X(11094, 0x4000) X(11095, 0x8000) X(11099, 0x20000) X(11100, 0x40000) X(11102, 0x80000) X(11104, 0x100000)

// X(k, setNormal, unsetNormal, setCounter, unsetCounter): the four commands of hit word k
// (record offset 8 + 4 k).
#define KS_HIT_WORD_COMMANDS(X)                                                                                    \
  X(0, 9070, 9071, 9072, 9073) X(1, 9082, 9083, 9084, 9085) X(2, 9094, 9095, 9096, 9097)                           \
  X(3, 9106, 9107, 9108, 9109) X(4, 9118, 9119, 9120, 9121) X(5, 9130, 9131, 9132, 9133)                           \
  X(6, 9142, 9143, 9144, 9145) X(7, 9154, 9155, 9156, 9157) X(8, 9166, 9167, 9168, 9169)                           \
  X(9, 9178, 9179, 9180, 9181) X(10, 9190, 9191, 9192, 9193) X(11, 9202, 9203, 9204, 9205)                         \
  X(12, 9214, 9215, 9216, 9217) X(13, 9238, 9239, 9240, 9241) X(14, 9250, 9251, 9252, 9253)                        \
  X(15, 9262, 9263, 9264, 9265) X(16, 9274, 9275, 9276, 9277) X(17, 9286, 9287, 9288, 9289)                        \
  X(18, 9310, 9311, 9312, 9313) X(19, 9322, 9323, 9324, 9325) X(20, 9334, 9335, 9336, 9337)                        \
  X(21, 9346, 9347, 9348, 9349) X(22, 9358, 9359, 9360, 9361)

struct KS_AttackFlagCommand {
  uint32_t id;
  uint32_t bit;
};

inline constexpr KS_AttackFlagCommand kAttackFlagCommands[] = {
#define KS_FLAG_ROW(id, bit) {id, bit},
    KS_ATTACK_FLAG_COMMANDS(KS_FLAG_ROW)
#undef KS_FLAG_ROW
};

struct KS_HitWordCommands {
  uint32_t setNormal, unsetNormal, setCounter, unsetCounter;
};

inline constexpr int kHitWordCount = 23;
inline constexpr KS_HitWordCommands kHitWordCommands[kHitWordCount] = {
#define KS_HIT_ROW(k, setNormal, unsetNormal, setCounter, unsetCounter) \
  {setNormal, unsetNormal, setCounter, unsetCounter},
    KS_HIT_WORD_COMMANDS(KS_HIT_ROW)
#undef KS_HIT_ROW
};

// Hit word k is the record's word k + 2 (HitParams::Word); the ids follow their pattern.
namespace ks_detail {

constexpr bool HitWordIdsFollowThePattern() {
  for (int k = 0; k < kHitWordCount; ++k) {
    const KS_HitWordCommands& c = kHitWordCommands[k];
    if (c.unsetNormal != c.setNormal + 1 || c.setCounter != c.setNormal + 2 || c.unsetCounter != c.setNormal + 3)
      return false;
    if (k <= 12 && c.setNormal != 9070 + 12u * static_cast<uint32_t>(k)) return false;
  }
  return true;
}
static_assert(HitWordIdsFollowThePattern());

}  // namespace ks_detail
