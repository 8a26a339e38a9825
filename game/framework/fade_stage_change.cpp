/*
 * Runs two fades: one only scatters shards, the other swaps the stage variant. For the swap, Setup
 * arms a timer for the shard or burst effect, Update requests the variant and writes the stage
 * brightness, and Draw captures the screen once, then replays that capture on later draws. Update
 * and Draw meet in the timers and in captured, which Draw sets and Update reads before moving
 * shards. Reset hands the stage manager back at full brightness with no variant requested.
 */
#include "game/framework/fade_stage_change.h"

#include <cmath>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/camera.h"
#include "engine/core/class_generator.h"
#include "engine/core/random.h"
#include "engine/render/composite_quads.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_stream_node.h"
#include "engine/render/renderer.h"
#include "game/framework/effect_sprites.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kCaptureTarget = 1;
constexpr uint32_t kBurstTarget = 2;
constexpr float kStageFadeStep = 0.1f;

// The texture list of a post-effect target, or null without a renderer.
const uint32_t* PostEffectTarget(uint32_t n) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  return renderer ? renderer->GetPostEffectTarget(n) : nullptr;
}

}  // namespace

void GAMEDX_CFadeTaskBreak::Setup(int32_t, int32_t) {
  mesh.Generate(128.0f);
  for (uint32_t i = 0; i < mesh.shardCount; ++i) {
    VX_ShatterShard& s = mesh.shards[i];
    int32_t r = int32_t(VX_Random::Presentation().Next31() % 201) - 100;
    // r lies between -100 and 100, so the spin stays within 0.05 either way; r = 50 gives 0.025.
    s.angularVelocity = {0, 0, float(r) / 100.0f * 0.05f};
    s.acceleration = {0, float(VX_Random::Presentation().Next31() % 32) * 0.2f / 32.0f - 0.1f, 0};
    s.velocityFactor = {1, 1, 1};
    // The delay grows with the distance from (1280, 768): a centroid 640 away gets 45, one at (0,
    // 0), about 1493 away, gets 104.
    s.delay = int32_t(VX_Vector2::Sub(s.centroid, {1280, 768}).Length() / 640.0f * 45.0f);
  }
  counter = 0;
}

void GAMEDX_CFadeTaskBreak::Update() {
  GAME_CFadeTask::Update();
  mesh.MoveShards();
}

void GAMEDX_CFadeTaskBGChange::Setup(int32_t newMode, int32_t stageVariant) {
  mode = newMode;
  variant = uint32_t(stageVariant);
  if (newMode == kShatter) {
    mesh.Generate(96.0f);
    for (uint32_t i = 0; i < mesh.shardCount; ++i) {
      VX_ShatterShard& s = mesh.shards[i];
      VX_Vector2 d = VX_Vector2::Sub(s.centroid, {640, 384});
      float length = d.Length();
      // d still carries its length, so speed divides by it once more. The resulting push is 22.5
      // at 320 from the centre and 15 at 640. A centroid exactly on the centre has no direction
      // and gets 0 instead of a division by zero.
      float speed = length > 0.0f ? 30.0f * (1280.0f - length) / 1280.0f / length : 0.0f;
      s.velocity = {d.x * speed, d.y * speed, -0.05f};
      s.acceleration = {0, 2.0f, 0};
      s.velocityFactor = {0.95f, 0.98f, 0};
      s.angularVelocity = {0, 0, s.velocity.x < 0 ? -0.2f : s.velocity.x > 0 ? 0.2f : 0.0f};
      s.delay = int32_t(length / 640.0f * 15.0f);
    }
    captured = 0;
    burstTimer = 0;
    // One timer is armed and the other cleared, because Draw picks the effect by the timer that is
    // running.
    shatterTimer = kEffectFrames;
  } else if (newMode == kBurst) {
    captured = 0;
    shatterTimer = 0;
    burstTimer = kEffectFrames;
  }
}

void GAMEDX_CFadeTaskBGChange::Reset() {
  GAME_CFadeTask::Reset();
  burstTimer = shatterTimer = 0;
  captured = 0;
  // The stage is shown whole again, so the next change starts from a whole stage.
  stageFade = 1.0f;
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  stage->brightness = 1.0f;
  stage->requestedVariant = BATTLE_CBGManager::kNoVariant;
}

void GAMEDX_CFadeTaskBGChange::Update() {
  BATTLE_CBGManager* stage = BATTLE_CBGManager::GetInstance();
  ++counter;
  if (shatterTimer > 0) --shatterTimer;
  if (burstTimer > 0) --burstTimer;
  // The fade ends only when the clock, both effects and the brightness are all done. With a
  // duration of 30, a shatter still runs until its timer reaches 0 on update 60.
  if (counter >= duration && shatterTimer < 1 && burstTimer < 1 && stageFade >= 1.0f) {
    finished = 1;
    active = 0;
    counter = 0;
  } else {
    const int32_t half = duration / 2;
    switch (mode) {
      case kShatter:
      case kBurst:
        // At counter 1 the old stage must still stand, since the next draw captures it; the
        // request starts at counter 2.
        if (counter > kCaptureCounter) stage->requestedVariant = variant;
        stageFade += kStageFadeStep;
        break;
      case kFlash:
        if (counter == half) stage->requestedVariant = variant;
        stageFade += kStageFadeStep;
        break;
      default:
        if (counter == half) stage->requestedVariant = variant;
        // With a duration of 40 the stage is dark after about ten updates, the clamp below holds
        // it at 0, the variant changes at counter 20, and full brightness returns about ten
        // updates later.
        stageFade += counter >= half ? kStageFadeStep : -kStageFadeStep;
        break;
    }
    // Shards stay at rest until Draw has made the capture they are cut from, though the timer runs
    // regardless.
    if (captured && shatterTimer > 0) mesh.MoveShards();
  }
  stageFade = stageFade < 0.0f ? 0.0f : stageFade > 1.0f ? 1.0f : stageFade;
  stage->brightness = stageFade;
}

// Rises, holds and falls in equal thirds. For a duration of 30, counter 5 gives 0.5, 10 to 19 give
// 1 and 25 gives 0.5, so the variant request at 15 falls under full white.
float GAMEDX_CFadeTaskBGChange::FlashAlpha() const {
  const float n = float(duration), c = float(counter);
  if (c < n / 3.0f) return std::fmin(3.0f * c / n, 1.0f);
  if (c < 2.0f * n / 3.0f) return 1.0f;
  return 1.0f - 3.0f * (c - 2.0f * n / 3.0f) / n;
}

void GAMEDX_CFadeTaskBGChange::Draw() {
  if (mode == kFlash) GAME_DrawWhiteFlash(FlashAlpha());
  if (shatterTimer < 1 && burstTimer < 1) return;
  // The first draw of an effect only asks for the capture and returns; the effect itself appears
  // from the next draw on.
  if (!captured) {
    BATTLE_CBGManager::GetInstance()->flags |= BATTLE_CBGManager::kFlagStageOnLayer7;
    VX_Draw::Command(kRenderLayer, 0.0f, kPlaceLast, kCaptureTarget);
    GAME_CClassGenerator* generator = GAME_GetClassGenerator();
    if (VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr) renderer->KeepFrameDrawn();
    captured = 1;
    return;
  }
  const uint32_t* capture = PostEffectTarget(kCaptureTarget);
  if (!capture) return;
  if (shatterTimer > 0)
    DrawShatter(capture);
  else
    DrawBurst(capture);
}

void GAMEDX_CFadeTaskBGChange::DrawShatter(const uint32_t* capture) {
  VX_CCamera* view = VX_CameraList::Get()->Get(0u);
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const float eyeDistance = view ? -view->eye.z : 0.0f;
  // A zoomPerMille of 500 doubles the zoom; zero would divide by zero, so the zoom is then used as
  // it is.
  const float viewScale = camera->zoomPerMille ? camera->zoom * 1000.0f / float(camera->zoomPerMille) : camera->zoom;
  VX_DrawShatterMesh(capture, 0, &mesh, eyeDistance, viewScale, 0xFFFFFFFF, 0, kRenderLayer, 0.0f);
}

void GAMEDX_CFadeTaskBGChange::DrawBurst(const uint32_t* capture) {
  // Progress runs from 0 with the timer at 60 to 59/60 with it at 1.
  const float p = float(kEffectFrames - burstTimer) / float(kEffectFrames);
  const GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  VX_Draw::Command1014(kRenderLayer, 0.0f, kPlaceLast, kBurstTarget);
  VX_TexRef refraction;
  if (ui->GetTextureInfo("fade_astral00.hip", &refraction.list, nullptr, nullptr, nullptr)) {
    const VX_Vector2 corners[4] = {{0, 0}, {1280, 0}, {0, 768}, {1280, 768}};
    const VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, -1}, {1, -1}};
    const VX_Vector2 bend = {p * 128.0f, p * 128.0f};
    VX_DrawDistortionSprite(&refraction.list, 0, nullptr, 0, capture, 0.0f, 0xFFFFFFFF, 0, kSpriteNoDepth | kSpriteLast,
                            kRenderLayer, corners, uvs, &bend, 0);
  }
  VX_TexRef mask;
  const uint32_t* bent = PostEffectTarget(kBurstTarget);
  // The second half of the effect needs the bent picture from the first step, so the distortion
  // has to be issued before this.
  if (p <= 0.5f || !bent || !ui->GetTextureInfo("fade_astral01.hip", &mask.list, nullptr, nullptr, nullptr)) return;
  // The bent screen comes back through the mask image, growing from the centre.
  const float f = (p - 0.5f) * 6.0f, hw = 640.0f * f, hh = 384.0f * f;
  const uint32_t grey = uint32_t(std::lround((p - 0.5f) * 510.0f));
  VX_SpriteQuadParam quad;
  quad.listId = bent;
  quad.color = 0xFF000000 | grey << 16 | grey << 8 | grey;
  quad.flags = kSpriteNoDepth | kSpriteLast;
  quad.layer = kRenderLayer;
  const float xs[4] = {640.0f - hw, 640.0f + hw, 640.0f - hw, 640.0f + hw};
  const float ys[4] = {384.0f - hh, 384.0f - hh, 384.0f + hh, 384.0f + hh};
  VX_SpriteLayerParam over;
  over.listId = &mask.list;
  over.textureIndex = mask.index;
  for (int k = 0; k < 4; ++k) {
    quad.corners[k] = {xs[k], ys[k]};
    // Texture coordinates follow the screen position, so the picture stays in place while only the
    // mask grows with the quad.
    quad.uvs[k] = {xs[k] / 1280.0f, -ys[k] / 768.0f};
    over.uvs[k] = {float(k & 1), float(k >> 1)};
  }
  VX_Draw::SpriteLayer(&quad, &over);
}
