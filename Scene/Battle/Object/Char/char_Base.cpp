// The fighter stand-in's counter records, its idle test and its burst marks.
#include "Scene/Battle/Object/Char/char_Base.h"

#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"

int32_t OBJ_CCharBase::GetSlotCounter(int32_t n) const {
  return n >= 0 && n < kCounterRecords ? counterRecords[n].value : 0;
}

void OBJ_CCharBase::SetSlotCounter(int32_t n, int32_t value) {
  if (n < 0 || n >= kCounterRecords) return;
  CharCounterRecord& record = counterRecords[n];
  record.value = value < 0 ? 0 : value > record.maximum ? record.maximum : value;
}

int32_t OBJ_CCharBase::AreBothIdle() const {
  const uint32_t mode = GAME_GetGameWork().GameMode;
  if (mode != kModeTraining && mode != kModeTutorial && mode != kModeChallenge && mode != kModeAbyss) return 0;
  constexpr uint32_t kBusy = OBJ_CBase::kStateHitReaction | 0x2;
  for (int i = 0; i < 2; ++i) {
    const OBJ_CCharBase* f = BATTLE_CObjectManager::GetInstance()->GetPlayer(i);
    if (!f || (f->stateFlags & kBusy) || f->guardStunFrames > 0 || f->hitStunFrames > 0 || f->IsHealthDepleted() ||
        f->IsAirborne() || f->attackData.words[AttackData::kKind] != 0)
      return 0;
  }
  return 1;
}

int32_t OBJ_CCharBase::AddBurstMark(int32_t n) {
  int32_t added = 0;
  for (int32_t& mark : BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1])
    if (added < n && mark == 0) mark = 1, ++added;
  return added;
}

int32_t OBJ_CCharBase::GetBurstMarkCount() const {
  int32_t count = 0;
  for (int32_t mark : BATTLE_CObjectManager::GetInstance()->burstMarks[player & 1]) count += mark != 0;
  return count;
}
