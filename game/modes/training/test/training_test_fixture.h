// What the training tests share: pads whose masks a test sets directly, installed as both
// menu pads, and a training game with fresh save defaults and a fresh training object,
// all put back after each test; and the short ways to the training object and the live save.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/modes/training/training_info.h"

namespace training_test {

// A pad whose pressed and held masks the test sets directly.
class Pad : public GAME_KeyControler {
 public:
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}
  void Hold(uint32_t mask) { const_cast<GAME_CKeyRingBuffer*>(Newest())->mask = mask; }
};

inline GAME_CTrainingModeInfo* Training() { return GAME_CTrainingModeInfo::GetInstance(); }
inline CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }

class TrainingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CSaveDataManager::GetInstance()->ResetAndDefaults();
    GAME_CGameWork& work = GAME_GetGameWork();
    savedMode = work.GameMode;
    work.GameMode = kModeTraining;
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    work.PadOfSide[1] = 1;
    VX_SystemManager* system = VX_GetSystemManager();
    for (int p = 0; p < 2; ++p) {
      savedMenu[p] = system->menuKey[p];
      system->menuKey[p] = &menu[p];
    }
    *Training() = GAME_CTrainingModeInfo();
  }
  void TearDown() override {
    VX_SystemManager* system = VX_GetSystemManager();
    for (int p = 0; p < 2; ++p) system->menuKey[p] = savedMenu[p];
    GAME_GetGameWork().GameMode = savedMode;
    *Training() = GAME_CTrainingModeInfo();
    CSaveDataManager::GetInstance()->ResetAndDefaults();
  }

  Pad menu[2];

 private:
  GAME_KeyControler* savedMenu[2] = {};
  uint32_t savedMode = 0;
};

}  // namespace training_test
