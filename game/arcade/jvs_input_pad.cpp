/*
 * Poll unpacks a node's switch bytes into one state per switch, and GetButtonState answers from
 * that copy, so it shows the last Poll that succeeded.
 */
#include "game/arcade/jvs_input_pad.h"

#include <algorithm>

#include "game/arcade/jvs_io.h"

int VXJVS_CInputPad::Poll() {
  VXJVS_IO* io = VXJVS_IO::Get();
  const uint8_t* system = io->GetSwitchBytes(node, 0);
  const uint8_t* own = io->GetSwitchBytes(node, player);
  if (!system || !own) return 0;
  const int switches = io->GetSwitchesPerPlayer(node);
  const int systemCount = std::min(switches, kSystemStates);
  for (int i = 0; i < systemCount; ++i) systemStates[i] = (system[0] >> (7 - i)) & 1;
  // Player 0's area is the system byte itself.
  const int playerCount = std::min(switches, player == 0 ? kSystemStates : kPlayerStates);
  // Switch 9 is bit 6 of the second byte: 9 / 8 = 1 and 7 - 9 % 8 = 6.
  for (int i = 0; i < playerCount; ++i) playerStates[i] = (own[i / 8] >> (7 - i % 8)) & 1;
  return 1;
}

int VXJVS_CInputPad::GetButtonState(uint32_t id) {
  if (id < kFirstSystemId) return playerStates[id];
  if (id < kFirstSystemId + kSystemStates) return systemStates[id - kFirstSystemId];
  return 0;
}
