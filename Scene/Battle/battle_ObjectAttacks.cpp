// The attack pass of the per-frame update: every contact of an active hit box with a hurt
// box goes to the attacker's hit routine, every pair of touching attacks is tested for a
// clash, and the results of clashes and of the owner's fate are applied to each object.
// Walks go from the last active position down to 0, except the clash test's inner walk.
#include <algorithm>
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/particle_task.h"
#include "engine/core/det_math.h"
#include "game/framework/game_env.h"
#include "game/stage/bg_base.h"

namespace {

// Resolves one frame of attacks in four walks over the active list: clear the pass marks, test
// hits, test clashes, apply results. The clash walk leaves its verdicts in frameFlags and the last
// walk reads them. An object caught in several clashes therefore gets its hit stop, clash event
// and script call once, after all pairs have been judged.
constexpr uint32_t kBoxHurt = 0, kBoxAttack = 1, kBoxSpark = 4, kBoxSecondary = 10;
constexpr uint32_t kFrameContact = 0x1, kFrameContacted = 0x2, kFrameStrikeClash = 0x4, kFrameShotLost = 0x8;
constexpr uint32_t kFramePassBits = kFrameContact | kFrameContacted | kFrameStrikeClash | kFrameShotLost | 0x80 | 0x100;
constexpr uint32_t kStateDamagedMark = 0x2, kStateGuardedMark = 0x100;
constexpr int kEventClash = 10, kEventShotClash = 45;

bool InHitTargets(const OBJ_CBase* a, const OBJ_CBase* b) {
  // hitsDone can exceed the array's size; the smaller number keeps the search inside it.
  const int32_t n = a->hitsDone < OBJ_CBase::kHitTargetCount ? a->hitsDone : OBJ_CBase::kHitTargetCount;
  for (int32_t i = 0; i < n; ++i)
    if (a->hitTargets[i].Get() == b) return true;
  return false;
}

// A box's extent; boxes far out on the wrapped range saturate instead of overflowing.
int32_t Span(int32_t low, int32_t high) { return int32_t(std::min<int64_t>(int64_t(high) - low, INT32_MAX)); }

// Both levels come from word 20 of the attack data, so one attack can carry both and take part in
// both clash rules below.
int8_t ShotLevel(const OBJ_CBase* o) { return o->attackData.Level8(20, 0); }
int8_t StrikeLevel(const OBJ_CBase* o) { return o->attackData.Level8(20, 1); }

}  // namespace

void BATTLE_CObjectManager::UpdateAttacks() {
  OBJ_CBase** list = activeList.get();
  // Reverse update order, stopping at an empty entry.
  auto reverse = [&](auto f) {
    for (int32_t i = activeCount - 1; i >= 0; --i) {
      if (!list[i]) break;
      f(list[i]);
    }
  };

  // Must come before the tests, or a mark from the last frame would count as a clash again in the
  // results walk.
  reverse([](OBJ_CBase* o) { o->frameFlags &= ~kFramePassBits; });

  // Hit tests.
  const bool sparkFromBox = GAME_CGameEnv::GetEtcFunction(GAME_GetCurrentSystemSettings()) != 0;
  BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  reverse([&](OBJ_CBase* a) {
    // An attacker with no hits left also stirs no force field and gets no answer from the stage.
    if (a->GetRemainingHits() == 0) return;
    const int32_t n = a->GetBoxCount(kBoxAttack);
    for (int32_t i = 0; i < n; ++i) {
      int32_t l, r, b, t;
      uint32_t valid = 0;
      if (!a->GetBox(kBoxAttack, i, &l, &r, &b, &t, &valid) || !valid) continue;
      const int32_t level = a->attackData.words[AttackData::kLevel];
      const float x = (float(l) + float(r)) * 0.5f, y = (float(b) + float(t)) * 0.5f;
      // The level is shared among the boxes by integer division: level 4 over two boxes gives (2 +
      // 1) * 2500 = 7500 each, level 1 over two boxes 2500. Inside the loop n is at least 1, so
      // the division cannot fail.
      AddForceField(x, y, 0.0f, 300000.0f, static_cast<float>((level / n + 1) * 2500), 0.0f, 0);
      // The stage's floor zone under the box answers with its hit event.
      if (stage) {
        const int32_t mirror = a->GetRootFacing() == 0 ? 1 : 0;
        stage->SpawnHitEffect(VX_FloatToInt(x), VX_FloatToInt(y), Span(l, r), Span(b, t), level, mirror);
      }
    }
    const bool throwLinked = (a->stateFlags & OBJ_CBase::kStateHeldByLink) && !a->attackData.Byte(9, 3);
    const bool throwContacted = (a->frameFlags & kFrameContacted) && a->attackData.Byte(10, 0);
    // Returning only here, after the box loop, lets a blocked attacker keep its force fields and
    // stage effects.
    if (throwLinked || throwContacted) return;
    for (int32_t j = activeCount - 1; j >= 0; --j) {
      OBJ_CBase* d = list[j];
      if (!d) break;
      // The recorded targets keep an attack that overlaps for several frames from striking the
      // same object in each of them.
      if (!d->CanBeHit() || InHitTargets(a, d) || !a->CanAttack(d)) continue;
      uint32_t secondary = 0;
      if (OBJ_CBase::TestBoxOverlap(a, d, kBoxAttack, kBoxHurt)) {
        int32_t sl, sr, sb, st;
        uint32_t sv = 0;
        // Has to happen before ProcessHit, so that the hit routine finds both objects' contact
        // points already moved to the spark box. Without such a box the points stay as they are.
        if (sparkFromBox && a->GetBoxCount(kBoxSpark) > 0 && a->GetBox(kBoxSpark, 0, &sl, &sr, &sb, &st, &sv)) {
          a->contactPointX = d->contactPointX = static_cast<float>(sl);
          a->contactPointY = d->contactPointY = static_cast<float>(sb);
        }
      } else if ((d->defenseFlags & 0x1) && OBJ_CBase::TestBoxOverlap(a, d, kBoxAttack, kBoxSecondary)) {
        secondary = 1;
      } else {
        continue;
      }
      a->ProcessHit(d, secondary);
      // Checked after each hit because ProcessHit may use up the last one while further targets
      // remain in the list.
      if (a->hitsDone >= a->maxHits) break;
    }
  });

  // Clash tests: each unordered pair once.
  reverse([&](OBJ_CBase* a) {
    for (int32_t j = 0; j < activeCount; ++j) {
      OBJ_CBase* b = list[j];
      // Stopping at a itself yields each pair once: with three objects, 2 meets 0 and 1, then 1
      // meets 0.
      if (!b || b == a) break;
      if (!a->CanClash() || !b->CanClash() || !a->CanAttack(b) || !b->CanAttack(a)) continue;
      if (!OBJ_CBase::TestBoxOverlap(a, b, kBoxAttack, kBoxAttack)) continue;
      bool aLost = false, bLost = false, strikeClash = false;
      const int8_t pa = ShotLevel(a), pb = ShotLevel(b);
      if (pa > 0 && pb > 0) {
        // The lower level loses and equal levels lose together, but level 3 and above never does:
        // 1 against 2 loses only the 1, 2 against 2 both, 3 against 3 neither. The event below is
        // raised on both in each case.
        aLost = pa <= pb && pa < 3;
        bLost = pb <= pa && pb < 3;
        a->RaiseEvent(kEventShotClash);
        b->RaiseEvent(kEventShotClash);
      }
      if (StrikeLevel(a) > 0 && StrikeLevel(b) > 0) {
        strikeClash = true;
        PlayParticleByName("ef_offset", VX_FloatToInt(a->contactPointX), VX_FloatToInt(a->contactPointY), 0, 0, 0,
                           nullptr);
        a->Command7000(KS_Name32("attack_offset"));
        a->frameFlags |= kFrameStrikeClash;
        b->frameFlags |= kFrameStrikeClash;
        b->ApplyClashPush(a);
      }
      if (aLost || bLost) {
        // A strike clash has already run attack_offset for this pair, so the shot's effects are
        // left out.
        if (!strikeClash) {
          a->Command4004(KS_Name32("cmn_shotsousai"), 101);
          a->Command7000(KS_Name32("attack_offset"));
        }
        if (aLost) a->frameFlags |= kFrameShotLost;
        if (bLost) b->frameFlags |= kFrameShotLost;
      }
    }
  });

  // Results.
  reverse([&](OBJ_CBase* x) {
    // The strike mark takes precedence: an object with both marks gets the hit stop but not the
    // breakOnCollision charge.
    if (x->frameFlags & kFrameStrikeClash) {
      x->SetHitStop(16);
      x->stateFlags |= 0x01 | 0x20 | 0x80;
      x->RaiseEvent(kEventClash);
      x->CallFunction(script_name::OnAttackCollision);
      if (x->isFighter) static_cast<OBJ_CCharBase*>(x)->MarkMoveWindow();
    } else if (x->frameFlags & kFrameShotLost) {
      x->stateFlags |= 0x01 | 0x80;
      x->RaiseEvent(kEventClash);
      x->CallFunction(script_name::OnAttackCollision);
      if (x->breakRecord.breakDone == 0) {
        x->breakRecord.breakValue += x->breakRecord.breakOnCollision;
        x->CheckLifetime();
      }
    }
    // Runs for every object walked, clashed or not, and after the SetHitStop above.
    x->CommitHitStop();
    const OBJ_CBase* life = x->links[OBJ_CBase::kLifeLink].Get();
    // The damaged mark on the life-linked object sends this one to state 0, unless its pool state
    // is already free.
    if (life && (life->stateFlags & kStateDamagedMark) && x->poolState != OBJ_CBase::kPoolFree)
      SetObjectState(x, 0);
    if (x->breakRecord.breakDone == 0 && x->owner) {
      // The two owner marks are independent; if both are set, both amounts are added, with a
      // lifetime check after each.
      if (x->owner->stateFlags & kStateDamagedMark) {
        x->breakRecord.breakValue += x->breakRecord.breakOnOwnerStun;
        x->CheckLifetime();
      }
      if (x->owner->stateFlags & kStateGuardedMark) {
        x->breakRecord.breakValue += x->breakRecord.breakOnOwnerFlag;
        x->CheckLifetime();
      }
    }
  });
}
