// The command handlers the battle core calls on every object (position, velocity, scale,
// rotation, facing, variable words, links, health, flags, expiry): a stand-in for the
// fighters' command set, which replaces these handlers. Facing-relative values are
// negated when the root facing is 1; results wrap at 32 bits.
#include <cstdint>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "game/framework/game_work.h"

namespace {

constexpr const char* kCommandSourcePath = "Scene/Battle/Object/obj_Command";
constexpr int kEventExpired = 53;

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }
// v, negated when the object's root faces -x.
int32_t Relative(const OBJ_CBase* o, uint32_t v) { return o->GetRootFacing() == 1 ? Wrap(-int64_t(Signed(v))) : Signed(v); }
int32_t Percent(int32_t value, uint32_t percent) { return Wrap(int64_t(value) * Signed(percent) / 100); }

// The five variable-word commands: set, add, scale by 100 / n, set bits, clear bits.
void SetWord(int32_t& word, uint32_t v) { word = Signed(v); }
void AddWord(int32_t& word, uint32_t v) { word = Wrap(int64_t(word) + Signed(v)); }
void ScaleWord(int32_t& word, uint32_t n) {
  if (Signed(n) != 0) word = Wrap(int64_t(word) * 100 / Signed(n));  // n = 0 leaves it
}
void SetBits(int32_t& word, uint32_t bits) { word = static_cast<int32_t>(static_cast<uint32_t>(word) | bits); }
void ClearBits(int32_t& word, uint32_t bits) { word = static_cast<int32_t>(static_cast<uint32_t>(word) & ~bits); }

// Sets bit `bit` of the word when v is non-zero, clears it otherwise.
void Switch(uint32_t& word, uint32_t bit, uint32_t v) { word = v ? word | bit : word & ~bit; }

OBJ_CCharBase* AsFighter(OBJ_CBase* o) { return o && o->isFighter ? static_cast<OBJ_CCharBase*>(o) : nullptr; }

}  // namespace

void OBJ_CBase::Command1000(uint32_t v) { posX = Relative(this, v); }
void OBJ_CBase::Command1001(uint32_t v) { posX = Signed(v); }
void OBJ_CBase::Command1003(uint32_t v) { posX = Wrap(int64_t(posX) + Signed(v)); }
void OBJ_CBase::Command1006(uint32_t v) { posY = Signed(v); }
void OBJ_CBase::Command1007(uint32_t v) { posY = Wrap(int64_t(posY) + Signed(v)); }
void OBJ_CBase::Command1013(uint32_t v) { velocityX = Relative(this, v); }
void OBJ_CBase::Command1014(uint32_t v) { velocityX = Signed(v); }
void OBJ_CBase::Command1016(uint32_t v) { velocityX = Wrap(int64_t(velocityX) + Signed(v)); }
void OBJ_CBase::Command1019(uint32_t percent) { velocityX = Percent(velocityX, percent); }
void OBJ_CBase::Command1020(uint32_t v) { velocityY = Signed(v); }
void OBJ_CBase::Command1021(uint32_t v) { velocityY = Wrap(int64_t(velocityY) + Signed(v)); }
void OBJ_CBase::Command1024(uint32_t percent) { velocityY = Percent(velocityY, percent); }
void OBJ_CBase::Command1028(uint32_t v) { accelX = GetRootFacing() != 0 ? Wrap(-int64_t(Signed(v))) : Signed(v); }
void OBJ_CBase::Command1045(uint32_t v) { pushVelocity = Relative(this, v); }
void OBJ_CBase::Command1056(uint32_t v) { xScale = Signed(v); }
void OBJ_CBase::Command1059(uint32_t v) { xScaleSpeed = Signed(v); }
void OBJ_CBase::Command1064(uint32_t v) { yScale = Signed(v); }
void OBJ_CBase::Command1067(uint32_t v) { yScaleSpeed = Signed(v); }
void OBJ_CBase::Command1072(uint32_t v) { rotation = NormalizeAngle1000(Signed(v)); }
void OBJ_CBase::Command1074(uint32_t v) { rotationSpeed = Signed(v); }

void OBJ_CBase::Command1080(uint32_t v) {
  Assert(kCommandSourcePath, __LINE__, "未検証コマンド");
  pivotX = Signed(v);
}

void OBJ_CBase::Command1081(uint32_t v) {
  Assert(kCommandSourcePath, __LINE__, "未検証コマンド");
  pivotY = Signed(v);
}

void OBJ_CBase::Command1084(uint32_t withPush) {
  velocityX = velocityY = gravity = accelX = 0;
  if (withPush) pushVelocity = 0;
  if (OBJ_CCharBase* fighter = AsFighter(this)) fighter->curveFramesLeft = fighter->curvePeak = 0;
}

void OBJ_CBase::Command1096(uint32_t v) { xScale = yScale = zScale = Signed(v); }
void OBJ_CBase::Command1099(uint32_t v) { xScaleSpeed = yScaleSpeed = zScaleSpeed = Signed(v); }

void OBJ_CBase::Command2005() {
  facing = 1 - GetRootFacing();
  if (OBJ_CCharBase* fighter = AsFighter(this)) fighter->inputSide = GetRootFacing();
}

void OBJ_CBase::Command2007() {
  facing = 1;
  if (OBJ_CCharBase* fighter = AsFighter(this)) fighter->inputSide = GetRootFacing();
}

void OBJ_CBase::Command2008() {
  facing = 0;
  if (OBJ_CCharBase* fighter = AsFighter(this)) fighter->inputSide = GetRootFacing();
}

void OBJ_CBase::Command2037(uint32_t v) { SetWord(userFlags, v); }
void OBJ_CBase::Command2038(uint32_t v) { AddWord(userFlags, v); }
void OBJ_CBase::Command2039(uint32_t n) { ScaleWord(userFlags, n); }
void OBJ_CBase::Command2040(uint32_t bits) { SetBits(userFlags, bits); }
void OBJ_CBase::Command2041(uint32_t bits) { ClearBits(userFlags, bits); }
void OBJ_CBase::Command2042(uint32_t v) { SetWord(userWord, v); }
void OBJ_CBase::Command2043(uint32_t v) { AddWord(userWord, v); }
void OBJ_CBase::Command2044(uint32_t n) { ScaleWord(userWord, n); }
void OBJ_CBase::Command2045(uint32_t bits) { SetBits(userWord, bits); }
void OBJ_CBase::Command2046(uint32_t bits) { ClearBits(userWord, bits); }

void OBJ_CBase::Command4006(uint32_t selector) { SetLink(kRotationParent, GetControlObject(selector)); }

void OBJ_CBase::Command4007(uint32_t selector) {
  OBJ_CBase* target = GetControlObject(selector);
  if (target && WouldCloseChain(kPositionParent, target)) {
    SetLink(kPositionParent, target);  // reports and refuses
    return;
  }
  // The object stays where it is on screen.
  const int32_t x = GetWorldPosX(), y = GetWorldPosY();
  if (target) {
    Command1001(static_cast<uint32_t>(Wrap(int64_t(x) - target->GetWorldPosX())));
    Command1006(static_cast<uint32_t>(Wrap(int64_t(y) - target->GetWorldPosY())));
  } else if (links[kPositionParent]) {
    Command1001(static_cast<uint32_t>(x));
    Command1006(static_cast<uint32_t>(y));
  }
  SetLink(kPositionParent, target);
}

void OBJ_CBase::Command4008(uint32_t selector) { SetLink(kFacingParent, GetControlObject(selector)); }
void OBJ_CBase::Command4009(uint32_t selector) { SetLink(kStopParent, GetControlObject(selector)); }
void OBJ_CBase::Command4010(uint32_t selector) { SetLink(kLifeLink, GetControlObject(selector)); }
void OBJ_CBase::Command4011(uint32_t selector) { SetLink(kAttackLink, GetControlObject(selector)); }
void OBJ_CBase::Command4012(uint32_t selector) { SetLink(kAnchor, GetControlObject(selector)); }
void OBJ_CBase::Command4013(uint32_t selector) { SetLink(kScaleParent, GetControlObject(selector)); }
void OBJ_CBase::Command4019(uint32_t selector) { SetLink(kDrawParent, GetControlObject(selector)); }
void OBJ_CBase::Command4020(uint32_t selector) { SetLink(kBoxParent, GetControlObject(selector)); }

void OBJ_CBase::Command20009(uint32_t v) {
  const int32_t rate = Signed(v);
  scaleFactor = rate < 100 ? 100 : rate > 4000 ? 4000 : rate;
}

void OBJ_CBase::Command21001(uint32_t amount) {
  OBJ_CBase* o = owner.Get();
  if (!o || o->health <= 0) return;
  int64_t d = Signed(amount);
  if (d <= -int64_t(o->health)) d = 1 - int64_t(o->health);  // the owner keeps 1 health
  o->AddHealth(Wrap(d));
}

void OBJ_CBase::Command21002(uint32_t v) { actionFrame2 = v; }

void OBJ_CBase::Command23020(uint32_t value) {
  const GAME_CGameWork& work = GAME_GetGameWork();
  const int32_t v = Signed(value);
  const bool unscaled = (work.GameMode == kModeScoreAttack || work.GameMode == kModeEndless) && work.GetHumanSide() != 2;
  maxHealth = unscaled ? v : Wrap(int64_t(v) * static_cast<int32_t>(work.GameSettings[8]) / 100);
}

void OBJ_CBase::Command23021(uint32_t value) {
  const int32_t v = Signed(value);
  health = v < 0 ? 0 : v > maxHealth ? maxHealth : v;
}

void OBJ_CBase::Command23024(uint32_t kind) { backdropRequest = Signed(kind); }
void OBJ_CBase::Command23066(uint32_t on) { Switch(typeFlags, 0x2, on); }
void OBJ_CBase::Command23078(uint32_t on) { Switch(typeFlags, 0x2000000, on); }

void OBJ_CBase::Command23090(uint32_t selector) {
  OBJ_CBase* target = GetControlObject(selector);
  if (!target || target->breakRecord.breakDone) return;
  // Marked first, so that a handler of event 53 cannot expire the object again.
  target->breakRecord.breakDone = 1;
  target->RaiseEvent(kEventExpired);
}
