// The scene protocol: every screen is a task at priority 0x8000000 that walks phases 0 to
// 10 (take the top-mode lock, request its packs, wait for them, build, run, leave, rest).
// A concrete scene fills in the phase operations and advances the phase itself when one
// is done; Leave creates the next scene through its factory and ends this one. The base
// counts frames, accounts play time, shows the frames-per-second text, runs the child
// task list while the scene runs and abandons to the title on a file error.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/task_list.h"

class SCENE_CBase : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x8000000;

  SCENE_CBase() = default;
  ~SCENE_CBase() override;

  // The phase machine; answers 1.
  uint32_t Update() override;

  virtual void RequestLoads() = 0;  // phase 2
  virtual void WaitLoads() = 0;     // phase 6
  virtual void Build() = 0;         // phase 7
  virtual void Frame() = 0;         // phase 8
  virtual void Leave() = 0;         // phase 9
  virtual void Phase3() { NextPhase(); }
  virtual void Phase4() { NextPhase(); }
  virtual void Phase5() { NextPhase(); }
  virtual void Phase10() {}
  virtual void Phase1() { NextPhase(); }
  // Whether the scene plays movie after movie: the movie libraries then stay open while it
  // and the scenes after it that say so run; any other scene lets them close at its start.
  virtual bool PlaysMovieAfterMovie() const { return false; }

  void NextPhase() { ++phase; }

  VX_TaskList children;
  uint32_t reserved = 0;
  uint32_t phase = 0;
  uint32_t sceneWords[5] = {};
  uint32_t keepPlayRecord = 0;
  std::string name;

 private:
  void DrawFrameRate();
  // Phases 3 and 6: on a file error while the environment is idle the scene gives up and
  // asks for the title; answers 1 when the scene goes on.
  int CheckFileError();
};
