// The round sequence's per-frame step: the challenger and title-demo checks, the mission
// overlay, the phase handlers, the lesson control text and the event-skip prompt; with
// the auxiliary operations (skip, fade wait, special call) and the announcements.
#include "Scene/Battle/battle_sequence.h"

#include "Scene/Battle/battle_sequence_internal.h"
#include "engine/render/text_queue.h"
#include "game/arcade/credit_task.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/online/network_mode.h"
#include "game/online/replay_data.h"

using namespace battle_sequence;

namespace {

constexpr uint32_t kStartKey = 0x1000000;
// Game-work flag bit 16: the sequence's phase handlers hold.
constexpr uint32_t kWorkHoldsSequence = 0x10000;

const char* const kAnnouncementNames[] = {
    "CPEF_FINISH",   "CPEF_DISTORTIONFINISH", "CPEF_ASTRALFINISH", "CPEF_TIMEUP",     "CPEF_WIN",
    "CPEF_LOSE",     "CPEF_DKO",              "CPEF_DRAW",         "CPEF_PERFECT",    "CPEF_SCORECALC",
    "CPEF_ROUNDSTART", "CPEF_REBELACTION",    "CPEF_REBELACTION",  "CPEF_321ACTION",  "CPEF_SUCCESS",
    "CPEF_TUTORIALCLEAR", "CPEF_CHALLENGECLEAR"};

// The event-skip prompt of languages 4 (French) to 7 (Spanish).
constexpr int kFirstTranslatedLanguage = 4;
constexpr int kLastTranslatedLanguage = 7;
const char* const kTranslatedSkipPrompts[] = {"PASSER SC@NE [TOUCHE START]", "SALTA EVENTO [PULSANTE START]",
                                              "EVENT #BERSPRINGEN [START-TASTE]", "SALTAR EVENTO [BOT$N START]"};
// Bit 0 of the mission runtime's message state: no message window is open.
constexpr uint32_t kNoMessageWindow = 0x1;

}  // namespace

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
  GAME_CMissionModeInfo* mission = Mission();
  if (IsMission()) mission->AdvanceGuideText();
  if (mission->titleEnabled) {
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
        UpdateMissionIntro();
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
  if ((flags & kLesson) && (phase == kRoundCall || phase == kRoundEnd)) ClearControlText();
  if (work.GameMode == kModeAbyss) {
    AbyssState* abyss = GetAbyssState();
    abyss->StepIntrusion();
    abyss->StepBattle();
    abyss->frameTicked = 0;
  }
  if ((phase == kIntroEvent && step == 2) || (phase == kMatchEndEvent && step == 0)) ShowEventSkipPrompt();
  return 1;
}

void BATTLE_CSequence::ShowEventSkipPrompt() {
  if (flags & kLesson) {
    // The lesson's teaching text stands in for the prompt while its message window is up.
    if (!(Mission()->messageState & kNoMessageWindow)) {
      SetControlText("CTRL_TUT_Teach");
      GAME_SetMenuKeyContext(4);
    }
    return;
  }
  if (flags & (kEventLeftWithStart | kChallenge)) return;
  const int language = GAME_GetLanguageIndex();
  const char* prompt = language >= kFirstTranslatedLanguage && language <= kLastTranslatedLanguage
                           ? kTranslatedSkipPrompts[language - kFirstTranslatedLanguage]
                           : "EVENT SKIP [START BUTTON]";
  // The system font draws the accented letters from glyph codes 5 to 7.
  char text[40] = {};
  for (size_t i = 0; prompt[i] && i + 1 < sizeof text; ++i) {
    const char c = prompt[i];
    text[i] = c == '@' ? '\x05' : c == '#' ? '\x06' : c == '$' ? '\x07' : c;
  }
  VX_TextDrawParam param;
  param.flags = kTextAlignRight;
  KS_DrawSystemText(text, 1220.0f, 700.0f, &param);
}

bool BATTLE_CSequence::IsSkipPressed() const {
  // A recorded battle (a network match among them) and its playback must come out alike on
  // every machine and in every playback, and only a machine's own menu keys could ask for
  // the skip: there nothing skips.
  if (IsReplayRecording() || IsReplayPlaybackMode()) return false;
  GAME_CGameWork& work = Work();
  VX_SystemManager* system = VX_GetSystemManager();
  for (int side = 0; side < 2; ++side) {
    if (!work.IsPlayerHuman(side)) continue;
    const GAME_KeyControler* keys = system->GetMenuKeyControlerOfSide(side);
    if (!keys) continue;
    const int pad = work.GetSideValue(side);
    const uint32_t mask = GAME_GetAttackMask0(pad) | GAME_GetAttackMask1(pad) | GAME_GetAttackMask2(pad) |
                          GAME_GetAttackMask3(pad) | GAME_GetButtonMaskCfg4(pad) | kStartKey;
    if (keys->TestTrigger(mask)) return true;
  }
  return false;
}

bool BATTLE_CSequence::IsWaitingForFade() {
  if (!(flags & kWaitingForFade)) return false;
  if (ScreenLayersFading()) return true;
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
