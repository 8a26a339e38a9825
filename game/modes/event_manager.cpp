#include "game/modes/event_manager.h"

void GAME_CEventScriptBase::StopAll() {}

GAME_CEventManager* GAME_CEventManager::GetInstance() {
  static GAME_CEventManager manager;
  return &manager;
}

uint32_t GAME_CStoryScript::CountCheckpoints(const void*, size_t) { return 0; }
