/*
 * Holds the loaded stage variants as a task list and decides which one is seen. Update picks the
 * active stage, tints it and advances it; DrawBackground then passes that choice on to the stages'
 * particles and runs the list to draw. The two share the active marks and shownStage, so a change
 * of variant reaches the particles only after an Update.
 */
#include "Scene/Battle/bg_manager.h"

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/camera.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/det_math.h"
#include "engine/core/profiler.h"
#include "engine/render/draw_commands.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_base.h"

namespace {

constexpr int kMeterSlot = 11;  // "DrawBackground"
// The stage sound: the system's looping effect channel.
constexpr uint32_t kSoundOwner = 2;
constexpr uint32_t kSoundKind = 8;
constexpr uint32_t kStageLayer = 29;
constexpr uint32_t kCaptureLayer = 7;
constexpr uint32_t kBlackoutPlacement = 0x2D;  // filled, no depth write or test, first in layer

BG_CBase* Stage(VX_TaskNode* node) { return static_cast<BG_CBase*>(node); }

// The particle tag of a variant's stage; 0 for the variants whose particles are not driven.
uint32_t VariantTag(uint32_t variant) {
  switch (variant) {
    case 0:
      return 0x10000;
    case 1:
      return 0x20000;
    case 2:
      return 0x40000;
    case 4:
      return 0x80000;
    case 5:
      return 0x100000;
    default:
      return 0;
  }
}

}  // namespace

BATTLE_CBGManager* BATTLE_CBGManager::GetInstance() {
  static BATTLE_CBGManager manager;
  return &manager;
}

void BATTLE_CBGManager::Update() {
  // The level is repeated in the three colour bytes under full alpha: brightness 1.0 gives
  // 0xFFFFFFFF and 0 gives 0xFF000000. Above 1.0 it would carry into the neighbouring byte.
  const uint32_t level = uint32_t(VX_FloatToInt(brightness * 255.0f));
  // Only the current variant is tinted; one shown by request keeps the colour it had.
  for (VX_TaskNode* n = First(); n; n = Next(n))
    if (Stage(n)->variant == currentVariant) Stage(n)->colour = 0xFF000000u + level * 0x10000u + level * 0x100u + level;

  // A request overrides the current variant without replacing it, so the current one returns once
  // the request is back to kNoVariant.
  const uint32_t shown = requestedVariant != kNoVariant ? requestedVariant : currentVariant;
  for (VX_TaskNode* n = First(); n; n = Next(n)) {
    BG_CBase* stage = Stage(n);
    if (stage->variant == shown) {
      // Runs only on the change to active, so the sound fade or motion reset is not restarted
      // every frame.
      if (!stage->active) {
        if (stage->variant == 0)
          FadeSoundCue(kSoundOwner, kSoundKind, 100, 30);
        else
          stage->ResetModelMotions();
      }
      stage->active = 1;
      shownStage = stage;
    } else {
      if (stage->variant == 0 && stage->active) FadeSoundCue(kSoundOwner, kSoundKind, 0, 10);
      stage->active = 0;
    }
  }
  // A separate pass, so that every stage's active mark is settled before any stage updates.
  for (VX_TaskNode* n = First(); n; n = Next(n)) Stage(n)->UpdateIfActive();
}

void BATTLE_CBGManager::DrawBackground() {
  VX_Profiler::Scope meter(kMeterSlot);
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  // Bit 0x100 takes precedence when both view bits are set.
  const uint32_t cameraWord = camera->viewFlags & 0x100 ? 0x10 : camera->viewFlags & 0x200 ? 0x20 : 0;
  const VX_CCamera* view = camera->GetEngineCamera();
  const float cameraX = view ? view->eye.x : 0.0f, cameraY = view ? view->eye.y : 0.0f;

  for (VX_TaskNode* n = First(); n; n = Next(n)) {
    BG_CBase* stage = Stage(n);
    const uint32_t tag = VariantTag(stage->variant);
    if (!tag) continue;
    uint32_t set = 0, clear = 0;
    ((flags & kFlagHidden) || !stage->active ? set : clear) |= ParticleParam::kHidden;
    ParticleModify change;
    VX_Vector3 offset;
    // An inactive stage sends only the flag masks, enough to hide its particles.
    if (stage->active) {
      change.tint1 = change.tint2 = change.tint3 = &stage->colour;
      change.batchValue = &cameraWord;
      // The camera is added only on an axis the stage follows: stage x 100 with camera x 40 gives
      // 140, or 100 if it does not follow.
      offset = {stage->position.x + (stage->followCameraX ? cameraX : 0.0f),
                stage->position.y + (stage->followCameraY ? cameraY : 0.0f), 0.0f};
      change.offset = &offset;
      (stage->drawFlags & 0x1000 ? set : clear) |= ParticleParam::kMirrorY2;
      (stage->drawFlags & 0x2000 ? set : clear) |= ParticleParam::kMirrorX2;
    }
    // Both masks: with only one, a bit set once (hidden while inactive) would never clear.
    change.flagsSet = &set;
    change.flagsClear = &clear;
    VX_ParticleManager::Get().ModifyGroupsByMask(tag, &change);
  }

  for (VX_TaskNode* n = First(); n; n = Next(n)) Stage(n)->drawLayer1 = flags & kFlagStageOnLayer7 ? kCaptureLayer : kStageLayer;
  // The return comes after the particle loop because hiding the background must also hide its
  // particles, which Run does not do here.
  if (flags & kFlagHidden) return;
  Run();
  if (requestedVariant == kNoVariant && currentVariant == kBlackout) {
    VX_RectDrawParam rect;
    rect.layer = kCaptureLayer;
    rect.corner[0] = {-1.0f, -1.0f};
    rect.corner[1] = {1282.0f, 770.0f};
    rect.depth = 1.0f;
    rect.color = 0xFF000000;
    rect.flags = kBlackoutPlacement;
    VX_Draw::Command1007(&rect);
  }
  // The requests hold for one drawn background and have to be set again for the next.
  flags &= ~kFrameRequests;
}

// Calls the round start hook on every stage, active or not, then leaves only variant 0 active. It
// does not itself change the current or requested variant, which the next Update goes by.
void BATTLE_CBGManager::ResetToMainStage() {
  for (VX_TaskNode* n = First(); n; n = Next(n)) {
    BG_CBase* stage = Stage(n);
    stage->CallRoundStartHook();
    stage->active = stage->variant == 0;
    if (stage->active) shownStage = stage;
  }
}

// Returns the first match in list order, or null if that variant is not loaded.
BG_CBase* BATTLE_CBGManager::FindStage(uint32_t variant) const {
  for (VX_TaskNode* n = First(); n; n = Next(n))
    if (Stage(n)->variant == variant) return Stage(n);
  return nullptr;
}

void BATTLE_CBGManager::Clear() {
  currentVariant = 0;
  flags = 0;
  // Dropped along with the stages, as it would otherwise point at a deleted one.
  shownStage = nullptr;
  DeleteAll();
}
