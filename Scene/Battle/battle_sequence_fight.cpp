// The round sequence's fight (phase 3): the mode hooks, the fighters' health, the round
// timer with its warning and charge cue, and the decisions: double knock-out, time-up,
// knock-out, perfect and the lesson or challenge goal.
#include <cstring>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_sequence_internal.h"
#include "engine/platform/sound_request.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/story/adv_mode_info.h"

using namespace battle_sequence;

namespace {

// Save-data word 11: set, the special charge cue stays silent.
constexpr uint32_t kSaveChargeCueOff = 44;

// A null fighter counts as not charging, so empty player slots may be passed in. Character 8
// qualifies either by the action name or by chargeWord being 5.
bool IsChargingFighter(const OBJ_CCharBase* fighter) {
  return fighter && fighter->character == 8 &&
         (std::strcmp(fighter->actionName.text, "UltimateCharge") == 0 || fighter->chargeWord == 5);
}

}  // namespace

// ----- phase 3: fight -----

int32_t BATTLE_CSequence::WinnerOf(const int32_t* health) const {
  // Side 0 wins a lesson or challenge whatever the health. Elsewhere side 1 needs strictly more: 0
  // against 2,500 gives side 1, while equal values give side 0.
  if (IsMission()) return 0;
  return health[1] > health[0] ? 1 : 0;
}

// The mode hooks run before any judging. A hook that answers false ends the step, so the health is
// not judged and the timer does not count down. Past the hooks the order is double knock-out,
// mission goal, timer, then single knock-out.
void BATTLE_CSequence::UpdateFight() {
  GAME_CGameWork& work = Work();
  flags |= kFightStarted;
  if (work.GameMode == kModeTitleDemo) return;
  if (work.GameMode == kModeTraining && !UpdateTrainingFight()) return;
  if (work.GameMode == kModeReplay && !UpdateReplayFight()) return;
  if ((flags & kLesson) && !UpdateLessonFight()) return;
  if ((flags & kChallenge) && !UpdateChallengeFight()) return;
  if (work.GameMode == kModeAbyss && !UpdateAbyssFight()) return;
  flags |= kFighting;
  int32_t health[2];
  int32_t standing = 0, best = -1, bestCount = 0;
  const GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  for (int p = 0; p < 2; ++p) {
    health[p] = HealthRatio(p);
    // A story fighter worn down to its threshold counts as knocked out.
    const int32_t threshold = story->battle.finishLife[p];
    // A threshold below 1 switches the rule off. The division rounds down: with a full ratio of
    // 10,000, a ratio of 2,590 gives 25 and meets a threshold of 25. Just the local copy becomes
    // 0, not the fighter's own health.
    if ((flags & kStory) && threshold >= 1 && threshold >= health[p] * 100 / kFullHealth) health[p] = 0;
    if (health[p] > 0) ++standing;
    // Ratios 3,000 and 5,000 leave best 5,000 with count 1; two equal ratios leave count 2, which
    // a time-up reads as a draw.
    if (health[p] > best)
      best = health[p], bestCount = 1;
    else if (health[p] == best)
      ++bestCount;
  }
  fightersStanding = standing;
  BATTLE_CObjectManager* manager = Manager();
  // Tested ahead of the goal check, so a goal reached in the same step does not count when both
  // fighters are down.
  if (standing == 0) {
    BATTLE_CCamera::GetInstance()->AddShake(50.0f, 0.0f);
    manager->koSlowCounter = kKnockOutSlow;
    StartAnnouncement(kDoubleKnockOutCall);
    flags |= kDraw | kDoubleKnockOut;
    roundWinner = -1;
    RoundResult();
    return;
  }
  // The check has side effects, such as counting a lesson step and requesting events, so it is
  // called once per step and its answer kept.
  const bool goal = CheckMissionClear() != 0;
  if (standing == 2 && !goal) {
    // The clock stands still in this branch, because the return comes before the decrement. The
    // charge cue sounds at most once per round; NextRound reads kChargeCuePlayed and then plays
    // system cue 0.
    if ((flags & (kSuperFlash | kNoTimer))) {
      const bool charging = IsChargingFighter(manager->GetPlayer(0)) || IsChargingFighter(manager->GetPlayer(1));
      if (!(flags & kChargeCuePlayed) && !IsMission() && charging &&
          CSaveDataManager::GetSaveData()->GetU32(kSaveChargeCueOff) == 0) {
        const uint32_t list = PlaySystemSound(1);
        VX_Sound::SetListVolume(150, &list);
        flags |= kChargeCuePlayed;
      }
      return;
    }
    --timer;
    // Rounded up for display: 60 frames left shows 2, 59 shows 1. At 0 the formula would still
    // give 1, which is why the time-up below sets 0 itself.
    secondsShown = timer / 60 + 1;
    if (work.GameMode == kModeSingleBattle && (flags & kTimeFromWork)) work.TimeLeft = secondsShown;
    if (work.GameMode == kModeEndless && (flags2 & kCarryHealth)) work.TimeLeftB = secondsShown;
    // The test is for equality because the timer falls by one per counted step and so meets the
    // value once.
    if (timer == kTimerWarning) PlaySoundCue(2, 6, "ns037.wav", nullptr, nullptr, 0);
    if (timer > 0) return;
    secondsShown = 0;
    manager->RequestEvent(6);
    flags |= kTimeUp;
    // A count of 1 means the healths differ, and the higher one wins. The flags must be set before
    // RoundResult, which reads them to decide the match.
    if (bestCount == 1) {
      roundWinner = health[1] == best ? 1 : 0;
      flags |= work.IsPlayerHuman(roundWinner) ? kHumanWon : kComputerWon;
    } else {
      flags |= kDraw;
      roundWinner = -1;
    }
    StartAnnouncement(kTimeUpCall);
    RoundResult();
    return;
  }
  // In a lesson or challenge a knock-out decides only with mission bit 23; a goal reached
  // with both standing decides only without it.
  const bool koDecides = (GAME_CMissionModeInfo::GetInstance()->flags & GAME_CMissionModeInfo::kAstralReached) != 0;
  // With one fighter down in a mission that a knock-out does not decide, the phase stays in the
  // fight at step 0. There UpdateMissionFight finds one fighter standing and starts the fade to a
  // new try.
  if (standing == 1) {
    if (IsMission() && !koDecides) {
      phase = kFight;
      step = 0;
      SelectFightInput();
      return;
    }
    KnockOut(health, true);
    return;
  }
  if (!koDecides) KnockOut(health, false);
}

// effects is false when a goal was reached with both fighters standing: no shake and no slow
// motion then. health is the caller's array, with story thresholds already applied.
void BATTLE_CSequence::KnockOut(const int32_t* health, bool effects) {
  BATTLE_CObjectManager* manager = Manager();
  if (effects) {
    BATTLE_CCamera::GetInstance()->AddShake(50.0f, 0.0f);
    manager->koSlowCounter = kKnockOutSlow;
  }
  roundWinner = WinnerOf(health);
  if (health[roundWinner] == kFullHealth) flags |= kPerfect;
  GAME_CGameWork& work = Work();
  if (work.GameMode == kModeAbyss) {
    AbyssState* abyss = GetAbyssState();
    // In this mode a human winner must also be on the abyss player's side; any other winner is
    // booked as the computer's win.
    const bool won = work.IsPlayerHuman(roundWinner) && roundWinner == int(abyss->playerSide);
    flags |= won ? kHumanWon : kComputerWon;
    if (won) {
      ++abyss->wins;
      if (!abyss->IsAtGoal()) GetAbyssUIState()->OpenMessage(1);
    }
  } else {
    flags |= work.IsPlayerHuman(roundWinner) ? kHumanWon : kComputerWon;
  }
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const bool koDecides = (mission->flags & GAME_CMissionModeInfo::kAstralReached) != 0;
  // A goal without the knock-out rule ends here, so the finish-move calls below are passed over.
  // The last main step starts no success call.
  if (IsMission() && !koDecides) {
    if (!(mission->flags & GAME_CMissionModeInfo::kMainLast)) StartAnnouncement(kSuccess);
    RoundResult();
    return;
  }
  // RoundResult reads the same finishMoveKind, where 3 and 4 set the distortion and astral finish
  // flags.
  switch (manager->finishMoveKind) {
    case 3:
      StartAnnouncement(kDistortionFinishCall);
      if (koDecides) mission->NextLesson();
      break;
    case 4:
      StartAnnouncement(kAstralFinishCall);
      if (koDecides) mission->NextLesson();
      break;
    default:
      StartAnnouncement(kFinish);
      break;
  }
  RoundResult();
}
