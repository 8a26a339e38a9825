// The combo recipe of a challenge or lesson: the player goes through its steps in order,
// a step met by the attack that hits the enemy or by the player's own action, object or
// keyword; the recipe breaks when the enemy leaves the combo. Some fighters' steps are
// met in their own ways (the tables below).
#include <cstring>
#include <initializer_list>

#include "game/modes/training_mode_info.h"

namespace {

using World = GAME_IMissionWorld;

using mission::Is;
using mission::kEnemy;
using mission::kPlayer;
// Counted in successFrames: the list starts to fade on frame 61 and the step is counted on frame
// 120, so the fade is over before the mission moves on.
constexpr uint32_t kRecipeFadeAfter = 60, kStepAt = 120, kHoldFrames = 120;
constexpr uint32_t kPlayerNumber = 0;  // objects "of the player" carry the player's number


// A hit step of one fighter: the attacker names that meet it (and whether the player's
// gauge must be empty).
struct HitStep {
  int32_t fighter;
  const char* step;
  // Unused places are null, and FighterHitStep skips them.
  const char* attackers[6];
  bool emptyGauge;
};

const HitStep kHitSteps[] = {
    {1, "IceArrow_2nd", {"IceArrow"}, true},
    {3, "LightningObjAtk", {"LightningObjAtk", "LightningObjAtkSub"}, false},
    {6, "Assault", {"Assault", "Assault_Hasei"}, false},
    {6, "Assault3", {"Assault3", "Assault3_Hasei"}, false},
    {6, "Assault2", {"Assault2", "Assault2_Hasei"}, false},
    {6, "AirAssault3", {"AirAssault3", "AirAssault3_Hasei"}, false},
    {6, "AirAssault2", {"AirAssault2", "AirAssault2_Hasei"}, false},
    {7, "WarmA", {"Warm4A", "Warm5A", "Warm6A"}, false},
    {7, "WarmB", {"Warm4B", "Warm5B", "Warm6B"}, false},
    {7, "WarmC", {"Warm4C", "Warm5C", "Warm6C"}, false},
    {7, "WarmD", {"Warm4D", "Warm5D", "Warm6D"}, false},
    {7, "qref_qr431_A_2nd", {"qref_qr431_A"}, true},
    {9, "MordelleAtk8D", {"MordelleAtk8D", "MordelleSonic"}, false},
    {9, "multi_attack", {"multi_bishop", "multi_knight", "multi_pawn"}, false},
    {12,
     "UltimateLock_SeedLvD",
     {"UltimateLock_SeedLv0", "UltimateLock_SeedLv1", "UltimateLock_SeedLv2", "UltimateLock_SeedLv3",
      "UltimateLock_SeedLv4", "UltimateLock_SeedLv5"},
     false},
};

// Fighter 3's wind steps and the stick digit each wants.
struct WindStep {
  const char* step;
  uint32_t digit;
};
// The digits are those GetStickDirection returns. None of them is 0, so a centred stick meets no
// wind step.
const WindStep kWindSteps[] = {{"WindDB", 1}, {"WindD", 2},  {"WindDF", 3}, {"WindB", 4},
                               {"WindF", 6},  {"WindUB", 7}, {"WindU", 8},  {"WindUF", 9}};

// Fighter 7's steps met by one of its objects.
struct ObjectStep {
  const char* step;
  const char* objects[3];
};
const ObjectStep kWarmInputs[] = {{"WarmA_Input", {"Warm4A", "Warm5A", "Warm6A"}},
                                  {"WarmB_Input", {"Warm4B", "Warm5B", "Warm6B"}},
                                  {"WarmC_Input", {"Warm4C", "Warm5C", "Warm6C"}}};

}  // namespace

// A per-fighter hit step met by the attacker's name: index moves on.
bool GAME_CMissionModeInfo::FighterHitStep(const char* attacker) {
  const World& w = *GetWorld();
  const int32_t fighter = w.Character(kPlayer);
  const char* step = conditions[conditionIndex].name.text;
  for (const HitStep& h : kHitSteps) {
    if (h.fighter != fighter || !Is(step, h.step)) continue;
    // The gauge test can refuse a step before the attacker is looked at: for fighter 1,
    // "IceArrow_2nd" is met by "IceArrow" only at gauge 0, which tells it from the plain
    // "IceArrow" step.
    if (h.emptyGauge && w.GaugeValue(kPlayer) != 0) return false;
    for (const char* a : h.attackers)
      if (a && Is(attacker, a)) {
        ++conditionIndex;
        return true;
      }
    return false;
  }
  return false;
}

// A per-fighter action step: 1 it moved on, 0 it is held (no generic check), -1 not one.
int GAME_CMissionModeInfo::FighterActionStep() {
  const World& w = *GetWorld();
  const int32_t fighter = w.Character(kPlayer);
  const Condition& step = conditions[conditionIndex];
  const char* name = step.name.text;
  const char* p = w.ActionName(kPlayer);
  // Always gives 0 or 1, so a step that ends here never falls through to the generic check.
  const auto advance = [this](bool met) {
    if (met) ++conditionIndex;
    return met ? 1 : 0;
  };
  switch (fighter) {
    case 3:
      for (const WindStep& s : kWindSteps)
        if (Is(name, s.step)) {
          if (GetStickDirection() != s.digit) return 0;
          // The direction is used up, so one stick input cannot also meet the next wind step.
          stickX = stickY = 0;
          return advance(true);
        }
      if (Is(name, "LightningMini") || Is(name, "LightningMiniAir"))
        return Is(p, name) ? advance(w.HasObject("LightningRod", kPlayerNumber)) : 0;
      return -1;
    case 4:
      if (!Is(name, "TriangleJump")) return -1;
      // The jump's side must agree with the facing: left with facing 0, right with facing 1.
      return advance((Is(p, "TriangleJumpLeft") && w.Facing(kPlayer) == 0) ||
                     (Is(p, "TriangleJumpRight") && w.Facing(kPlayer) == 1));
    case 6:
      if (!Is(name, "TonNanShaPei")) return -1;
      return advance(Is(p, "TonNanShaPeiAntiAir") || Is(p, "TonNanShaPeiAntiLand"));
    case 7: {
      for (const ObjectStep& s : kWarmInputs)
        if (Is(name, s.step)) {
          bool found = false;
          for (const char* o : s.objects) found = found || w.HasObject(o, kPlayerNumber);
          return advance(found);
        }
      if (Is(name, "WarmD_Input")) {
        int32_t young = 0;
        // Only objects younger than 11 count, so ones that have been out for longer do not meet
        // the step.
        for (const char* o : {"Warm4D", "Warm5D", "Warm6D"}) young += w.CountObjectsYoungerThan(o, kPlayerNumber, 11);
        // Several fresh objects pass several steps at once. With step 4 of 5 open and 2 objects
        // found, the index would be 6 and is cut back to 5, the finished state.
        conditionIndex += uint32_t(young);
        if (conditionIndex > conditionCount) conditionIndex = conditionCount;
        return young > 0 ? 1 : 0;
      }
      if (Is(name, "WarmAorC")) {
        const int32_t hits = w.ComboHitCount(kEnemy);
        // followUpCount trails the enemy's hit count. With 5 hits and a count of 3 the gap is 2,
        // so the count becomes 4 and the step is met if either object is out. A gap of 4 or more
        // only brings the count level, and no gap means no new hit.
        const int32_t jump = hits - int32_t(followUpCount);
        if (jump >= 1 && jump <= 3) {
          ++followUpCount;
          return advance(w.HasObject("Warm6A", kPlayerNumber) || w.HasObject("Warm6C", kPlayerNumber));
        }
        if (jump >= 4) followUpCount = uint32_t(hits);
        return 0;
      }
      return -1;
    }
    case 8:
      if (Is(name, "Warp"))
        return advance(w.HasObject("ts_Warp", kPlayerNumber) &&
                       (Is(p, "NmlAtk5D") || Is(p, "NmlAtk2D") || Is(p, "NmlAtk6D")));
      if (Is(name, "WarpAir")) return advance(w.HasObject("ts_Warp", kPlayerNumber) && Is(p, "NmlAtkAIR5D"));
      return -1;
    case 9:
      if (Is(name, "MordelleAtk22D")) return advance(w.HasObject("MordelleAtk22D", kPlayerNumber));
      // With flags 16 the step's name is the name of an object, not of an action.
      if (step.stepFlags == 16) return advance(w.HasObject(name, kPlayerNumber));
      return -1;
    default:
      return -1;
  }
}

// With only the first player-action step passed, the recipe survives the enemy leaving
// its combo while the player goes on with the first or second step.
bool GAME_CMissionModeInfo::RecipeHolds() const {
  // A first step with flags 0 is met by a hit alone, so there is no player action to wait on and
  // the normal break applies.
  if (conditionIndex != 1 || conditions[0].stepFlags == 0) return false;
  const World& w = *GetWorld();
  const char* p = w.ActionName(kPlayer);
  if (Is(p, conditions[0].name.text) || (conditionCount > 1 && Is(p, conditions[1].name.text))) return true;
  // A second step that is a hit may still be on its way while the player's movement is held.
  if (conditionCount > 1 && conditions[1].stepFlags == 0 && (w.MovementFlags(kPlayer) & World::kMovementHeld))
    return true;
  if (Is(conditions[0].name.text, "UltimateMode") && w.GaugeValue(kPlayer) >= 630) return true;
  return Is(conditions[0].name.text, "ShotBirdLand") && w.HasObject("Bird", kPlayerNumber);
}

// One frame of the recipe's open step; *answered with the early answer of an astral step.
bool GAME_CMissionModeInfo::AdvanceRecipe(bool* answered) {
  const World& w = *GetWorld();
  const char* p = w.ActionName(kPlayer);
  const bool sample = (flags & kSamplePlaying) != 0;
  // During a sample an astral mission runs as a plain recipe, so the demo cannot set
  // kAstralReached.
  const bool astral = (flags & kAstralMission) && !sample;
  const Condition& step = conditions[conditionIndex];
  // While the enemy is in a hit state only the attacker's name is compared; the player's own
  // action is checked on the other frames. So at most one of the two ways runs per call.
  if (w.StateFlags(kEnemy) & World::kHit) {
    const char* attacker = w.LastAttackerName(kEnemy);
    // FighterHitStep has already moved the index when it answers true, so the generic advance
    // below must not run as well.
    if (FighterHitStep(attacker) || !Is(attacker, step.name.text)) return false;
    ++conditionIndex;
    holdTimer = 0;
    if (!astral) return true;
    flags |= kAstralReached;
    const int32_t fighter = w.Character(kPlayer);
    // For these two fighters the astral hit answers at once instead of after the success wait.
    // Raising successFrames also keeps further steps from being checked.
    if (fighter == 7 || fighter == 9) {
      ++successFrames;
      *answered = true;
    }
    return true;
  }
  // A step with flags 0 can be met only by a hit, which the branch above handles.
  if (step.stepFlags == 0) return false;
  // Both 0 and 1 end the check: a fighter's own step that is not met yet must not be met by a
  // matching action name.
  if (FighterActionStep() >= 0) return true;
  const char* name = step.name.text;
  const bool highJump = (w.MovementFlags(kPlayer) & World::kHighJump) != 0;
  bool met;
  if (Is(name, "JC")) {
    // "JC" excludes the high jump, which has its own step "HJC", while "XJC" takes the upward jump
    // in either form.
    met = Is(p, "CmnActJumpUpper") && !highJump;
  } else if (Is(name, "XJC")) {
    met = Is(p, "CmnActJumpUpper") || Is(p, "CmnActAirTurn") || (w.Character(kPlayer) == 13 && Is(p, "NmlAtkAIR5C"));
  } else if (Is(name, "HJC")) {
    met = highJump;
  } else if (Is(name, "IM")) {
    met = w.HasObject("cmn_tekitou_r", 2);
  } else if (step.stepFlags == 4 || step.stepFlags == 8) {
    // The previous action counts too, so a short action that has already given way to the next one
    // is not missed.
    met = Is(previousAction.text, name) || Is(p, name);
    if (met) holdTimer = 0;
  } else {
    met = Is(p, name);
    if (met) {
      holdTimer = 0;
      if (astral) flags |= kAstralReached;
    }
  }
  if (met) ++conditionIndex;
  return met;
}

bool GAME_CMissionModeInfo::CheckComboConditions() {
  const World* world = GetWorld();
  if (!world || !world->HasFighter(kPlayer) || !world->HasFighter(kEnemy)) return false;
  // The failure display ends early once the first step is passed again, so the new attempt shows
  // at once.
  if (holdTimer != 0) holdTimer = conditionIndex == 1 ? 0 : holdTimer - 1;
  if (stickHold > 0) --stickHold;
  if (conditionCount > kConditions) conditionCount = kConditions;
  // A nonzero successFrames closes the recipe, so no step is checked again after it has been
  // completed.
  if (conditionIndex < conditionCount && successFrames == 0) {
    bool answered = false;
    AdvanceRecipe(&answered);
    if (answered) return true;
  }
  // Reached on the same frame as the last step. An empty recipe also counts as complete, since 0
  // >= 0.
  if (conditionIndex >= conditionCount) {
    // A sample never gets past 0 here, so showing the demo cannot clear the mission.
    if (!(flags & kSamplePlaying)) ++successFrames;
    if (successFrames > kRecipeFadeAfter) FadeOutGuide();
    // A plain recipe is counted once, on exactly frame 120. successFrames is not cleared here, so
    // steps stay closed until Reset.
    if (successFrames == kStepAt && !(flags & kAstralReached)) {
      ++stepsDone;
      stepsDoneShown = stepsDone;
      conditionIndex = 0;
      requiredCount = 0;
      messageState = 1;
      return true;
    }
    // An astral recipe skips the step count and answers true on each frame from 121 on.
    return successFrames > kStepAt && (flags & kAstralReached);
  }
  const uint32_t enemyState = world->StateFlags(kEnemy);
  // A thrown enemy has no combo hits yet, so a throw must not break the recipe.
  if (world->ComboHitCount(kEnemy) == 0 && !(enemyState & World::kThrown)) {
    // Starts 120 frames of the failure display. DrawRecipe then keeps the step it last showed,
    // although the index is set back just below.
    if (world->ComboEnded(kEnemy) == 1) holdTimer = kHoldFrames;
    if (!RecipeHolds()) {
      conditionIndex = 0;
      requiredCount = 0;
      // A new attempt starts at 0 hits, so the trailing count has to start there as well.
      followUpCount = 0;
    }
  }
  return false;
}
