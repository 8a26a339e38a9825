#include "game/online/network_ui.h"

#include "game/online/network_mode.h"

void NetworkUIState::OpenMenu(NetworkUIState* state, int32_t kind, int32_t a, int32_t b) {
  if (kind == 1) {
    state->pending = 0;
    return;
  }
  if (kind == 23) state->scenePresent = 1;
  if (kind == 24) {
    if (!state->scenePresent) GAME_GetNetworkModeWork()->PushEvent(63, -1, -1);
    state->scenePresent = 0;
  }
  state->pending = 1;
  state->requestedMenu = a;
  state->requestArgument = b;
}

NetworkUIState* GetNetworkUIState() {
  static NetworkUIState state;
  return &state;
}
