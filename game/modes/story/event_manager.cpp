#include "game/modes/story/event_manager.h"

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/ui/etc_manager.h"

GAME_CEventManager* GAME_CEventManager::GetInstance() {
  static GAME_CEventManager manager;
  return &manager;
}

GAME_CEventManager::GAME_CEventManager() : engines{&arcadeEngine, &storyEngine, &lessonEngine} {
  // The UI-object manager is made first so that it outlives this one: the destructor's
  // stop releases the objects events still own.
  GAME_CETCManager::GetInstance();
}

GAME_CEventManager::~GAME_CEventManager() { StopAll(); }

void GAME_CEventManager::StopAll() {
  for (GAME_CEventScriptBase* engine : engines) engine->StopAll();
}

void GAME_CEventManager::StepAll() {
  for (GAME_CEventScriptBase* engine : engines) engine->StepAll();
}

uint32_t GAME_CEventControlTask::Update() {
  GetUIInputState()->UpdateFrontEnd();
  GAME_CEventManager::GetInstance()->StepAll();
  return 0;
}
