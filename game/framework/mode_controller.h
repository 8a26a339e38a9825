// The mode controller: the one task that switches the top-level mode. A screen writes a
// top-mode number into the game work's requested-mode word; once no scene holds the
// top-mode lock and the save manager is idle, the controller pauses the file reader,
// stops sounds, particles, fades and UI objects, kills the old mode's tasks, shows the
// file errors that arose meanwhile (each notice naming its file), waits until the old
// tasks are gone and creates the new mode's scene. It also turns accepted invitations
// into a switch to network mode.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

class VX_TaskList;

class GAME_CConsumerControllerTask : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1002002;
  enum : uint32_t { kIdle = 0, kPausing = 1, kFileErrors = 2, kSwitching = 3 };

  // The list the new scenes join (the application's root list).
  explicit GAME_CConsumerControllerTask(VX_TaskList* tasks) : tasks_(tasks) {}
  uint32_t Update() override;

  uint32_t state = kIdle;
  uint32_t pendingFileError = 0;

 private:
  void CheckInvitation();
  void Pause();
  void ShowFileErrors();
  void Switch();

  VX_TaskList* tasks_;
};

class GAME_CConsumerControllerTaskFactory : public VX_TaskNodeFactory {
 public:
  explicit GAME_CConsumerControllerTaskFactory(VX_TaskList* tasks) : tasks_(tasks) {}
  VX_TaskNode* Create() override { return new GAME_CConsumerControllerTask(tasks_); }

 private:
  VX_TaskList* tasks_;
};
