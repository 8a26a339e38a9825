// Fade tasks: the object behind each fade layer. Every type shares one frame counter that
// runs towards a duration in one of two directions and adds its own drawing, made only of
// render commands. The fade controller updates and draws the active layers; the fade API
// sets the common fields. Tasks are made once by GAMEDX_CFadeTaskFactory. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"

class GAME_CFadeTask {
 public:
  static constexpr uint32_t kCover = 0;    // coverage grows from 0 to the duration
  static constexpr uint32_t kUncover = 1;  // coverage shrinks to 0, then the layer turns off

  virtual ~GAME_CFadeTask() = default;
  virtual void Reset();
  virtual void Update();
  virtual void Draw() {}
  // Prepares a start; only the shatter types have anything to prepare.
  virtual void Setup(int32_t, int32_t) {}

  int32_t duration = 0;
  int32_t counter = 0;  // frames elapsed (cover) or coverage left (uncover)
  uint32_t finished = 0;
  uint32_t active = 0;
  uint32_t direction = kCover;
};

// A coloured full-screen rectangle whose alpha follows the counter.
class GAMEDX_CFadeTaskBasic final : public GAME_CFadeTask {
 public:
  static constexpr uint32_t kRenderLayer = 0x2A;

  explicit GAMEDX_CFadeTaskBasic(uint32_t rgb) : color(rgb) {}
  void Draw() override;

  uint32_t color;
};

// The stage's finish flash: a fixed 180-frame clock that shows the finish backdrop (stage
// variant 2 or 3) until frame 125 and flashes white around it.
class GAMEDX_CFadeTaskFinish : public GAME_CFadeTask {
 public:
  static constexpr int32_t kEffectWindow = 125;
  static constexpr int32_t kLength = 180;

  explicit GAMEDX_CFadeTaskFinish(uint32_t variant) : variant_(variant) {}
  void Reset() override;
  void Update() override;
  void Draw() override;
  // White alpha (0 to 1) of the flash at a counter value.
  static float FlashAt(int32_t counter);

 private:
  uint32_t variant_;
};

class GAMEDX_CFadeTaskUltimateFinish final : public GAMEDX_CFadeTaskFinish {
 public:
  GAMEDX_CFadeTaskUltimateFinish() : GAMEDX_CFadeTaskFinish(2) {}
};

class GAMEDX_CFadeTaskAstralFinish final : public GAMEDX_CFadeTaskFinish {
 public:
  GAMEDX_CFadeTaskAstralFinish() : GAMEDX_CFadeTaskFinish(3) {}
};

// Layers that nothing in the framework starts: they count like every layer and draw nothing.
class GAMEDX_CFadeTaskBG final : public GAME_CFadeTask {};
class GAMEDX_CFadeTaskBGCrossFade final : public GAME_CFadeTask {};
class GAMEDX_CFadeTaskGizaGiza final : public GAME_CFadeTask {};
class GAMEDX_CFadeTaskSpiral final : public GAME_CFadeTask {};

// Makes the task of a type number (0 to 9) with its colour parameter; null for others.
class GAMEDX_CFadeTaskFactory final : public VX_Factory<GAME_CFadeTask> {
 public:
  GAMEDX_CFadeTaskFactory(uint32_t type, uint32_t parameter) : type_(type), parameter_(parameter) {}
  GAME_CFadeTask* Create() override;

 private:
  uint32_t type_;
  uint32_t parameter_;
};

// A filled rectangle in a render layer at depth 1, without depth test or write.
int GAME_DrawScreenRect(uint32_t renderLayer, float x, float y, float width, float height, uint32_t argb);
// The same over the whole screen and one pixel past every edge.
inline int GAME_DrawFadeRect(uint32_t renderLayer, uint32_t argb) {
  return GAME_DrawScreenRect(renderLayer, -1.0f, -1.0f, 1281.0f, 769.0f, argb);
}
// The white flash of the finish and stage-change fades at alpha a (0 to 1); nothing for a <= 0.
void GAME_DrawWhiteFlash(float a);
