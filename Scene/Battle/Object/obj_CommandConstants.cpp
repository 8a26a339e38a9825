// The fighter constant commands: a fighter's script (normally "PreInit" or "MatchInit")
// sets the movement and rule constants of its owner fighter, so an effect object running
// one changes its fighter's. On an object without an owner fighter they do nothing.
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using namespace ks_cmd_math;

namespace {

// Each command looks up the owner of the running object and writes one of its constants, returning
// quietly if the owner is missing or, for most of them, not a fighter. Plain constants come from
// three macros, for whole words, bytes and flag bits; the written-out commands clamp, derive a
// second value or take several operands. In abyss mode the walk speeds and the air dash count are
// adjusted before they are stored, so the fighter holds the final number.
constexpr int32_t kFighterKind = 16;
constexpr int32_t kRatioScale = 10000;
constexpr int32_t kPrimerUnit = 10000;

// The abyss walk-speed scaling, in single precision.
int32_t AbyssWalkSpeed(const OBJ_CBase* o, int32_t speed) {
  // The kind tested is that of the object running the command, not of its owner, so a speed set
  // through an object of another kind is stored unscaled.
  if (GAME_GetGameWork().GameMode != kModeAbyss || o->kind != kFighterKind) return speed;
  const AbyssState* abyss = GetAbyssState();
  // Stat level 20 gives a scale of 1.2.
  float scale = float(abyss->GetStatLevel(o->player, 3)) / 100.0f + 1.0f;
  const int side = AbyssState::IsPlayerSide(o->player);
  const bool item60 = abyss->IsItemActive(side, 60, 1), item59 = abyss->IsItemActive(side, 59, 1);
  if (item60 || item59 || abyss->IsItemActive(side, 58, 1)) {
    // The items do not stack: 60 wins over 59, and 59 over 58.
    const float factor = item60 ? 70.0f : item59 ? 80.0f : 90.0f;
    scale = factor * scale / 100.0f;
  }
  // The extra 1.5 applies only above 1. At scale 1.2 a speed of 1000 becomes about 1800; with item
  // 60 the scale falls to 0.84 and the speed to about 840. A scale of exactly 1 returns the speed
  // untouched.
  if (scale > 1.0f) return VX_FloatToInt(float(speed) * scale * 1.5f);
  if (scale < 1.0f) return VX_FloatToInt(float(speed) * scale);
  return speed;
}

}  // namespace

// The owner fighter that the constant commands write, or null.
#define KS_OWNER_FIGHTER             \
  OBJ_CCharBase* f = AsFighter(owner.Get()); \
  if (!f) return

// KS_OWNER_FIGHTER contains a return, so without an owner fighter the generated handler ends
// before the write.
#define KS_CONSTANT(id, field)                 \
  void OBJ_CBase::Command##id(uint32_t v) {    \
    KS_OWNER_FIGHTER;                          \
    f->field = Signed(v);                      \
  }
// Keeps the low byte only: 256 is stored as 0.
#define KS_CONSTANT_BYTE(id, field)            \
  void OBJ_CBase::Command##id(uint32_t v) {    \
    KS_OWNER_FIGHTER;                          \
    f->field = static_cast<uint8_t>(v);        \
  }
#define KS_CONSTANT_FLAG(id, bit)              \
  void OBJ_CBase::Command##id(uint32_t on) {   \
    KS_OWNER_FIGHTER;                          \
    Switch(f->constantFlags, bit, on);         \
  }

void OBJ_CBase::Command12000(uint32_t v) {
  KS_OWNER_FIGHTER;
  f->walkFwdSpeed = AbyssWalkSpeed(this, Signed(v));
}

void OBJ_CBase::Command12001(uint32_t v) {
  KS_OWNER_FIGHTER;
  f->walkBackSpeed = AbyssWalkSpeed(this, Signed(v));
}

// These are limits and speeds, not running counters. Command12012, for instance, sets
// airJumpCount, which Command22000 later copies into airJumpsLeft.
KS_CONSTANT(12002, dashFwdInitialSpeed)
KS_CONSTANT(12003, dashFwdAcceleration)
KS_CONSTANT(12004, dashFwdMaxSpeed)
KS_CONSTANT(12005, jumpSpeedY)
KS_CONSTANT(12006, highJumpSpeedY)
KS_CONSTANT(12007, jumpFwdSpeedX)
KS_CONSTANT(12008, highJumpFwdSpeedX)
KS_CONSTANT(12009, jumpBackSpeedX)
KS_CONSTANT(12010, highJumpBackSpeedX)
KS_CONSTANT(12011, jumpGravity)
KS_CONSTANT(12012, airJumpCount)

void OBJ_CBase::Command12013(uint32_t count) {
  KS_OWNER_FIGHTER;
  // Held in 64 bits so that adding the stat level cannot overflow; a count of 1 with stat level 2
  // gives 3 dashes.
  int64_t n = Signed(count);
  if (GAME_GetGameWork().GameMode == kModeAbyss && kind == kFighterKind) n += GetAbyssState()->GetStatLevel(player, 4);
  f->airDashCount = Wrap(n);
}

KS_CONSTANT_BYTE(12014, constant18256)

void OBJ_CBase::Command12015(uint32_t health) {
  KS_OWNER_FIGHTER;
  // Both health commands run on the owner fighter with the same number, and the bar ratio is then
  // set to its 10000 scale.
  f->Command23020(health);
  f->Command23021(health);
  f->damageBarRatio = kRatioScale;
}

KS_CONSTANT_BYTE(12017, constant18259)

void OBJ_CBase::Command12019(OBJ_String16 code) {
  KS_OWNER_FIGHTER;
  f->charCode = code;
}

void OBJ_CBase::Command12020() {
  // This command and the push box ones write fields of the base object, so an owner that is not a
  // fighter is accepted too.
  if (OBJ_CBase* o = owner.Get()) o->Command2042(0);
}

void OBJ_CBase::Command12021(uint32_t v) {
  if (OBJ_CBase* o = owner.Get()) o->pushWidth = Signed(v);
}

void OBJ_CBase::Command12022(uint32_t v) {
  if (OBJ_CBase* o = owner.Get()) o->pushHeight = Signed(v);
}

KS_CONSTANT_BYTE(12023, constant18260)
KS_CONSTANT_BYTE(12024, weightClass)
KS_CONSTANT(12025, backDashSpeedX)
KS_CONSTANT(12026, backDashSpeedY)
KS_CONSTANT(12027, backDashGravity)
KS_CONSTANT_BYTE(12028, constant18268)
KS_CONSTANT_BYTE(12029, crouchConstant)
KS_CONSTANT(12030, damageRateA)

void OBJ_CBase::Command12031(uint32_t v) {
  KS_OWNER_FIGHTER;
  const int32_t c = Signed(v);
  // Limits the class to 0..9: 12 becomes 9 and -3 becomes 0.
  f->negativeClass = c < 0 ? 0 : c > 9 ? 9 : c;
}

KS_CONSTANT(12034, airDashFwdDuration)
KS_CONSTANT(12035, airDashBackDuration)
KS_CONSTANT(12036, airDashFwdHold)
KS_CONSTANT(12037, airDashBackHold)
KS_CONSTANT(12038, airDashFwdSpeed)
KS_CONSTANT(12039, airDashBackSpeed)
KS_CONSTANT(12040, constant18216)

void OBJ_CBase::Command12041(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t g) {
  KS_OWNER_FIGHTER;
  // The operands are gathered first so that the loop can store them by index, in operand order.
  const uint32_t words[6] = {a, b, c, d, e, g};
  for (int i = 0; i < 6; ++i) f->forcedProrationDefaults[i] = Signed(words[i]);
}

KS_CONSTANT(12042, constant18316)
KS_CONSTANT(12043, constant18320)

void OBJ_CBase::Command12044(uint32_t count) {
  KS_OWNER_FIGHTER;
  f->guardPrimerCount = Signed(count);
  // The gauge is set together with the count, at 10000 per primer: a count of 5 gives 50000. The
  // product is 64-bit, so a large count cannot overflow it.
  f->guardPrimer = Wrap(int64_t(Signed(count)) * kPrimerUnit);
}

void OBJ_CBase::Command12045(uint32_t r0, uint32_t r1, uint32_t r2, uint32_t r3, uint32_t r4, uint32_t r5,
                             uint32_t r6, uint32_t r7, uint32_t r8, uint32_t r9, uint32_t r10, uint32_t r11,
                             uint32_t r12, uint32_t r13, uint32_t r14, uint32_t r15) {
  KS_OWNER_FIGHTER;
  // Operand r0 goes to entry 0 and r15 to entry 15; all sixteen are replaced at once.
  const uint32_t rates[16] = {r0, r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11, r12, r13, r14, r15};
  for (int i = 0; i < 16; ++i) f->repeatRate[i] = Signed(rates[i]);
}

void OBJ_CBase::Command12046(uint32_t v) {
  if (OBJ_CBase* o = owner.Get()) o->pushFrontExtent = Signed(v);
}

// Four separate bits of one word, so switching one leaves the others alone.
KS_CONSTANT_FLAG(12047, 0x1)
KS_CONSTANT_FLAG(12048, 0x2)
KS_CONSTANT_FLAG(12049, 0x4)
KS_CONSTANT_FLAG(12050, 0x8)
