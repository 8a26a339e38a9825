// Battle tests run on a real abyss run: a fresh run, skills put straight into a block's
// slots, and the round's fighting state that the skills read "only while fighting" need.
#pragma once
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/modes/abyss_mode.h"

inline void FreshAbyssRun() { GetAbyssState()->StartRun(0); }

// Into the block's first empty slot.
inline void GiveAbyssSkill(int block, uint32_t id) {
  for (AbyssSkillSlot& slot : GetAbyssState()->sides[block & 1].skills)
    if (slot.id == 0) {
      slot = AbyssSkillSlot{GetSkillTextKey(id), id};
      return;
    }
}

inline void TakeAbyssSkill(int block, uint32_t id) {
  for (AbyssSkillSlot& slot : GetAbyssState()->sides[block & 1].skills)
    if (slot.id == id) slot = AbyssSkillSlot{nullptr, 0};
}

inline void SetRoundPhase(int32_t phase) { BATTLE_CObjectManager::GetInstance()->sequence.phase = phase; }
