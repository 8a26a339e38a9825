// The later commands on velocities, names and the owner fighter: the opponent's work timer,
// the velocity blend and the homing pull, name compares into the result value, placement at
// another object's point, extra movement, the finishing cue, the owner's script words and
// burst switches, sprite changes by index or on a condition.
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kStatusBit14 = 0x4000;
constexpr uint32_t kCancelBit12 = 0x1000;
constexpr uint32_t kFeatureAddTintAnyBlend = 0x100000;
constexpr uint32_t kFeatureBit21 = 0x200000;
// Highest cue that Command23157 accepts, so the valid cues are 0, 1 and 2.
constexpr uint32_t kLastFinishCue = 2;
// The largest signed 16-bit value, used as a duration that lasts until another sprite change
// replaces it.
constexpr int32_t kUntilChanged = 32767;
// Command parameters are unsigned words, so the negative amount travels as its two's complement
// pattern, 4294957296.
constexpr uint32_t kHeatForBurstUse = static_cast<uint32_t>(-10000);

// The answer goes through the ordinary command 41 on the same object, as the number 1 or 0.
void WriteResult(OBJ_CBase* o, bool yes) { o->Command41({2, 0}, {0, yes ? 1 : 0}); }

// The flags belong to the owner, not to the object running the command. If the owner is not a
// fighter, nothing is switched.
void SwitchOwnerBurstFlag(OBJ_CBase* o, uint32_t bit, uint32_t on) {
  if (OBJ_CCharBase* f = AsFighter(o->owner.Get())) Switch(f->burstFlags, bit, on);
}

}  // namespace

void OBJ_CBase::Command23141(uint32_t frames) {
  OBJ_CCharBase* rival = AsFighter(opponent.Get());
  // Lengthens a running timer and does nothing else. With 30 frames asked, a timer at 10 becomes
  // 30, one at 40 stays at 40, and one at 0 stays stopped.
  if (rival && rival->workTimers[1] != 0 && rival->workTimers[1] < Signed(frames)) rival->workTimers[1] = Signed(frames);
}

void OBJ_CBase::Command23142(uint32_t on) { Switch(statusFlags, kStatusBit14, on); }

void OBJ_CBase::Command23143(uint32_t x, uint32_t y, uint32_t rate) {
  blendVelocityX = Signed(x);
  blendVelocityY = Signed(y);
  blendRate = Signed(rate);
  // The blend is applied at once, so the three fields must be written before this call.
  ApplyVelocityBlend();
}

// The point and the four numbers each arrive as a kind and a value, which GetOperandValue resolves
// when the command runs. What is stored is the resulting number, not the operand.
void OBJ_CBase::Command23144(uint32_t selector, uint32_t pointKind, uint32_t point, uint32_t aKind, uint32_t a,
                             uint32_t bKind, uint32_t b, uint32_t dampingKind, uint32_t damping, uint32_t pullKind,
                             uint32_t pull) {
  // The target is kept as its selector and is not looked up here.
  homingTarget = selector;
  // Only the low 8 bits of the point survive, so 257 would be stored as 1.
  homingPoint = static_cast<uint8_t>(GetOperandValue(pointKind, Signed(point)));
  homingWordA = GetOperandValue(aKind, Signed(a));
  homingWordB = GetOperandValue(bKind, Signed(b));
  homingDamping = GetOperandValue(dampingKind, Signed(damping));
  homingPull = GetOperandValue(pullKind, Signed(pull));
}

void OBJ_CBase::Command23145(VX_String32 name) { WriteResult(this, prevActionName == name); }

void OBJ_CBase::Command23146(uint32_t selector, VX_String32 name) {
  const OBJ_CCharBase* f = AsFighter(GetControlObject(selector));
  // A selector that gives no fighter writes 0, so the script never reads an older result here.
  WriteResult(this, f && f->lastHitNames[1] == name);
}

void OBJ_CBase::Command23147() {
  // The heat change runs on this object whatever its owner is; only the stock change needs the
  // owner to be a fighter.
  Command2058(kHeatForBurstUse);
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->ChangeBurstStock(-1);
}

void OBJ_CBase::Command23148(VX_String32 name) { WriteResult(this, actionName == name); }

// A point kind the target does not resolve leaves the object where it is.
void OBJ_CBase::Command23151(uint32_t selector, uint32_t kind) {
  const OBJ_CBase* target = GetControlObject(selector);
  int32_t x = 0, y = 0;
  // Both coordinates are read before either is written, so moving x cannot disturb the y that was
  // fetched, even when the target is this same object.
  if (!target || !target->GetReferencePoint(Signed(kind), &x, &y)) return;
  Command1001(Word(x));
  Command1006(Word(y));
}

void OBJ_CBase::Command23152(uint32_t rate) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->damageRateB = Signed(rate);
}

// Adds to the extra movement, while 23154 replaces it. The sum is made in 64 bits and then
// wrapped, which avoids signed overflow.
void OBJ_CBase::Command23153(uint32_t dx) { frameExtraX = Wrap(int64_t(frameExtraX) + Relative(this, dx)); }
void OBJ_CBase::Command23154(uint32_t dx) { frameExtraX = Relative(this, dx); }

void OBJ_CBase::Command23157(uint32_t cue) {
  // The comparison is unsigned, so a negative cue becomes a huge number and is refused too. The
  // saved option must be nonzero for any cue to be requested.
  if (CSaveDataManager::GetSaveData()->GetU32(kSaveGameOption88) == 0 || cue > kLastFinishCue) return;
  BATTLE_CObjectManager::GetInstance()->sequence.RequestSpecialCall(Signed(cue));
}

void OBJ_CBase::Command23159(VX_String32 name) {
  if (OBJ_CCharBase* f = AsFighter(this)) f->actionTag = name;
}

void OBJ_CBase::Command23160(uint32_t on) { SwitchOwnerBurstFlag(this, 0x1, on); }
void OBJ_CBase::Command23161(uint32_t on) { SwitchOwnerBurstFlag(this, 0x2, on); }
void OBJ_CBase::Command23162(uint32_t on) { SwitchOwnerBurstFlag(this, 0x4, on); }
void OBJ_CBase::Command23163(uint32_t on) { SwitchOwnerBurstFlag(this, 0x8, on); }
void OBJ_CBase::Command23164(uint32_t on) { SwitchOwnerBurstFlag(this, 0x10, on); }

void OBJ_CBase::Command23177() {
  // Unlike 23146, an object that is not a fighter leaves the result value as it was.
  if (const OBJ_CCharBase* f = AsFighter(this)) WriteResult(this, (f->cancelFlags & kCancelBit12) != 0);
}

// An index outside the 30 sprite names does nothing.
void OBJ_CBase::Command23178(uint32_t n) {
  // The unsigned comparison also turns away a negative index.
  if (OBJ_CCharBase* f = AsFighter(this); f && n < uint32_t(OBJ_CCharBase::kSpriteNames))
    CellBegin(f->spriteNames[n], kUntilChanged);
}

void OBJ_CBase::Command23179(uint32_t on) { Switch(featureFlags, kFeatureAddTintAnyBlend, on); }
void OBJ_CBase::Command23180(uint32_t on) { Switch(featureFlags, kFeatureBit21, on); }

void OBJ_CBase::Command23181(uint32_t frames) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->heatCooldown = Signed(frames);
}

void OBJ_CBase::Command23183(VX_String32 name, uint32_t frames, uint32_t kind, uint32_t value) {
  // An operand that resolves to zero makes the whole command a no-op.
  if (GetOperandValue(kind, Signed(value)) == 0) return;
  // An empty name keeps the current sprite, so the command can restart it with a new duration.
  const VX_String32 sprite = name.c_str()[0] == 0 ? currentSpriteName : name;
  // Only the low 16 bits count, read as signed: 65535 becomes -1. Zero or a negative result falls
  // back to the present spriteDuration.
  const int32_t asked = static_cast<int16_t>(frames);
  CellBegin(sprite, asked > 0 ? asked : spriteDuration);
}
