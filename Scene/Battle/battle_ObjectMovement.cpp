// The object manager's field and movement passes: the frame's force fields and wind go to
// the particles, and every object moves in eight integer sub-steps with pushing, floor
// and edge clamps, carrying what it carries.
#include <cmath>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/particle_manager.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"
#include "game/stage/bg_base.h"

namespace {

// Each frame's move is cut into eight parts so that clamping and pushing run between short steps,
// not once after the whole distance.
constexpr int kSubSteps = 8;
constexpr uint32_t kFrameNearForeignWind = 0x40;
constexpr uint32_t kWallBits = 0xF00000;
constexpr uint32_t kScreenLeft = 0x100000, kScreenRight = 0x200000, kStageLeft = 0x400000, kStageRight = 0x800000;
// Half the stage width is 1920; the edge tests multiply it by 1000 because object positions count
// thousandths, so the edges lie at -1920000 and 1920000.
constexpr int64_t kHalfStage = static_cast<int64_t>(3840.0f * 0.5f);

}  // namespace

void BATTLE_CObjectManager::UpdateFields() {
  // The wind sums start from zero every frame, so they must be cleared before the objects' wind
  // pass and read after it.
  windSumX = windSumY = 0;
  ForEachActive([](OBJ_CBase* o) { o->UpdateWind(); });
  BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  if (windSumX != 0 || windSumY != 0) {
    if (fieldCount < kFieldCapacity)
      fields[fieldCount++] = BATTLE_ForceField{0.0f, 0.0f, 0.0f, 50000000.0f, 0.0f, 0.0f,
                                               static_cast<float>(windSumX), static_cast<float>(windSumY), 0.0f,
                                               0x10000};
    if (stage) stage->SpawnWindEffect(0, 0, 0, 0, 0, 0);
  }
  const float zoom = static_cast<float>(BATTLE_CCamera::GetInstance()->zoomPerMille) / 1000.0f;
  for (int32_t i = 0; i < fieldCount; ++i) {
    const BATTLE_ForceField& f = fields[i];
    particleForces[i] = VX_ParticleForce{{f.x, f.y, f.z}, f.radius, f.centreForce, f.edgeForce, {f.windX, f.windY, f.windZ}, f.kind};
  }
  VX_ParticleManager::Get().SetForces(particleForces, static_cast<uint32_t>(fieldCount), zoom);
  // The list is emptied once the particles have their copy and before the stage check, so fields
  // don't pile up while no stage is shown.
  fieldCount = 0;
  if (!stage) return;
  ForEachActive([stage](OBJ_CBase* o) {
    if (!(o->featureFlags & 0x2000) || (o->featureFlags & 0x4)) return;
    const float vx = static_cast<float>(o->velocityX / 100), vy = static_cast<float>(o->velocityY / 100);
    // The velocities were already cut to whole hundreds: 3000 and 4000 become 30 and 40, giving a
    // speed of 50. Components under 100 count as zero, so slow drift spawns no pass effect.
    const int32_t speed = VX_FloatToInt(std::sqrt(vx * vx + vy * vy));
    const int32_t facing = o->GetRootFacing() == 0 ? 1 : 0;
    int32_t left, right, bottom, top;
    uint32_t valid = 0;
    // GetBox ends the loop by returning false; a box that exists but isn't valid is skipped
    // without ending it.
    for (int32_t i = 0; o->GetBox(0, i, &left, &right, &bottom, &top, &valid); ++i) {
      if (!valid) continue;
      // The sum is formed in 64 bits because two large coordinates could overflow 32 bits before
      // the halving.
      const int32_t cx = static_cast<int32_t>((int64_t(left) + right) / 2);
      const int32_t cy = static_cast<int32_t>((int64_t(bottom) + top) / 2);
      const int32_t w = KS_WrapAdd(right, -int64_t(left)), h = KS_WrapAdd(top, -int64_t(bottom));
      if (speed != 0) stage->SpawnPassEffect(cx, cy, w, h, speed, facing);
      stage->SpawnStandEffect(cx, cy, w, h, 0, facing);
    }
  });
}

// Movement is resolved twice: first the distance already gathered in frameMove, then the object's
// own velocity. The second pass is measured, so that a mover blocked by its push partner can hand
// the missing distance to that partner.
void BATTLE_CObjectManager::UpdateMovement() {
  flags &= ~kFlagMovingMark;
  ForEachActive([this](OBJ_CBase* o) {
    o->UpdateTimers();
    o->pushCorrectionX = o->pushCorrectionY = 0;
    o->prevWorldX = o->GetWorldPosX();
    o->prevWorldY = o->GetWorldPosY();
    if (o->typeFlags & 0x80000) flags |= kFlagMovingMark;
  });
  ResolveMovement();
  ForEachActive([](OBJ_CBase* o) {
    if (o->IsStopped()) return;
    // With a velocity of 2000, a rate of 50 and an extra speed of 100, the object moves 1100 this
    // frame. The first resolve left frameMoveX at zero, so this is the whole horizontal move of
    // the second one.
    const int32_t dx = KS_WrapAdd(KS_Percent(o->velocityX, o->speedRateX), o->extraSpeedX);
    o->frameMoveX = KS_WrapAdd(o->frameMoveX, dx);
    o->moveDX = dx;
    // Taken after the first resolve, so the later comparison sees just the distance covered by the
    // second.
    o->preMoveX = o->GetWorldPosX();
  });
  ResolveMovement();
  ForEachActive([](OBJ_CBase* a) {
    OBJ_CBase* b = a->pushPartner.Get();
    if (a->IsStopped() || a->moveDX == 0 || !b) return;
    if (!(b->isFighter || (b->featureFlags & 0x400)) || (b->featureFlags & 0x10000)) return;
    const int64_t dx = a->moveDX, actual = int64_t(a->GetWorldPosX()) - a->preMoveX;
    int32_t al, at, ar, ab, bl, bt, br, bb;
    a->GetPushExtents(&al, &at, &ar, &ab);
    b->GetPushExtents(&bl, &bt, &br, &bb);
    // If a wanted 1000 to the right but got 600 while still reaching past b's left side, b is
    // moved by 600 - 1000 = -400. Moving left mirrors this: wanted -1000, got -700, so b moves by
    // 300.
    if ((dx > 0 && actual < dx && ar > bl) || (dx <= 0 && actual > dx && al < br)) b->Command1003(KS_Word(actual - dx));
  });
  // Partners were shifted after the resolve's last clamp, so the edges are enforced again before
  // wall contact is counted.
  ClampToScreen();
  ForEachActive([](OBJ_CBase* o) {
    o->wallContactFrames = (o->behaviourFlags & kWallBits) ? KS_WrapAdd(o->wallContactFrames, 1) : 0;
    o->frameMoveX = o->frameMoveY = o->frameMoveZ = 0;
  });
}

void BATTLE_CObjectManager::ResolveMovement() {
  const bool abyss = GAME_GetGameWork().GameMode == kModeAbyss;
  for (int step = 0; step < kSubSteps; ++step) {
    ForEachActive([step, abyss](OBJ_CBase* o) {
      if (o->frameMoveX == 0 && o->frameMoveY == 0 && o->frameMoveZ == 0) return;
      int32_t sx = o->frameMoveX / kSubSteps, sy = o->frameMoveY / kSubSteps, sz = o->frameMoveZ / kSubSteps;
      // The last step also takes the remainder of the division: 1003 gives seven steps of 125 and
      // one of 128, so nothing is lost to rounding.
      if (step == kSubSteps - 1) {
        sx += o->frameMoveX - sx * kSubSteps;
        sy += o->frameMoveY - sy * kSubSteps;
        sz += o->frameMoveZ - sz * kSubSteps;
      }
      if (o->frameFlags & kFrameNearForeignWind) {
        // A flagged object keeps a quarter of its horizontal step, and the abyss item halves that
        // again: 200 becomes 50, then 25. Vertical and depth steps are unaffected.
        sx = KS_Percent(sx, 25);
        if (abyss && GetAbyssState()->IsItemActive(AbyssState::IsPlayerSide(o->team), 74, 0)) sx = KS_Percent(sx, 50);
      }
      o->Command1003(KS_Word(sx));
      o->Command1007(KS_Word(sy));
      o->Command19001(KS_Word(sz));
    });
    ClampToScreen();
    ForEachActive([this](OBJ_CBase* a) {
      if (!a->IsPushable()) return;
      ForEachActive([a](OBJ_CBase* b) {
        if (b != a && b->IsPushable()) a->PushApart(b);
      });
    });
    // Corrections are applied after all pairs have been visited, then zeroed so the next sub-step
    // starts afresh.
    ForEachActive([](OBJ_CBase* o) {
      o->Command1003(KS_Word(o->pushCorrectionX));
      o->Command1007(KS_Word(o->pushCorrectionY));
      o->pushCorrectionX = o->pushCorrectionY = 0;
      o->ClampToFloor();
    });
    // Pushing can carry an object over an edge, so the clamp runs a second time in each sub-step.
    ClampToScreen();
  }
  // Cleared only after the loop, because each sub-step takes its share from the same full
  // distance.
  ForEachActive([](OBJ_CBase* o) { o->frameMoveX = o->frameMoveY = o->frameMoveZ = 0; });
}

void BATTLE_CObjectManager::ClampToScreen() {
  // The camera has stepped before the update, so its visible edges are this frame's.
  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const int64_t screenLeft = int64_t(camera->visibleLeft) * 1000, screenRight = int64_t(camera->visibleRight) * 1000;
  const bool screenHeld = (flags & kFlagMovingMark) != 0;
  ForEachActive([=](OBJ_CBase* o) {
    // An object in this hit state is held by neither edge, whatever its behaviour flags ask for.
    const bool released = o->hitOutcome == 1 && o->receivedAttack.words[68] != 0;
    const bool screen = !released && (o->behaviourFlags & 0x20);
    const bool stageEdge = !released && (o->behaviourFlags & 0x40);
    // The stage bits are cleared before the tests, so a released object loses them too.
    o->behaviourFlags &= ~(kStageLeft | kStageRight);
    int64_t c = 0;
    int32_t left, top, right, bottom;
    o->GetPushExtents(&left, &top, &right, &bottom);
    if (stageEdge) {
      if (left <= -kHalfStage * 1000) {
        c = -kHalfStage * 1000 - left;
        o->behaviourFlags |= kStageLeft;
      } else if (right >= kHalfStage * 1000) {
        c = kHalfStage * 1000 - right;
        o->behaviourFlags |= kStageRight;
      }
    }
    if (screen && !screenHeld) {
      if (left <= screenLeft) {
        // This replaces a stage correction instead of adding to it, as both use the same extents.
        // With left at -1950000, the stage asks for 30000; a visible left edge of -1900 asks for
        // 50000, and the object moves 50000.
        c = screenLeft - left;
        o->behaviourFlags |= kScreenLeft;
      } else if (right >= screenRight) {
        c = screenRight - right;
        o->behaviourFlags |= kScreenRight;
      }
    }
    o->Command1003(KS_Word(c));
  });
}
