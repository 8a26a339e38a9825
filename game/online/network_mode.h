// What the framework needs of online play: the network-mode step and busy word and the
// session's settings number. A stand-in until online play exists.
#pragma once
#include <cstdint>

struct GAME_CNetworkModeWork {
  uint32_t word0 = 0;
  uint32_t step = 0;
  uint32_t word2 = 0;
  uint32_t busy = 0;
  // Non-zero while online play holds a battle; cabinet starts wait meanwhile.
  uint32_t battleFlags = 0;
};

struct GAME_CNetworkSession {
  uint16_t settingsNumber = 0;
};

GAME_CNetworkModeWork* GAME_GetNetworkModeWork();
// 1 when the network mode is idle enough to take an invitation now.
int GAME_CanTakeInvitation();
// The session, null while none exists.
GAME_CNetworkSession* GAME_GetNetworkSession();
// Creates or drops the session (the network layer's job; tests use it too).
void GAME_SetNetworkSession(GAME_CNetworkSession* session);
