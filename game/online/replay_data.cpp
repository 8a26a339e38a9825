#include "game/online/replay_data.h"

#include <cstring>

#include "engine/core/save_util.h"
#include "engine/core/timer.h"

#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/online/network_mode.h"

void GAME_CReplayData::Reset() {
  std::memset(image, 0, sizeof image);
  std::memset(listHeader, 0, sizeof listHeader);
  playbackState = 0;
  VX_DateTime now;
  GAME_GetNow(&now);
  GAME_CReplayHeader::Init(Header(), now);
}

namespace {

bool RecordsInputs() {
  const uint32_t mode = GAME_GetGameWork().GameMode;
  return mode == kModeNetwork || mode == kModeReplay;
}

}  // namespace

void GAME_CReplayData::StartRound(int n) {
  if (!RecordsInputs()) return;
  round = static_cast<uint32_t>(n);
  frame = 0;
}

void GAME_CReplayData::RecordInput(int side) {
  GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControlerOfSide(side);
  if (!RecordsInputs() || !keys || frame >= kRoundFrames) return;
  inputs[side & 1][frame] = keys->TestOn(0xFFFFFFFFu);
}

void GAME_CReplayData::FeedInput(int pad) {
  GAME_KeyControler* keys = VX_GetSystemManager()->GetBattleKeyControler(pad);
  const int side = GAME_GetGameWork().GetSideOfPad(pad);
  if (GAME_GetGameWork().GameMode != kModeReplay || !keys || side < 0 || frame >= kRoundFrames) return;
  keys->injectedMask = inputs[side][frame];
  keys->injectionPending = 1;
}

void GAME_CReplayData::AdvanceFrame() {
  if (RecordsInputs() && frame < kRoundFrames) ++frame;
}

GAME_CReplayData* GetReplayData() {
  static GAME_CReplayData* data = [] {
    auto* d = new GAME_CReplayData;
    d->Reset();
    return d;
  }();
  return data;
}

bool IsReplayPlaybackMode() { return GAME_GetGameWork().GameMode == kModeReplay; }
bool IsNetworkMatchMode() { return GAME_GetGameWork().GameMode == kModeNetwork; }

bool IsLocalNetworkSide(int side) {
  if (GAME_GetNetworkModeWork()->spectator) return false;
  return side == GAME_GetGameWork().CurrentSide;
}

uint64_t GetPointTableEntry(int row, int column) {
  if (row < 0 || row > 100 || column < 0 || column > 2) return 0;
  // Level n needs 500 n (n - 1) points; the other columns are rewards.
  uint64_t n = static_cast<uint64_t>(row);
  if (column == 0) return 500 * n * (n > 0 ? n - 1 : 0);
  return column == 1 ? 100 * n : 10 * n;
}

int GetLevelFromPoints(uint32_t low, uint32_t high) {
  uint64_t total = (uint64_t(high) << 32) | low;
  for (int level = 100; level >= 1; --level)
    if (total >= GetPointTableEntry(level, 0)) return level;
  return 1;
}
