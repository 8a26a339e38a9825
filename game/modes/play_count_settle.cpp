#include "game/modes/play_count_settle.h"

#include "Scene/Consumer/cons_MenuSE.h"
#include "game/framework/save_data_manager.h"

uint32_t& GetPlayCountSettleRequest() {
  static uint32_t request = 0;
  return request;
}

void ProcessPlayCountSettleRequest() {
  if (!GetPlayCountSettleRequest()) return;
  GetPlayCountSettleRequest() = 0;
  CSaveDataManager::GetInstance()->SettlePlayCounts();
}

namespace {
uint32_t g_displayFrames = 0;
}

// Without the settle panel there is nothing to show: the request is settled at once.
void UpdatePlayCountSettleDisplay() {
  ++g_displayFrames;
  ProcessPlayCountSettleRequest();
}
uint32_t GetPlayCountSettleDisplayFrames() { return g_displayFrames; }

int PlayCountSettle::Start() {
  if (GetPlayCountSettleRequest()) return 1;
  PlayMenuSE_04();
  GetPlayCountSettleRequest() = 1;
  return 0;
}
