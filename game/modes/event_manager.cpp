/*
 * Keeps, for each engine, a list of known event names and a set of event slots. StartEvent looks a
 * name up, marks the first slot that is not running and returns its index, which GetEvent turns
 * into the record. A name has to be added before it can be started, and Clear drops names, slots
 * and script together.
 */
#include "game/modes/event_manager.h"

#include <cstring>

#include "Scene/Consumer/cons_UIFocusStack.h"

void GAME_CEventScriptBase::StopAll() {}

// The engines run no events yet: the front end is the task's whole frame.
uint32_t GAME_CEventControlTask::Update() {
  GetUIInputState()->UpdateFrontEnd();
  return 0;
}

int32_t GAME_CEventScriptBase::StartEvent(const char* name, int32_t) {
  if (!name) return -1;
  bool known = false;
  for (int32_t i = 0; i < knownCount_ && !known; ++i) known = std::strncmp(known_[i], name, sizeof known_[i]) == 0;
  if (!known) return -1;
  for (int32_t i = 0; i < kEvents; ++i) {
    if (events_[i].running) continue;
    events_[i].running = 1;
    events_[i].finished = 0;
    return i;
  }
  return -1;
}

GAME_CEventScriptBase::Event* GAME_CEventScriptBase::GetEvent(int32_t index) {
  return index >= 0 && index < kEvents ? &events_[index] : nullptr;
}

int GAME_CEventScriptBase::AddKnownEvent(const char* name) {
  if (!name || knownCount_ >= kKnownNames) return 0;
  // Copies at most 31 characters; the last byte stays 0 from the array's initial value.
  std::strncpy(known_[knownCount_], name, sizeof known_[knownCount_] - 1);
  ++knownCount_;
  return 1;
}

void GAME_CEventScriptBase::Clear() { *this = GAME_CEventScriptBase(); }

GAME_CEventManager* GAME_CEventManager::GetInstance() {
  static GAME_CEventManager manager;
  return &manager;
}

uint32_t GAME_CStoryScript::CountCheckpoints(const void*, size_t) { return 0; }
