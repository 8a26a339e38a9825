// Shared set-up for the game-state tests: a fixed clock, seeded generators and the game
// work area, save data, save sequence and message windows back at their defaults.
#pragma once
#include <gtest/gtest.h>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "game/framework/game_work.h"
#include "engine/core/test/fixed_clock.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"


inline FixedClock& TestClock() {
  static FixedClock clock(1404734400);  // noon, 7 July 2014
  return clock;
}

inline void ResetGameState(uint32_t seed = 1) {
  GAME_SetClock(&TestClock());
  VX_Random::CreateGenerators(2);
  VX_Random::GetTable()[0].Seed(seed);
  GAME_CGameWork& w = GAME_GetGameWork();
  w.ResetPlayers();
  w.ResetSelectionDefaults();
  w.CurrentSide = 0;
  w.ControllingPad = 0;
  w.PadOfSide[0] = 0;
  w.PadOfSide[1] = 1;
  w.StageId = w.MusicId = 0;
  w.BattleSlot[0] = w.BattleSlot[1] = GAME_CBattleSlot{};
  w.PlayRecord.Reset();
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  m->ResetRuntime();
  m->languageSource = 0;
  m->ResetAndDefaults();
  for (int i = 0; i < 2; ++i) GetMessageWindow(i)->Init(i);
  GetUIInputState()->ResetUIState();
}

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  GAME_CGameWork& work = GAME_GetGameWork();
  CSaveDataManager* save = CSaveDataManager::GetInstance();
};
