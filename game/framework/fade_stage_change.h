// The fades that go with a change of the stage behind a battle: the break (the screen
// falls apart in shards) and the stage change, which switches the stage variant in one of
// four ways: 0 the stage darkens and brightens again, 1 the captured screen shatters over
// the new stage, 2 the captured screen bursts through a distortion, 3 a white flash. They
// drive the stage manager through its requested variant, flags and brightness. The
// variant is requested on the fade's own clock, never on whether a frame was drawn, so a
// battle step that draws nothing shows the same stage. Main thread only.
#pragma once
#include <cstdint>

#include "game/framework/fade_task.h"
#include "game/framework/shatter_mesh.h"

class GAMEDX_CFadeTaskBreak final : public GAME_CFadeTask {
 public:
  void Setup(int32_t mode, int32_t argument) override;
  void Update() override;

  VX_ShatterMesh mesh;
};

class GAMEDX_CFadeTaskBGChange final : public GAME_CFadeTask {
 public:
  static constexpr int32_t kEffectFrames = 60;
  // The draw that follows this update captures the screen (when frames are drawn).
  static constexpr int32_t kCaptureCounter = 1;
  static constexpr uint32_t kRenderLayer = 7;

  enum Mode : int32_t { kFade = 0, kShatter = 1, kBurst = 2, kFlash = 3 };

  void Setup(int32_t newMode, int32_t stageVariant) override;
  void Reset() override;
  void Update() override;
  void Draw() override;

  VX_ShatterMesh mesh;
  uint32_t captured = 0;  // the screen has been copied into post-effect target 1 (drawing only)
  int32_t burstTimer = 0;
  int32_t shatterTimer = 0;
  int32_t mode = kFade;
  uint32_t variant = 0;
  float stageFade = 1.0f;

 private:
  float FlashAlpha() const;
  void DrawShatter(const uint32_t* capture);
  void DrawBurst(const uint32_t* capture);
};
