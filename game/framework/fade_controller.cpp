/*
 * Runs the screen fades from one shared state. The API functions only set a layer's counter,
 * duration and direction; the controller task later advances and draws the active layers, then
 * does the same for the persistent UI layer. GetLayer is the checked way to a layer, and its null
 * answer turns the API calls into no-ops before GAME_InitFade has run.
 */
#include "game/framework/fade_controller.h"

#include "engine/core/file_slot_table.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kUILayer = GAME_CETCManager::kPersistentLayer;
constexpr uint32_t kImageSlot = 11;
constexpr uint32_t kDimLayer = 0x90;

// Starts a layer from where its coverage is: an active layer keeps its progress at the
// new length.
void Start(GAME_CFadeTask* layer, int32_t n, uint32_t direction) {
  // Scaling the counter keeps a running fade from jumping: 10 of 20 frames restarted with n = 60
  // continues at 30. The product is made in 64 bits so that it cannot overflow.
  if (!layer) return;
  if (layer->active && layer->duration > 0)
    layer->counter = int32_t(int64_t(n) * layer->counter / layer->duration);
  else if (!layer->active)
    layer->counter = 0;
  layer->duration = n;
  layer->finished = 0;
  layer->active = 1;
  layer->direction = direction;
}

void StartOnItsClock(GAME_CFadeTask* layer) {
  if (!layer) return;
  // Unlike Start, this goes back to the beginning even when the layer is running, and it leaves
  // the duration as it was.
  layer->counter = 0;
  layer->finished = 0;
  layer->active = 1;
  layer->direction = GAME_CFadeTask::kCover;
}

}  // namespace

GAME_CFadeState* GAME_GetFadeController() {
  static GAME_CFadeState state;
  return &state;
}

GAME_CFadeTask* GAME_CFadeController::GetLayer(uint32_t n) {
  return n < GAME_CFadeState::kLayers ? GAME_GetFadeController()->layers[n].get() : nullptr;
}

int GAME_CFadeController::SetLayer(VX_Factory<GAME_CFadeTask>* factory, uint32_t n) {
  if (n >= GAME_CFadeState::kLayers) return 0;
  GAME_CFadeTask* layer = factory->Create();
  if (!layer) return 0;
  // The state owns the layer, and replacing it deletes the old one, so pointers got earlier from
  // GetLayer become invalid.
  GAME_GetFadeController()->layers[n].reset(layer);
  return 1;
}

void GAME_CFadeController::UpdateLayers() {
  for (auto& layer : GAME_GetFadeController()->layers)
    if (layer && layer->active) layer->Update();
  GAME_CETCManager::GetInstance()->Update(kUILayer);
}

void GAME_CFadeController::DrawLayers() {
  GAME_CFadeState* state = GAME_GetFadeController();
  for (auto& layer : state->layers)
    if (layer && layer->active) layer->Draw();
  GAME_CETCManager::GetInstance()->DrawObject(kUILayer);
  // The dimming comes last and so covers the fades and the UI. The request is cleared only once
  // drawn, so it waits while the controller is disabled.
  if (!state->dimOnce) return;
  GAME_DrawScreenRect(kDimLayer, 0.0f, 0.0f, 1280.0f, 768.0f, 0xE5000000);
  state->dimOnce = 0;
}

uint32_t GAME_CFadeController::Update() {
  if (!GAME_GetFadeController()->enabled) return 0;
  UpdateLayers();
  DrawLayers();
  return 0;
}

int GAME_InitFade() {
  for (uint32_t n = 0; n < GAME_CFadeState::kLayers; ++n) {
    GAMEDX_CFadeTaskFactory factory(n, n == 1 ? 0xFFFFFF : 0x000000);
    GAME_CFadeController::SetLayer(&factory, n);
  }
  // On failure slot 11 is left loaded, as it is freed only after the UI layer has been made.
  if (!GAME_LoadStaticUILayer()) return 0;
  // The images live on in their texture lists.
  GAME_GetFileSlotTable()->Free(kImageSlot);
  return 1;
}

void GAME_FadeOut(int32_t n) { Start(GAME_CFadeController::GetLayer(0), n, GAME_CFadeTask::kCover); }

void GAME_FadeBack(int32_t n) { Start(GAME_CFadeController::GetLayer(0), n, GAME_CFadeTask::kUncover); }

void GAME_FadeOutLayer1(int32_t n) { Start(GAME_CFadeController::GetLayer(1), n, GAME_CFadeTask::kCover); }

void GAME_FadeBackAll(int32_t n) {
  for (uint32_t i : {0u, 1u}) {
    GAME_CFadeTask* layer = GAME_CFadeController::GetLayer(i);
    if (layer && layer->active) Start(layer, n, GAME_CFadeTask::kUncover);
  }
}

void GAME_FadeBlackNow() {
  GAME_CFadeTask* layer = GAME_CFadeController::GetLayer(0);
  if (!layer) return;
  // Counter equal to duration means full coverage, so a following GAME_FadeBack(30) starts at 30
  // of 30.
  layer->duration = 1;
  layer->counter = 1;
  layer->finished = 0;
  layer->active = 1;
  layer->direction = GAME_CFadeTask::kCover;
}

void GAME_StartStageChangeFade(int32_t mode, int32_t stageVariant, int32_t n) {
  GAME_CFadeTask* layer = GAME_CFadeController::GetLayer(5);
  if (!layer) return;
  layer->Setup(mode, stageVariant);
  StartOnItsClock(layer);
  // Set here because StartOnItsClock does not touch the duration.
  layer->duration = n;
}

void GAME_StartUltimateFinishFade() { StartOnItsClock(GAME_CFadeController::GetLayer(6)); }

void GAME_StartAstralFinishFade() { StartOnItsClock(GAME_CFadeController::GetLayer(7)); }

void GAME_FadeReset(int32_t layer) {
  if (layer == -1) {
    for (auto& each : GAME_GetFadeController()->layers)
      if (each) each->Reset();
  } else if (GAME_CFadeTask* one = GAME_CFadeController::GetLayer(uint32_t(layer))) {
    one->Reset();
  }
}

int GAME_IsFadeDone(int32_t layer) {
  GAME_CFadeTask* one = GAME_CFadeController::GetLayer(uint32_t(layer));
  // A layer that does not exist counts as done, so code waiting on it does not wait forever.
  return !one || !one->active || one->finished ? 1 : 0;
}
