#include "game/online/network_ui.h"

void NetworkUIState::OpenMenu(NetworkUIState* state, int32_t kind, int32_t a, int32_t b) {
  if (kind == 1) {
    state->pending = 0;
    return;
  }
  state->pending = 1;
  state->requestedMenu = a;
  state->requestArgument = b;
}

NetworkUIState* GetNetworkUIState() {
  static NetworkUIState state;
  return &state;
}
