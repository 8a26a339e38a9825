/*
 * Holds the shared counter logic of the fade layers, the drawing of the plain and finish fades,
 * and the factory that maps a type number to its class. Update moves the counter and Draw turns it
 * into an alpha, so a draw changes no state. The finish fades replace the shared Update with a
 * fixed clock that also drives the stage manager's requested variant.
 */
#include "game/framework/fade_task.h"

#include <cmath>

#include "Scene/Battle/bg_manager.h"
#include "engine/render/draw_commands.h"
#include "game/framework/fade_stage_change.h"

namespace {

constexpr uint32_t kFlashLayer = 0x22;

// Rounds first and clamps afterwards, so 127.5 becomes 128 and 300 becomes 255.
uint32_t ToByte(double v) {
  long b = std::lround(v);
  return uint32_t(b < 0 ? 0 : b > 255 ? 255 : b);
}

}  // namespace

int GAME_DrawScreenRect(uint32_t renderLayer, float x, float y, float width, float height, uint32_t argb) {
  VX_RectDrawParam rect;
  rect.layer = renderLayer;
  rect.corner[0] = {x, y};
  // The last two values go in unchanged as the second corner and are not added to x and y.
  rect.corner[1] = {width, height};
  rect.depth = 1.0f;
  rect.color = argb;
  rect.blendMode = 1;
  rect.flags = kRectFilled | kRectNoDepthWrite | kRectNoDepthTest;
  return VX_Draw::Command1007(&rect);
}

void GAME_DrawWhiteFlash(float a) {
  if (a > 0.0f) GAME_DrawFadeRect(kFlashLayer, ToByte(a * 255.0) << 24 | 0xFFFFFF);
}

void GAME_CFadeTask::Reset() {
  active = 0;
  counter = 0;
}

// A finished cover stays active and holds at the duration, so the layer keeps drawing; a finished
// uncover switches itself off.
void GAME_CFadeTask::Update() {
  if (direction == kCover) {
    if (++counter >= duration) {
      counter = duration;
      finished = 1;
    }
  } else if (--counter < 1) {
    active = 0;
    counter = 0;
    finished = 1;
  }
}

void GAMEDX_CFadeTaskBasic::Draw() {
  // Testing the duration first keeps the division from meeting zero. Counter 15 of 60 gives 63.75,
  // rounded to 64.
  uint32_t alpha = counter == duration || duration <= 0 ? 255 : ToByte(counter * 255.0 / duration);
  GAME_DrawFadeRect(kRenderLayer, (color & 0xFFFFFF) | alpha << 24);
}

void GAMEDX_CFadeTaskFinish::Reset() {
  GAME_CFadeTask::Reset();
  BATTLE_CBGManager::GetInstance()->requestedVariant = BATTLE_CBGManager::kNoVariant;
}

void GAMEDX_CFadeTaskFinish::Update() {
  ++counter;
  // Counters 1 to 124 show the variant and 125 to 179 release it. The release falls on the first
  // fully white frame of FlashAt, which hides the switch.
  if (counter < kEffectWindow)
    BATTLE_CBGManager::GetInstance()->requestedVariant = variant_;
  else if (counter < kLength)
    BATTLE_CBGManager::GetInstance()->requestedVariant = BATTLE_CBGManager::kNoVariant;
  else {
    counter = 0;
    active = 0;
    finished = 1;
  }
}

float GAMEDX_CFadeTaskFinish::FlashAt(int32_t c) {
  if (c <= 120 || c >= 170) return 0.0f;
  if (c < 125) return float(c - 120) / 5.0f;
  if (c < 145) return 1.0f;
  // Fades over 25 frames: counter 150 gives 0.8.
  return 1.0f - float(c - 145) / 25.0f;
}

void GAMEDX_CFadeTaskFinish::Draw() { GAME_DrawWhiteFlash(FlashAt(counter)); }

GAME_CFadeTask* GAMEDX_CFadeTaskFactory::Create() {
  switch (type_) {
    case 0:
    case 1:
      return new GAMEDX_CFadeTaskBasic(parameter_);
    case 2:
      return new GAMEDX_CFadeTaskBG;
    case 3:
      return new GAMEDX_CFadeTaskBGCrossFade;
    case 4:
      return new GAMEDX_CFadeTaskBreak;
    case 5:
      return new GAMEDX_CFadeTaskBGChange;
    case 6:
      return new GAMEDX_CFadeTaskUltimateFinish;
    case 7:
      return new GAMEDX_CFadeTaskAstralFinish;
    case 8:
      return new GAMEDX_CFadeTaskGizaGiza;
    case 9:
      return new GAMEDX_CFadeTaskSpiral;
    default:
      return nullptr;
  }
}
