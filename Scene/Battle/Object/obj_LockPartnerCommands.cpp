// The lock-partner commands: while this object holds its lock partner, show a registered
// sprite on the held one and place it so that a point of the holder meets a grab point
// between two of its points; switch the partner to world coordinates; and two flags.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kBehaviourAnchored = 0x8;
constexpr uint32_t kBehaviourPlaceCleared = 0x10 | 0x80;
constexpr uint32_t kStateLockShow = 0x10000000;
constexpr int32_t kSpriteHold = 32767;

// Placement flags of command 5001.
constexpr uint32_t kPlaceFaceHolder = 0x1;
constexpr uint32_t kPlaceGround = 0x2;
constexpr uint32_t kPlaceMoveHolder = 0x4;
constexpr uint32_t kPlaceFaceAway = 0x8;
constexpr uint32_t kPlaceBit2Off = 0x10;
constexpr uint32_t kPlaceBit2On = 0x20;

// The held partner while this object holds it, else null.
OBJ_CBase* HeldPartner(const OBJ_CBase* o) {
  OBJ_CBase* partner = o->lockPartner.Get();
  if (!partner || !(o->stateFlags & OBJ_CBase::kStateHoldingLink) || !(partner->stateFlags & OBJ_CBase::kStateHeldByLink))
    return nullptr;
  return partner;
}

// The partner's point of a spec: boxes of kind 7, 8, 11, 12; its position; its position
// at centre height. A spec above 5 names no point and gives (0, 0).
void SpecPoint(const OBJ_CBase* partner, uint32_t spec, int64_t* x, int64_t* y) {
  static constexpr uint32_t kBoxKinds[4] = {7, 8, 11, 12};
  int32_t px = 0, py = 0;
  if (spec < 4) {
    partner->GetBoxPosition(kBoxKinds[spec], 0, &px, &py);
  } else if (spec == 4) {
    px = partner->GetWorldPosX();
    py = partner->GetWorldPosY();
  } else if (spec == 5) {
    px = partner->GetWorldPosX();
    py = partner->GetCenterPosY();
  }
  *x = px;
  *y = py;
}

}  // namespace

void OBJ_CBase::Command5000(uint32_t index, uint32_t) {
  OBJ_CCharBase* partner = AsFighter(HeldPartner(this));
  if (partner && index < uint32_t(OBJ_CCharBase::kSpriteNames))
    partner->CellBegin(partner->spriteNames[index], kSpriteHold);
}

void OBJ_CBase::Command5001(uint32_t point, uint32_t specA, uint32_t specB, uint32_t percent, uint32_t flags) {
  OBJ_CBase* partner = HeldPartner(this);
  if (!partner) return;
  partner->SetPositionLink(0);
  if (flags & kPlaceFaceHolder) partner->facing = GetRootFacing();
  if (flags & kPlaceFaceAway) partner->facing = GetRootFacing() ? 0 : 1;
  if (flags & kPlaceBit2On) partner->Command3038(1);
  if (flags & kPlaceBit2Off) partner->Command3038(0);
  partner->behaviourFlags &= ~kBehaviourPlaceCleared;
  if (flags & kPlaceGround) partner->SetWorldPosY(0);

  int32_t px = 0, py = 0;
  GetReferencePoint(static_cast<int16_t>(point & 0xFFFF), &px, &py);
  int64_t ax, ay, bx, by;
  SpecPoint(partner, specA, &ax, &ay);
  SpecPoint(partner, specB, &bx, &by);
  const int64_t p = Signed(percent);
  const int64_t gx = ax + (bx - ax) * p / 100, gy = ay + (by - ay) * p / 100;
  if (flags & kPlaceMoveHolder) {
    SetWorldPosX(Wrap(GetWorldPosX() + gx - px));
    SetWorldPosY(Wrap(GetWorldPosY() + gy - py));
  } else {
    partner->SetWorldPosX(Wrap(partner->GetWorldPosX() + px - gx));
    partner->SetWorldPosY(Wrap(partner->GetWorldPosY() + py - gy));
  }
  if (flags & kPlaceGround) partner->SetWorldPosY(0);
  partner->SetPositionLink(1);
}

void OBJ_CBase::Command5003(uint32_t on) { Switch(stateFlags, kStateLockShow, on); }

// Without a lock partner there is nothing to act on.
void OBJ_CBase::Command5004() {
  if (OBJ_CBase* partner = lockPartner.Get()) partner->SetPositionLink(0);
}

void OBJ_CBase::Command5005(uint32_t flag) {
  if (OBJ_CBase* partner = lockPartner.Get()) partner->Command3038(flag == 0 ? 1 : 0);
}

void OBJ_CBase::Command6001(uint32_t on) { Switch(behaviourFlags, kBehaviourAnchored, on); }
