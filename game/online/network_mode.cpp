#include "game/online/network_mode.h"

GAME_CNetworkModeWork* GAME_GetNetworkModeWork() {
  static GAME_CNetworkModeWork work;
  return &work;
}

bool GAME_CNetworkModeWork::PushEvent(uint32_t code, int32_t a, int32_t b) {
  Event& slot = events[eventWrite];
  if (slot.used) return false;
  slot = Event{int32_t(code), a, b, 1};
  eventWrite = (eventWrite + 1) % kEventSlots;
  return true;
}

bool GAME_CNetworkModeWork::PopEvent(GAME_CNetworkUIEvent* out) {
  Event& slot = events[eventRead];
  if (!slot.used) return false;
  *out = GAME_CNetworkUIEvent{uint32_t(slot.code), slot.a, slot.b};
  slot = Event{};
  eventRead = (eventRead + 1) % kEventSlots;
  return true;
}

void GAME_CNetworkModeWork::ClearEvents() {
  for (Event& slot : events) slot = Event{};
  eventRead = eventWrite = 0;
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
