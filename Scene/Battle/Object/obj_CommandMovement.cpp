// The battle object's movement commands: position, velocity, acceleration, gravity, push
// velocity, scales, rotation, saved copies, random offsets, stops and moves onto other
// objects. A command that works through another one calls that handler on the same
// object, so a class that replaces the inner handler changes both.
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/angle.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using namespace ks_cmd_math;

namespace {

// Bit of typeFlags raised by Command1052 with a non-zero argument and cleared with zero.
constexpr uint32_t kTypePushOff = 0x400;
// Used by Command1044, which is also the fallback of Command1043 for objects that are not
// fighters.
constexpr uint32_t kDefaultGravity = 1450;
constexpr uint32_t kHeavyGravity = 1600;

// The abyss dash adjustment of command 1013 on a fighter's new x velocity.
int32_t AbyssDashVelocity(const OBJ_CBase* o, int32_t vx) {
  // The action is read from the manager's player object for this side, and without one the
  // velocity is returned unchanged.
  const OBJ_CBase* f = BATTLE_CObjectManager::GetInstance()->GetPlayer(o->player & 1);
  if (!f) return vx;
  // A forward dash counts once it has a velocity, while a back dash counts even at zero. Zero
  // stays zero through the scaling below.
  const bool dash = (f->actionName == script_name::CmnActFDash && vx != 0) || f->actionName == script_name::CmnActBDash;
  if (!dash) return vx;
  const AbyssState* abyss = GetAbyssState();
  const int32_t level = abyss->GetStatLevel(o->player, 3);
  // Each level adds half a percent: level 100 gives a factor of 1.5, so 10000 becomes 15000.
  if (level != 0) vx = VX_FloatToInt(float(vx) * (float(level) / 200.0f + 1.0f));
  const int side = AbyssState::IsPlayerSide(o->player);
  // The items do not add up. They are tried from 60 down to 58 and the first active one decides:
  // 70, 80 or 90 percent of the already raised velocity, so 15000 with item 60 becomes 10500.
  if (abyss->IsItemActive(side, 60, 1))
    vx = Percent(vx, 70);
  else if (abyss->IsItemActive(side, 59, 1))
    vx = Percent(vx, 80);
  else if (abyss->IsItemActive(side, 58, 1))
    vx = Percent(vx, 90);
  return vx;
}

}  // namespace

// Mirrored by the root facing: 3000 becomes -3000 when it faces left. Command1001 stores the same
// word without mirroring, and the relative and plain commands further down pair up in the same
// way.
void OBJ_CBase::Command1000(uint32_t v) { posX = Relative(this, v); }
void OBJ_CBase::Command1001(uint32_t v) { posX = Signed(v); }
void OBJ_CBase::Command1002(uint32_t v) { posX = Wrap(int64_t(posX) + Relative(this, v)); }
void OBJ_CBase::Command1003(uint32_t v) { posX = Add(posX, v); }
// There is one saved copy per value, so a second save overwrites the first. Command1005 puts it
// back and keeps the copy.
void OBJ_CBase::Command1004() { savedPosX = posX; }
void OBJ_CBase::Command1005() { posX = savedPosX; }
void OBJ_CBase::Command1006(uint32_t v) { posY = Signed(v); }
void OBJ_CBase::Command1007(uint32_t v) { posY = Add(posY, v); }
void OBJ_CBase::Command1008() { savedPosY = posY; }
void OBJ_CBase::Command1009() { posY = savedPosY; }
// The drawn number is mirrored after the draw, so [a, b] is a range ahead of the object. Each call
// takes one number from the battle generator, so adding or removing a call shifts the numbers that
// later draws get.
void OBJ_CBase::Command1010(uint32_t a, uint32_t b) { posX = Wrap(int64_t(posX) + Relative(this, Word(RandomIn(a, b)))); }
void OBJ_CBase::Command1011(uint32_t a, uint32_t b) { posY = Add(posY, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1012(uint32_t a, uint32_t b) { posX = Add(posX, Word(RandomIn(a, b))); }

void OBJ_CBase::Command1013(uint32_t v) {
  velocityX = Relative(this, v);
  // The adjustment works on the velocity already mirrored. Command1014 and the adding commands do
  // not apply it, so a dash that should be adjusted has to set its speed here.
  if (GAME_GetGameWork().GameMode == kModeAbyss && isFighter) velocityX = AbyssDashVelocity(this, velocityX);
}

void OBJ_CBase::Command1014(uint32_t v) { velocityX = Signed(v); }
void OBJ_CBase::Command1015(uint32_t v) { velocityX = Wrap(int64_t(velocityX) + Relative(this, v)); }
void OBJ_CBase::Command1016(uint32_t v) { velocityX = Add(velocityX, v); }
void OBJ_CBase::Command1017() { savedVelocityX = velocityX; }
void OBJ_CBase::Command1018() { velocityX = savedVelocityX; }
// Truncated toward zero: -5 at 50 percent gives -2, and repeated scaling of a small velocity ends
// at 0.
void OBJ_CBase::Command1019(uint32_t percent) { velocityX = Percent(velocityX, percent); }
void OBJ_CBase::Command1020(uint32_t v) { velocityY = Signed(v); }
void OBJ_CBase::Command1021(uint32_t v) { velocityY = Add(velocityY, v); }
void OBJ_CBase::Command1022() { savedVelocityY = velocityY; }
void OBJ_CBase::Command1023() { velocityY = savedVelocityY; }
void OBJ_CBase::Command1024(uint32_t percent) { velocityY = Percent(velocityY, percent); }
void OBJ_CBase::Command1025(uint32_t a, uint32_t b) {
  velocityX = Wrap(int64_t(velocityX) + Relative(this, Word(RandomIn(a, b))));
}
void OBJ_CBase::Command1026(uint32_t a, uint32_t b) { velocityY = Add(velocityY, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1027(uint32_t a, uint32_t b) { velocityX = Add(velocityX, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1028(uint32_t v) { accelX = Relative(this, v); }
void OBJ_CBase::Command1029(uint32_t v) { accelX = Signed(v); }
void OBJ_CBase::Command1030(uint32_t v) { accelX = Wrap(int64_t(accelX) + Relative(this, v)); }
void OBJ_CBase::Command1031(uint32_t v) { accelX = Add(accelX, v); }
void OBJ_CBase::Command1032() { savedAccelX = accelX; }
void OBJ_CBase::Command1033() { accelX = savedAccelX; }
void OBJ_CBase::Command1034(uint32_t percent) { accelX = Percent(accelX, percent); }
// Gravity acts vertically, so neither this nor the other gravity commands mirror by facing.
void OBJ_CBase::Command1035(uint32_t v) { gravity = Signed(v); }
void OBJ_CBase::Command1036(uint32_t v) { gravity = Add(gravity, v); }
void OBJ_CBase::Command1037() { savedGravity = gravity; }
void OBJ_CBase::Command1038() { gravity = savedGravity; }
void OBJ_CBase::Command1039(uint32_t percent) { gravity = Percent(gravity, percent); }
void OBJ_CBase::Command1040(uint32_t a, uint32_t b) {
  accelX = Wrap(int64_t(accelX) + Relative(this, Word(RandomIn(a, b))));
}
void OBJ_CBase::Command1041(uint32_t a, uint32_t b) { gravity = Add(gravity, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1042(uint32_t a, uint32_t b) { accelX = Add(accelX, Word(RandomIn(a, b))); }

void OBJ_CBase::Command1043() {
  // A fighter uses its own jump gravity and other objects the default. Both routes end in
  // Command1035, so a class that replaces it sees the value either way.
  if (const OBJ_CCharBase* f = AsFighter(this))
    Command1035(Word(f->jumpGravity));
  else
    Command1044();
}

void OBJ_CBase::Command1044() { Command1035(kDefaultGravity); }
void OBJ_CBase::Command1045(uint32_t v) { pushVelocity = Relative(this, v); }
void OBJ_CBase::Command1046(uint32_t v) { pushVelocity = Signed(v); }
void OBJ_CBase::Command1047(uint32_t v) { pushVelocity = Wrap(int64_t(pushVelocity) + Relative(this, v)); }
void OBJ_CBase::Command1048(uint32_t v) { pushVelocity = Add(pushVelocity, v); }
void OBJ_CBase::Command1049() { savedPushVelocity = pushVelocity; }
void OBJ_CBase::Command1050() { pushVelocity = savedPushVelocity; }
void OBJ_CBase::Command1051(uint32_t percent) { pushVelocity = Percent(pushVelocity, percent); }
void OBJ_CBase::Command1052(uint32_t on) { Switch(typeFlags, kTypePushOff, on); }
void OBJ_CBase::Command1053(uint32_t a, uint32_t b) {
  pushVelocity = Wrap(int64_t(pushVelocity) + Relative(this, Word(RandomIn(a, b))));
}
void OBJ_CBase::Command1054(uint32_t a, uint32_t b) { pushVelocity = Add(pushVelocity, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1055() { Command1035(kHeavyGravity); }

// Eight operations per axis in a fixed order: set, add and scale the size, the same three for its
// speed, then a random addition to each. The y command is the x number plus 8, and the z command
// the x number plus 32.
void OBJ_CBase::Command1056(uint32_t v) { xScale = Signed(v); }
void OBJ_CBase::Command1057(uint32_t v) { xScale = Add(xScale, v); }
void OBJ_CBase::Command1058(uint32_t percent) { xScale = Percent(xScale, percent); }
void OBJ_CBase::Command1059(uint32_t v) { xScaleSpeed = Signed(v); }
void OBJ_CBase::Command1060(uint32_t v) { xScaleSpeed = Add(xScaleSpeed, v); }
void OBJ_CBase::Command1061(uint32_t percent) { xScaleSpeed = Percent(xScaleSpeed, percent); }
void OBJ_CBase::Command1062(uint32_t a, uint32_t b) { xScale = Add(xScale, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1063(uint32_t a, uint32_t b) { xScaleSpeed = Add(xScaleSpeed, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1064(uint32_t v) { yScale = Signed(v); }
void OBJ_CBase::Command1065(uint32_t v) { yScale = Add(yScale, v); }
void OBJ_CBase::Command1066(uint32_t percent) { yScale = Percent(yScale, percent); }
void OBJ_CBase::Command1067(uint32_t v) { yScaleSpeed = Signed(v); }
void OBJ_CBase::Command1068(uint32_t v) { yScaleSpeed = Add(yScaleSpeed, v); }
void OBJ_CBase::Command1069(uint32_t percent) { yScaleSpeed = Percent(yScaleSpeed, percent); }
void OBJ_CBase::Command1070(uint32_t a, uint32_t b) { yScale = Add(yScale, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1071(uint32_t a, uint32_t b) { yScaleSpeed = Add(yScaleSpeed, Word(RandomIn(a, b))); }

// The other commands that change the angle relative to its old value come through here, so the
// stored rotation is normalised after each of them.
void OBJ_CBase::Command1072(uint32_t angle) { rotation = NormalizeAngle1000(Signed(angle)); }
// The sum is formed in 64 bits and cut to a word before Command1072 normalises it, so adding
// cannot overflow a signed value.
void OBJ_CBase::Command1073(uint32_t angle) { Command1072(Word(int64_t(rotation) + Signed(angle))); }
void OBJ_CBase::Command1074(uint32_t v) { rotationSpeed = Signed(v); }
void OBJ_CBase::Command1075(uint32_t v) { rotationSpeed = Add(rotationSpeed, v); }
void OBJ_CBase::Command1076(uint32_t percent) { rotationSpeed = Percent(rotationSpeed, percent); }
void OBJ_CBase::Command1077(uint32_t a, uint32_t b) { Command1072(Word(int64_t(rotation) + RandomIn(a, b))); }
void OBJ_CBase::Command1078(uint32_t a, uint32_t b) { rotationSpeed = Add(rotationSpeed, Word(RandomIn(a, b))); }
// Whole degrees in thousandths: a draw of 725 leaves 5 and stores 5000. The result lies between 0
// and 359000, so it is stored directly without normalising.
void OBJ_CBase::Command1079() { rotation = static_cast<int32_t>(DrawBattle() % 360) * 1000; }

// Both never passed review; a script that uses them stops the battle with a report.
void OBJ_CBase::Command1080(uint32_t v) {
  Assert(kCommandSourcePath, __LINE__, "未検証コマンド");
  pivotX = Signed(v);
}

void OBJ_CBase::Command1081(uint32_t v) {
  Assert(kCommandSourcePath, __LINE__, "未検証コマンド");
  pivotY = Signed(v);
}

void OBJ_CBase::Command1082(uint32_t frames) { movementTimer = frames; }
void OBJ_CBase::Command1083(uint32_t percent) { landingBounce = Signed(percent); }

void OBJ_CBase::Command1084(uint32_t withPush) {
  // Zero survives the mirroring and the dash adjustment in Command1013, so the x velocity really
  // ends at 0.
  Command1013(0);
  Command1020(0);
  // Gravity is zeroed as well and no copy is kept here. A script that wants it back has to save it
  // first or set it again.
  Command1035(0);
  Command1028(0);
  // The push velocity is kept unless the argument is non-zero.
  if (withPush) Command1045(0);
  // A fighter's curve is cancelled too, so its remaining frames do not outlast the stop.
  if (OBJ_CCharBase* f = AsFighter(this)) f->curveFramesLeft = f->curvePeak = 0;
}

void OBJ_CBase::Command1085(uint32_t selector, uint32_t boxKind, uint32_t boxIndex) {
  const OBJ_CBase* o = GetControlObject(selector);
  int32_t x = 0, y = 0;
  // A missing object or box leaves the position untouched, so x and y are not used with their
  // starting zeros.
  if (!o || !o->GetBoxPosition(boxKind, boxIndex, &x, &y)) return;
  Command1001(Word(x));
  Command1006(Word(y));
}

void OBJ_CBase::Command1086(uint32_t selector) {
  const OBJ_CBase* o = GetControlObject(selector);
  if (!o) return;
  // Takes the other object's x and y. Unlike the moves of Command2070 and Command2071, it leaves z
  // alone.
  Command1001(Word(o->GetWorldPosX()));
  Command1006(Word(o->GetWorldPosY()));
}

void OBJ_CBase::Command1087(uint32_t selectorA, uint32_t selectorB) {
  OBJ_CBase* a = GetControlObject(selectorA);
  const OBJ_CBase* b = GetControlObject(selectorB);
  if (!a || !b) return;
  // Object a is the one moved, not the one running the command. The handlers are called on a, so
  // its own class decides how the position is set.
  a->Command1001(Word(b->GetWorldPosX()));
  a->Command1006(Word(b->GetWorldPosY()));
}

void OBJ_CBase::Command1088(uint32_t v) { zScale = Signed(v); }
void OBJ_CBase::Command1089(uint32_t v) { zScale = Add(zScale, v); }
void OBJ_CBase::Command1090(uint32_t percent) { zScale = Percent(zScale, percent); }
void OBJ_CBase::Command1091(uint32_t v) { zScaleSpeed = Signed(v); }
void OBJ_CBase::Command1092(uint32_t v) { zScaleSpeed = Add(zScaleSpeed, v); }
void OBJ_CBase::Command1093(uint32_t percent) { zScaleSpeed = Percent(zScaleSpeed, percent); }
void OBJ_CBase::Command1094(uint32_t a, uint32_t b) { zScale = Add(zScale, Word(RandomIn(a, b))); }
void OBJ_CBase::Command1095(uint32_t a, uint32_t b) { zScaleSpeed = Add(zScaleSpeed, Word(RandomIn(a, b))); }

void OBJ_CBase::Command1096(uint32_t v) {
  // Goes through the three axis commands instead of writing the fields, so a class that replaces
  // one of them keeps its effect here. The other commands up to 1103 follow the same pattern.
  Command1056(v);
  Command1064(v);
  Command1088(v);
}

void OBJ_CBase::Command1097(uint32_t v) {
  Command1057(v);
  Command1065(v);
  Command1089(v);
}

void OBJ_CBase::Command1098(uint32_t percent) {
  Command1058(percent);
  Command1066(percent);
  Command1090(percent);
}

void OBJ_CBase::Command1099(uint32_t v) {
  Command1059(v);
  Command1067(v);
  Command1091(v);
}

void OBJ_CBase::Command1100(uint32_t v) {
  Command1060(v);
  Command1068(v);
  Command1092(v);
}

void OBJ_CBase::Command1101(uint32_t percent) {
  Command1061(percent);
  Command1069(percent);
  Command1093(percent);
}

void OBJ_CBase::Command1102(uint32_t a, uint32_t b) {
  // Each axis draws its own number, so the three additions usually differ and the proportions
  // change. The order x, y, z is part of the result, because it decides which draw goes to which
  // axis.
  Command1062(a, b);
  Command1070(a, b);
  Command1094(a, b);
}

void OBJ_CBase::Command1103(uint32_t a, uint32_t b) {
  Command1063(a, b);
  Command1071(a, b);
  Command1095(a, b);
}

void OBJ_CBase::Command1108(uint32_t angle) {
  // The mirroring is taken out again for an object that faces left, so the angle is measured as if
  // it faced right. This looks at the object's own facing, while Command1013 mirrors by the
  // root's.
  const int32_t vx = facing == 1 ? Wrap(-int64_t(velocityX)) : velocityX;
  const int32_t direction = VX_AngleFromRadians(vx, velocityY);
  // The direction of motion is subtracted from the given angle: angle 0 with a direction of 30000
  // asks for -30000, which Command1072 then normalises.
  Command1072(Word(int64_t(Signed(angle)) - direction));
}

void OBJ_CBase::Command1109(uint32_t speed, uint32_t angle) {
  // Turns thousandths of a degree into the tenths that are passed to the sine and cosine: 45000
  // becomes 450. Anything finer than a tenth is dropped.
  const int32_t a = Signed(angle) / 100;
  // The cosine is in thousandths: 500 with a speed of 20000 gives 10000. Setting x through
  // Command1013 mirrors it by facing, so the angle is relative to where the object looks, while y
  // is stored as it is.
  Command1013(Word(int64_t(VX_Cos(a)) * Signed(speed) / 1000));
  Command1020(Word(int64_t(VX_Sin(a)) * Signed(speed) / 1000));
}

void OBJ_CBase::Command1110(uint32_t speed, uint32_t angle) {
  const int64_t world = GetWorldRotation();
  // The angle is added to the world rotation when the root faces right and subtracted when it
  // faces left. With world 30000 and angle 15000 the turn is 45000 or 15000.
  const int64_t turn = GetRootFacing() == 0 ? world + Signed(angle) : world - Signed(angle);
  // The sign is reversed before the call, so a turn of 45000 is passed on as -45000. Command1109
  // then splits the speed and mirrors x by facing, so no mirroring of the velocity belongs here.
  Command1109(speed, Word(Wrap(-turn)));
}
