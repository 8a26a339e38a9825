// The event-script engines of the game: the arcade-event, story and lesson engines under
// one manager (stepped and addressed in that order), the index of the text table the
// arcade windows read, and the event-control task that runs the front end's frame and
// then every engine once a frame, after the scenes and the battle.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/modes/story/arcade_script.h"
#include "game/modes/story/story_script.h"
#include "game/modes/story/tutorial_script.h"

class GAME_CEventManager {
 public:
  static GAME_CEventManager* GetInstance();
  GAME_CEventManager();
  ~GAME_CEventManager();
  GAME_CEventManager(const GAME_CEventManager&) = delete;
  GAME_CEventManager& operator=(const GAME_CEventManager&) = delete;

  // Stops the arcade, story and lesson engines.
  void StopAll();
  void StepAll();

  GAME_CArcadeScript arcadeEngine;
  GAME_CStoryScript storyEngine;
  GAME_CEventScriptBase* engines[3];
  GAME_CTutorialScript lessonEngine;
  uint32_t eventText = 0;  // the scene text table of the arcade windows' messages
};

class GAME_CEventControlTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x10000001;
  uint32_t Update() override;
};

using GAME_CEventControlTaskFactory = VX_TaskNodeFactoryOf<GAME_CEventControlTask>;
