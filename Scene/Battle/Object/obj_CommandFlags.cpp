// The battle object's flag, facing, draw-order, user-word, freeze and homing commands.
// A fighter that turns takes its input side from its (root) facing.
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "game/framework/game_work.h"
#include "game/modes/abyss_mode.h"

using namespace ks_cmd_math;

namespace {

// Marks flashRequestFlags as holding a request. It shares the word with the kind given to
// Command2036, so a kind should leave bit 28 free.
constexpr uint32_t kFreezePending = 0x10000000;
// The box kind that Command2070 looks for on the target before it falls back to the centre.
constexpr uint32_t kDrainPointBox = 13;
constexpr int32_t kDrainPointLift = 100000;

// Reads the facing at the root of the parent chain, so it has to run after the facing has been
// written. Null and objects that are not fighters are passed over by AsFighter.
void UpdateInputSide(OBJ_CBase* o) {
  if (OBJ_CCharBase* f = AsFighter(o)) f->inputSide = o->GetRootFacing();
}

// The five variable-word commands of each user word: set, add, x 100 / d, set bits, clear bits.
void ScaleWord(int32_t& word, uint32_t d) {
  // The product is formed in 64 bits and the quotient is truncated toward zero: word 7 with d =
  // 200 gives 700 / 200 = 3, and -7 gives -3. A d of 50 doubles the word.
  if (Signed(d) != 0) word = Wrap(int64_t(word) * 100 / Signed(d));  // d = 0 leaves the word
}
// The work is done on the unsigned word, so bit 31 can be set or cleared like the others.
void SetBits(int32_t& word, uint32_t bits) { word = Signed(Word(word) | bits); }
void ClearBits(int32_t& word, uint32_t bits) { word = Signed(Word(word) & ~bits); }

// (target - own) x percent / 100, truncated toward zero.
uint32_t Share(int32_t target, int32_t own, uint32_t percent) {
  // Example: target 40000, own 0 and 25 percent give 10000. The difference stays below 2^32 and
  // the percentage within 2^31, so the product fits in 64 bits.
  return Word((int64_t(target) - own) * Signed(percent) / 100);
}

// The facing of the object's facing reference: its facing parent's root, else its own.
uint32_t TargetFacing(const OBJ_CBase* o) { return o->GetRootFacing(); }

}  // namespace

void OBJ_CBase::Command2000() {
  // Clears bits 0x1, 0x80 and 0x200 of the state in one step, and the hit count starts again at
  // zero with them.
  stateFlags &= ~0x281u;
  hitsDone = 0;
  if (OBJ_CCharBase* f = AsFighter(this)) f->moveWindowTimer = 0;
}

void OBJ_CBase::Command2001() {
  if (OBJ_CCharBase* f = AsFighter(this)) {
    f->actionMoveFlags &= ~0x1u;
    f->moveWindowTimer = 0;
  }
  // Outside the fighter test on purpose of scope: other objects lose this bit too, while the two
  // fields above exist on fighters.
  typeFlags &= ~0x100u;
}

void OBJ_CBase::Command2002() { stateFlags |= 0x400; }
void OBJ_CBase::Command2003(uint32_t on) { Switch(stateFlags, 0x4000000, on); }

void OBJ_CBase::Command2004(uint32_t onX, uint32_t onY) {
  if (onX) {
    // Switching on raises the flag and nothing else. The stored offset comes into play when the
    // axis is switched off again.
    typeFlags |= 0x4000;
  } else if (typeFlags & 0x4000) {
    // The offset is taken out of the position before it is zeroed, because its value is needed
    // here. Example: posX 20000 with an offset of 5000 becomes 15000. The flag test makes a second
    // switch-off harmless to the position.
    Command1003(Word(-int64_t(cellOffsetX)));
    cellOffsetX = 0;
    typeFlags &= ~0x4000u;
    // The collision keeps an offset of its own, which has to be zeroed along with cellOffsetX or
    // the two would disagree.
    collision.SetOffsetX(0);
  }
  if (onY) {
    typeFlags |= 0x8000;
  } else if (typeFlags & 0x8000) {
    Command1007(Word(-int64_t(cellOffsetY)));
    cellOffsetY = 0;
    typeFlags &= ~0x8000u;
    collision.SetOffsetY(0);
  }
}

void OBJ_CBase::Command2005() {
  // Turns against the root's facing, not the object's own: a root facing of 0 gives 1, and 1 gives
  // 0. An attached object therefore ends up opposite to its root whatever it faced before.
  facing = 1 - GetRootFacing();
  UpdateInputSide(this);
}

void OBJ_CBase::Command2006() {
  const OBJ_CBase* opp = opponent.Get();
  if (!opp) return;
  const int32_t own = GetWorldPosX(), other = opp->GetWorldPosX();
  // Facing 0 looks toward larger x and 1 toward smaller x. When both stand at the same x neither
  // branch runs and the old facing stays.
  if (own < other)
    facing = 0;
  else if (own > other)
    facing = 1;
  // The side is refreshed on the manager's player object for this side. It happens for equal
  // positions too, since it does not depend on the branch taken above.
  if (isFighter) UpdateInputSide(BATTLE_CObjectManager::GetInstance()->GetPlayer(player & 1));
}

void OBJ_CBase::Command2007() {
  facing = 1;
  UpdateInputSide(this);
}

void OBJ_CBase::Command2008() {
  facing = 0;
  UpdateInputSide(this);
}

void OBJ_CBase::Command2009() {
  // Commands 2009 to 2012 differ in the first argument alone, 1 to 4. The x velocity is zeroed
  // afterwards, so whatever velocity the inner command leaves is dropped.
  Command23028(1, 0);
  Command1013(0);
}

void OBJ_CBase::Command2010() {
  Command23028(2, 0);
  Command1013(0);
}

void OBJ_CBase::Command2011() {
  Command23028(3, 0);
  Command1013(0);
}

void OBJ_CBase::Command2012() {
  Command23028(4, 0);
  Command1013(0);
}

void OBJ_CBase::Command2015(uint32_t v) { pushWidthOverride = Signed(v); }
void OBJ_CBase::Command2016(uint32_t v) { pushHeightOverride = Signed(v); }
void OBJ_CBase::Command2017(uint32_t on) { Switch(behaviourFlags, 0x10, on); }

void OBJ_CBase::Command2018(uint32_t front, uint32_t priority) {
  const int32_t p = Signed(priority);
  // An object that is not a fighter takes priority and layer without a contest. A non-zero front
  // means layer 0, and zero means layer 1.
  if (!isFighter) {
    drawPriority = p;
    drawLayer = front == 0 ? 1 : 0;
    return;
  }
  OBJ_CBase* opp = opponent.Get();
  if (!opp) return;
  // A fighter has to exceed the opponent's sum to win. An equal priority changes nothing on either
  // side.
  if (p <= opp->GetChainOffsetX()) return;  // the opponent's priority summed along its draw parents
  drawPriority = p;
  drawLayer = front == 0 ? 1 : 0;
  // The opponent gets the opposite layer, so the pair never shares one after a successful call:
  // front = 1 gives 0 here and 1 there.
  opp->drawLayer = front != 0 ? 1 : 0;
}

void OBJ_CBase::Command2019(uint32_t v) { drawDepth = static_cast<float>(Signed(v)); }
void OBJ_CBase::Command2020(uint32_t v) { drawDepth += static_cast<float>(Signed(v)); }
void OBJ_CBase::Command2021(uint32_t on) { Switch(behaviourFlags, 0x100, on); }

void OBJ_CBase::Command2022() { Assert(kCommandSourcePath, __LINE__, "ごめんこのコマンド禁止。InitializeForLandThrow とか"); }

void OBJ_CBase::Command2034(uint32_t on) { Switch(behaviourFlags, 0x20, on); }
void OBJ_CBase::Command2035(uint32_t on) { Switch(behaviourFlags, 0x8000, on); }

void OBJ_CBase::Command2036(uint32_t frames, uint32_t, uint32_t kind) {
  // The extra frame is added to a real freeze alone: 10 frames become 11 with the parameter set,
  // while 0 stays 0.
  const bool extra = GetGlobalParamTable().params[GAME_CGlobalParamTable::kStopDebug].value != 0 && frames != 0;
  flashLength = Wrap(int64_t(Signed(frames)) + (extra ? 1 : 0));
  // Assigns instead of adding bits, so a new request replaces the kind of an earlier one.
  flashRequestFlags = kind | kFreezePending;
}

// Commands 2037 to 2041 work on userFlags and 2042 to 2046 repeat the same five operations in the
// same order on userWord.
void OBJ_CBase::Command2037(uint32_t v) { userFlags = Signed(v); }
void OBJ_CBase::Command2038(uint32_t v) { userFlags = Add(userFlags, v); }
void OBJ_CBase::Command2039(uint32_t d) { ScaleWord(userFlags, d); }
void OBJ_CBase::Command2040(uint32_t bits) { SetBits(userFlags, bits); }
void OBJ_CBase::Command2041(uint32_t bits) { ClearBits(userFlags, bits); }
void OBJ_CBase::Command2042(uint32_t v) { userWord = Signed(v); }
void OBJ_CBase::Command2043(uint32_t v) { userWord = Add(userWord, v); }
void OBJ_CBase::Command2044(uint32_t d) { ScaleWord(userWord, d); }
void OBJ_CBase::Command2045(uint32_t bits) { SetBits(userWord, bits); }
void OBJ_CBase::Command2046(uint32_t bits) { ClearBits(userWord, bits); }
void OBJ_CBase::Command2047(uint32_t on) { Switch(featureFlags, 0x1000, on); }
void OBJ_CBase::Command2048(uint32_t v) { lineColourWord = v; }
void OBJ_CBase::Command2049(uint32_t on) { Switch(featureFlags, 0x2000, on); }
void OBJ_CBase::Command2052(uint32_t on) { Switch(behaviourFlags, 0x200, on); }
void OBJ_CBase::Command2053(uint32_t on) { Switch(behaviourFlags, 0x40, on); }
void OBJ_CBase::Command2054(uint32_t on) { Switch(behaviourFlags, 0x2000000, on); }
void OBJ_CBase::Command2055(uint32_t frames) { frameLimit = frames; }

void OBJ_CBase::Command2056(uint32_t n) {
  const int32_t v = Signed(n);
  // The clamp works on the signed value, so 0xFFFFFFFF counts as -1 and gives 0, not the maximum.
  maxHits = v < 0 ? 0 : v > kHitTargetCount ? kHitTargetCount : v;
}

void OBJ_CBase::Command2057(uint32_t on) {
  if (OBJ_CCharBase* f = AsFighter(this)) Switch(f->charStateFlags, 0x40, on);
}

void OBJ_CBase::Command2058(uint32_t amount) {
  // The gauge belongs to the owner, not to the object that runs the command. Without an owner that
  // is a fighter nothing happens.
  OBJ_CCharBase* f = AsFighter(owner.Get());
  if (!f) return;
  int32_t a = Signed(amount);
  // In abyss mode the cost rate scales negative amounts alone: -1000 at a rate of 50 becomes -500,
  // while a gain passes unchanged.
  if (GAME_GetGameWork().GameMode == kModeAbyss && a < 0) a = Percent(a, Word(GetAbyssState()->GetCostRate(player)));
  // While altGauge is 1 or more, both gains and costs are dropped.
  if (f->altGauge < 1) f->AddHeatGauge(a, 1);
}

void OBJ_CBase::Command2060(uint32_t on) {
  if (OBJ_CCharBase* f = AsFighter(this)) Switch(f->charStateFlags, 0x400, on);
}

void OBJ_CBase::Command2070(uint32_t selector, uint32_t index, uint32_t percent, uint32_t) {
  const OBJ_CBase* o = GetControlObject(selector);
  if (!o) return;
  int32_t x = 0, y = 0;
  if (!o->GetBoxPosition(kDrainPointBox, index, &x, &y)) {
    // "Dravan Drain Point Not Found" goes to the debug print, which shows nothing.
    x = o->GetWorldPosX();
    // Without the box, the target's x is used with a point 100000 above its centre height.
    y = Wrap(int64_t(o->GetCenterPosY()) + kDrainPointLift);
  }
  // Each axis moves by a share of the distance that is left, so 100 percent covers it whole and 50
  // percent halves it on every call.
  Command1003(Share(x, GetWorldPosX(), percent));
  Command1007(Share(y, GetWorldPosY(), percent));
  Command19001(Share(o->GetWorldPosZ(), GetWorldPosZ(), percent));
}

void OBJ_CBase::Command2071(uint32_t selector, uint32_t dx, uint32_t dy, uint32_t percent, uint32_t flags) {
  const OBJ_CBase* o = GetControlObject(selector);
  if (!o) return;
  // The x offset is given relative to the target's facing: dx = 3000 becomes -3000 when its root
  // faces left. dy is not mirrored.
  const int64_t offsetX = TargetFacing(o) == 1 ? -int64_t(Signed(dx)) : Signed(dx);
  const int64_t tx = o->GetWorldPosX() + offsetX;
  // Bit 0 of flags chooses the target's centre height, otherwise its position is the base.
  const int64_t ty = int64_t((flags & 1) ? o->GetCenterPosY() : o->GetWorldPosY()) + Signed(dy);
  Command1003(Word((tx - GetWorldPosX()) * Signed(percent) / 100));
  Command1007(Word((ty - GetWorldPosY()) * Signed(percent) / 100));
  Command19001(Share(o->GetWorldPosZ(), GetWorldPosZ(), percent));
}

void OBJ_CBase::Command2072(uint32_t selector, uint32_t dx, uint32_t dy, uint32_t step, uint32_t flags) {
  const OBJ_CBase* o = GetControlObject(selector);
  if (!o) return;
  // Here dx is used as given and is not mirrored by the target's facing, unlike in Command2071.
  const int32_t tx = Wrap(int64_t(o->GetWorldPosX()) + Signed(dx));
  const int32_t ty = Wrap(int64_t((flags & 1) ? o->GetCenterPosY() : o->GetWorldPosY()) + Signed(dy));
  const int32_t ox = GetWorldPosX(), oy = GetWorldPosY();
  const int32_t d = Distance1000(ox, oy, tx, ty);
  // Within one step the object is put exactly on the target, so it neither overshoots nor swings
  // around it.
  if (d <= Signed(step)) {
    Command1001(Word(tx));
    Command1006(Word(ty));
    return;
  }
  // Step and distance are both cut to whole thousands, so a step of 1999 counts as 1000. Example:
  // an offset of 30000 and 40000 has distance 50000; with step 10000, s = 10 and e = 50, which
  // moves 6000 and 8000.
  const int64_t s = Signed(step) / 1000, e = d / 1000;
  if (e == 0) return;  // below 1000 the step has no measure: the position stays
  Command1003(Word((int64_t(tx) - ox) * s / e));
  Command1007(Word((int64_t(ty) - oy) * s / e));
}
