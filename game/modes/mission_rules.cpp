// The simple lesson rules: each frame the rule named by the lesson is judged on the two
// fighters; it counts towards the required number, and once it is met the guide fades
// after 10 frames and the step is done after 60.
#include <cstring>

#include "game/modes/training_mode_info.h"

namespace {

using World = GAME_IMissionWorld;

using mission::Is;
using mission::kEnemy;
using mission::kPlayer;
// Both limits are compared after successFrames is incremented: counting from 0, the eleventh call
// after the rule is met is the first to fade the guide, and the sixty-first completes the step.
constexpr uint32_t kRuleFadeAfter = 10, kStepAfter = 60;

template <size_t N>
bool IsOneOf(const char* a, const char* const (&names)[N]) {
  for (const char* n : names)
    if (Is(a, n)) return true;
  return false;
}

const char* const kGuardLoops[] = {"CmnActMidGuardLoop",   "CmnActMidHeavyGuardLoop",   "CmnActHighGuardLoop",
                                   "CmnActHighHeavyGuardLoop", "CmnActCrouchGuardLoop", "CmnActCrouchHeavyGuardLoop",
                                   "CmnActAirGuardLoop",   "CmnActAirHeavyGuardLoop"};
const char* const kStandGuardLoops[] = {"CmnActMidGuardLoop", "CmnActMidHeavyGuardLoop", "CmnActHighGuardLoop",
                                        "CmnActHighHeavyGuardLoop"};
const char* const kCrouchGuardLoops[] = {"CmnActCrouchGuardLoop", "CmnActCrouchHeavyGuardLoop"};
const char* const kAirGuardLoops[] = {"CmnActAirGuardLoop", "CmnActAirHeavyGuardLoop"};
const char* const kAirDashes[] = {"CmnActAirFDash", "CmnActAirBDash"};
const char* const kAirRecoveries[] = {"CmnActUkemiAirN", "CmnActUkemiAirF", "CmnActUkemiAirB"};
const char* const kBurstLoops[] = {"CmnActBurstLoop", "CmnActAirBurstLoop"};
const char* const kDownLoops[] = {"CmnActFDownLoop", "CmnActBDownLoop"};
const char* const kDownRises[] = {"CmnActFDown2Stand", "CmnActBDown2Stand"};

// How a rule's frame turned out.
enum class Verdict { kCount, kReset, kNone };

// The two helpers differ only on a miss. Over frames met, met, missed, met, CountOrReset leaves
// the count at 1 and CountOrNone at 3, so the first demands an unbroken run.
Verdict CountOrReset(bool met) { return met ? Verdict::kCount : Verdict::kReset; }
Verdict CountOrNone(bool met) { return met ? Verdict::kCount : Verdict::kNone; }

}  // namespace

// Returns true on the call that completes a step and false otherwise, also when there is no world
// or either fighter is absent, in which case no counter moves.
bool GAME_CMissionModeInfo::CheckActionConditions() {
  const World* world = GetWorld();
  if (!world || !world->HasFighter(kPlayer) || !world->HasFighter(kEnemy)) return false;
  const char* p = world->ActionName(kPlayer);
  const uint32_t enemyState = world->StateFlags(kEnemy);
  // Frames of a playing sample are not judged or counted; for nitaku they can still arm
  // altCounter, which JudgeRule reads.
  if (flags & kSamplePlaying) {
    if (Is(ruleName.text, "nitaku") && (enemyState & World::kGuarding) && Is(p, "NmlAtkAIR5C")) altCounter = 60;
    return false;
  }
  // Tested before judging, so once the required number is reached the rule is no longer judged and
  // a miss cannot take the count back during the wait.
  if (conditionIndex >= requiredCount) {
    ++successFrames;
    if (successFrames > kRuleFadeAfter) FadeOutGuide();
    if (successFrames <= kStepAfter) return false;
    ++stepsDone;
    conditionIndex = 0;
    stepsDoneShown = stepsDone;
    return true;
  }
  if (JudgeRule()) ++conditionIndex;
  return false;
}

// The rule's verdict on this frame; a reset clears the counter here. True: it counts.
bool GAME_CMissionModeInfo::JudgeRule() {
  const World& w = *GetWorld();
  const char* rule = ruleName.text;
  const char* p = w.ActionName(kPlayer);
  const char* e = w.ActionName(kEnemy);
  const uint32_t enemyState = w.StateFlags(kEnemy);
  const bool enemyHit = (enemyState & World::kHit) != 0;
  const bool sample = (flags & kSamplePlaying) != 0;
  // The enemy's action before the one it is in now, for the rules on what it was hit out of.
  if (!Is(e, enemyLastAction.text) && !enemyHit) enemyLastAction.Assign(e);
  Verdict v;
  if (Is(rule, "doublejump")) {
    // airDashSeen remembers that the air action went on a dash, since running out of actions that
    // way must not pass for a double jump. The clearing comes second, so a dash that still leaves
    // an action is forgotten on the same frame.
    if (IsOneOf(p, kAirDashes)) airDashSeen = 1;
    if (w.AirActionsLeft(kPlayer) > 0) airDashSeen = 0;
    v = CountOrReset(!w.UnlimitedJumps() && w.AirActionsLeft(kPlayer) < 1 && !airDashSeen);
  } else if (Is(rule, "highjump")) {
    v = CountOrReset((w.MovementFlags(kPlayer) & World::kHighJump) != 0);
  } else if (Is(rule, "airdash")) {
    v = CountOrReset(IsOneOf(p, kAirDashes));
  } else if (Is(rule, "guard") || Is(rule, "barrier") || Is(rule, "justguard") || Is(rule, "justbarrier")) {
    // Starts from a reset so that a path below without a match clears the count. Barrier needs
    // only the guard pose and the effect object; the other three also need the enemy to be
    // attacking.
    v = Verdict::kReset;
    if (IsOneOf(p, kGuardLoops)) {
      const bool barrier = w.HasObject("EffBarrier", -1);
      if (Is(rule, "barrier") && barrier) {
        v = Verdict::kCount;
      } else if (enemyState & World::kAttacking) {
        if (Is(rule, "guard") || (Is(rule, "justguard") && justDefence != 0)) v = Verdict::kCount;
        if (Is(rule, "justbarrier") && justDefence != 0 && barrier) {
          v = Verdict::kCount;
          // Used up once counted, so the same just defence does not count again on the next frame.
          if (!sample) justDefence = 0;
        }
      }
    }
  } else if (Is(rule, "standguard")) {
    v = CountOrReset(IsOneOf(p, kStandGuardLoops) && w.ContactWord(kPlayer) != 0);
  } else if (Is(rule, "crouthguard")) {
    v = CountOrReset(IsOneOf(p, kCrouchGuardLoops) && w.ContactWord(kPlayer) != 0);
  } else if (Is(rule, "airguard")) {
    v = CountOrReset(IsOneOf(p, kAirGuardLoops) && w.ContactWord(kPlayer) != 0);
  } else if (Is(rule, "AirUkemi")) {
    v = CountOrNone(IsOneOf(p, kAirRecoveries));
  } else if (Is(rule, "nagenuke_g")) {
    v = CountOrNone(Is(p, "CmnActLockReject"));
  } else if (Is(rule, "nagenuke_p")) {
    v = CountOrNone(Is(p, "CmnActLockReject") && guidePauseArg == 1);
  } else if (Is(rule, "primer")) {
    v = CountOrNone(w.GuardPrimer(kEnemy) == 0);
  } else if (Is(rule, "throwcounter")) {
    v = CountOrNone(throwResult == 1 && !sample);
  } else if (Is(rule, "throwreject")) {
    v = CountOrNone(throwResult == 2 && !sample);
  } else if (Is(rule, "goldburst")) {
    v = CountOrNone(w.BurstKind(kPlayer) == 2);
  } else if (Is(rule, "blueburst")) {
    v = CountOrNone(IsOneOf(p, kBurstLoops) && w.BurstKind(kPlayer) <= 1);
  } else if (Is(rule, "Sonoba")) {
    // altCounter holds the down-loop frames judged since the last hit. Rising after 49 of them
    // counts, after 50 it does not, and neither does rising with none counted.
    if (w.StateFlags(kPlayer) & World::kHit) altCounter = 0;
    if (IsOneOf(p, kDownLoops)) ++altCounter;
    v = CountOrNone(IsOneOf(p, kDownRises) && altCounter >= 1 && altCounter <= 49);
  } else if (Is(rule, "Ukemi")) {
    v = CountOrNone(Is(p, "CmnActUkemiLandN") && Is(e, "NmlAtkAIR5C"));
  } else if (Is(rule, "Antiair")) {
    // enemyLastAction is left alone while the hit flag is up, so it still names the action the
    // enemy was hit out of.
    v = CountOrNone(Is(p, "NmlAtk6A") && enemyHit && Is(enemyLastAction.text, "NmlAtkAIR5C"));
  } else if (Is(rule, "Interrupt")) {
    v = CountOrNone(Is(p, "AntiAirC") && enemyHit && Is(enemyLastAction.text, "NmlAtk5C"));
  } else if (Is(rule, "nitaku")) {
    // Two stages: a guarded NmlAtkAIR5C arms altCounter without counting, then NmlAtk6B counts
    // only if the enemy is hit while altCounter is above 0.
    if ((enemyState & World::kGuarding) && Is(p, "NmlAtkAIR5C")) {
      altCounter = 60;
      v = Verdict::kNone;
    } else {
      v = CountOrNone(enemyHit && Is(p, "NmlAtk6B") && altCounter > 0);
    }
  } else if (Is(rule, "EnemyHP")) {
    v = CountOrNone(w.HealthRatio(kEnemy) <= 5000);
  } else {
    // A name that matches no rule above is taken as an action name: the player must be in that
    // very action, and a frame outside it resets the count.
    v = CountOrReset(Is(p, rule));
  }
  if (v == Verdict::kReset) conditionIndex = 0;
  return v == Verdict::kCount;
}
