// The preload task: the first task the game main adds. Over its first frames it picks the
// language, loads the common packs into their preloaded-file slots, runs the later
// start-up steps, starts the save data's start-up load and, once that is done, adds the
// title and the mode controller and ends. A later step that fails ends the program
// through the fatal-error path with the step's name.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

class VX_PreloadTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x8000000;
  static constexpr uint32_t kCommonPacks = 9;
  static constexpr uint32_t kStoryPacks = 43;
  enum : uint32_t { kLoadCommon = 0, kWaitLoads = 1, kInitLate = 2, kWaitAchievements = 3, kWaitSaveLoad = 4, kCheckInstall = 5 };

  explicit VX_PreloadTask(VX_TaskList* tasks);
  uint32_t Update() override;

  uint32_t state = kLoadCommon;
  int32_t commonRequests[kCommonPacks];
  int32_t storyRequests[kStoryPacks];
  uint32_t achievementMessage = 0;
  uint32_t reserved[2] = {};
  uint32_t installMessage = 0;
  uint32_t padConfigCreated = 0;

 private:
  void LoadCommon();
  void WaitLoads();
  void InitLate();
  void StartTitle();
  // Sizes the slot, stores it and requests the file; the request id goes to `request`.
  void LoadIntoSlot(uint32_t slot, const char* path, int32_t* request);

  VX_TaskList* tasks_;
};

class VX_PreloadTaskFactory : public VX_TaskNodeFactory {
 public:
  explicit VX_PreloadTaskFactory(VX_TaskList* tasks) : tasks_(tasks) {}
  VX_TaskNode* Create() override { return new VX_PreloadTask(tasks_); }

 private:
  VX_TaskList* tasks_;
};

// The game's language index for a user interface language id (only its low ten bits
// count): Japanese 0, Chinese 2, Korean 3, any other 1.
uint32_t GAME_LanguageIndexOf(uint32_t uiLanguage);
