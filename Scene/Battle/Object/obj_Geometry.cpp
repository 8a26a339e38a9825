// World position, facing, rotation and scale through the link chains; the stop state;
// switching between world and link-relative coordinates; integer distances; the link
// offsets and velocity helpers of the hit code. No world value is stored: every query
// walks the links again. A walk follows at most kMaxChain links, so a chain that loops
// (the link commands refuse to close one) still ends.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"

namespace {

using ks_cmd_math::Wrap;

// The object a position walk continues with: the position parent, else the anchor, else
// the link object while the object is held in link-relative coordinates.
const OBJ_CBase* PositionLink(const OBJ_CBase* o, bool* viaAnchor) {
  *viaAnchor = false;
  // The order is a priority: a position parent hides an anchor, and either one hides the lock
  // partner.
  if (const OBJ_CBase* p = o->links[OBJ_CBase::kPositionParent].Get()) return p;
  if (const OBJ_CBase* a = o->links[OBJ_CBase::kAnchor].Get()) {
    *viaAnchor = true;
    return a;
  }
  constexpr uint32_t kHeldRelative = OBJ_CBase::kStateHeldByLink | OBJ_CBase::kStateLinkRelative;
  // Both bits are required. An object that is held but not link-relative still stores world
  // coordinates, and adding the partner's would count them twice.
  if ((o->stateFlags & kHeldRelative) == kHeldRelative) return o->lockPartner.Get();
  return nullptr;
}

// Sum of a coordinate along the position walk; for y an anchor that is a fighter adds its
// body-centre height.
template <class Field>
int32_t WorldCoordinate(const OBJ_CBase* o, Field field, bool isY) {
  // Summed in 64 bits and wrapped once at the end, so long chains cannot overflow on the way.
  int64_t sum = 0;
  for (int depth = 0; o; ++depth) {
    sum += o->*field;
    // Leaves before the next link is looked up, so the body height of an anchor that will not be
    // visited is not added either.
    if (depth + 1 >= kMaxChain) break;
    bool viaAnchor = false;
    const OBJ_CBase* next = PositionLink(o, &viaAnchor);
    // With the anchor a standing fighter at y 0, an own posY of 50000 gives 250000; if the fighter
    // crouches, 140000.
    if (next && viaAnchor && isY) sum += next->GetBodyCenterHeight();
    o = next;
  }
  return Wrap(sum);
}

// The last object of a chain of one link kind.
const OBJ_CBase* ChainRoot(const OBJ_CBase* o, OBJ_CBase::LinkIndex link) {
  // With no link set, the object itself is the root, so the result is not null for a valid start.
  for (int depth = 1; depth < kMaxChain; ++depth) {
    const OBJ_CBase* next = o->links[link].Get();
    if (!next) break;
    o = next;
  }
  return o;
}

}  // namespace

// Newton's method on integers: the estimate starts at or above the root and falls until it stops
// improving.
uint32_t ISqrt64(uint64_t n) {
  // Zero needs its own answer: the estimate would fall to 0 and the next round would divide by it.
  if (n == 0) return 0;
  uint64_t g = 1, m = n;
  // Doubles g and halves m until they meet. For n = 10, g ends at 4; the loop below then goes from
  // 4 to 3, stays at 3 and returns it.
  while (g < m) {
    g <<= 1;
    m >>= 1;
  }
  uint64_t p;
  do {
    p = g;
    g = (g + n / g) >> 1;
  } while (g < p);
  return static_cast<uint32_t>(p);
}

uint32_t ISqrt(uint32_t n) { return ISqrt64(n); }

int32_t Distance1000(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The differences are widened before subtracting, as two 32-bit positions can lie further apart
  // than 32 bits hold. From (0, 0) to (30000, 40099) the parts are 300 and 400, and the answer is
  // 50000.
  const int64_t dx = (int64_t(x2) - x1) / 100;
  const int64_t dy = (int64_t(y2) - y1) / 100;
  return Wrap(int64_t(ISqrt64(uint64_t(dx * dx) + uint64_t(dy * dy))) * 100);
}

int32_t NormalizeAngle1000(int32_t a) {
  // The remainder takes the sign of a, so -90000 stays negative here and needs the full turn added
  // to become 270000.
  const int32_t r = a % 360000;
  return r < 0 ? r + 360000 : r;
}

int32_t OBJ_CBase::GetWorldPosX() const { return WorldCoordinate(this, &OBJ_CBase::posX, false); }

int32_t OBJ_CBase::GetWorldPosY() const { return WorldCoordinate(this, &OBJ_CBase::posY, true); }

int32_t OBJ_CBase::GetWorldPosZ() const { return WorldCoordinate(this, &OBJ_CBase::posZ, false); }

int32_t OBJ_CBase::GetBodyCenterHeight() const {
  if (!isFighter) return 0;
  const uint32_t posture = static_cast<const OBJ_CCharBase*>(this)->charStateFlags;
  // Crouching is tested first and wins if both posture bits are set.
  if (posture & OBJ_CCharBase::kPostureCrouching) return 90000;
  if (posture & OBJ_CCharBase::kPostureLying) return 40000;
  return 200000;
}

int32_t OBJ_CBase::GetCenterPosY() const { return Wrap(int64_t(GetWorldPosY()) + GetBodyCenterHeight()); }

// Passes the difference to the present world position, not the target itself: moving from 5000 to
// 8000 passes 3000, whatever the parents contribute.
void OBJ_CBase::SetWorldPosX(int32_t x) { Command1003(static_cast<uint32_t>(Wrap(int64_t(x) - GetWorldPosX()))); }

void OBJ_CBase::SetWorldPosY(int32_t y) { Command1007(static_cast<uint32_t>(Wrap(int64_t(y) - GetWorldPosY()))); }

uint32_t OBJ_CBase::GetRootFacing() const { return ChainRoot(this, kFacingParent)->facing; }

int32_t OBJ_CBase::GetFacingSign() const { return GetRootFacing() == 0 ? 1 : -1; }

int32_t OBJ_CBase::GetWorldRotation() const {
  int64_t sum = 0;
  const OBJ_CBase* o = this;
  // The sum is not reduced to one turn: two links of 200000 give 400000.
  for (int depth = 0; o && depth < kMaxChain; ++depth, o = o->links[kRotationParent].Get()) sum += o->rotation;
  return Wrap(sum);
}

int32_t OBJ_CBase::GetRootScaleX() const { return ChainRoot(this, kScaleParent)->xScale; }

int32_t OBJ_CBase::GetRootScaleY() const { return ChainRoot(this, kScaleParent)->yScale; }

int32_t OBJ_CBase::GetRootScaleZ() const { return ChainRoot(this, kScaleParent)->zScale; }

// Only the last object of the chain decides. A linked object's own stopFrames and frozen bit are
// ignored, so it stops and resumes together with the object it follows.
uint32_t OBJ_CBase::GetStopState() const {
  const OBJ_CBase* o = this;
  for (int depth = 1; depth < kMaxChain; ++depth) {
    const OBJ_CBase* next = nullptr;
    // Being held comes before the stop parent, so a held object follows its partner's stop.
    if (o->lockPartner && (o->stateFlags & kStateHeldByLink))
      next = o->lockPartner.Get();
    else
      next = o->links[kStopParent].Get();
    if (!next) break;
    o = next;
  }
  if (o->behaviourFlags & kBehaviourFrozen) return 1;
  return o->stopFrames != 0 ? 1 : 0;
}

uint32_t OBJ_CBase::SetPositionLink(uint32_t on) {
  if (!on) {
    if (stateFlags & kStateLinkRelative) {
      // Both coordinates are read before the bit is cleared, because PositionLink drops the
      // partner from the walk as soon as it is gone.
      const int32_t x = GetWorldPosX(), y = GetWorldPosY();
      stateFlags &= ~kStateLinkRelative;
      Command1001(static_cast<uint32_t>(x));
      Command1006(static_cast<uint32_t>(y));
    }
  } else if (!(stateFlags & kStateLinkRelative) && lockPartner) {
    // The stored position becomes the offset from the partner: 700000 beside a partner at 500000
    // passes 200000. The bit is set last, or the reads would already include the partner.
    const int32_t x = Wrap(int64_t(GetWorldPosX()) - lockPartner->GetWorldPosX());
    const int32_t y = Wrap(int64_t(GetWorldPosY()) - lockPartner->GetWorldPosY());
    Command1001(static_cast<uint32_t>(x));
    Command1006(static_cast<uint32_t>(y));
    stateFlags |= kStateLinkRelative;
  }
  return 1;
}

uint32_t OBJ_CBase::ReleaseGrabLink(uint32_t convert) {
  OBJ_CBase* partner = lockPartner.Get();
  if (!partner) return 0;  // a grab always has its other party; nothing to release without one
  constexpr uint32_t kHeldRelative = kStateHeldByLink | kStateLinkRelative;
  // The conversion must come before the lock bits are cleared: without kStateHeldByLink the walk
  // no longer reaches the partner, and the offset would be taken for a world position.
  if (convert) {
    if ((stateFlags & kHeldRelative) == kHeldRelative) SetPositionLink(0);
    if ((partner->stateFlags & kHeldRelative) == kHeldRelative) partner->SetPositionLink(0);
  }
  // The grab timer's release mark ends with the lock, or the next lock would start released.
  constexpr uint32_t kLockBits = kStateHeldByLink | kStateHoldingLink | kStateGrabReleased;
  stateFlags &= ~kLockBits;
  partner->stateFlags &= ~kLockBits;
  return 0;
}

bool OBJ_CBase::IsAirborne() const { return (typeFlags & kTypeAirborne) || GetWorldPosY() > 0; }

int32_t OBJ_CBase::GetDistanceToObject(const OBJ_CBase* other) const {
  return Distance1000(GetWorldPosX(), GetCenterPosY(), other->GetWorldPosX(), other->GetCenterPosY());
}

int32_t OBJ_CBase::GetDistance3D(const OBJ_CBase* other) const {
  const int64_t dx = (int64_t(other->GetWorldPosX()) - GetWorldPosX()) / 100;
  const int64_t dy = (int64_t(other->GetCenterPosY()) - GetCenterPosY()) / 100;
  const int64_t dz = (int64_t(other->GetWorldPosZ()) - GetWorldPosZ()) / 100;
  return Wrap(int64_t(ISqrt64(uint64_t(dx * dx) + uint64_t(dy * dy) + uint64_t(dz * dz))) * 100);
}

int32_t OBJ_CBase::GetChainOffsetX() const {
  int64_t sum = 0;
  const OBJ_CBase* o = this;
  for (int depth = 0; o && depth < kMaxChain; ++depth, o = o->links[kDrawParent].Get()) sum += o->drawPriority;
  return Wrap(sum);
}

int32_t OBJ_CBase::GetChainOffsetY() const {
  int64_t sum = 0;
  const OBJ_CBase* o = this;
  for (int depth = 0; o && depth < kMaxChain; ++depth, o = o->links[kDrawParent].Get()) sum += o->drawPriority2;
  return Wrap(sum);
}

float OBJ_CBase::GetChainOffsetZ() const {
  float sum = 0.0f;
  const OBJ_CBase* o = this;
  for (int depth = 0; o && depth < kMaxChain; ++depth, o = o->links[kDrawParent].Get()) sum += o->drawDepth;
  return sum;
}

int32_t OBJ_CBase::GetFacingVelocityX() const { return facing ? Wrap(-int64_t(velocityX)) : velocityX; }

void OBJ_CBase::ApplyVelocityBlend() {
  const int64_t p = blendRate;
  if (p == 0) return;
  // Only the blend velocity is turned by the facing. With blend 1000, rate 25 and velocityX 200,
  // an object with non-zero root facing gets -250 + 150 = -100.
  const int64_t x = int64_t(blendVelocityX) * p / 100 * GetFacingSign() + (100 - p) * velocityX / 100;
  const int64_t y = int64_t(blendVelocityY) * p / 100 + (100 - p) * velocityY / 100;
  Command1014(static_cast<uint32_t>(Wrap(x)));
  Command1020(static_cast<uint32_t>(Wrap(y)));
}

void OBJ_CBase::FaceHitSide() {
  if (hitFromLeft == 1)
    Command2007();
  else
    Command2008();
}

// A negative override means none; 0 is a real override.
int32_t OBJ_CBase::GetPushWidth() const { return pushWidthOverride < 0 ? pushWidth : pushWidthOverride; }

int32_t OBJ_CBase::GetPushHeight() const { return pushHeightOverride < 0 ? pushHeight : pushHeightOverride; }

void OBJ_CBase::ResetPushMotion(uint32_t keepSpeed) {
  Command1045(0);
  if (keepSpeed == 0) {
    speedRateX = 0;
    Command1013(0);
    const int32_t recoil = resolvedHitParams.Word(HitParams::kFirstWord + HitParams::kPushBack);
    // The recoil points backwards: negative for facing 0, positive otherwise.
    extraSpeedX = GetRootFacing() == 0 ? Wrap(-int64_t(recoil)) : recoil;
  } else {
    speedRateX = 100;
  }
  AssignObjectRef(pushPartner, lastAttacker.Get());
}

// Walks from the intended target; meeting this object on the way means the new link would lead
// back to it. A null target cannot close anything.
bool OBJ_CBase::WouldCloseChain(LinkIndex link, const OBJ_CBase* target) const {
  for (int depth = 0; target && depth < kMaxChain; ++depth) {
    if (target == this) return true;
    // These two kinds share one walk, so a loop made of a position parent in one object and an
    // anchor in another is found too.
    if (link == kPositionParent || link == kAnchor) {
      bool viaAnchor = false;
      target = PositionLink(target, &viaAnchor);
    } else {
      target = target->links[link].Get();
    }
  }
  return false;
}

void OBJ_CBase::SetLink(LinkIndex link, OBJ_CBase* target) {
  // The three kinds named here are set without the loop test. A refused target leaves the old link
  // in place, and null clears the link.
  if (target && link != kAttackLink && link != kLifeLink && link != kBoxParent && WouldCloseChain(link, target)) {
    Assert("Scene/Battle/Object/obj_Command", __LINE__, "Link %d would close a loop of links: refused.",
           static_cast<int>(link));
    return;
  }
  AssignObjectRef(links[link], target);
}
