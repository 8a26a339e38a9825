// How the next story battle is fought (set by the story script's battle set-up commands,
// read by the battle and the fighters) and the report of the last one (written by the
// battle, read back by the script). Pairs are indexed by side: 0 the story's own fighter,
// 1 the opponent.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

struct AdvBattleSettings {
  static constexpr uint32_t kSkillCounters = 16;

  int32_t battleId;
  int32_t roundCount;
  // 1 to 99 seconds; any other value gives a round without a timer.
  int32_t timeLimit;
  int32_t stage;
  int32_t bgm;
  int32_t cpuLevel;
  int32_t fighter[2];
  int32_t color[2];
  int32_t voice[2];
  // Health percent a round starts with (1 to 99 take effect).
  int32_t life[2];
  // A fighter worn down to this health percent counts as knocked out (1 or more).
  int32_t finishLife[2];
  // Full heat while the opponent is neutral.
  int32_t heatRecover[2];
  int32_t voiceOff[2];
  // Drawn as a shadow (a quarter of its brightness).
  int32_t shadow[2];
  // The fighter's companion leaves the battle.
  int32_t exSetting[2];
  int32_t boss[2];
  uint32_t skillCount[2];
  VX_String32 skillName[2][kSkillCounters];
  uint32_t skillFlag[2][kSkillCounters];
  // The report: 1 when side 0 won; the finishing action; finishes of attack kinds 3 and 4.
  uint32_t battleResult;
  VX_String32 finishAction;
  uint32_t finishKind3;
  uint32_t finishKind4;

  AdvBattleSettings();
  // Every setting back to its default; the report is left alone.
  void Reset();
  void ClearReport();
};
