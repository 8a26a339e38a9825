// Screen fades: ten numbered fade layers owned by one process-wide fade state and run by
// the fade controller task (priority 0x1200000), which each frame updates and then draws
// every active layer, and runs the UI objects' persistent layer. Game code never draws a
// fade itself: it starts, stops or asks about a layer through the fade API. Layers are
// made by GAME_InitFade at start-up; before that the API does nothing. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/ptr_table.h"
#include "engine/core/task_list.h"
#include "game/framework/fade_task.h"

struct GAME_CFadeState {
  static constexpr uint32_t kLayers = 10;

  std::unique_ptr<GAME_CFadeTask> layers[kLayers];
  uint32_t enabled = 1;  // while 0 the controller neither updates nor draws
  uint32_t dimOnce = 0;  // the next draw darkens the whole screen once
};

GAME_CFadeState* GAME_GetFadeController();

class GAME_CFadeController final : public VX_TaskNode {
 public:
  static constexpr uint32_t kPriority = 0x1200000;

  // Layer n, or null for n >= 10 or a layer not made yet.
  static GAME_CFadeTask* GetLayer(uint32_t n);
  // Puts a new layer made by the factory in place of layer n; 0 for n >= 10 or when the
  // factory makes nothing.
  static int SetLayer(VX_Factory<GAME_CFadeTask>* factory, uint32_t n);
  static void UpdateLayers();
  static void DrawLayers();

  uint32_t Update() override;
};

using GAME_CFadeControllerFactory = VX_TaskNodeFactoryOf<GAME_CFadeController>;

// Makes the ten layers and loads the persistent UI layer (GAME_LoadStaticUILayer), then
// frees preloaded slot 11, whose images live on in texture lists. 0 when the layer's packs
// are not readable archives.
int GAME_InitFade();

// The fade API; n is a frame count of at least 1.
void GAME_FadeOut(int32_t n);
void GAME_FadeBack(int32_t n);
void GAME_FadeOutLayer1(int32_t n);
void GAME_FadeBackAll(int32_t n);
void GAME_FadeBlackNow();
void GAME_StartStageChangeFade(int32_t mode, int32_t stageVariant, int32_t n);
void GAME_StartUltimateFinishFade();
void GAME_StartAstralFinishFade();
// -1 resets every layer, 0 to 9 one layer.
void GAME_FadeReset(int32_t layer);
// 1 when the layer is inactive or finished.
int GAME_IsFadeDone(int32_t layer);
