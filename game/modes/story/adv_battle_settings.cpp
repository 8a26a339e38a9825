/*
 * Gives the story battle settings their defaults and clears the report; the constructor does both,
 * since the fields have no initial values of their own.
 */
#include "game/modes/story/adv_battle_settings.h"

AdvBattleSettings::AdvBattleSettings() {
  Reset();
  ClearReport();
}

void AdvBattleSettings::Reset() {
  battleId = 0;
  roundCount = 1;
  timeLimit = -1;
  stage = -1;
  bgm = -1;
  cpuLevel = 5;
  for (int side = 0; side < 2; ++side) {
    fighter[side] = 0;
    // AdvCompleteSidePair takes a negative colour or voice as unset.
    color[side] = voice[side] = life[side] = finishLife[side] = -1;
    heatRecover[side] = voiceOff[side] = shadow[side] = exSetting[side] = boss[side] = 0;
    skillCount[side] = 0;
    for (uint32_t k = 0; k < kSkillCounters; ++k) {
      skillName[side][k].Assign("NoName");
      skillFlag[side][k] = 0;
    }
  }
}

void AdvBattleSettings::ClearReport() {
  battleResult = 0;
  finishAction.Assign("Non");
  finishKind3 = finishKind4 = 0;
}
