// Box overlap and the contact point, push boxes and pushing, and the predicates the attack
// pass asks before it tests boxes. Rectangles are 1/1000 pixel, y up, edges included; every
// product is formed in 64 bits.
#include <algorithm>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Arith.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/angle.h"
#include "engine/core/det_math.h"

namespace {

// Finds where boxes meet, keeps bodies apart and decides whether one object may attack, clash with
// or be hit by another. FindBoxOverlap yields the contact point, and TestBoxOverlap adds the
// attacks that need no overlap. GetPushExtentsAt computes the push boxes for PushApart and
// PushBoxGap, and that gap in turn feeds CanAttack and ApplyClashPush. The predicates decide from
// attack data words, posture flags and state flags.
constexpr uint32_t kPostureLying = 0x4;
constexpr uint32_t kPostureCrouching = 0x1;
constexpr uint32_t kPostureWide = 0x80;
constexpr uint32_t kPostureUntouchable = 0x80000;
// Bounds the recursion through held partners, so that links forming a ring still end.
constexpr int kMaxLinkDepth = 402;

int32_t Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v); }

// Byte 0 is the lowest: 0x01000002 gives 2 for n = 0 and 1 for n = 3.
uint32_t Byte(int32_t word, int n) { return (static_cast<uint32_t>(word) >> (8 * n)) & 0xFF; }

// Attack-data words the predicates read.
enum : int {
  kFlagsWord = 3,
  kContactWord = 9,  // byte 0 full contact, byte 3 throw break
  kThrowWord = 10,   // byte 0 throw
  kRangeNear = 15,
  kRangeTop = 16,
  kRangeFar = 17,
  kRangeBottom = 18,
  kRangeGap = 19,
  kAirOnly = 25,
  kGroundOnly = 26,
  kNotCrouching = 62,
  kFightersOnly = 67,
  kExemptable = 77,
  kEdgeRelease = 68,
};

uint32_t PostureOf(const OBJ_CBase* o) {
  return o && o->isFighter ? static_cast<const OBJ_CCharBase*>(o)->charStateFlags : 0;
}

}  // namespace

bool PointInRect(int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t x, int32_t y) {
  return left <= x && x <= right && bottom <= y && y <= top;
}

bool OBJ_CBase::FindBoxOverlap(OBJ_CBase* a, uint32_t kindA, OBJ_CBase* b, uint32_t kindB) {
  int32_t al, ar, ab, at, bl, br, bb, bt;
  uint32_t av = 0, bv = 0;
  // Hurt boxes are clipped at the object's clip height.
  const int32_t clipA = kindA == 0 ? a->GetClipTop() : kNoClip, clipB = kindB == 0 ? b->GetClipTop() : kNoClip;
  // The first overlapping pair wins, so box order decides the contact point when several pairs
  // touch.
  for (int32_t i = 0; a->GetBox(kindA, i, &al, &ar, &ab, &at, &av, clipA); ++i) {
    if (!av) continue;
    for (int32_t j = 0; b->GetBox(kindB, j, &bl, &br, &bb, &bt, &bv, clipB); ++j) {
      if (!bv || al > br || ar < bl || ab > bt || at < bb) continue;
      // Midpoint of the shared span: 0 to 10000 and 6000 to 20000 share 6000 to 10000, so x is
      // 8000.
      const float x = static_cast<float>((int64_t(std::max(al, bl)) + std::min(ar, br)) / 2);
      const float y = static_cast<float>((int64_t(std::max(ab, bb)) + std::min(at, bt)) / 2);
      b->contactPointX = a->contactPointX = x;
      b->contactPointY = a->contactPointY = y;
      return true;
    }
  }
  return false;
}

bool OBJ_CBase::TestBoxOverlap(OBJ_CBase* a, OBJ_CBase* b, uint32_t kindA, uint32_t kindB) {
  if (FindBoxOverlap(a, kindA, b, kindB)) return true;
  if (a->GetBoxCount(kindA) < 1 || b->GetBoxCount(kindB) < 1) return false;
  // Such attacks connect without overlap as long as both objects have a box of the kind asked for;
  // the contact points then keep their previous values.
  return (kindA == 1 && Byte(a->attackData.words[kContactWord], 0) != 0) ||
         (kindB == 1 && Byte(b->attackData.words[kContactWord], 0) != 0);
}

void OBJ_CBase::GetPushExtents(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  GetPushExtentsAt(left, top, right, bottom, 0);
}

void OBJ_CBase::GetPushRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  GetPushExtents(left, top, right, bottom);
}

void OBJ_CBase::GetPushExtentsAt(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int depth) const {
  const int64_t x = GetWorldPosX(), y = GetWorldPosY();
  const int64_t w = GetPushWidth(), h = GetPushHeight(), e = pushFrontExtent, d = pushBottomOffset;
  const bool facingLeft = GetRootFacing() == 1;
  // The front extent is added only on the side faced: width 60 and extent 10 facing left reach 40
  // to the left and 30 to the right.
  const int64_t leftPart = facingLeft ? w / 2 + e : w / 2;
  const int64_t rightPart = facingLeft ? w / 2 : w / 2 + e;
  int64_t l = x - 1000 * leftPart, r = x + 1000 * rightPart, t = y + 1000 * h;
  const int64_t b = y - d;
  if (isFighter) {
    // An owner's posture is used in place of the object's own, and lying wins over crouching,
    // crouching over wide. Height 100 normally puts the top at y + 100000, lying at y + 25000,
    // crouching at y + 70000; wide doubles both sides.
    const uint32_t posture = PostureOf(owner.Get() ? owner.Get() : this);
    if (posture & kPostureLying) {
      t = y + h * 25000 / 100;
    } else if (posture & kPostureCrouching) {
      t = y + h * 70000 / 100;
    } else if (posture & kPostureWide) {
      l = x - leftPart * 200000 / 100;
      r = x + rightPart * 200000 / 100;
    }
  }
  *left = Clamp32(l), *top = Clamp32(t), *right = Clamp32(r), *bottom = Clamp32(b);
  const OBJ_CBase* held = lockPartner.Get();
  // While a partner is held, the box grows to enclose the partner's box as well.
  if ((stateFlags & kStateHoldingLink) && held && depth < kMaxLinkDepth) {
    int32_t hl, ht, hr, hb;
    held->GetPushExtentsAt(&hl, &ht, &hr, &hb, depth + 1);
    *left = std::min(*left, hl), *top = std::max(*top, ht);
    *right = std::max(*right, hr), *bottom = std::min(*bottom, hb);
  }
}

int32_t PushBoxGap(const OBJ_CBase* a, const OBJ_CBase* b) {
  int32_t al, at, ar, ab, bl, bt, br, bb;
  a->GetPushExtents(&al, &at, &ar, &ab);
  b->GetPushExtents(&bl, &bt, &br, &bb);
  // Smallest distance between a vertical edge of one box and one of the other, height ignored.
  // Boxes 0 to 10 and 4 to 20 give 4 although they overlap.
  const int64_t gap = std::min({KS_Abs64(int64_t(al) - bl), KS_Abs64(int64_t(al) - br), KS_Abs64(int64_t(ar) - br),
                                KS_Abs64(int64_t(ar) - bl)});
  return Clamp32(gap);
}

uint32_t OBJ_CBase::PushApart(OBJ_CBase* b) {
  if (behaviourFlags & 0x100) return 0;
  int32_t al, at, ar, ab, bl, bt, br, bb;
  GetPushExtents(&al, &at, &ar, &ab);
  b->GetPushExtents(&bl, &bt, &br, &bb);
  if (at < bb || ab > bt || ar < bl || al > br) return 0;
  const int32_t ax = GetWorldPosX(), bx = b->GetWorldPosX();
  bool isLeft;
  if (ax != bx) {
    isLeft = ax < bx;
  } else if (prevWorldX != b->prevWorldX) {
    isLeft = prevWorldX < b->prevWorldX;
  } else if (wallContactFrames != b->wallContactFrames) {
    // At equal positions the object longer at the wall keeps the wall side: left when x is at most
    // 0, right otherwise. Asked from the other object, the answer flips.
    const bool bShorter = static_cast<uint32_t>(b->wallContactFrames) < static_cast<uint32_t>(wallContactFrames);
    isLeft = ax <= 0 ? bShorter : !bShorter;
  } else {
    isLeft = BATTLE_CObjectManager::UpdatesBefore(this, b);
  }
  // This object takes half the overlap and b is not moved, so full separation needs the same call
  // from b. On the left with ar 50000 and bl 40000, d is -10000 and the correction -5000.
  const int64_t d = isLeft ? int64_t(bl) - ar : int64_t(br) - al;
  pushCorrectionX = KS_WrapAdd(pushCorrectionX, d / 2);
  // An overlap of 1 halves to 0, so the flag stays clear although the call still returns 1.
  if (d / 2 != 0) frameFlags |= 0x20;
  return 1;
}

bool OBJ_CBase::IsPushable() const {
  if (PostureOf(this) & kPostureUntouchable) return false;
  if (hitOutcome == 1 && receivedAttack.words[kEdgeRelease] != 0) return false;
  if (stateFlags & kStateHeldByLink) return false;
  return (behaviourFlags & 0x10) != 0;
}

uint32_t OBJ_CBase::ClampToFloor() {
  if (!(!(behaviourFlags & 0x80) && landingBounce < 0)) {
    const int32_t y = GetWorldPosY();
    // A y of -300 hands over 300, the height missing to the floor.
    if (y < 0) Command1007(KS_Word(-int64_t(y)));
  }
  return 1;
}

int32_t OBJ_CBase::GetRemainingHits() const {
  if (Byte(attackData.words[kThrowWord], 0) && (behaviourFlags & kBehaviourFrozen)) return 0;
  if (hitsDone >= maxHits) return 0;
  if (!(typeFlags & 0x100)) return 0;
  if (stateFlags & (0x200 | 0x400 | 0x4000000 | 0x80)) return 0;
  if (attackData.words[AttackData::kKind] == 4 && (BATTLE_CObjectManager::GetInstance()->flags & 0x8)) return 0;
  return Clamp32(int64_t(maxHits) - hitsDone);
}

bool OBJ_CBase::CanClash() const {
  return GetRemainingHits() != 0 && Byte(attackData.words[kThrowWord], 0) == 0 &&
         Byte(attackData.words[kContactWord], 3) == 0 && !(stateFlags & kStateHoldingLink) && !(frameFlags & 0x3) &&
         !(attackData.words[kFlagsWord] & 0x100);
}

bool OBJ_CBase::CanBeHit() const {
  if (PostureOf(this) & kPostureUntouchable) return false;
  return !(stateFlags & 0x800);
}

bool OBJ_CBase::CanAttack(OBJ_CBase* b) {
  const int32_t* w = attackData.words;
  if (team == b->team) return false;
  if ((b->stateFlags & 0x1000) && (stateFlags & 0x1000000)) return false;
  if (((stateFlags & kStateHoldingLink) || Byte(w[kContactWord], 3)) && b != lockPartner.Get()) return false;
  if (Byte(w[kThrowWord], 0) && (b->stateFlags & kStateHeldByLink)) return false;
  // A negative limit switches this test off; the two range windows below apply only when their
  // first word exceeds the second.
  if (w[kRangeGap] >= 0 && PushBoxGap(this, b) > w[kRangeGap]) return false;
  const int64_t g = GetFacingSign();
  if (w[kRangeNear] > w[kRangeFar]) {
    // Offsets mirror with facing, so p and q come in either order: from x 1000 with sign -1,
    // offsets 500 and 100 give 500 and 900.
    const int64_t x = GetWorldPosX(), p = x + g * w[kRangeNear], q = x + g * w[kRangeFar];
    const int64_t bx = b->GetWorldPosX();
    if (bx < std::min(p, q) || bx > std::max(p, q)) return false;
  }
  if (w[kRangeTop] > w[kRangeBottom]) {
    const int64_t y = GetWorldPosY(), by = b->GetWorldPosY();
    if (by > y + w[kRangeTop] || by < y + w[kRangeBottom]) return false;
  }
  const bool airborne = b->IsAirborne() || (PostureOf(b) & 0x2);
  if (w[kAirOnly] != 0 && airborne) return false;
  if (w[kGroundOnly] != 0 && !airborne) return false;
  if (w[kNotCrouching] != 0 && b->isFighter &&
      ((PostureOf(b) & kPostureCrouching) || static_cast<OBJ_CCharBase*>(b)->GetGuardState() == 3))
    return false;
  if (w[kFightersOnly] != 0 && !b->isFighter) return false;
  // Has to stay ahead of the cast, because the remaining tests read fighter fields.
  if (!b->isFighter) return true;
  const auto* f = static_cast<const OBJ_CCharBase*>(b);
  if (f->actionFilter.text[0] && !(f->actionFilter == actionName)) return false;
  if ((b->receivedAttack.words[kFlagsWord] & 0x400) && (b->stateFlags & kStateHitReaction) &&
      w[AttackData::kKind] != 4)
    return false;
  if (f->attackExemption != 0 && w[kExemptable] != 0) return false;
  if (f->guardStunFrames > 0 && (w[kFlagsWord] & 0x40)) return false;
  return true;
}

void OBJ_CBase::ApplyClashPush(OBJ_CBase* b) {
  if (!(attackData.words[kFlagsWord] & 0x100000) || !(b->attackData.words[kFlagsWord] & 0x100000)) return;
  const int64_t gap = PushBoxGap(this, b);
  // The push falls with distance: a gap of 10000 gives 750 * 5000 / 10 = 375000. A gap of 1 would
  // give 3750000000 and is capped, and one above 7500000 divides to 0.
  const int64_t p = gap <= 0 ? INT32_MAX : std::min<int64_t>(7500000 / gap * 5000 / 10, INT32_MAX);
  const int64_t g = GetRootFacing() == 0 ? 1 : -1;
  b->extraSpeedX = Clamp32(int64_t(b->extraSpeedX) + g * p);
  extraSpeedX = Clamp32(int64_t(extraSpeedX) - g * p);
}
