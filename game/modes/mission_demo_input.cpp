// The inputs a lesson or challenge feeds: the player's demo during a sample play, both
// demos when a script plays them on both sides, and the enemy's behaviour (its lead-in,
// the hold-off after a hit, the rules' own inputs and the coach demo).
#include "game/framework/game_work.h"
#include "game/modes/training_mode_info.h"

namespace {

constexpr uint32_t kNeutral = 5;
constexpr uint32_t kDown = 2;
constexpr uint32_t kThrowReject = 101;  // neutral with the second and third attack buttons
// Negative values of coachDemoIndex are a wait, not a position: GetEnemyInput counts them up to 0,
// so -120 means 120 counted frames before the first demo entry.
constexpr int32_t kLeadIn = -120;
constexpr int32_t kHoldOff = -60;
constexpr int32_t kFightPhase = 3;

int CurrentPad() { return GAME_GetGameWork().GetCurrentSidePad(); }
int OtherPad() { return GAME_GetGameWork().GetOtherSidePad(); }

uint32_t OtherSideFacing() {
  const GAME_IMissionWorld* world = GAME_CMissionModeInfo::GetWorld();
  const int other = (GAME_GetGameWork().GetCurrentSide() & 1) ^ 1;
  return world ? world->Facing(other) : 0;
}

}  // namespace

bool GAME_CMissionModeInfo::IsChallengeSpecial() const {
  if (GAME_GetGameWork().GameMode != kModeChallenge) return false;
  const GAME_IMissionWorld* world = GetWorld();
  return successFrames > 0 || (world && (world->ExtraStateFlags(1) & 0x2));
}

void GAME_CMissionModeInfo::StartPlayerDemo() {
  playerDemoIndex = 0;
  // A sample starts the coach at entry 0 together with the player; otherwise the enemy stands
  // through its lead-in first.
  coachDemoIndex = (flags & kSamplePlaying) ? 0 : kLeadIn;
  // The facing is kept from the start, so the demo's directions do not flip when the fighters
  // change sides halfway through.
  enemyFacingAtStart = OtherSideFacing();
}

void GAME_CMissionModeInfo::StartCoachDemo() {
  flags |= kSamplePlaying;
  demoActive = 1;
  playerDemoIndex = 0;
  coachDemoIndex = 0;
  enemyFacingAtStart = OtherSideFacing();
}

bool GAME_CMissionModeInfo::GetPlayerDemoInput(int, uint32_t* mask) {
  if (!playerDemo.Has()) return false;
  const uint32_t code = playerDemo.At(int32_t(playerDemoIndex));
  // Code 0 marks the end, and At also answers 0 beyond the data, so a demo without an end mark
  // stops here too.
  if (code != 0 && playerDemoIndex < kDemoEntries) {
    *mask = GAME_BuildDirectionMask(CurrentPad(), code, 1);
    ++playerDemoIndex;
    return true;
  }
  *mask = GAME_BuildDirectionMask(CurrentPad(), kNeutral, 1);
  // The end of the player's demo also puts the coach back into its lead-in, so its next script
  // does not start at once.
  demoActive = 0;
  coachDemoIndex = kLeadIn;
  return false;
}

bool GAME_CMissionModeInfo::GetDemoInput(int side, uint32_t* mask) {
  if (side == 0) return GetPlayerDemoInput(side, mask);
  if (!coachDemo.Has()) return false;
  // The demo loops, so the facing is taken anew on each pass through entry 0.
  if (coachDemoIndex == 0) enemyFacingAtStart = OtherSideFacing();
  const uint32_t code = coachDemo.At(coachDemoIndex);
  // A coach demo without its end stops where a player demo would.
  if (code != 0 && coachDemoIndex >= 0 && uint32_t(coachDemoIndex) < kDemoEntries && playerDemoIndex < kDemoEntries) {
    *mask = GAME_BuildDirectionMask(OtherPad(), code, enemyFacingAtStart == 0);
    ++coachDemoIndex;
    return true;
  }
  *mask = GAME_BuildDirectionMask(OtherPad(), kNeutral, enemyFacingAtStart == 0);
  // One neutral frame separates the passes: a demo of three entries plays 0, 1, 2, neutral, 0 and
  // so on. The answer stays true because the side is still driven by the script.
  coachDemoIndex = 0;
  return true;
}

bool GAME_CMissionModeInfo::GetEnemyInput(int side, uint32_t* mask) {
  const GAME_IMissionWorld* world = GetWorld();
  if (coachDemoIndex == 0) enemyFacingAtStart = OtherSideFacing();
  const uint32_t state = world ? world->StateFlags(side) : 0;
  // A hit drops the script and leaves the mask untouched. Afterwards the enemy must stand for 60
  // counted frames before the demo starts again from entry 0.
  if ((state & GAME_IMissionWorld::kHit) && !IsTutorialClassDOrLater()) {
    coachDemoIndex = kHoldOff;
    return false;
  }
  if (VX_StrEqual(ruleName.text, "throwreject") && (state & GAME_IMissionWorld::kThrown)) {
    *mask = GAME_BuildDirectionMask(OtherPad(), kThrowReject, enemyFacingAtStart == 0);
    return true;
  }
  // While altCounter lasts, each call uses up one count and holds down, ahead of the wait and the
  // coach demo.
  if (VX_StrEqual(ruleName.text, "nitaku") && altCounter > 0) {
    --altCounter;
    *mask = GAME_BuildDirectionMask(OtherPad(), kDown, enemyFacingAtStart == 0);
    return true;
  }
  if (coachDemoIndex < 0) {
    // The wait gives input only while the enemy is in its plain stand, and the count moves only in
    // the fight phase, so time spent in other actions does not shorten it.
    if (!world || !VX_StrEqual(world->ActionName(side), "CmnActStand")) return false;
    *mask = GAME_BuildDirectionMask(OtherPad(), kNeutral, enemyFacingAtStart == 0);
    if (world->RoundPhase() == kFightPhase) ++coachDemoIndex;
    return true;
  }
  if (!coachDemo.Has()) return false;
  const uint32_t code = coachDemo.At(coachDemoIndex);
  // The index cannot be negative here, since the wait above has returned, so the unsigned cast is
  // exact.
  if (code == 0 || playerDemoIndex >= kDemoEntries || uint32_t(coachDemoIndex) >= kDemoEntries) {
    *mask = GAME_BuildDirectionMask(OtherPad(), kNeutral, enemyFacingAtStart == 0);
    coachDemoIndex = kLeadIn;
    return false;
  }
  *mask = GAME_BuildDirectionMask(OtherPad(), code, enemyFacingAtStart == 0);
  ++coachDemoIndex;
  return true;
}
