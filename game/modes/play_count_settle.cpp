#include "game/modes/play_count_settle.h"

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

void UpdatePlayCountSettleDisplay() { ++g_displayFrames; }
uint32_t GetPlayCountSettleDisplayFrames() { return g_displayFrames; }
