// The computer player's level over modes, difficulty, stage and the debug overrides.
#include <gtest/gtest.h>

#include "Scene/Battle/battle_cpu_level.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/shared_services.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"

namespace {

struct Case {
  uint32_t mode;
  int32_t difficulty;  // save option
  int32_t stage;       // the current side's record
  int32_t difficultyParam;
  int32_t stageParam;
  int32_t expected;
};

class CpuLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.PlayerRecord[0].Init();
    work.PlayerRecord[1].Init();
    work.CurrentSide = 1;
    SetGlobalParam(80, 0);
    SetGlobalParam(81, 0);
  }
  void TearDown() override { SetUp(); }

  static void Apply(const Case& c) {
    GAME_CGameWork& work = GAME_GetGameWork();
    work.GameMode = c.mode;
    CSaveDataManager::GetSaveData()->SetU32(kSaveFirstOption, static_cast<uint32_t>(c.difficulty));
    work.PlayerRecord[1].Stage = c.stage;
    SetGlobalParam(80, c.difficultyParam);
    SetGlobalParam(81, c.stageParam);
  }
};

TEST_F(CpuLevelTest, ByModeDifficultyAndStage) {
  const Case cases[] = {
      {kModeArcade, 2, 1, 0, 0, 20},      // 40 - 20 on the first stage
      {kModeArcade, 2, 6, 0, 0, 50},      // 40 + 10 on the sixth
      {kModeArcade, 2, 0, 0, 0, 30},      // stage 0 counts as the third
      {kModeArcade, 5, 12, 0, 0, 150},    // stage index 11: +50
      {kModeArcade, 5, 40, 0, 0, 150},    // beyond the table: held at its last entry
      {kModeArcade, 0, 1, 6, 0, 80},      // parameter 80 replaces the option: 100 - 20
      {kModeArcade, 0, 1, 0, 10, 30},     // parameter 81 replaces the stage: index 9
      {kModeArcade, 7, 1, 0, 0, 80},      // an option past 5 reads the last base
      {kModeScoreAttack, 0, 1, 0, 0, 55},
      {kModeScoreAttack, 0, 10, 0, 0, 100},
      {kModeScoreAttack, 0, 0, 0, 0, 65},
      {kModeScoreAttack, 0, 15, 0, 0, 100},  // clamped to the tenth entry
      {kModeScoreAttack, 0, 1, 0, 11, 100},  // parameter 81 = 11: index 10, clamped
      {kModeScoreAttack, 0, 1, 0, 4, 70},
      {kModeVersus, 3, 1, 0, 0, 60},      // any other mode: the base
      {kModeTitleDemo, 0, 1, 0, 0, 100},
      {kModeTutorial, 5, 1, 0, 0, 10},
  };
  for (const Case& c : cases) {
    Apply(c);
    EXPECT_EQ(GetCPULevel(0), c.expected) << "mode " << c.mode << " difficulty " << c.difficulty << " stage "
                                           << c.stage << " params " << c.difficultyParam << "," << c.stageParam;
  }
}

TEST_F(CpuLevelTest, ModesWithTheirOwnRecords) {
  GAME_CGameWork& work = GAME_GetGameWork();
  Apply({kModeScoreAttack, 0, 1, 0, 0, 0});
  work.PlayerRecord[1].HardRun = 1;
  EXPECT_EQ(GetCPULevel(0), 100);
  work.PlayerRecord[1].HardRun = 0;  // only the current side's record counts
  work.PlayerRecord[0].HardRun = 1;
  EXPECT_EQ(GetCPULevel(0), 55);

  Apply({kModeStory, 2, 1, 0, 0, 0});
  AdvBattleSettings& story = GAME_CAdvModeInfo::GetInstance()->battle;
  story.cpuLevel = 0;
  EXPECT_EQ(GetCPULevel(0), 30);  // no story level: the third stage
  story.cpuLevel = 6;
  EXPECT_EQ(GetCPULevel(0), 55);  // the story level is the index itself
  story.Reset();

  work.PlayerRecord[1].RunMark = 75;
  work.PlayerRecord[1].CpuLevel16 = 35;
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_CPULevel", 45);
  GAME_CLegionInfo::GetInstance()->nodeLevel = 3;  // 20 a level
  GetAbyssState()->bossBattle = 1;  // the boss record's level, no skill lowering it
  GetAbyssState()->bossRecords[0].words[AbyssBossRecord::kCpuLevel] = 85;
  const std::pair<uint32_t, int32_t> own[] = {
      {kModeSingleBattle, 75}, {kModeEndless, 35}, {kModeTraining, 45}, {kModeLegion, 60}, {kModeAbyss, 85}};
  for (const auto& [mode, level] : own) {
    work.GameMode = mode;
    EXPECT_EQ(GetCPULevel(1), level) << "mode " << mode;
  }
  GAME_CTrainingModeInfo::GetInstance()->SetSettingByName("TRI_CPULevel", 0);
  GAME_CLegionInfo::GetInstance()->nodeLevel = 0;
  GetAbyssState()->StartRun(0);
}

TEST_F(CpuLevelTest, RatioIsClampedToOneHundred) {
  GAME_CGameWork& work = GAME_GetGameWork();
  work.GameMode = kModeSingleBattle;
  const std::pair<int32_t, float> cases[] = {{-20, 0.0f}, {0, 0.0f}, {50, 0.5f}, {100, 1.0f}, {150, 1.0f}};
  for (const auto& [level, ratio] : cases) {
    work.PlayerRecord[1].RunMark = level;
    EXPECT_EQ(GetCPULevelRatio(0), ratio) << level;
  }
}

}  // namespace
