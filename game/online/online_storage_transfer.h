// The online storage transfer: the remote user files of a player (player card, disconnect
// counters). A stand-in until its own subsystem is built: it keeps the counter word that
// the battle start reports to the host (message 0x25) and the three job states the VS
// screen sets; no transfer runs. Main thread only.
#pragma once
#include <cstdint>

struct GAME_COnlineStorageTransfer {
  // The disconnect counter read from user storage (0 to 5); its current value word.
  uint32_t counter = 0;
  uint32_t jobState[3] = {};
};

// Created on first use.
GAME_COnlineStorageTransfer* GetOnlineStorageTransfer();
