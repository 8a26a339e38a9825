// The engine's last two tasks of every frame: the camera controller updates every camera
// after the game logic, and the render controller begins the frame, executes the frame's
// commands only when the frame began, ends (draws and presents) the frame, and then
// empties the command buffer, the frame's stream runs, the text queue and the matrix
// pool, so nothing of a skipped frame survives into the next. Main thread only.
#pragma once
#include "engine/core/task_list.h"

class VXSTEAM_CRenderer;

class VX_CCameraController : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x40000003;
  uint32_t Update() override;
};

using VX_CCameraCtrlFactory = VX_TaskNodeFactoryOf<VX_CCameraController>;

class VX_CRenderController : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x40000005;
  explicit VX_CRenderController(VXSTEAM_CRenderer* renderer) : renderer_(renderer) {}
  uint32_t Update() override;

 protected:
  // After the frame was ended, while its layers, runs and texts are still kept (benchmarks
  // draw such a frame again).
  virtual void FrameEnded() {}

 private:
  VXSTEAM_CRenderer* renderer_;
};

class VX_CRenderCtrlFactory : public VX_TaskNodeFactory {
 public:
  explicit VX_CRenderCtrlFactory(VXSTEAM_CRenderer* renderer) : renderer_(renderer) {}
  VX_TaskNode* Create() override { return new VX_CRenderController(renderer_); }

 private:
  VXSTEAM_CRenderer* renderer_;
};
