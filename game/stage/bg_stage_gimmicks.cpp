// The two gimmicks of single stages: the lens flare drawn over the screen by the bridge and
// the monolith stages, and the burning gate's smoke that moves only while the battle runs.
#include <algorithm>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/camera.h"
#include "engine/asset/particle_system.h"
#include "engine/core/det_math.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/render/draw_commands.h"
#include "game/stage/bg_services.h"
#include "game/stage/bg_stages.h"
#include "game/stage/stage_images.h"

namespace {

constexpr float kScreenCentreX = 640.0f, kScreenCentreY = 384.0f;
constexpr float kElementSizes[BG_CLensFlareStage::kElements] = {256, 128, 64, 128, 64, 32, 32, 32, 128, 256, 64, 256};
// Atlas rectangles: u from, u to, v from, v to.
constexpr float kAtlas[BG_CLensFlareStage::kElements][4] = {
    {0, 0.5f, 0.5f, 1},           {0.5f, 0.75f, 0.5f, 0.75f},     {0.75f, 0.875f, 0.75f, 0.875f},
    {0.75f, 1, 0.5f, 0.75f},      {0.875f, 1, 0.75f, 0.875f},     {0.875f, 0.9375f, 0.875f, 0.9375f},
    {0.9375f, 1, 0.875f, 0.9375f}, {0.875f, 0.9375f, 0.9375f, 1}, {0.5f, 0.75f, 0.75f, 1},
    {0.5f, 1, 0, 0.5f},           {0.75f, 0.875f, 0.875f, 1},     {0, 0.5f, 0, 0.5f}};
constexpr uint32_t kFlareBlend = 2;
constexpr uint32_t kFlareLayer = 29;

}  // namespace

uint32_t BG_CLensFlareStage::OnModelLoaded() {
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Without the preloaded flare pack the stage simply has no flare.
  const uint8_t* buffer = slots->GetBuffer(kFlareSlot);
  if (!buffer) return 1;
  VX_PacArchive pack(buffer, slots->GetSize(kFlareSlot));
  hasTexture_ = KS_LoadStageImage(pack.GetData(0), pack.GetSize(0), &flareTextureList) != 0;
  return 1;
}

uint32_t BG_CLensFlareStage::FlareAlpha(int32_t x, int32_t y) const {
  x = std::clamp(x, -1280, 1280) + 1280;
  y = std::clamp(y, 0, 1536);
  const int32_t c = x / 256, r = y / 256;
  const float fx = float(x % 256) / 256.0f, fy = float(y % 256) / 256.0f;
  // Row r (from the lowest camera position up) is stored at 6 - r.
  auto g = [&](int32_t column, int32_t row) { return float(flare_.visibility[(6 - row) * kGridColumns + column]) / 255.0f; };
  float value = g(c, r) * (1 - fx) * (1 - fy);
  if (fx > 0) value += g(c + 1, r) * fx * (1 - fy);
  if (fy > 0) value += g(c, r + 1) * fy * (1 - fx);
  if (fx > 0 && fy > 0) value += g(c + 1, r + 1) * fx * fy;
  return uint32_t(VX_FloatToInt(value * 255.0f));
}

uint32_t BG_CLensFlareStage::OnAfterDraw() {
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const VX_CCamera* view = camera->GetEngineCamera();
  if (!hasTexture_ || !view) return 1;
  const VX_Vector4 p = view->projection.Billboard(view->view.Billboard({flare_.light.x, flare_.light.y, flare_.light.z, 1}));
  if (p.w == 0.0f) return 1;
  const float lightX = (p.x / p.w + 1) * kScreenCentreX, lightY = -(p.y / p.w - 1) * kScreenCentreY;
  const uint32_t colour = FlareAlpha(camera->x, camera->y) << 24 | 0xFFFFFF;
  for (uint32_t i = 0; i < kElements; ++i) {
    const float cx = lightX + (kScreenCentreX - lightX) * flare_.distances[i];
    const float cy = lightY + (kScreenCentreY - lightY) * flare_.distances[i];
    const float half = kElementSizes[i] / 2;
    const float* a = kAtlas[i];
    const VX_Vector2 corners[4] = {{cx - half, cy - half}, {cx + half, cy - half}, {cx - half, cy + half}, {cx + half, cy + half}};
    const VX_Vector2 uvs[4] = {{a[0], -a[2]}, {a[1], -a[2]}, {a[0], -a[3]}, {a[1], -a[3]}};
    VX_Draw::SpriteEx(&flareTextureList, 0, nullptr, 0, nullptr, 0.0f, colour, 0, kFlareBlend, 0, kFlareLayer, corners, uvs,
                      nullptr, nullptr, nullptr, 0, 0, 0, 0);
  }
  return 1;
}

// Gate smoke: one start of the chimney smoke, five of the drifting smoke a little apart in
// time, one far to the right; the groups advance only when stepped.
void BG_CGate_1::StartSmoke() {
  struct Smoke {
    const char* name;
    float x, y;
    uint32_t offset;
  };
  static const Smoke kSmoke[] = {{"efbg_gatesmoke01", 0, 90000, 0},   {"efbg_gatesmoke00", 0, 90000, 40},
                                 {"efbg_gatesmoke00", 0, 90000, 80},  {"efbg_gatesmoke00", 0, 90000, 120},
                                 {"efbg_gatesmoke00", 0, 90000, 160}, {"efbg_gatesmoke00", 0, 90000, 200},
                                 {"efbg_gatesmoke02", 2000000, 100000, 0}};
  smokeCount = 0;
  for (const Smoke& s : kSmoke) {
    ParticleParam p;
    ParticleParam::Init(&p);
    p.flags = ParticleParam::kOwned;
    p.mask = 0x10000;
    p.layerBack = 7;
    p.layerFront = 29;
    p.startDelay = s.offset;
    p.position = {s.x, s.y, -1.0f};
    // A start that finds no effect of the name returns no id: the slot must then name no
    // group, or the round start's kills and the per-frame steps reach another owner's.
    smokeIds[smokeCount] = VX_ParticleSystem::kInvalidId;
    p.idOut = &smokeIds[smokeCount];
    BG_GetEffects()->PlayParticleScaled(&p, s.name);
    ++smokeCount;
  }
}

uint32_t BG_CGate_1::OnModelLoaded() {
  StartSmoke();
  return 1;
}

uint32_t BG_CGate_1::OnRoundStart() {
  for (uint32_t i = 0; i < smokeCount; ++i) BG_GetEffects()->KillParticleGroup(smokeIds[i]);
  StartSmoke();
  return 1;
}

uint32_t BG_CGate_1::UpdateActive() {
  if (BG_GetBattleView()->IsBattleHalted() || (BATTLE_CBGManager::GetInstance()->flags & BATTLE_CBGManager::kFlagEffectsFrozen))
    return 1;
  for (uint32_t i = 0; i < smokeCount; ++i) BG_GetEffects()->StepParticleGroup(smokeIds[i]);
  return 1;
}
