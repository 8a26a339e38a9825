// The puppet companion of the "os" fighter: its own object with its own health, switched on
// and off by a button of its fighter and attacking on the fighter's motion inputs. The
// interrupt decides each frame what the puppet does and says it only through action
// requests with priorities (command 24) and forced requests; its scripts do the rest.
#include <cstdint>
#include <cstdlib>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_cpu_level.h"
#include "engine/core/det_math.h"
#include "game/framework/game_work.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

using namespace ks_cmd_math;

// The puppet's built-in work values (47 to 62).
constexpr int32_t kMode = 47, kRestDelay = 48, kRestHeal = 49, kDieHeal = 50, kWaitingDamage = 51, kDrain = 52,
                  kDamageMask = 53, kRepeatRate = 54, kQueuedAttack = 55, kTakenOnce = 56, kTakenTwice = 57,
                  kTakenThrice = 58, kLastAttack = 60, kSwitchHeld = 61, kSwitchGrace = 62;
// Bits of the mode value.
constexpr int32_t kModeSelfStart = 0x1, kModeActive = 0x2, kModeQuickWindow = 0x20, kModeUndisturbed = 0x40,
                  kModeDiesAtZero = 0x400, kModeDamaged = 0x800;

// Entries of the fighter's recognised-input table.
constexpr int kInputEasySwitch = 11, kInputEasySwitch717 = 12, kInputSwitch = 28, kInputBack = 95,
              kInputForward = 121;

constexpr int32_t kNearFloorContact = 180000;


// The priorities used in this file form a ladder: 100 for movement, turning and recovery, 200 for
// starting and attacks, 250 for the reaction to the fighter being hit, 300 for the puppet's own
// damage and 400 for its death.
void Request(OBJ_CBase& o, const char* name, int32_t priority) {
  o.Command24(KS_Name32(name), static_cast<uint32_t>(priority));
}
bool InAction(const OBJ_CBase& o, const char* name) { return o.actionName == KS_Name32(name); }
// The steps of a frame use this to give way to one another: once an earlier step has made a
// request, most later ones hold back.
bool RequestPending(const OBJ_CBase& o) { return o.pendingRequest.name.text[0] != 0; }
bool InFightPhase() { return BATTLE_CObjectManager::GetInstance()->sequence.phase == BATTLE_CSequence::kFight; }
// The easy control style: a human player whose control style is 2.
bool EasyStyle(const OBJ_CBase& o) { return o.IsHumanControlStyle2(); }
// The subtraction is done in 64 bits, so coordinates far apart on opposite sides of zero cannot
// overflow.
int64_t Gap(int32_t a, int32_t b) { return std::llabs(int64_t(a) - b); }

// Entry n of the fighter's input table on one half.
bool Entry(const OBJ_CCharBase& f, uint32_t half, int n) { return f.inputTable[half & 1][n] != 0; }
// A test input: the entry, unless the puppet is in the easy control style.
bool Input(const OBJ_CBase& puppet, const OBJ_CCharBase& f, uint32_t half, int n) {
  // Easy style hides the raw entries because there the attacks are drawn by weight; the switch has
  // its own entries, which StepSwitch reads directly.
  return Entry(f, half, n) && !EasyStyle(puppet);
}

// The frame counter shifted by a constant of the object, so that puppets differ in phase.
uint32_t Phase(const OBJ_CBase& puppet) {
  // The mask keeps the counter within 0 to 32767, so the remainders taken from it are safe to
  // treat as signed numbers. Neighbouring slots are one frame apart.
  return (puppet.frameCount + static_cast<uint32_t>(puppet.slotIndex)) & 0x7FFFu;
}

bool InHitStop(const OBJ_CBase* o) { return o && o->GetHitStop() != 0; }

// The attack codes with their actions; codes without an entry request nothing.
struct AttackEntry {
  int32_t code;
  int input;
  const char* action;
};
// In the order a player's inputs are tested.
constexpr AttackEntry kAttacks[] = {
    {13, 236, "MordelleAtk236D"}, {12, 237, "MordelleAtk214D"}, {10, 243, "MordelleAtkSpecialShot"},
    {11, 235, "MordelleAtk623D"}, {8, 238, "MordelleAtk22D"},   {6, 81, "MordelleAtk3D"},
    {5, 69, "MordelleAtk2D"},     {4, 147, "MordelleAtk8D"},    {3, 120, "MordelleAtk6D"},
    {2, 94, "MordelleAtk4D"},     {1, 107, "MordellePowerTurnOff"}};
constexpr int32_t kShotCode = 10;

// Codes 0, 7 and 9 have no entry and give null, which callers must test.
const char* AttackAction(int32_t code) {
  for (const AttackEntry& a : kAttacks)
    if (a.code == code) return a.action;
  return nullptr;
}

// An object of the puppet's player in "MordelleShot_AttackObj" that is alive.
bool ShotExists(const OBJ_CBase& puppet) {
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  const VX_String32 name = KS_Name32("MordelleShot_AttackObj");
  int32_t cursor = 0;
  // A shot that has only just been created counts too, so a second one is not chosen before the
  // first becomes active.
  while (OBJ_CBase* o = manager->FindObject(-1, &name, puppet.player, -1, &cursor))
    if (o->poolState == OBJ_CBase::kPoolActive || o->poolState == OBJ_CBase::kPoolCreated) return true;
  return false;
}

// The poses of the scripted signal (event 42), by its first argument.
struct PoseEntry {
  int32_t signal;
  const char* action;
};
constexpr PoseEntry kPoses[] = {
    {0x100, "MordelleEntry1"},
    {0x101, "MordelleEntry2"},
    {0x102, "MordelleEntry3"},
    {0x110, "MordelleEntryVsMi0"},
    {0x111, "MordelleEntryVsMi1"},
    {0x112, "MordelleEntryVsOd0"},
    {0x113, "MordelleEntryVsOd1"},
    {0x201, "MordelleWinner2"},
    {0x202, "MordelleWinner3"},
    {0x300, "MordelleRoundWinner"},
    {0x301, "MordelleTimeUpLose"},
    {0x500, "MordelleEventStandArmor"},
    {0x501, "MordelleEventStandArmorOpen"},
    {0x502, "MordelleEventStandArmorClose"},
    {0x503, "MordelleEventStand"},
    {0x504, "MordelleEventLineStand"},
    {0x505, "MordelleEventLineStand2Rest"},
    {0x506, "MordelleEventCrouch"},
    {0x507, "MordelleEventVsVs00"},
    {0x508, "MordelleEventVsVs01"},
    {0x509, "MordelleEventVsVs02"},
    {0x50A, "MordelleEventVsIm00"},
    {0x50B, "MordelleEventVsIm01"},
    {0x50C, "MordelleEventVsIm02"},
    {0x50D, "MordelleEventVsIvEntryWait"},
    {0x50E, "MordelleEventVsIvEntryStand"},
    {0x600, "MordelleEventVsSmWinner0"},
    {0x601, "MordelleEventVsSmWinner1"},
    {0x602, "MordelleEventVsSmWinner2_0"},
    {0x603, "MordelleEventVsSmWinner2_1"},
    {0x604, "MordelleEventVsVg00"},
    {0x605, "MordelleEventVsVg01"},
    {0x700, "MordelleEventVsOd00"},
    {0x701, "MordelleEventVsOd01"},
    {0x702, "MordelleEventVsOd02"},
    {0x703, "MordelleEventVsOd03"},
    {0x704, "MordelleEventVsOd04"},
};

void OnSignal(OBJ_CBase& puppet) {
  const int32_t(&args)[2] = OBJ_GetSharedValues().eventArgs;
  // This signal is handled apart from the table because its action also depends on the second
  // argument. A signal found in neither place changes nothing.
  if (args[0] == 0x200) {
    puppet.RequestActionForced(KS_Name32(args[1] != 0 ? "MordelleWinner1_Jump" : "MordelleWinner1"));
    return;
  }
  for (const PoseEntry& p : kPoses)
    if (p.signal == args[0]) {
      puppet.RequestActionForced(KS_Name32(p.action));
      return;
    }
}

void OnActionBegin(OBJ_CBase& puppet) {
  // A new action outside damage drops the push-back left from an earlier hit. In a damage pose the
  // velocities are kept, and the side of the hit decides which of the two commands runs before the
  // knock-back is set up.
  if (!(PrivateValue(puppet, kMode) & kModeDamaged)) {
    puppet.extraSpeedX = 0;  // the push-back velocities
    puppet.pushBackY = 0;
    return;
  }
  if (puppet.hitFromLeft == 1)
    puppet.Command2007();
  else
    puppet.Command2008();
  puppet.SetIfHigherPriority(puppet.receivedAttack.words[7], 1);
  puppet.ResetPushMotion(0);  // the knock-back of a damaged object, not launched
}

// The switch, at the end of every frame-state update.
void StepSwitch(OBJ_CBase& puppet, const OBJ_CCharBase& f) {
  int32_t held;
  if (EasyStyle(puppet))
    held = Entry(f, f.inputSide, OBJ_CCharBase::IsRuleSwitch717() ? kInputEasySwitch717 : kInputEasySwitch);
  else
    held = Input(puppet, f, f.inputSide, kInputSwitch);
  if (puppet.IsCPU()) {
    const float ratio = GetCPULevelRatio(puppet.player);
    // The CPU holds the switch for the first half of a repeating period that shrinks as the level
    // ratio rises: 820 frames at 0, 470 at 0.5 and 120 at 1. At 0.5 it is held for 235 frames and
    // released for 235. A ratio within 0 to 1 also keeps the divisor above zero.
    const int32_t period = VX_FloatToInt(static_cast<double>((1.0f - ratio) * 700.0f + 120.0f));
    held = static_cast<int32_t>(Phase(puppet) % static_cast<uint32_t>(period)) < period / 2;
  }
  const int32_t previous = PrivateValue(puppet, kSwitchHeld);
  SetPrivateValue(puppet, kSwitchHeld, held ? 1 : 0);
  // Letting go opens a grace of 4, during which StepFrame reads attacks instead of movement. The
  // early return keeps the first count from being lost in the same call.
  if (!held && previous != 0) {
    SetPrivateValue(puppet, kSwitchGrace, 4);
    return;
  }
  // The grace stands still while either fighter is in hit stop, so a freeze does not eat the
  // player's time for an input.
  if (PrivateValue(puppet, kSwitchGrace) != 0 && !InHitStop(&f) && !InHitStop(f.GetOpponentFighter()))
    SetPrivateValue(puppet, kSwitchGrace, PrivateValue(puppet, kSwitchGrace) - 1);
}

// Callers pass 64-bit sums, so healing or damage cannot wrap before it is held to the range. The
// upper limit here is that of the type, not the puppet's maximum health.
void SetHealth(OBJ_CBase& puppet, int64_t health) {
  puppet.Command23021(Word(health < 0 ? 0 : health > INT32_MAX ? INT32_MAX : health));
}

// Health over time, death, the fighter's hit, the end of a damage pose and the waiting
// damage; false when the frame's step ends here.
bool StepHealth(OBJ_CBase& puppet, bool dead, bool disturbed, int32_t story) {
  const bool fight = InFightPhase();
  // A fallen puppet heals a step each frame and revives once it is full. When the fight phase ends
  // it is filled and revived at once.
  if (InAction(puppet, "MordelleDie")) {
    SetHealth(puppet, int64_t(puppet.health) + PrivateValue(puppet, kDieHeal));
    if (puppet.health >= puppet.maxHealth || !fight) {
      SetHealth(puppet, puppet.maxHealth);
      Request(puppet, "MordelleRevive", 100);
    }
  }
  // The comparison is unsigned, so a negative rest delay would become a huge number and the
  // healing would not start.
  if (InAction(puppet, "MordelleRest") && puppet.actionFrame > static_cast<uint32_t>(PrivateValue(puppet, kRestDelay)))
    SetHealth(puppet, int64_t(puppet.health) + PrivateValue(puppet, kRestHeal));
  if (PrivateValue(puppet, kDrain) > 0 && fight) SetHealth(puppet, int64_t(puppet.health) - PrivateValue(puppet, kDrain));

  const int32_t mode = PrivateValue(puppet, kMode);
  if (story == 0) {
    // Health is read again here, after healing and drain, so a drain that reaches zero this frame
    // counts at once. With the story setting the death is requested whatever the health.
    if ((mode & kModeDiesAtZero) && fight && puppet.health <= 0) Request(puppet, "MordelleDie", 400);
  } else if (mode & kModeDiesAtZero) {
    Request(puppet, "MordelleDieForStory", 400);
  }

  // A hit on the fighter interrupts the puppet unless it is already reacting, dead, undisturbed by
  // its mode or holding a request. Returning false ends the frame, so waiting damage stays in its
  // value for a later one.
  if (disturbed && !InAction(puppet, "MordelleOstrelDamage") && !dead && !(puppet.stateFlags & 0x800) &&
      !(mode & (kModeUndisturbed | kModeDamaged)) && !RequestPending(puppet)) {
    Request(puppet, "MordelleOstrelDamage", 250);
    return false;
  }

  // The recovery is requested for the last frames of the stun: with 30 stun frames, from action
  // frame 23 on. The signed 64-bit subtraction matters for a stun under 8, where the limit is
  // negative and the request comes immediately.
  if ((mode & kModeDamaged) && int64_t(puppet.actionFrame) > int64_t(puppet.receivedStunFrames) - 8)
    Request(puppet, InAction(puppet, "MordelleDamageBody") ? "MordelleDamageBodyEnd" : "MordelleDamageLegEnd", 100);

  // Damage waits until frame 4 of the current action and is taken only during the fight phase.
  if (PrivateValue(puppet, kWaitingDamage) > 0 && puppet.actionFrame >= 4 && fight) {
    int64_t d = PrivateValue(puppet, kWaitingDamage);
    const int32_t mask = PrivateValue(puppet, kDamageMask), rate = PrivateValue(puppet, kRepeatRate);
    if (mask != 0 && rate > 0) {
      // At most three reductions: a category taken once, twice, three times or more.
      const int32_t taken[3] = {kTakenOnce, kTakenTwice, kTakenThrice};
      int i = 0;
      // Each level that already shares a bit with the mask cuts the damage once more. With 1000
      // damage, a rate of 800 and a category taken twice before, d goes to 800 and then 640, and
      // the category is entered in the third level. From the fourth time on it stays at three
      // cuts, 512.
      for (; i < 3 && (PrivateValue(puppet, taken[i]) & mask); ++i) d = rate * d / 1000;
      if (i < 3) SetPrivateValue(puppet, taken[i], PrivateValue(puppet, taken[i]) | mask);
    }
    SetHealth(puppet, int64_t(puppet.health) - d);
    // Clearing the damage keeps it from being applied again next frame. Clearing the rate means
    // the next damage is reduced only if a new rate is set with it.
    SetPrivateValue(puppet, kWaitingDamage, 0);
    SetPrivateValue(puppet, kRepeatRate, 0);
  }
  return true;
}

// Walks, or stands in control, while active with nothing queued.
void StepMovement(OBJ_CBase& puppet, const OBJ_CCharBase& f) {
  if (!(PrivateValue(puppet, kMode) & kModeActive)) return;
  // The input half follows the puppet's own facing, not the fighter's input side, so forward means
  // forward for the puppet even when the two face opposite ways.
  const uint32_t half = puppet.facing;
  bool fwd = Input(puppet, f, half, kInputForward), back = Input(puppet, f, half, kInputBack);
  if (puppet.IsCPU()) {
    // The CPU walks in a cycle of 1200 frames: forward for 0 to 299, standing to 599, back for 600
    // to 899, then standing again.
    const uint32_t t = Phase(puppet) % 1200;
    if (t < 300) fwd = true;
    if (t >= 600 && t <= 899) back = true;
  }
  const char* action = fwd ? "MordelleFWalk" : back ? "MordelleBWalk" : "MordelleControl";
  // Standing still must not cut off a turn that is under way. Walking may.
  if (!fwd && !back && InAction(puppet, "MordelleTurn")) return;
  if (!InAction(puppet, action) && !RequestPending(puppet)) Request(puppet, action, 100);
}

void StepAttack(OBJ_CBase& puppet, int32_t code) {
  const int32_t queued = PrivateValue(puppet, kQueuedAttack);
  // A player's queued attack replaces the code read this frame. The CPU keeps its fresh choice,
  // though the queue is still emptied below.
  if (!puppet.IsCPU() && queued > 0) code = queued;
  const int32_t mode = PrivateValue(puppet, kMode);
  // During the first frames of the quick window the stronger codes, 10 to 13, may start without
  // the active bit, provided nothing was queued and the last attack value is 0.
  const bool quick = (mode & kModeQuickWindow) && puppet.actionFrame <= 4 && queued == 0 &&
                     PrivateValue(puppet, kLastAttack) == 0 && code >= 9;
  if (!(mode & kModeActive) && !quick) return;
  if (const char* action = AttackAction(code)) Request(puppet, action, 200);
  // This stores the queued code, not the one requested, so an attack that did not come from the
  // queue leaves 0. Both writes are skipped by the return above, which keeps a queued attack until
  // the puppet can act.
  SetPrivateValue(puppet, kLastAttack, queued);
  SetPrivateValue(puppet, kQueuedAttack, 0);
}

// The main step, every frame.
void StepFrame(OBJ_CBase& puppet, const OBJ_CCharBase& f) {
  OBJ_CCharBase* opp = f.GetOpponentFighter();
  int32_t story = 0;
  if (GAME_GetGameWork().GameMode == kModeStory &&
      GAME_CAdvModeInfo::GetInstance()->battle.exSetting[puppet.player & 1] != 0) {
    // Health is forced to zero before the hit stop test, so the story setting holds even on frozen
    // frames.
    SetHealth(puppet, 0);
    story = 1;
  }
  if (InHitStop(&f) || InHitStop(opp)) return;
  const bool dead = puppet.health <= 0;
  const bool disturbed = f.hitStunFrames > 0 || (f.stateFlags & 0x4) || (f.statusFlags & 0x8);
  // Health comes first because its requests outrank the rest: the steps below test for a pending
  // request and then stand aside. A stopped puppet skips only this step.
  if (!puppet.IsStopped() && !StepHealth(puppet, dead, disturbed, story)) return;

  // The choice is made once per frame and shared by the queue and the attack step. For the CPU and
  // easy style it draws a number, so moving this under a condition would change how often
  // DrawBattle is called.
  const int32_t code = ChooseMordelleAttack(puppet);
  if (InAction(puppet, "MordelleStarting") && PrivateValue(puppet, kSwitchGrace) != 0) {
    const int32_t queued = PrivateValue(puppet, kQueuedAttack);
    // An input made while the puppet is starting is kept for later. An empty queue takes any code;
    // a queued code below 9 gives way only to one above 9. A 3 is replaced by 12, but 12 is not
    // replaced by 13.
    if (queued == 0 || (queued < 9 && code > 9 && code > queued)) SetPrivateValue(puppet, kQueuedAttack, code);
  }
  const bool fight = InFightPhase();
  if ((PrivateValue(puppet, kMode) & kModeSelfStart) && !disturbed && PrivateValue(puppet, kSwitchHeld) != 0 &&
      puppet.frameCount > 3 && !RequestPending(puppet) && fight)
    Request(puppet, "MordelleStarting", 200);

  if (!RequestPending(puppet) && !disturbed && fight) {
    // With the switch held, or once the grace has run out, the same directions move the puppet;
    // during the grace, or with an attack queued, they are read as attacks.
    if (PrivateValue(puppet, kSwitchGrace) == 0 && PrivateValue(puppet, kQueuedAttack) == 0)
      StepMovement(puppet, f);
    else
      StepAttack(puppet, code);
  }

  if (!RequestPending(puppet) && (PrivateValue(puppet, kMode) & kModeActive) && !disturbed && opp) {
    const int32_t x = puppet.GetWorldPosX(), ox = opp->GetWorldPosX();
    // At equal positions neither test holds, so the puppet does not turn back and forth while
    // standing on the opponent.
    if ((x > ox && puppet.facing == 0) || (x < ox && puppet.facing == 1)) Request(puppet, "MordelleTurn", 100);
  }

  // The second check action always gets an answer, while the first gives way to a request already
  // made this frame.
  if (InAction(puppet, "MordelleSwitchCheck2") || (InAction(puppet, "MordelleSwitchCheck") && !RequestPending(puppet))) {
    const bool on = fight && Input(puppet, f, f.inputSide, kInputSwitch);
    Request(puppet, on ? "MordelleControl" : "MordellePowerTurnOff", 100);
  }
}

}  // namespace

// The index is the attack code. Codes 0, 1, 7 and 9 keep weight 0, so a draw cannot pick them;
// turning the power off by code 1 is left to a player's input. Without an owner or opponent every
// weight stays 0 and the draw returns no attack.
void MordelleAttackWeights(OBJ_CBase& puppet, int32_t weights[kMordelleAttackCodes]) {
  for (int k = 0; k < kMordelleAttackCodes; ++k) weights[k] = 0;
  const OBJ_CCharBase* f = PrivateOwnerFighter(puppet);
  const OBJ_CCharBase* opp = f ? f->GetOpponentFighter() : nullptr;
  if (!opp) return;
  const int32_t px = puppet.GetWorldPosX(), fx = f->GetWorldPosX(), ox = opp->GetWorldPosX();
  const int64_t d = Gap(ox, px), fd = Gap(fx, px);
  const bool stun = (opp->stateFlags & 0x4) != 0;
  const bool air = opp->IsAirborne();
  const bool threat = (opp->typeFlags & 0x100) != 0;
  const int32_t gauge = f->counterRecords[0].value;
  // True when the fighter stands between the puppet and the opponent. It rules out code 4.
  const bool behind = (px < fx && fx < ox) || (px > fx && fx > ox);
  const bool shot = ShotExists(puppet);
  weights[2] = threat && d < 400000 ? 40000 : 200;
  weights[3] = d < 500000 && !air ? (d < 250000 && stun ? 16000 : 4000) : 250;
  weights[4] = behind ? 0 : d < 400000 ? (d < 150000 && air ? 24000 : 4800) : 80;
  weights[5] = d < 300000 ? (opp->GetGuardState() == 3 && !stun ? 10000 : 2000) : 100;
  weights[6] = d < 300000 && !air ? (stun ? 20000 : 10000) : 100;
  // Code 8 depends mainly on the distance to the puppet's own fighter: beyond 1000000 it gets
  // 20000, far above the usual weights, so a puppet left behind tends to choose it.
  weights[8] = fd > 1000000 ? 20000 : d > 600000 && fd > 600000 && threat ? 10000 : 0;
  // Codes 10 and 13 need a gauge of at least 5000, and code 10 also needs that no earlier shot is
  // alive.
  weights[10] = gauge < 5000 || shot ? 0 : d > 800000 && fd > 800000 && !stun ? 2000 : 200;
  weights[11] = air && d < 350000 ? 10000 : 25;
  weights[12] = (opp->stateFlags & 0x800000) && d < 300000 ? 5000 : 0;
  weights[13] = gauge < 5000 ? 0 : d >= 400000 && d < 800000 ? 2000 : 50;
}

int32_t ChooseMordelleAttack(OBJ_CBase& puppet) {
  const OBJ_CCharBase* f = PrivateOwnerFighter(puppet);
  if (!f) return 0;
  if (!puppet.IsCPU() && !EasyStyle(puppet)) {
    const bool shot = ShotExists(puppet);
    for (const AttackEntry& a : kAttacks)
      if (Entry(*f, f->inputSide, a.input) && !(a.code == kShotCode && shot)) return a.code;
    return 0;
  }
  int32_t w[kMordelleAttackCodes];
  MordelleAttackWeights(puppet, w);
  int64_t sum = 0;
  for (int32_t weight : w) sum += weight;
  if (sum <= 0) return 0;
  // The draw lands in 0 to sum - 1 and picks the code whose running total first exceeds it. If
  // only codes 2 and 3 had weights, 200 and 4000, r below 200 would give 2 and 200 to 4199 would
  // give 3.
  const int64_t r = DrawBattle() % static_cast<uint64_t>(sum);
  int64_t running = 0;
  for (int k = 0; k < kMordelleAttackCodes; ++k) {
    running += w[k];
    if (running > r && w[k] > 0) return k;
  }
  return 0;
}

void MordelleIntrpt(OBJ_CBase& self, int eventId) {
  const OBJ_CCharBase* f = PrivateOwnerFighter(self);
  // The frame and switch steps read the fighter's inputs and so need an owner fighter; the other
  // events are served without one. The switch state stored at event 50 is what StepFrame reads at
  // event 16.
  switch (eventId) {
    case 0:
      OnActionBegin(self);
      break;
    case 14: {
      const float y = self.contactPointY;
      // A contact height of exactly 180000 already counts as a body hit.
      Request(self, y >= static_cast<float>(kNearFloorContact) ? "MordelleDamageBody" : "MordelleDamageLeg", 300);
      break;
    }
    case 16:
      if (f) StepFrame(self, *f);
      break;
    case 19:
      Request(self, "MordelleDie", 400);
      break;
    case 31:
    case 32:
    case 33:
    case 40: {
      const char* action = eventId == 31 ? "MordelleRush" : eventId == 32 ? "MordelleBomb"
                           : eventId == 33 ? "MordelleStrike" : "MordelleLock";
      Request(self, action, 200);
      // The fighter's command takes over: with both bits cleared the puppet neither starts by
      // itself nor walks, and an attack queued earlier cannot follow the commanded one.
      SetPrivateValue(self, kMode, PrivateValue(self, kMode) & ~(kModeSelfStart | kModeActive));
      SetPrivateValue(self, kQueuedAttack, 0);
      break;
    }
    case 42:
      OnSignal(self);
      break;
    case 50:
      if (f) StepSwitch(self, *f);
      break;
    default:
      break;
  }
}

void OS_ExGageByMordelleHitPoint(OBJ_CBase& self, OBJ_PrivateArgs) {
  // The maximum health is passed, not the current health, so damage to the puppet does not change
  // the result.
  if (const OBJ_CBase* puppet = self.GetControlObject(11)) self.Command23039(0, Word(puppet->maxHealth));
}

void CheckMordelleAttackableSub(OBJ_CBase& self, OBJ_PrivateArgs) {
  OBJ_CBase* puppet = self.GetControlObject(11);
  // The answer is written even without a puppet, so the script never reads an old result. The
  // quick window is counted through frame 5 here and through frame 4 in StepAttack.
  int32_t answer = 0;
  if (puppet) {
    const int32_t mode = PrivateValue(*puppet, kMode);
    answer = (mode & (kModeSelfStart | kModeActive)) || InAction(*puppet, "MordelleStarting") ||
             ((mode & kModeQuickWindow) && puppet->actionFrame <= 5);
  }
  self.Command41({2, 43}, {0, answer});
}

void ForceMordelleRest(OBJ_CBase& self, OBJ_PrivateArgs) {
  OBJ_CBase* puppet = self.GetControlObject(11);
  // A puppet already resting is left alone, as a forced request would take it out of the rest and
  // restart the power-off.
  if (puppet && !InAction(*puppet, "MordelleRest")) puppet->RequestActionForced(KS_Name32("MordellePowerTurnOff"));
}

void GetPP0Distance(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* owner = self.owner.Get();
  // Without an owner the result operand keeps its previous value.
  if (!owner) return;
  int32_t x = 0, y = 0;
  owner->GetBoxPosition(13, 0, &x, &y);  // the owner's position when it has no such box
  self.Command41({2, 0}, {0, Distance1000(x, y, self.GetWorldPosX(), self.GetWorldPosY())});
}
