#include "Scene/Battle/battle_sequence.h"

#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/platform/sound_request.h"
#include "game/arcade/credit_task.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_info.h"
#include "game/modes/story_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"
#include "game/stage/bg_base.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kStartKey = 0x1000000;
constexpr uint32_t kUILayer27 = 27;
constexpr int32_t kNoHandle = -1;
// Game-work flag bits the sequence writes or reads.
constexpr uint32_t kWorkFighting = 0x1;
constexpr uint32_t kWorkHoldsSequence = 0x10000;
// Save-data word 11: set, the special charge cue stays silent.
constexpr uint32_t kSaveChargeCueOff = 44;
// Replay record words 134 and 135: the recorded match's rounds to win and round time.
constexpr uint32_t kReplayRoundsWord = 134;
constexpr uint32_t kReplayTimeWord = 135;

const char* const kAnnouncementNames[] = {
    "CPEF_FINISH",   "CPEF_DISTORTIONFINISH", "CPEF_ASTRALFINISH", "CPEF_TIMEUP",     "CPEF_WIN",
    "CPEF_LOSE",     "CPEF_DKO",              "CPEF_DRAW",         "CPEF_PERFECT",    "CPEF_SCORECALC",
    "CPEF_ROUNDSTART", "CPEF_REBELACTION",    "CPEF_REBELACTION",  "CPEF_321ACTION",  "CPEF_SUCCESS",
    "CPEF_TUTORIALCLEAR", "CPEF_CHALLENGECLEAR"};

BATTLE_CObjectManager* Manager() { return BATTLE_CObjectManager::GetInstance(); }
GAME_CGameWork& Work() { return GAME_GetGameWork(); }
GAME_CETCManager* Ui() { return GAME_CETCManager::GetInstance(); }

int32_t CreateHudObject(const char* name, uint32_t layer) {
  GAME_CETCObjParam* object = Ui()->CreateObjectByName(name, 0, layer);
  return object ? int32_t(object->handle) : kNoHandle;
}

// Plays a cue of the system bank; answers the list it plays on.
uint32_t PlaySystemSound(uint32_t cue) {
  uint32_t list = 0;
  PlaySoundBank4ByIndex(&cue, &list, nullptr, 0);
  return list;
}

// Layers 0 and 1 uncover.
void FadeInAll(int32_t frames) { GAME_FadeBackAll(frames); }

bool IsScreenFading() { return !GAME_IsFadeDone(0) || !GAME_IsFadeDone(1); }

int32_t ReplayWord(uint32_t word) {
  int32_t value = 0;
  std::memcpy(&value, GetReplayData()->image + 4 * word, sizeof value);
  return value;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

int32_t HealthRatio(int side) {
  OBJ_CCharBase* fighter = Manager()->GetPlayer(side);
  return fighter ? fighter->GetHealthRatio() : 0;
}

bool IsChargingFighter(const OBJ_CCharBase* fighter) {
  return fighter && fighter->character == 8 &&
         (std::strcmp(fighter->actionName.text, "UltimateCharge") == 0 || fighter->chargeWord == 5);
}

}  // namespace

// ----- start and set-up -----

void BATTLE_CSequence::Start() {
  const int32_t demo = demoFrames;
  *this = BATTLE_CSequence();
  demoFrames = demo;
  Setup();
}

void BATTLE_CSequence::Setup() {
  GAME_CGameWork& work = Work();
  const int32_t human = work.GetHumanSide();
  SetupByMode(human);
  roundWinner = -1;
  matchWinner = -1;
  timer = roundTime * 60 - 1;
  roundNumber = 1;
  secondsShown = timer / 60 + 1;
  Manager()->RequestEvent(2);
  const bool resumes = work.GameMode == kModeNetwork && GAME_GetNetworkSession() &&
                       GAME_GetNetworkSession()->inMatch;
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

void BATTLE_CSequence::SetupByMode(int32_t human) {
  GAME_CGameWork& work = Work();
  const int32_t timeSetting = GAME_GetVersusRoundTime();
  const bool both = human == 2;
  int32_t time = timeSetting;
  bool timeFromSetting = true;
  switch (work.GameMode) {
    case kModeArcade:
      roundsToWin = both ? GAME_GetVersusRounds() : GAME_GetArcadeRounds();
      flags |= kChallengerMayJoin;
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
      roundsToWin = story->battleRounds;
      time = story->battleTime;
      timeFromSetting = false;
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
      if (work.GameMode == kModeNetwork)
        for (GAME_CNetworkModeWork::RoundRecord& record : GAME_GetNetworkModeWork()->roundRecord) record = {};
      break;
    case kModeSingleBattle:
      roundsToWin = GAME_GetVersusRounds();
      time = both ? timeSetting : work.TimeLeft;
      timeFromSetting = both;
      flags |= both ? kChallengerMayJoin : kEndless | kNoRoundCall | kTimeFromWork | kChallengerMayJoin;
      break;
    case kModeTitleDemo:
      roundsToWin = 5;
      time = 60;
      timeFromSetting = false;
      flags |= kNoTimer | kEndless | kNoRoundCall;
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
      mission->Reset();
      mission->ClearFirstWords();
      mission->stepsDoneShown = mission->stepsDone;
      if (work.GameMode == kModeChallenge) mission->fightStarted = 0;
      roundsToWin = 0;
      time = 60;
      timeFromSetting = false;
      flags = (flags & ~kNoRoundCall) | kNoTimer | kEndless | (work.GameMode == kModeTutorial ? kLesson : kChallenge);
      break;
    }
    case kModeLegion:
      roundsToWin = 1;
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
  if (timeFromSetting && time == 0) flags |= kNoTimer, time = 99;
  roundTime = time;
}

void BATTLE_CSequence::ShowHud() {
  flags &= ~kHudHidden;
  Ui()->stateBits &= ~GAME_CETCManager::kHideRound;
}

void BATTLE_CSequence::SetFightFlagOfWork() {
  if (flags & kChallengerMayJoin) Work().Flags |= kWorkFighting;
}

void BATTLE_CSequence::SelectFightInput() { GAME_SetMenuKeyContext(5); }

void BATTLE_CSequence::FirstPhase() {
  GAME_CGameWork& work = Work();
  const uint32_t mode = work.GameMode;
  const bool noEntry = mode == kModeTraining || mode == kModeTutorial || mode == kModeChallenge ||
                       (mode == kModeSingleBattle && work.GetHumanSide() != 2);
  const bool noPresentation = mode == kModeStory || (mode == kModeAbyss && GetAbyssState()->presentation == 0);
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
  if (!IsMission()) {
    flags |= kHudHidden;
    Ui()->stateBits |= GAME_CETCManager::kHideRound;
  }
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->flags |= BATTLE_CCamera::kHoldFraming;
  camera->SetFixedView();
  const BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  const uint32_t motion = stage ? stage->cameraMotionHandle : BATTLE_CCamera::kNoMotion;
  if (camera->StartMotion(&motion)) {
    stageInfoHandle[0] = CreateHudObject("StageInfo", kUILayer27);
    stageInfoHandle[1] = CreateHudObject("StageInfo_Bar", kUILayer27);
    work.BattleCameraWord = 1;
  }
  SetFightFlagOfWork();
  goSignal = 0;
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
  const GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const bool sound = session->round < 10 && session->roundWins[0] <= roundsToWin &&
                     session->roundWins[1] <= roundsToWin && session->markCounts[0][0] <= 4 &&
                     session->markCounts[0][1] <= 4 && session->markCounts[1][0] <= 4 &&
                     session->markCounts[1][1] <= 4;
  if (!sound) {
    // A session that cannot be resumed ends the battle as a network exit.
    GAME_GetNetworkModeWork()->exitRequest = 1;
    phase = kLeave;
    return;
  }
  roundNumber = session->round + 1;
  roundWins[0] = session->roundWins[0];
  roundWins[1] = session->roundWins[1];
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 4; ++i) {
      const int32_t c1 = session->markCounts[side][0], c2 = session->markCounts[side][1];
      Manager()->burstMarks[side][i] = i >= c1 ? 2 : i < c2 ? 1 : 0;
    }
  if (session->flagsByte & 0x8) flags |= kLastRound;
  GetReplayData()->resumedMatch = 1;
  BATTLE_CCamera::GetInstance()->Reset(0, 0, 1280);
  stepFrames = 0;
  goSignal = 0;
  phase = kRoundCall;
  step = 0;
  ShowHud();
  CreateHudObject("CockpitBase15NoAction", 0);
}

// ----- the per-frame step -----

uint32_t BATTLE_CSequence::Update() {
  GAME_CGameWork& work = Work();
  if (work.GameMode == kModeTitleDemo) {
    UpdateTitleDemo();
  } else if (work.GameMode == kModeAbyss) {
    UpdateAbyssChallenger();
  } else if (flags & kChallengerMayJoin) {
    if (GAME_CCreditTask::StartPlayer((work.CurrentSide & 1) ^ 1, 1)) {
      challenger = 1;
      phase = kLeave;
    }
  }
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  if (mission->cockpitWord) {
    if (flags & kChallenge)
      mission->DrawChallengeTitle();
    else if (flags & kLesson)
      mission->DrawTutorialTitle(phase);
  }
  if (!(flags & kLeavingDemo) && !(work.Flags & kWorkHoldsSequence) && !GAME_GetNetworkModeWork()->holdSequence) {
    switch (phase) {
      case kEntry:
        UpdateEntry();
        break;
      case kIntroEvent:
        UpdateIntroEvent();
        break;
      case kRoundCall:
        UpdateRoundCall();
        break;
      case kFight:
        UpdateFight();
        break;
      case kRoundEnd:
        UpdateRoundEnd();
        break;
      case kResult:
        UpdateResult();
        break;
      case kMatchEndEvent:
        UpdateMatchEnd();
        break;
      default:
        break;
    }
  }
  if (work.GameMode == kModeAbyss) {
    GetAbyssState()->StepBattle();
    GetAbyssState()->frameRequest = 0;
  }
  return 1;
}

bool BATTLE_CSequence::IsSkipPressed() const {
  GAME_CGameWork& work = Work();
  VX_SystemManager* system = VX_GetSystemManager();
  const bool startCounts = !IsNetworkMatchMode() && !IsReplayPlaybackMode();
  for (int side = 0; side < 2; ++side) {
    if (!work.IsPlayerHuman(side)) continue;
    const GAME_KeyControler* keys = system->GetMenuKeyControlerOfSide(side);
    if (!keys) continue;
    const int pad = work.GetSideValue(side);
    uint32_t mask = GAME_GetAttackMask0(pad) | GAME_GetAttackMask1(pad) | GAME_GetAttackMask2(pad) |
                    GAME_GetAttackMask3(pad) | GAME_GetButtonMaskCfg4(pad);
    if (startCounts) mask |= kStartKey;
    if (keys->TestTrigger(mask)) return true;
  }
  return false;
}

bool BATTLE_CSequence::IsWaitingForFade() {
  if (!(flags & kWaitingForFade)) return false;
  if (IsScreenFading()) return true;
  flags &= ~kWaitingForFade;
  return false;
}

uint32_t BATTLE_CSequence::RequestSpecialCall(int32_t n) {
  if (n > 2 || IsMission() || (flags & kSpecialCallMade)) return 0;
  PlaySystemSound(uint32_t(n + 2));
  flags |= kChargeCuePlayed | kSpecialCallMade;
  return 1;
}

void BATTLE_CSequence::StartAnnouncement(int32_t id) {
  announcement = id;
  if (id < 0 || id >= kNone) {
    announcementHandle = kNoHandle;
    return;
  }
  const char* name = kAnnouncementNames[id];
  const GAME_CGameWork& work = Work();
  if (id == kWin && roundWinner >= 0 && work.BattleSlot[roundWinner].Fighter == 16) name = "CPEF_WIN_GH";
  if (id == kLose && roundWinner >= 0 && work.BattleSlot[roundWinner ^ 1].Fighter == 16) name = "CPEF_LOSE_GH";
  announcementHandle = CreateHudObject(name, 0);
  if (id == kRoundStart) CreateHudObject("CPEF_BOXMAIN0", 0);
  if (id == kLaterRoundCall) CreateHudObject("CPEF_BOXMAIN1", 0);
}

bool BATTLE_CSequence::IsAnnouncementAlive(int32_t id) {
  if (id != announcement || announcementHandle == kNoHandle) return false;
  if (Ui()->IsObjectAlive(uint32_t(announcementHandle))) return true;
  announcementHandle = kNoHandle;
  return false;
}

// ----- title demo -----

void BATTLE_CSequence::UpdateTitleDemo() {
  if (flags & kLeavingDemo) {
    if (!IsWaitingForFade()) phase = kLeave;
    return;
  }
  // Any key of either player leaves the demo at once (the start key is one of them), with
  // frames left: the next scene tells an interrupted demo by them.
  bool keyPressed = false;
  for (int player = 0; player < 2; ++player) {
    const GAME_KeyControler* keys = VX_GetSystemManager()->GetMenuKeyControler(player);
    if (keys && keys->pressedMask) keyPressed = true;
  }
  if (!keyPressed) {
    if (HealthRatio(0) < kFullHealth / 10 || HealthRatio(1) < kFullHealth / 10)
      demoFrames = 0;
    else
      --demoFrames;
    if (demoFrames > 0) return;
  }
  flags |= kWaitingForFade | kLeavingDemo;
  GAME_FadeOut(30);
}

// ----- phase 0: entry -----

void BATTLE_CSequence::StartRoundCall() {
  phase = kRoundCall;
  step = 1;
  BATTLE_CCamera::GetInstance()->flags &= ~BATTLE_CCamera::kHoldFraming;
  Ui()->stateBits &= ~GAME_CETCManager::kHideRound;
}

void BATTLE_CSequence::DeleteStageInfo() {
  for (int32_t& handle : stageInfoHandle) {
    if (handle != kNoHandle) Ui()->DeleteObjectByHandle(uint32_t(handle));
    handle = kNoHandle;
  }
}

void BATTLE_CSequence::FadeOutToStep(int32_t next) {
  GAME_FadeOut(30);
  flags |= kWaitingForFade;
  step = next;
}

void BATTLE_CSequence::EndPresentation() {
  Work().BattleCameraWord = 0;
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->flags &= ~BATTLE_CCamera::kMotionPlaying;
  camera->Reset(0, 0, 1280);
  DeleteStageInfo();
  FadeInAll(20);
}

void BATTLE_CSequence::UpdateEntry() {
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  switch (step) {
    case 0:
      if (camera->flags & BATTLE_CCamera::kMotionPlaying) {
        if (IsSkipPressed()) {
          FadeOutToStep(2);
        }
      } else {
        Work().BattleCameraWord = 0;
        Manager()->RequestEvent(4);
        step = 1;
      }
      break;
    case 1:
      if (Manager()->IsAnyFighterBusy()) {
        if (IsSkipPressed()) {
          FadeOutToStep(3);
        }
      } else {
        StartRoundCall();
      }
      break;
    case 2:
      if (IsWaitingForFade()) break;
      EndPresentation();
      Manager()->RequestEvent(4);
      step = 1;
      break;
    case 3:
      if (IsWaitingForFade()) break;
      if (Manager()->IsAnyFighterBusy()) Manager()->RequestEvent(3);
      FadeInAll(20);
      StartRoundCall();
      break;
    default:
      break;
  }
}

// ----- phase 2: round call -----

void BATTLE_CSequence::UpdateRoundCall() {
  const GAME_CGameWork& work = Work();
  switch (step) {
    case 0:
      if (++stepFrames < 15) break;
      FadeInAll(30);
      stepFrames = 0;
      step = 1;
      break;
    case 1:
      if (IsScreenFading()) break;
      SetFightFlagOfWork();
      if (roundNumber != 1) {
        StartAnnouncement(kLaterRoundCall);
      } else if (IsMission()) {
        StartAnnouncement(kMissionRoundCall);
      } else {
        CreateHudObject("CockpitBase15", 0);
        StartAnnouncement(kRoundStart);
      }
      step = 2;
      if (work.GameMode == kModeLegion) GAME_CLegionInfo::GetInstance()->ApplyToBattle();
      break;
    case 2:
      if (announcement == kRoundStart && !IsAnnouncementAlive(kRoundStart)) StartAnnouncement(kRebelAction);
      if ((announcement == kRebelAction || announcement == kLaterRoundCall || announcement == kMissionRoundCall) &&
          goSignal) {
        announcement = kNone;
        if (IsMission()) {
          // The lesson takes over: its title shows and its tries loop without round calls.
          GAME_CMissionModeInfo::GetInstance()->cockpitWord = 1;
          flags |= kNoRoundCall;
          if (flags & kChallenge) GAME_CMissionModeInfo::GetInstance()->fightStarted = 1;
        }
        Manager()->RequestEvent(5);
        phase = kFight;
        step = 0;
        if (!IsReplayPlaybackMode()) SelectFightInput();
      }
      break;
    default:
      break;
  }
}

// ----- phase 3: fight -----

int32_t BATTLE_CSequence::WinnerOf(const int32_t* health) const {
  if (IsMission()) return 0;
  return health[1] > health[0] ? 1 : 0;
}

void BATTLE_CSequence::UpdateFight() {
  GAME_CGameWork& work = Work();
  flags |= kFightStarted;
  if (work.GameMode == kModeTitleDemo) return;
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
    const int32_t threshold = story->koThreshold[p];
    if ((flags & kStory) && threshold >= 1 && threshold >= health[p] * 100 / kFullHealth) health[p] = 0;
    if (health[p] > 0) ++standing;
    if (health[p] > best)
      best = health[p], bestCount = 1;
    else if (health[p] == best)
      ++bestCount;
  }
  fightersStanding = standing;
  BATTLE_CObjectManager* manager = Manager();
  if (standing == 0) {
    BATTLE_CCamera::GetInstance()->AddShake(50.0f, 0.0f);
    manager->koSlowCounter = kKnockOutSlow;
    StartAnnouncement(kDoubleKnockOutCall);
    flags |= kDraw | kDoubleKnockOut;
    roundWinner = -1;
    RoundResult();
    return;
  }
  const bool goal = CheckMissionClear() != 0;
  if (standing == 2 && !goal) {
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
    secondsShown = timer / 60 + 1;
    if (work.GameMode == kModeSingleBattle && (flags & kTimeFromWork)) work.TimeLeft = secondsShown;
    if (work.GameMode == kModeEndless && (flags2 & kCarryHealth)) work.TimeLeftB = secondsShown;
    if (timer == kTimerWarning) PlaySoundCue(2, 6, "ns037.wav", nullptr, nullptr, 0);
    if (timer > 0) return;
    secondsShown = 0;
    manager->RequestEvent(6);
    flags |= kTimeUp;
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
    const bool won = work.IsPlayerHuman(roundWinner) && roundWinner == abyss->player;
    flags |= won ? kHumanWon : kComputerWon;
    if (won) {
      ++abyss->winCounter;
      if (!abyss->IsAtGoal()) GetAbyssUIState()->OpenMessage(1);
    }
  } else {
    flags |= work.IsPlayerHuman(roundWinner) ? kHumanWon : kComputerWon;
  }
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const bool koDecides = (mission->flags & GAME_CMissionModeInfo::kAstralReached) != 0;
  if (IsMission() && !koDecides) {
    if (!(mission->flags & GAME_CMissionModeInfo::kMainLast)) StartAnnouncement(kSuccess);
    RoundResult();
    return;
  }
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

// ----- the round result -----

void BATTLE_CSequence::RoundResult() {
  GAME_CGameWork& work = Work();
  BATTLE_CObjectManager* manager = Manager();
  if (flags2 & kCarryHealth) {
    if (flags & kTimeUp) {
      flags2 |= kCarryRoundTimedOut;
      flags &= ~(kHumanWon | kComputerWon | kDraw | kDoubleKnockOut);
    }
    if (roundWinner < 0) {
      flags &= ~(kDraw | kDoubleKnockOut);
      flags |= kComputerWon;
      roundWinner = matchWinner = (work.CurrentSide & 1) ^ 1;
    }
  }
  if (work.GameMode == kModeAbyss && roundWinner < 0) {
    flags &= ~(kDraw | kDoubleKnockOut);
    flags |= kComputerWon;
    roundWinner = GetAbyssState()->player ^ 1;
  }
  if (manager->finishMoveKind == 3) flags |= kDistortionFinish;
  if (manager->finishMoveKind == 4) flags |= kAstralFinish;
  flags &= ~kFighting;
  flags |= kDecided;
  const bool draw = (flags & kDraw) != 0;
  if (!(flags & kEndless) &&
      ((flags & kLastRound) || (!draw && roundWinner >= 0 && roundWins[roundWinner] + 1 >= roundsToWin)))
    flags |= kMatchOver;
  if ((flags & kTimeFromWork) && (flags & kTimeUp)) flags |= kMatchOver;
  if (IsMission() && GAME_CMissionModeInfo::GetInstance()->IsLessonComplete()) flags |= kMatchOver;
  if ((flags & kMatchOver) && !draw && roundWinner >= 0) matchWinner = roundWinner;
  CountRoundStatistics();
  AddRoundScore();
  manager->RequestEvent(8);
  work.Flags &= ~kWorkFighting;
  if (work.GameMode == kModeLegion) GAME_CLegionInfo::GetInstance()->StoreBattleResult(secondsShown);
  step = 0;
  stepFrames = 0;
  roundEndFrames = 0;
  phase = kRoundEnd;
}

void BATTLE_CSequence::CountRoundStatistics() {
  GAME_CGameWork& work = Work();
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int32_t human = work.GetHumanSide();
  const bool draw = (flags & kDraw) != 0;
  const int current = work.CurrentSide & 1;
  if (roundWinner >= 0 && work.IsSideEligible(roundWinner, 1, 1) &&
      work.PlayerRecord[roundWinner].ControlStyle == 2)
    save->AddAchievementProgress(29, 1, 1);
  if (work.GameMode == kModeArcade && (human == 0 || human == 1) && (flags & kMatchOver) && !draw &&
      matchWinner == current && work.BattleSlot[current ^ 1].BossFlag && work.GetSideValue(current) == work.ControllingPad &&
      work.PlayerRecord[current].Stage == 11)
    CSaveDataManager::PushFromSave(3);
  const uint32_t mode = work.GameMode;
  const auto mainPadSide = [&](int side) {
    return work.BattleSlot[side].Committed && work.GetSideValue(side) == work.ControllingPad;
  };
  if (mode != kModeNetwork && mode != kModeReplay && mode != kModeTitleDemo && mode != kModeTraining) {
    if (flags & kDoubleKnockOut) {
      const int side = mainPadSide(0) ? 0 : mainPadSide(1) ? 1 : -1;
      if (side >= 0 && work.IsSideHumanLocal(side)) save->CountPlay(0, 16);
    } else if (!draw && roundWinner >= 0 && mainPadSide(roundWinner) && work.IsSideHumanLocal(roundWinner)) {
      if (flags & kHumanWon) save->CountPlay(0, 11);
      if (flags & kPerfect) save->CountPlay(0, 13);
    }
  }
  if ((flags & kAstralFinish) && roundWinner >= 0 && work.IsSideHumanLocal(roundWinner)) save->CountPlay(0, 12);
  if (human == 0 || human == 1) {
    GAME_CPlayerRecord& record = work.PlayerRecord[current];
    if (!draw && roundWinner == current) {
      const int32_t kind = Manager()->finishMoveKind;
      record.FinishPoints += kind == 3 ? 1 : kind == 4 ? 5 : 0;
    } else {
      record.FinishRun = 0;
    }
  }
}

void BATTLE_CSequence::AddRoundScore() {
  GAME_CGameWork& work = Work();
  const int32_t human = work.GetHumanSide();
  if ((flags & kDraw) || roundWinner < 0 || roundWinner != human) return;
  CScoreBonus& score = work.PlayerRecord[human].Score;
  score.AddHealthBonus(HealthRatio(human) * 100 / kFullHealth);
  if (!(flags & kNoTimer)) score.AddTimeBonus(secondsShown);
  if (flags & kPerfect) score.AddRoundBonus();
  if ((flags & kMatchOver) && matchWinner == human && roundWins[human ^ 1] == 0) score.AddMatchBonus();
  if ((flags & kMatchOver) && matchWinner == human &&
      (work.GameMode == kModeScoreAttack || (work.GameMode == kModeArcade && work.PlayerRecord[human].Stage < 11)))
    flags |= kScoreMark;
}

void BATTLE_CSequence::RecordRoundResult(int32_t winner, bool draw) {
  BATTLE_CObjectManager* manager = Manager();
  if (IsReplayRecording()) GetReplayData()->SetRoundResult(roundNumber - 1, draw ? 2u : static_cast<uint32_t>(winner));
  if (draw) {
    bool gained = false;
    if (!(flags & kLastRound))
      for (int p = 0; p < 2; ++p)
        if (roundWins[p] + 1 < roundsToWin) ++roundWins[p], gained = true;
    if (!(flags & kMatchOver))
      for (int p = 0; p < 2; ++p)
        if (OBJ_CCharBase* fighter = manager->GetPlayer(p)) fighter->ChangeBurstStock(1);
    if (!gained && !(flags & kEndless)) flags |= kLastRound;
    return;
  }
  if (winner < 0 || winner > 1) return;
  ++roundWins[winner];
  if (!(flags & kMatchOver))
    if (OBJ_CCharBase* loser = manager->GetPlayer(winner ^ 1)) loser->ChangeBurstStock(1);
}

// ----- phase 4: round end -----

void BATTLE_CSequence::FinishRound() {
  RecordRoundResult(roundWinner, (flags & kDraw) != 0);
  if (flags & kLesson)
    StartAnnouncement(kTutorialClear);
  else if (flags & kChallenge)
    StartAnnouncement(kChallengeClear), fightersStanding = 2;
  else if (flags & kDraw)
    StartAnnouncement(kDrawCall);
  else if (flags & kHumanWon)
    StartAnnouncement(kWin);
  else if (flags & kComputerWon)
    StartAnnouncement(kLose);
  phase = kResult;
  step = 0;
  stepFrames = 0;
}

void BATTLE_CSequence::UpdateCloseUp() {
  if (!(flags & kCloseUp) || (Manager()->flags & BATTLE_CObjectManager::kFlagNoCloseUp) || roundWinner < 0) return;
  const OBJ_CCharBase* winner = Manager()->GetPlayer(roundWinner);
  if (!winner) return;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  winner->GetPushRect(&left, &top, &right, &bottom);
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  camera->StartSlowZoom(float(left + right) / 2000.0f, float(top + bottom) / 2000.0f, 1.0f, 50, 0.25f, 0);
  camera->EnableSlowZoomHold();
}

void BATTLE_CSequence::UpdateRoundEnd() {
  BATTLE_CObjectManager* manager = Manager();
  UpdateCloseUp();
  switch (step) {
    case 0:
      if (IsAbyssPlayerWin()) {
        AbyssState* abyss = GetAbyssState();
        abyss->ReportDepthAchievement();
        if (roundEndFrames == 0) abyss->ComputeMoneyReward(), abyss->ComputeHeal();
      }
      ++roundEndFrames;
      if (roundEndFrames >= 80 && !(flags & kNoRoundCall)) manager->RequestEvent(6);
      if (IsAnnouncementAlive(announcement)) break;
      if (flags & kNoRoundCall) {
        step = 4;
        stepFrames = 0;
        break;
      }
      manager->RequestEvent(6);
      if (flags & kDoubleKnockOut) {
        FinishRound();
      } else {
        step = 1;
        stepFrames = 0;
      }
      break;
    case 1: {
      ++stepFrames;
      const bool timedOut = stepFrames > kWinPoseLimit;
      if (!manager->AreFightersSettled() && !timedOut) break;
      if ((flags & kMatchOver) && (flags & kArcadeEvents) && matchWinner == (Work().CurrentSide & 1)) {
        step = 4, stepFrames = 0;
      } else if (flags & kStory) {
        step = 4, stepFrames = 0;
      } else if (timedOut) {
        FinishRound();
      } else if (fightersStanding == 1) {
        flags |= kCloseUp;
        step = 2, stepFrames = 0;
      } else {
        manager->RequestEvent(7);
        step = 3, stepFrames = 0;
      }
      break;
    }
    case 2:
      if (++stepFrames < 30) break;
      manager->RequestEvent(7);
      step = 3;
      stepFrames = 0;
      break;
    case 3:
      if (manager->IsAnyFighterBusy()) {
        if (!IsMission() && !(flags2 & kCarryHealth) && IsSkipPressed()) step = 4, stepFrames = 0;
        break;
      }
      if (IsMission()) {
        StartAnnouncement((flags & kLesson) ? kTutorialClear : kChallengeClear);
        if (flags & kChallenge) fightersStanding = 2;
        phase = kResult;
        step = 0;
        stepFrames = 0;
        break;
      }
      if ((flags2 & kCarryHealth) && roundWinner >= 0 && Work().IsPlayerHuman(roundWinner)) {
        if (OBJ_CCharBase* winner = manager->GetPlayer(roundWinner)) {
          const int32_t kind = manager->finishMoveKind;
          const int32_t base = winner->GetMaxHealth() / 10;
          int32_t amount = base * (kind == 3 ? 2 : kind == 4 ? 3 : 1);
          if (Work().PlayerRecord[roundWinner].RecoveryBonus) amount += 4 * base;
          winner->AddHealthAlways(amount);
        }
      }
      FinishRound();
      break;
    case 4:
      if (IsMission()) {
        if (manager->AreFightersSettled() || GAME_CMissionModeInfo::GetInstance()->IsLessonComplete()) NextRound();
        break;
      }
      if (stepFrames == 0) RecordRoundResult(roundWinner, (flags & kDraw) != 0);
      if (++stepFrames > 30 && AbyssMessageClosed()) {
        flags |= kWaitingForFade;
        if ((flags & kMatchOver) && (flags & kArcadeEvents) && matchWinner == (Work().CurrentSide & 1))
          GAME_FadeOutLayer1(30);
        else
          GAME_FadeOut(60);
        stepFrames = 0;
        step = 5;
      }
      break;
    case 5:
      ++stepFrames;
      if (!IsWaitingForFade() && stepFrames > 60) NextRound();
      break;
    default:
      break;
  }
}

// ----- phase 5: result -----

void BATTLE_CSequence::UpdateResult() {
  ++stepFrames;
  switch (step) {
    case 0:
      if (Work().GameMode == kModeAbyss && !GetAbyssUIState()->IsMessageIdle()) break;
      if (IsAnnouncementAlive(announcement)) {
        const bool skippable = announcement == kPerfectCall || announcement == kScoreCalc || stepFrames >= 32;
        if (skippable && IsSkipPressed() && AbyssMessageClosed()) {
          FadeOutToStep(2);
        }
        break;
      }
      if ((announcement == kWin || announcement == kLose) && (flags & kPerfect)) {
        StartAnnouncement(kPerfectCall);
      } else if (announcement == kTutorialClear || announcement == kChallengeClear) {
        phase = kRoundEnd;
        step = 4;
        stepFrames = 0;
      } else if ((flags & kScoreMark) && announcement != kScoreCalc) {
        StartAnnouncement(kScoreCalc);
      } else if (AbyssMessageClosed()) {
        GAME_FadeOut(30);
        flags |= kWaitingForFade;
        step = 1;
      }
      break;
    case 1:
      if (!IsWaitingForFade()) NextRound();
      break;
    case 2:
      if (IsWaitingForFade()) break;
      if (announcementHandle != kNoHandle) Ui()->DeleteObjectByHandle(uint32_t(announcementHandle));
      announcementHandle = kNoHandle;
      NextRound();
      break;
    default:
      break;
  }
}

// ----- the next round -----

void BATTLE_CSequence::NextRound() {
  GAME_CGameWork& work = Work();
  if (work.GameMode == kModeAbyss && BookAbyssRound()) return;
  if (work.GameMode == kModeNetwork) BookNetworkRound();
  if (!IsMission()) ++roundNumber;
  const bool guideShown = GAME_CMissionModeInfo::GetInstance()->IsGuideVisible();
  if (!guideShown) BATTLE_CCamera::GetInstance()->Reset(0, 0, 1280);
  timer = ((flags & kTimeFromWork) ? work.TimeLeft : roundTime) * 60 - 1;
  secondsShown = timer / 60 + 1;
  const bool chargeCue = (flags & kChargeCuePlayed) != 0;
  flags &= kKeptByNextRound;
  if (!guideShown) {
    Manager()->RequestEvent(2);
    BATTLE_CBGManager::GetInstance()->ResetToMainStage();
  }
  if (!(flags & kMatchOver)) {
    if (chargeCue) PlaySystemSound(0);
    if (IsMission() && step != 10) {
      StartMissionEvent();
      return;
    }
    if (!(flags & kNoRoundCall)) {
      stepFrames = 0;
      goSignal = 0;
      phase = kRoundCall;
      step = 0;
    } else {
      FadeInAll(30);
      SetFightFlagOfWork();
      goSignal = 1;
      phase = kFight;
      step = 0;
      Manager()->RequestEvent(5);
      if (!IsReplayPlaybackMode()) SelectFightInput();
    }
    return;
  }
  const int32_t ending = StartEndingEvent();
  if (ending < 0)
    phase = kLeave;
  else
    EnterMatchEndEvent(ending);
}
