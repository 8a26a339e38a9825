// The battle camera: once per battle frame it frames the two fighters' push boxes, moves
// toward that view with its own speeds (quick to widen, slow and late to narrow), keeps it
// on the stage, adds shake, and drives the stage's engine camera. A slow zoom (a spring
// toward a chosen point and width) and a camera motion (a recorded path) override the
// framing. Positions and widths are whole world pixels on a 1,280 x 768 virtual screen.
// Its visible edges feed the screen clamp and ScreenToWorld, so the floats here are
// simulated state: only deterministic maths and VX_FloatToInt. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"

class OBJ_CBase;
class VX_CCamera;

class BATTLE_CCamera {
 public:
  // Bits of `flags`.
  static constexpr uint32_t kHoldFraming = 0x1;
  static constexpr uint32_t kHoldWidth = 0x2;
  static constexpr uint32_t kHoldTargetX = 0x4;
  static constexpr uint32_t kHoldTargetY = 0x8;
  static constexpr uint32_t kMotionPlaying = 0x10;
  static constexpr uint32_t kShakeStarted = 0x100;
  static constexpr uint32_t kShaking = 0x200;
  static constexpr uint32_t kShakeEnded = 0x400;
  // Slow-zoom flags: which limits the zoom target skips.
  static constexpr uint32_t kZoomNoCeiling = 0x1;
  static constexpr uint32_t kZoomNoStageClamp = 0x2;
  static constexpr uint32_t kZoomNoFloor = 0x4;

  static constexpr int32_t kScreenWidth = 1280;
  static constexpr int32_t kStageHalfWidth = 1920;
  static constexpr int32_t kShakeFrames = 60;
  static constexpr int32_t kNarrowingDelay = 45;
  static constexpr uint32_t kNoMotion = 0xFFFFFFFF;

  // Pixel edges with y up; width = right - left, height = top - bottom.
  struct Bounds {
    int32_t left = 0, right = 0, top = 0, bottom = 0, width = 0, height = 0;
  };
  // A spring in camera space: points are (zoom x, zoom y + 100 s, s) with s = width / 1280.
  struct SlowZoom {
    VX_Vector3 target{0, 0, 1};
    VX_Vector3 current{0, 0, 1};
    VX_Vector3 velocity;
    uint32_t started = 0;
    uint32_t hold = 1;
    uint32_t arrived[3] = {1, 1, 1};
    int32_t frames = 1;
    float rate = 1.0f;  // kept, read by nothing
    uint32_t flags = 0;
  };

  static BATTLE_CCamera* GetInstance();

  void Reset(int32_t x, int32_t y, int32_t width);
  void ResetForScene();
  // A screen between battles: the renderer's main view, reset to (0, 0) and 1,280 wide,
  // its zoom taken between the origin and `toward`, so no battle's view lingers on it.
  void SetUpForScreen(const VX_Vector3& toward);
  void SetTarget(const uint32_t* handle);
  VX_CCamera* GetEngineCamera() const;
  // Slots 0 and 1 only (1); the objects are not counted references.
  uint32_t SetPlayerObject(int32_t slot, OBJ_CBase* object);
  uint32_t ClearPlayerObjects();
  void SetFixedView();
  void AddShake(float ax, float ay);

  // A motion id names a motion file whose binding word 0 is its bone motion in the motion
  // table; the length is the frame of the last key of the last track, and the path is the
  // first track's matrix times its key of the frame.
  uint32_t StartMotion(const uint32_t* motionId);
  uint32_t StepMotion();
  uint32_t ApplyMotionFrame(uint32_t motionId, int32_t frame);

  // x and y already times the zoom.
  void SetSlowZoom(float x, float y, float scale, int32_t frames, float rate, uint32_t flags);
  void StartSlowZoom(float x, float y, float scale, int32_t frames, float rate, uint32_t flags);
  void EnableSlowZoom();
  void EnableSlowZoomHold();
  // 1 when no slow zoom is in progress.
  uint32_t StepSlowZoom();
  void ResetSlowZoom();

  // The zoom from two world points projected through the engine camera.
  uint32_t UpdateProjection(const VX_Vector3* p1, const VX_Vector3* p2);
  // A screen point (sy counts up from the top edge, so rows below it are negative) to
  // world pixels, from the visible area.
  void ScreenToWorld(int32_t sx, int32_t sy, int32_t* x, int32_t* y) const;
  void ApplyToEngineCamera();
  void UpdateTargetBounds();
  uint32_t Update();

  OBJ_CBase* playerObject[2] = {};
  Bounds bounds;
  Bounds previousBounds;
  int32_t edgeLeft = 0, edgeRight = 0;  // of the shaken view
  int32_t x = 0, y = 0, width = kScreenWidth;
  int32_t targetX = 0, targetY = 0, targetWidth = kScreenWidth;
  int32_t speedX = 0, speedY = 0, speedWidth = 0;
  int32_t narrowingDelay = 0;
  // The output view: what sprite drawing reads (left and top edge are its camera x and y).
  int32_t zoomPerMille = 1000;
  int32_t outX = 0, outY = 0, outWidth = kScreenWidth;
  int32_t leftEdge = 0, topEdge = 0;
  int32_t changeX = 0, changeY = 0;
  float heightOffsetChange = 0.0f;
  uint32_t cameraHandle = 0;
  float zoom = 1.0f;  // 3-D units per screen pixel at the fighters' plane
  uint32_t flags = 0;
  float shakeX = 0.0f, shakeY = 0.0f;
  int32_t shakeTimer = 0;
  int32_t visibleLeft = 0, visibleRight = 0, visibleTop = 0;
  int32_t previousX = 0, previousY = 0;  // the unshaken view of the last frame
  int32_t motionFrame = 0, motionLength = 0;
  uint32_t motionId = kNoMotion;
  float depthRatio = 0.0f;
  SlowZoom slowZoom;
  // The view flags, written by nothing in the battle: 0x1 and 0x2 the camera filter of
  // sprite, model and particle drawing (UI models too), 0x1000 and 0x2000 that of UI
  // sprites, 0x100 and 0x200 the stage's camera word.
  uint32_t viewFlags = 0;

 private:
  void UpdateTargets();
  int32_t WidthFor(int32_t span, int32_t start, int32_t range) const;
  void StepWidth();
  void StepPosition();
  void ApplyShake(int32_t* offsetX, int32_t* offsetY);
  void UpdateShakeFlags();
  void UpdateOutput(int32_t shakeOffsetX, int32_t shakeOffsetY);
};
