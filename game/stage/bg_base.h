// The stage task as the stage manager sees it: the fields the manager writes each frame
// (brightness colour, shown flag, render layer), the ones it hands to particles (offset,
// draw flags, camera following) and the three entry points it calls; and the four glow
// switches UI objects read as the shown stage's dimming states. A stand-in until the stage
// classes exist: the hooks do nothing, the switches are off and the task update draws
// nothing.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "engine/core/vx_math.h"

class BG_CBase : public VX_TaskNode {
 public:
  // The task update draws the stage while it is active.
  uint32_t Update() override { return 0; }
  virtual void OnRoundStart() {}
  virtual void UpdateActive() {}
  virtual int IsGlowSwitchOn0() const { return 0; }
  virtual int IsGlowSwitchOn1() const { return 0; }
  virtual int IsGlowSwitchOn2() const { return 0; }
  virtual int IsGlowSwitchOn3() const { return 0; }
  // Starts the stage's ambient loop; the base starts nothing.
  virtual uint32_t StartAmbience() { return 1; }

  uint32_t UpdateIfActive() {
    if (active) UpdateActive();
    return 1;
  }
  uint32_t CallRoundStartHook() {
    OnRoundStart();
    return 1;
  }
  // Rewinds the model's motions, so a backdrop shown again starts from its beginning.
  uint32_t ResetModelMotions() {
    frameCount = 0;
    return 1;
  }

  uint32_t frameCount = 0;
  VX_Vector3 position;
  uint32_t colour = 0xFFFFFFFF;
  uint32_t drawFlags = 0;
  uint32_t drawLayer1 = 29;  // the render layer of the stage's second pass
  uint32_t variant = 0;
  uint32_t active = 1;
  uint32_t followCameraX = 0;
  uint32_t followCameraY = 0;
  uint32_t cameraMotionHandle = 0xFFFFFFFF;  // the presentation's camera motion; none here
};
