// The round sequence's start: every word re-initialised, the rounds and time set up by
// game mode, and the first phase chosen (the stage presentation with its intro event or
// entry, the round call, the fight at once, or a relayed network match resuming).
#include <algorithm>
#include <cstring>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_mission_world.h"
#include "Scene/Battle/battle_sequence_internal.h"
#include "Scene/Battle/bg_manager.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"
#include "game/stage/bg_base.h"

using namespace battle_sequence;

namespace {

constexpr uint32_t kUILayer27 = 27;
// Replay record words 134 and 135: the recorded match's rounds to win and round time.
constexpr uint32_t kReplayRoundsWord = 134;
constexpr uint32_t kReplayTimeWord = 135;

// Words are addressed by index, so word 134 is read at byte 536 of the image. The memcpy avoids
// any alignment demand on the image, and no range check happens here.
int32_t ReplayWord(uint32_t word) {
  int32_t value = 0;
  std::memcpy(&value, GetReplayData()->image + 4 * word, sizeof value);
  return value;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

}  // namespace

// ----- start and set-up -----

void BATTLE_CSequence::Start() {
  // The assignment below puts every member back to its default, so the demo frame count has to be
  // held aside to survive a restart. Setup may still replace it for the title demo.
  const int32_t demo = demoFrames;
  *this = BATTLE_CSequence();
  demoFrames = demo;
  Setup();
}

void BATTLE_CSequence::Setup() {
  GAME_CGameWork& work = Work();
  const int32_t human = work.GetHumanSide();
  // This has to come first: the lines below read roundsToWin and roundTime, and FirstPhase
  // branches on the flags it sets.
  SetupByMode(human);
  GetReplayData()->SetLocalRules(roundsToWin, roundTime);
  GetReplayData()->SetBattleStarted();
  roundWinner = -1;
  matchWinner = -1;
  // The timer counts frames, 60 to a second, and starts one short of full so that the shown
  // seconds begin on the right number: 99 seconds gives 5939, and 5939 / 60 + 1 is 99, where 5940
  // would show 100.
  timer = roundTime * 60 - 1;
  roundNumber = 1;
  secondsShown = timer / 60 + 1;
  Manager()->RequestEvent(2);
  // A network match is resumed only once its round state has arrived; otherwise it starts like the
  // other modes, with the fade-in.
  const bool resumes = work.GameMode == kModeNetwork && GAME_GetNetSequence()->roundStateReceived;
  if (!resumes) FadeInAll(20);
  for (int side = 0; side < 2; ++side) {
    const GAME_CPlayerRecord& record = work.PlayerRecord[side];
    if (work.IsSideEligible(side, 1, 0) && record.HardRun && record.Stage == 1)
      CSaveDataManager::GetInstance()->AddAchievementProgress(5, 1, 10);
  }
  if (resumes)
    ResumeRelayedMatch();
  else
    FirstPhase();
}

// Each case sets the rounds to win, the time limit and the flags FirstPhase later reads. A case
// that leaves time alone keeps the versus setting.
void BATTLE_CSequence::SetupByMode(int32_t human) {
  GAME_CGameWork& work = Work();
  const int32_t timeSetting = GAME_GetVersusRoundTime();
  const bool both = human == 2;
  int32_t time = timeSetting;
  // Tells the check after the switch that a time of 0 means no limit. Modes with their own time
  // clear it and decide about the timer themselves.
  bool timeFromSetting = true;
  switch (work.GameMode) {
    case kModeArcade:
      roundsToWin = both ? GAME_GetVersusRounds() : GAME_GetArcadeRounds();
      flags |= kChallengerMayJoin;
      // The human side can also be 2, for both sides, so it is tested before it is used as an
      // index into the two player records.
      if ((human == 0 || human == 1) && work.PlayerRecord[human].Stage == 10) flags |= kArcadeStage10;
      if (work.ArcadeEventOn) flags |= kArcadeEvents;
      break;
    case kModeScoreAttack:
      roundsToWin = both ? GAME_GetVersusRounds() : 2;
      time = both ? timeSetting : 99;
      flags |= kChallengerMayJoin;
      break;
    case kModeStory: {
      const GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
      roundsToWin = story->battle.roundCount;
      time = story->battle.timeLimit;
      timeFromSetting = false;
      // The comma keeps both assignments under the if: a story limit of 0 or 120 becomes 99 with
      // the timer off, while 45 is kept as it is.
      if (time < 1 || time > 99) flags |= kNoTimer, time = 99;
      flags |= kStory;
      break;
    }
    case kModeVersus:
    case kModeSinglePlayer:
      roundsToWin = GAME_GetVersusRounds();
      flags |= kChallengerMayJoin;
      break;
    case kModeNetwork:
    case kModeReplay:
      // A recorded or relayed match: its words come from outside, so keep them in range.
      roundsToWin = Clamp(ReplayWord(kReplayRoundsWord), 1, 10);
      time = Clamp(ReplayWord(kReplayTimeWord), 1, 99);
      timeFromSetting = false;
      // Only a live network match clears both sides' round records; a replay leaves them alone.
      if (work.GameMode == kModeNetwork)
        for (GAME_CNetworkSideResult& side : GAME_GetNetworkModeWork()->sideResults) side.roundRecord = {};
      break;
    case kModeSingleBattle:
      roundsToWin = GAME_GetVersusRounds();
      time = both ? timeSetting : work.TimeLeft;
      // With one human the time comes from the work, and a 0 there must not be taken for the
      // setting's "no limit".
      timeFromSetting = both;
      // The bitwise or binds tighter than the conditional, so this adds either the challenger flag
      // alone or all four flags.
      flags |= both ? kChallengerMayJoin : kEndless | kNoRoundCall | kTimeFromWork | kChallengerMayJoin;
      break;
    case kModeTitleDemo:
      roundsToWin = 5;
      time = 60;
      timeFromSetting = false;
      flags |= kNoTimer | kEndless | kNoRoundCall;
      // Replaces the count that Start carried over, so each title demo begins with its full
      // length.
      demoFrames = kTitleDemoFrames;
      break;
    case kModeTraining:
      roundsToWin = ReplayWord(kReplayRoundsWord);
      time = 60;
      timeFromSetting = false;
      flags |= kNoTimer | kEndless | kNoRoundCall;
      break;
    case kModeTutorial:
    case kModeChallenge: {
      GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
      BATTLE_ConnectMissionWorld();
      mission->InitTexts();
      mission->ClearFirstWords();
      mission->stepsDoneShown = mission->stepsDone;
      if (work.GameMode == kModeChallenge) mission->fightStarted = 0;
      roundsToWin = 0;
      time = 60;
      timeFromSetting = false;
      // Clearing kNoRoundCall keeps FirstPhase out of its immediate fight, so a mission goes on to
      // the intro event or the entry.
      flags = (flags & ~kNoRoundCall) | kNoTimer | kEndless | (work.GameMode == kModeTutorial ? kLesson : kChallenge);
      break;
    }
    case kModeLegion:
      roundsToWin = 1;
      time = GAME_CLegionInfo::GetInstance()->GetBattleTime();
      timeFromSetting = false;
      // A limit below 1 turns the timer off, and 99 then stands in so that the frame count is
      // still worked out from a valid time.
      if (time < 1) flags |= kNoTimer, time = 99;
      break;
    case kModeAbyss:
      GetAbyssState()->ResetBattle();
      roundsToWin = 1;
      time = 99;
      timeFromSetting = false;
      flags |= kChallengerMayJoin;
      break;
    case kModeEndless:
      roundsToWin = both ? GAME_GetVersusRounds() : 1;
      time = both ? timeSetting : work.TimeLeftB;
      timeFromSetting = both;
      flags |= kChallengerMayJoin;
      if (!both) flags2 |= kCarryHealth;
      break;
    default:
      break;
  }
  // Runs after the switch because only then is it known whether the time is still the setting. A
  // setting of 0 ends as kNoTimer with a round time of 99.
  if (timeFromSetting && time == 0) flags |= kNoTimer, time = 99;
  roundTime = time;
}

// Undoes the two marks FirstPhase sets to hide the HUD, the sequence's flag and the UI's state
// bit, which have to change together.
void BATTLE_CSequence::ShowHud() {
  flags &= ~kHudHidden;
  Ui()->stateBits &= ~GAME_CETCManager::kHideRound;
}

// Depends on the flags of SetupByMode: in modes without kChallengerMayJoin the work is not marked
// as fighting.
void BATTLE_CSequence::SetFightFlagOfWork() {
  if (flags & kChallengerMayJoin) Work().Flags |= kWorkFighting;
}

void BATTLE_CSequence::SelectFightInput() { GAME_SetMenuKeyContext(5); }

// The tests run from the shortest start to the longest, and the first that applies returns.
// kNoRoundCall therefore wins over the other conditions, and the camera is touched only when there
// is a presentation.
void BATTLE_CSequence::FirstPhase() {
  GAME_CGameWork& work = Work();
  const uint32_t mode = work.GameMode;
  // This does not skip the entry phase; it only holds back event request 1 at the end.
  const bool noEntry = mode == kModeTraining || mode == kModeTutorial || mode == kModeChallenge ||
                       (mode == kModeSingleBattle && work.GetHumanSide() != 2);
  // In the abyss mode only a boss battle gets the presentation.
  const bool noPresentation = mode == kModeStory || (mode == kModeAbyss && GetAbyssState()->bossBattle == 0);
  if (flags & kNoRoundCall) {
    phase = kFight;
    step = 0;
    Manager()->RequestEvent(3);
    Manager()->RequestEvent(5);
    ShowHud();
    CreateHudObject("CockpitBase15NoAction", 0);
    goSignal = 1;
    SetFightFlagOfWork();
    SelectFightInput();
    return;
  }
  if (noPresentation) {
    phase = kRoundCall;
    step = 1;
    Manager()->RequestEvent(3);
    SetFightFlagOfWork();
    ShowHud();
    return;
  }
  // Missions keep the HUD visible during the presentation; the other modes hide it until ShowHud.
  if (!IsMission()) {
    flags |= kHudHidden;
    Ui()->stateBits |= GAME_CETCManager::kHideRound;
  }
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->flags |= BATTLE_CCamera::kHoldFraming;
  camera->SetFixedView();
  const BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  // Without a shown stage the handle is kNoMotion, so the camera is still given a defined value.
  const uint32_t motion = stage ? stage->cameraMotionHandle : BATTLE_CCamera::kNoMotion;
  // The stage's title objects belong to the camera motion and are created only if one starts.
  if (camera->StartMotion(&motion)) {
    stageInfoHandle[0] = CreateHudObject("StageInfo", kUILayer27);
    stageInfoHandle[1] = CreateHudObject("StageInfo_Bar", kUILayer27);
    work.BattleCameraWord = 1;
  }
  SetFightFlagOfWork();
  goSignal = 0;
  // A negative result means there is no intro event. Zero is a valid one, hence the test for >= 0.
  const int32_t intro = StartIntroEvent();
  if (intro >= 0) {
    Manager()->RequestEvent(3);
    announcement = intro;
    phase = kIntroEvent;
    step = 0;
    return;
  }
  phase = kEntry;
  step = 0;
  if (!noEntry) Manager()->RequestEvent(1);
}

void BATTLE_CSequence::ResumeRelayedMatch() {
  const GAME_CNetRoundStart& start = GAME_GetNetworkSession()->match.roundStart;
  // The state comes from outside, so its upper bounds are checked before any of it is copied.
  // Round ids count from 0, so 9 is the highest accepted and becomes round 10.
  const bool sound = start.roundId < 10 && start.wins[0] <= roundsToWin && start.wins[1] <= roundsToWin &&
                     start.marksLeft[0] <= 4 && start.marksAvailable[0] <= 4 && start.marksLeft[1] <= 4 &&
                     start.marksAvailable[1] <= 4;
  if (!sound) {
    // A session that cannot be resumed ends the battle as a network exit.
    GAME_GetNetworkModeWork()->exitRequest = 1;
    phase = kLeave;
    return;
  }
  roundNumber = start.roundId + 1;
  roundWins[0] = start.wins[0];
  roundWins[1] = start.wins[1];
  // A fighter uses its first available mark and gains into its first empty one, so its
  // marks are always the used ones, then the available ones, then empty ones: the counts
  // (marks in play less used, available) rebuild them exactly.
  for (int side = 0; side < 2; ++side) {
    const OBJ_CCharBase* fighter = Manager()->GetPlayer(side);
    const int32_t left = start.marksLeft[side], available = start.marksAvailable[side];
    const int32_t inPlay = fighter ? fighter->GetBurstMarkCount() : left;
    // With 3 marks in play, 2 left and 1 available, used is 1 and ready is min(1, 2) = 1, so the
    // slots become 2, 1, 0 and then zeros. The max and min keep counts that disagree from going
    // negative or past the marks in play.
    const int32_t used = std::max(inPlay - left, 0), ready = std::min(available, inPlay - used);
    for (int32_t i = 0; i < BATTLE_CObjectManager::kBurstMarks; ++i)
      Manager()->burstMarks[side][i] = i < used ? 2 : i < used + ready ? 1 : 0;
  }
  // The handed-over value uses the same bit for the last round as the sequence's own flags.
  if (start.value & kLastRound) flags |= kLastRound;
  GetReplayData()->resumedMatch = 1;
  BATTLE_CCamera::GetInstance()->Reset(0, 0, 1280);
  stepFrames = 0;
  goSignal = 0;
  // Play resumes at the round call's step 0, without the presentation or the intro event.
  phase = kRoundCall;
  step = 0;
  ShowHud();
  CreateHudObject("CockpitBase15NoAction", 0);
  // The fighters' next round kept these flags from the rounds before (the fight had started,
  // the HUD mark of the stage presentation); the round state handed over carries them.
  flags |= GAME_GetNetSequence()->RoundState().flags & kKeptByNextRound;
}
