#include "game/online/network_mode.h"

GAME_CNetworkModeWork* GAME_GetNetworkModeWork() {
  static GAME_CNetworkModeWork work;
  return &work;
}

void GAME_CNetworkModeWork::PushEvent(int32_t code, int32_t a, int32_t b) {
  Event& slot = events[eventWrite];
  if (slot.used) return;
  slot = Event{code, a, b, 1};
  eventWrite = (eventWrite + 1) % kEventSlots;
}

int GAME_CanTakeInvitation() {
  const GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  return work->busy == 0 && work->step == 0 ? 1 : 0;
}

int GAME_IsRankWaitOnline() {
  const uint32_t state = GAME_GetNetworkModeWork()->waitState;
  return (state & 0x1) && !(state & 0x10000) ? 1 : 0;
}

int GAME_IsTrainingWaitOnline() { return GAME_GetNetworkModeWork()->waitState & 0x10000 ? 0 : 1; }

int GAME_IsPeerSpeaking(uint64_t) { return 0; }
