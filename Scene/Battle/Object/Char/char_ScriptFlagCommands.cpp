// Single-word and single-bit commands of the later script additions: flag bits the battle
// core, the drawing and the fighter rules read, the input side, the owner's script bits and
// negative target, the dash-cancel delay, bytes of the received attack, placement relative
// to the screen, the particle visual with the effect parameters and the stage-code test.
#include <cstdint>
#include <cstring>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/particle_task.h"
#include "game/framework/game_work.h"
#include "game/stage/bg_factory.h"

using namespace ks_cmd_math;

namespace {

// Gives scripts small commands that write one flag or word, either on the calling object or on the
// fighter that owns it. The owner is looked up on each call, and a missing or non-fighter owner
// turns that write into nothing. Queries hand their answer back through WriteResult, while the
// placement commands convert screen percentages to world units and reuse the ordinary position
// commands. Some writes are consumed elsewhere: the input side and several flag bits take effect
// in the fighter's ActionBegin, and the negative target in UpdateNegative.
constexpr uint32_t kStateMoveWindow = 0x40000000;
constexpr uint32_t kCharStateScriptLock = 0x40000000;
constexpr uint32_t kStateBit11 = 0x800;
constexpr uint32_t kStateBit9 = 0x200;
constexpr uint32_t kFeatureKeepsBackdrop = 0x10;
constexpr uint32_t kFeatureBit8 = 0x100;
constexpr uint32_t kFeatureBit11 = 0x800;
constexpr uint32_t kFeatureBit14 = 0x4000;
constexpr uint32_t kFeatureBit15 = 0x8000;
constexpr uint32_t kCharStateBit22 = 0x400000;
constexpr uint32_t kCharStateGuardRule = 0x800000;
constexpr uint32_t kTypeBit26 = 0x4000000;
constexpr uint32_t kSequenceBit16 = 0x10000;
constexpr uint32_t kStatusClassifyBit = 0x800000;
constexpr uint32_t kRetainRotation = 0x1;
constexpr int32_t kNegativeDrop = 380;
constexpr int32_t kNegativeDropAfter = 60;
// Draw mode 2 means the mirroring is taken from the facing; other values are passed on as the
// mirror value itself.
constexpr uint8_t kFlipFromFacing = 2;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 768;
// Bytes 80 and 81 of the attack record, set by commands 11033 and 11034.
constexpr int kAttackByteWord = 20;

// The result value, written as the destination of command 41 (kind 2, id 0).
void WriteResult(OBJ_CBase* o, int32_t value) { o->Command41({2, 0}, {0, value}); }

void SwitchOwnerCharState(OBJ_CBase* o, uint32_t bit, uint32_t on) {
  if (OBJ_CCharBase* f = AsFighter(o->owner.Get())) Switch(f->charStateFlags, bit, on);
}

}  // namespace

void OBJ_CBase::Command23015(uint32_t layer) { drawLayer = Signed(layer); }
void OBJ_CBase::Command23017(uint32_t on) { Switch(stateFlags, kStateMoveWindow, on); }
// This bit is not in the mask that the owner's ActionBegin keeps, so the lock ends at the owner's
// next action unless set again.
void OBJ_CBase::Command23018(uint32_t on) { SwitchOwnerCharState(this, kCharStateScriptLock, on); }
void OBJ_CBase::Command23022(uint32_t on) { Switch(stateFlags, kStateBit11, on); }

void OBJ_CBase::Command23023() {
  if (const OBJ_CBase* o = owner.Get()) facing = o->GetRootFacing();
}

void OBJ_CBase::Command23025(uint32_t on) { Switch(featureFlags, kFeatureKeepsBackdrop, on); }
void OBJ_CBase::Command23026(uint32_t height) { landingHeight = Signed(height); }
void OBJ_CBase::Command23027() { stateFlags |= kStateBit9; }

// The delay goes to the owning fighter, but the seven commands after it are called with 0 on this
// object, even when there is no such owner. The fighter's next ActionBegin zeroes the delay.
void OBJ_CBase::Command23031(uint32_t frames) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->dashCancelDelay = Signed(frames);
  for (void (OBJ_CBase::*command)(uint32_t) :
       {&OBJ_CBase::Command13014, &OBJ_CBase::Command13015, &OBJ_CBase::Command13031, &OBJ_CBase::Command13008,
        &OBJ_CBase::Command13009, &OBJ_CBase::Command13029, &OBJ_CBase::Command13021})
    (this->*command)(0);
}

// The percentage is mirrored for facing 1: 25 means screen x 320 at facing 0 and 75 percent, or
// 960, at facing 1. The factor 1000 turns the camera's world value into position units.
void OBJ_CBase::Command23032(uint32_t percent) {
  const int32_t p = GetRootFacing() == 1 ? Wrap(100 - int64_t(Signed(percent))) : Signed(percent);
  int32_t x = 0;
  BATTLE_CCamera::GetInstance()->ScreenToWorld(Wrap(int64_t(kScreenWidth) * p / 100), 0, &x, nullptr);
  Command1001(Word(int64_t(x) * 1000));
}

void OBJ_CBase::Command23033(uint32_t percent) {
  int32_t y = 0;
  // The screen offset is negated, so 50 percent asks for -384. Unlike x, height does not depend on
  // facing.
  BATTLE_CCamera::GetInstance()->ScreenToWorld(0, Wrap(-int64_t(kScreenHeight) * Signed(percent) / 100), nullptr, &y);
  Command1006(Word(int64_t(y) * 1000));
}

void OBJ_CBase::Command23035(uint32_t on) { Switch(retainFlags, kRetainRotation, on); }
// Word 20 starts at byte 80, so index 1 reads byte 81 and the next command reads byte 80.
void OBJ_CBase::Command23036() { WriteResult(this, receivedAttack.Level8(kAttackByteWord, 1)); }
void OBJ_CBase::Command23037() { WriteResult(this, receivedAttack.Level8(kAttackByteWord, 0)); }

void OBJ_CBase::Command23067(VX_String32 name) {
  // An empty name just gives up ownership; no particle call is made and the prepared parameters
  // stay.
  if (name.c_str()[0] == 0) {
    featureFlags &= ~kFeatureOwnsParticle;
    return;
  }
  featureFlags |= kFeatureOwnsParticle;
  effectParam.flags |= ParticleParam::kOwned;
  effectParam.mask = 2;
  effectParam.idOut = &attachedParticle;
  const int32_t mirror = drawMode == kFlipFromFacing ? (GetRootFacing() == 0 ? 1 : 0) : drawMode;
  PlayParticleByName(name.c_str(), GetWorldPosX(), GetWorldPosY(), 0, mirror, 0, &effectParam);
  // The parameters and draw mode serve one effect. Resetting them after the call keeps this
  // effect's settings from leaking into the next one.
  ParticleParam::Init(&effectParam);
  drawMode = kFlipFromFacing;
}

void OBJ_CBase::Command23068(uint32_t angle) { Command1072(Word(Relative(this, angle))); }
// While this bit is set, ActionBegin skips its Command3031 call for common actions.
void OBJ_CBase::Command23069(uint32_t on) { Switch(featureFlags, kFeatureBit8, on); }
// Unlike the script lock, this bit and the guard rule bit pass the ActionBegin mask, so they last
// across actions until switched off.
void OBJ_CBase::Command23070(uint32_t on) { SwitchOwnerCharState(this, kCharStateBit22, on); }
void OBJ_CBase::Command23071(uint32_t on) { SwitchOwnerCharState(this, kCharStateGuardRule, on); }

void OBJ_CBase::Command23072() {
  // Changes the input side alone; ActionBegin later copies it to facing, except when stand or
  // crouch begins.
  if (OBJ_CCharBase* f = AsFighter(this)) f->inputSide = 1 - f->inputSide;
}

void OBJ_CBase::Command23073() {
  OBJ_CCharBase* f = AsFighter(this);
  const OBJ_CBase* rival = opponent.Get();
  if (!f || !rival) return;
  const int32_t x = GetWorldPosX(), other = rival->GetWorldPosX();
  // At equal x neither side is right, so the old one stays.
  if (x != other) f->inputSide = x < other ? 0 : 1;
}

void OBJ_CBase::Command23074() {
  if (OBJ_CCharBase* f = AsFighter(this)) f->inputSide = 1;
}
void OBJ_CBase::Command23075() {
  if (OBJ_CCharBase* f = AsFighter(this)) f->inputSide = 0;
}

void OBJ_CBase::Command23076() {
  if (!isFighter || BATTLE_CObjectManager::GetInstance()->fightFrame <= kNegativeDropAfter) return;
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  int32_t& target = f->negativeState.negativeTarget;
  const int32_t cap = f->GetNegativeCap();
  const int64_t dropped = int64_t(target) - kNegativeDrop;
  // A target of 300 ends at 0 and 12000 at 11620. The level is untouched and follows in later
  // updates, and no hold is started.
  target = dropped < 0 ? 0 : dropped > cap ? cap : int32_t(dropped);
}

void OBJ_CBase::Command23080(uint32_t bit, uint32_t kind, uint32_t value) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  // The remainder keeps the shift within 32 bits, so bit 33 addresses bit 1. InitForRound clears
  // the whole word.
  Switch(f->scriptBits, 1u << (bit % 32), GetOperandValue(kind, Signed(value)) != 0);
}

void OBJ_CBase::Command23081(uint32_t on) { Switch(featureFlags, kFeatureBit11, on); }

void OBJ_CBase::Command23082(OBJ_String16 code) {
  OBJ_String16 stage;
  stage.Assign(GetStageCode(GAME_GetGameWork().StageId));  // empty outside the stage table
  // An empty stage code answers 0 even if the script asks for an empty code.
  WriteResult(this, stage.text[0] != 0 && std::strcmp(stage.text, code.text) == 0 ? 1 : 0);
}

void OBJ_CBase::Command23083(uint32_t on) {
  Switch(typeFlags, kTypeBit26, on);
  // Switching off clears the object's own bit but leaves the shared sequence bit raised.
  if (on) BATTLE_CObjectManager::GetInstance()->sequence.flags |= kSequenceBit16;
}

void OBJ_CBase::Command23084(uint32_t on) { Switch(featureFlags, kFeatureBit14, on); }
void OBJ_CBase::Command23085(uint32_t on) { Switch(featureFlags, kFeatureBit15, on); }
void OBJ_CBase::Command23091(uint32_t on) { Switch(statusFlags, kStatusClassifyBit, on); }
