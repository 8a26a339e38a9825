// The battle object's flag-word, health, user-event and defence commands. Most of what
// they set is reset at every action begin, so a script sets it anew in each action; the
// health and air-action commands act on the owner fighter.
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_CreateParam.h"
#include "Scene/Battle/battle_ObjectMngr.h"

using namespace ks_cmd_math;

namespace {

// Stores the state that ClassifyHit reads when this object is the defender: the point's activity,
// mode, level, coverage, limit and rates. Other commands raise user events on one chosen object or
// on all that a search finds, and both ways go through the same range and pool state checks.
// Health, air action and landing commands follow the owner reference and do nothing without one.
// Two pieces of state are shared between objects: the manager's flags and the name ring.
constexpr int kFirstUserEvent = 31;
constexpr int kLastUserEvent = 40;
constexpr uint32_t kManagerFlag20006 = 0x10;
constexpr uint32_t kAlignBoxKind = 6;
constexpr int kNameRingSize = 6;

// The six-entry ring of names command 22005 writes; nothing reads it.
struct NameRing {
  VX_String32 names[kNameRingSize];
  // The slot the next name goes into; it stays within 0 to 5.
  int next = 0;
};
NameRing g_nameRing;

// Both ends count, so 31 and 40 pass while 30 and 41 do not. A negative number arrives as a huge
// unsigned one and fails too.
bool IsUserEvent(uint32_t event) { return event >= kFirstUserEvent && event <= kLastUserEvent; }

void RaiseUserEvent(OBJ_CBase* o, uint32_t event) {
  // Accepts null, so callers can pass the result of a lookup directly. Objects in other pool
  // states get no event.
  if (o && (o->poolState == OBJ_CBase::kPoolActive || o->poolState == OBJ_CBase::kPoolCreated))
    o->RaiseEvent(static_cast<int>(event));
}

// Raises the event on every object the filters find, resuming after each match.
void RaiseOnMatches(const VX_String32& action, int32_t player, int32_t tag, uint32_t event) {
  if (!IsUserEvent(event)) return;
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  // Declared outside the loop because it carries the search position; reset on each pass, the
  // search would keep finding the same object.
  int32_t cursor = 0;
  while (OBJ_CBase* o = manager->FindObject(-1, &action, player, tag, &cursor)) RaiseUserEvent(o, event);
}

}  // namespace

void OBJ_CBase::Command20000(uint32_t on) { Switch(typeFlags, 0x10000, on); }
void OBJ_CBase::Command20001(uint32_t on) { Switch(typeFlags, 0x20000, on); }
void OBJ_CBase::Command20002(uint32_t on) { Switch(typeFlags, 0x40000, on); }
void OBJ_CBase::Command20003(uint32_t on) { Switch(typeFlags, 0x80000, on); }
void OBJ_CBase::Command20004(uint32_t on) { Switch(typeFlags, 0x100000, on); }

void OBJ_CBase::Command20005(uint32_t a, uint32_t b) {
  // Both operands are cut to their low byte, so 256 becomes 0.
  slowFrames = static_cast<uint8_t>(a);
  slowDivisor = static_cast<uint8_t>(b);
}

// Sets a flag of the one manager, so it reaches beyond this object.
void OBJ_CBase::Command20006(uint32_t on) { Switch(BATTLE_CObjectManager::GetInstance()->flags, kManagerFlag20006, on); }
void OBJ_CBase::Command20007(uint32_t on) { Switch(typeFlags, 0x8000000, on); }
void OBJ_CBase::Command20008(uint32_t on) { Switch(typeFlags, 0x10000000, on); }

void OBJ_CBase::Command20009(uint32_t v) {
  const int32_t rate = Signed(v);
  scaleFactor = rate < 100 ? 100 : rate > 4000 ? 4000 : rate;
}

void OBJ_CBase::Command21000(uint32_t amount) {
  if (OBJ_CBase* o = owner.Get()) o->AddHealth(Signed(amount));
}

void OBJ_CBase::Command21001(uint32_t amount) {
  OBJ_CBase* o = owner.Get();
  if (!o || o->health <= 0) return;
  int64_t d = Signed(amount);
  // With 300 health and an amount of -500, the change becomes 1 - 300 = -299. The 64-bit type
  // keeps the negation and the subtraction from overflowing.
  if (d <= -int64_t(o->health)) d = 1 - int64_t(o->health);  // the owner keeps 1 health
  o->AddHealth(Wrap(d));
}

void OBJ_CBase::Command21002(uint32_t v) { actionFrame2 = v; }

void OBJ_CBase::Command21003(uint32_t ground, uint32_t air) {
  magnetStrength[0] = Signed(ground);
  magnetStrength[1] = Signed(air);
}

void OBJ_CBase::Command21004(uint32_t index) { Command3026(GetPaletteColour(static_cast<uint8_t>(index))); }
void OBJ_CBase::Command21005(uint32_t on) { Switch(typeFlags, 0x200000, on); }

void OBJ_CBase::Command21006(uint32_t onX, uint32_t onY) {
  int32_t bx = 0, by = 0;
  // Both box coordinates are read before either move, so shifting x cannot disturb the y result.
  // Without such a box the object stays put.
  if (!GetBoxPosition(kAlignBoxKind, 0, &bx, &by)) return;
  // The new x is the distance from the box to the object: 1000 with the box at 1200 gives -200.
  if (onX) Command1003(Word(int64_t(GetWorldPosX()) - bx));
  if (onY) Command1007(Word(int64_t(GetWorldPosY()) - by));
}

void OBJ_CBase::Command21007(uint32_t selector, uint32_t event) {
  if (!IsUserEvent(event)) return;
  RaiseUserEvent(GetControlObject(selector), event);
}

void OBJ_CBase::Command21008(uint32_t selector) {
  // A selector that finds nothing leaves the earlier palette source in place.
  if (OBJ_CBase* o = GetControlObject(selector)) AssignObjectRef(paletteSource, o);
}

void OBJ_CBase::Command21009(uint32_t on, uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4) {
  Switch(behaviourFlags, 0x800, on);
  // Switching off clears the flag alone; the five colours stay stored.
  if (!on) return;
  const uint32_t entries[5] = {i0, i1, i2, i3, i4};
  for (int k = 0; k < 5; ++k) modelMaterial[k] = GetPaletteColour(static_cast<uint8_t>(entries[k]));
}

void OBJ_CBase::Command21010(uint32_t on) { Switch(behaviourFlags, 0x1, on); }

void OBJ_CBase::Command21011(uint32_t v) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->word127188 = Signed(v);
}

// Filters by this object's player and passes -1 for the team; Command21013 does the opposite.
void OBJ_CBase::Command21012(VX_String32 action, uint32_t event) { RaiseOnMatches(action, player, -1, event); }
void OBJ_CBase::Command21013(VX_String32 action, uint32_t event) { RaiseOnMatches(action, -1, team, event); }

void OBJ_CBase::Command22000() {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->airJumpsLeft = f->airJumpCount;
}

void OBJ_CBase::Command22001(uint32_t v) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->airJumpsLeft = Add(f->airJumpsLeft, v);
}

void OBJ_CBase::Command22002() {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->airDashesLeft = f->airDashCount;
}

void OBJ_CBase::Command22003(uint32_t v) {
  if (OBJ_CCharBase* f = AsFighter(owner.Get())) f->airDashesLeft = Add(f->airDashesLeft, v);
}

void OBJ_CBase::Command22004(uint32_t frames, uint32_t keepLarger) {
  OBJ_CCharBase* f = AsFighter(owner.Get());
  // With keepLarger set, a pending 10 survives a request for 8; without it the 8 is stored.
  if (!f || (keepLarger && f->landingRecoveryPending >= Signed(frames))) return;
  f->landingRecoveryPending = Signed(frames);
}

void OBJ_CBase::Command22005(VX_String32 name) {
  g_nameRing.names[g_nameRing.next] = name;
  // After the sixth name the index returns to 0, so the seventh replaces the first.
  g_nameRing.next = (g_nameRing.next + 1) % kNameRingSize;
}

void OBJ_CBase::Command22006(uint32_t on) { Switch(defenseFlags, 0x1, on); }
// This bit, bit 0x4 from Command22009 or a positive invulFrames makes the point active in
// ClassifyHit.
void OBJ_CBase::Command22007(uint32_t on) { Switch(defenseFlags, 0x2, on); }
void OBJ_CBase::Command22008(uint32_t v) { invulFrames = Signed(v); }
void OBJ_CBase::Command22009(uint32_t on) { Switch(defenseFlags, 0x4, on); }

void OBJ_CBase::Command22019(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Switch(defenseFlags, 0x8, a);
  Switch(defenseFlags, 0x10, b);
  Switch(defenseFlags, 0x20, c);
  Switch(defenseFlags, 0x40, d);
}

// ClassifyHit treats 0 as a point that makes attacks whiff and 1 as armour; other values skip the
// guard step.
void OBJ_CBase::Command22020(uint32_t v) { defenseMode = Signed(v); }
void OBJ_CBase::Command22021(uint32_t v) { defenseLevel = static_cast<uint8_t>(v); }
// Coverage against strikes; Command22023 covers projectiles and Command22036 attacks with flag
// 0x20. An active point without the matching bit is ignored, unless it has charges.
void OBJ_CBase::Command22022(uint32_t on) { Switch(defenseFlags, 0x80, on); }
void OBJ_CBase::Command22023(uint32_t on) { Switch(defenseFlags, 0x100, on); }
// kUnset means no limit; otherwise an attack whose level value is above this number gets past the
// point.
void OBJ_CBase::Command22024(uint32_t v) { armorDamageLimit = Signed(v); }

// The order is air, high, low. For armour these replace the guard values, so with a high rate of 2
// a high level of 1 is absorbed and a level of 2 hits.
void OBJ_CBase::Command22025(uint32_t a, uint32_t b, uint32_t c) {
  defenseRates[0] = Signed(a);
  defenseRates[1] = Signed(b);
  defenseRates[2] = Signed(c);
}

void OBJ_CBase::Command22026(uint32_t on) { Switch(defenseFlags, 0x200, on); }
// This bit and the next two let the point stand against mid, overhead and low attacks; without the
// matching bit such an attack bypasses it.
void OBJ_CBase::Command22027(uint32_t on) { Switch(defenseFlags, 0x400, on); }
void OBJ_CBase::Command22028(uint32_t on) { Switch(defenseFlags, 0x800, on); }
void OBJ_CBase::Command22029(uint32_t on) { Switch(defenseFlags, 0x1000, on); }
// Covers attacks whose low and high hit levels are both above zero.
void OBJ_CBase::Command22030(uint32_t on) { Switch(defenseFlags, 0x2000, on); }

void OBJ_CBase::Command22031(uint32_t a, uint32_t b) {
  defensePair[0] = Signed(a);
  defensePair[1] = Signed(b);
}

void OBJ_CBase::Command22032(uint32_t on) { Switch(defenseFlags, 0x4000, on); }
// Covers attacks with byte 39 set.
void OBJ_CBase::Command22033(uint32_t on) { Switch(defenseFlags, 0x8000, on); }
void OBJ_CBase::Command22034(uint32_t on) { Switch(defenseFlags, 0x10000, on); }
void OBJ_CBase::Command22035(uint32_t v) { defenseWord = Signed(v); }
void OBJ_CBase::Command22036(uint32_t on) { Switch(defenseFlags, 0x20000, on); }
// Exempts projectiles from the height tests, but not from those behind bits 0x200, 0x2000 and
// 0x8000.
void OBJ_CBase::Command22037(uint32_t on) { Switch(defenseFlags, 0x40000, on); }
