#include "Scene/Battle/battle_cpu_level.h"

#include <algorithm>

#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

namespace {

constexpr int kDifficultyParam = 80;
constexpr int kStageParam = 81;
constexpr int32_t kBase[6] = {0, 20, 40, 60, 80, 100};
constexpr int32_t kStageOffset[12] = {-20, -15, -10, 0, 5, 10, 15, 20, 25, 30, 50, 50};
constexpr int32_t kScoreStageLevel[10] = {55, 60, 65, 70, 75, 80, 85, 90, 95, 100};

int32_t Base() {
  int32_t d = GAME_GetSaveFirstOption();
  if (const int32_t param = GetGlobalParam(kDifficultyParam)) d = param - 1;
  // The option holds 0 to 5; a save or parameter outside that must not read past the table.
  return kBase[std::clamp(d, 0, 5)];
}

// The stage index k after the debug override, which applies in modes 0, 1 and 2.
int32_t StageIndex(int32_t k) {
  if (const int32_t param = GetGlobalParam(kStageParam)) k = param - 1;
  return k;
}

int32_t StageOffset(int32_t k) { return kStageOffset[std::clamp(StageIndex(k), 0, 11)]; }

}  // namespace

int32_t GetCPULevel(int player) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const GAME_CPlayerRecord& record = work.PlayerRecord[work.GetCurrentSide() & 1];
  const int32_t arcadeStage = record.Stage == 0 ? 2 : record.Stage - 1;
  switch (work.GameMode) {
    case kModeArcade:
      return Base() + StageOffset(arcadeStage);
    case kModeScoreAttack:
      if (record.HardRun != 0) return 100;
      // The table has ten entries; a stage outside them is held to its ends.
      return kScoreStageLevel[std::clamp(StageIndex(arcadeStage), 0, 9)];
    case kModeStory: {
      const int32_t stage = GAME_CAdvModeInfo::GetInstance()->battle.cpuLevel;
      return Base() + StageOffset(stage > 0 ? stage : 2);
    }
    case kModeSingleBattle:
      return record.RunMark;
    case kModeTitleDemo:
      return 100;
    case kModeTraining:
      return GetTrainingSettingByName("TRI_CPULevel");
    case kModeTutorial:
      return 10;
    case kModeLegion:
      return GAME_CLegionInfo::GetInstance()->GetCPULevel();
    case kModeAbyss:
      return GetAbyssState()->GetCPULevel();
    case kModeEndless:
      return record.CpuLevel16;
    case kModeReplay: {
      // The computer of a recorded local battle plays at the level it played at.
      const int32_t recorded = GetReplayData()->GetComputerLevel(player);
      return recorded >= 0 ? recorded : Base();
    }
    default:
      return Base();
  }
}

float GetCPULevelRatio(int player) { return static_cast<float>(std::clamp(GetCPULevel(player), 0, 100)) / 100.0f; }
