// The object manager's event queue and per-frame passes as the battle scene and the round
// sequence use them so far: a stand-in until the per-frame update exists. The queue only
// remembers the requests, and the update and draw passes do nothing.
#include "Scene/Battle/battle_ObjectMngr.h"

int BATTLE_CObjectManager::RequestEvent(uint32_t code) {
  if (eventCount < kEventQueueSize) eventQueue[eventCount++] = code;
  return 0;
}

int BATTLE_CObjectManager::ProcessEvents() {
  eventCount = 0;
  return 0;
}

void BATTLE_CObjectManager::Update() {}

void BATTLE_CObjectManager::Draw() {}
