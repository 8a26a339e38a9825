// The network menus' shared state as the menu framework sees it: a word that is non-zero
// while a request to open a network menu is pending. A stand-in until the network menus
// exist: nothing opens a menu by number yet, and command 24 (drop the network UI scene)
// answers at once with event 63 when no scene was created.
#pragma once
#include <cstdint>

struct NetworkUIState {
  // kind 1 clears the pending request; any other kind asks for menu a (b its argument).
  static void OpenMenu(NetworkUIState* state, int32_t kind, int32_t a, int32_t b);

  int32_t pending = 0;
  int32_t requestedMenu = -1;
  int32_t requestArgument = -1;
  int32_t scenePresent = 0;
};

NetworkUIState* GetNetworkUIState();
