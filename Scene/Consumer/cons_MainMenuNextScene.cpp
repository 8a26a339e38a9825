// The main menu's leave: the side pads handed to the game work, then the mode of the
// decided entry set up and its first scene created (the title loop for cancel, Exit and
// the ranking, the main menu again for a restart).
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_TextIconPad.h"
#include "engine/core/application.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/legion_scene.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_task.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"

namespace {

// Ends a visit to the main menu: stores the pads chosen for the two sides, picks the next scene
// from the work's flags and cursor, and removes the menu's own scene. The sides come first because
// the entry setups read MenuSide and some replace the pads again. A leave flag outranks the
// cursor, so cancelling on a mode entry goes to the title and does not start that mode.
constexpr int32_t kTitleMenu = 3, kTitleRanking = 6;

// The routed sounds a mode must not inherit: both sides' voice and effect kinds, the
// system's menu sounds and its music.
constexpr uint32_t kStoppedSounds[][2] = {{0, 3}, {1, 3}, {0, 4}, {1, 4}, {0, 5},
                                          {1, 5}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};

// Without an application nothing is added, and the caller is not told.
template <typename Factory>
void Create(uint32_t priority = SCENE_CBase::kPriority) {
  VXWin_CApplication* application = VX_GetSystemManager()->application;
  if (!application) return;
  Factory factory;
  application->TaskList().AddTask(&factory, priority);
}

// The score, challenge, network and legion setups make no call here, so they leave the selection
// as it was.
void ModeCode(uint32_t code) { GAME_GetNetSequence()->SetFrontEndSelection(code); }

// The state is written before the scene is created, so the title loop finds it in place with its
// frame count at zero.
void StartTitle(int32_t state, uint32_t secondWord) {
  TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
  title.state = state;
  title.objectHandle = secondWord;
  title.stateFrames = 0;
  Create<SCENE_CTitleLoopFactory>();
}

// The pad that works the menus: the one that started at the title.
int32_t ActivePad() { return GAME_GetGameWork().ControllingPad; }

// Has to run before a mode writes its own record fields, such as RankingKind or Variant, because
// it initialises both records again.
void ResetRecords(GAME_CGameWork& work) {
  for (int side = 0; side < 2; ++side) {
    work.PlayerRecord[side].Init();
    work.BattleSlot[side] = GAME_CBattleSlot();
  }
}

// HandOverSides has already written pads 0 and 1 for an entry without a side panel, so a mode that
// wants the controlling pad on side 0 calls this afterwards.
void PadsFromActivePad(GAME_CGameWork& work) { work.GiveSide0ToControllingPad(); }

// The panel's sides in the game work: a side without a pad gets the other of pads 0 and 1.
void HandOverSides(const MainMenuWork& menu, GAME_CGameWork& work) {
  const int32_t side1 = menu.side1Pad, side2 = menu.side2Pad;
  // Index 1 leads only when the second side alone has a pad; with both or neither taken it is
  // index 0.
  work.MenuSide = side1 < 0 && side2 >= 0 ? 1 : 0;
  if (side1 >= 0 && side2 >= 0) {
    work.PadOfSide[0] = side1, work.PadOfSide[1] = side2;
  } else if (side1 >= 0) {
    // Pad 0 leaves pad 1 for the other side and any other pad leaves pad 0, so the two sides never
    // share one.
    work.PadOfSide[0] = side1, work.PadOfSide[1] = side1 == 0 ? 1 : 0;
  } else if (side2 >= 0) {
    work.PadOfSide[1] = side2, work.PadOfSide[0] = side2 == 0 ? 1 : 0;
  } else {
    work.PadOfSide[0] = 0, work.PadOfSide[1] = 1;
  }
  SetTextIconPad(-1);
}

// Both score entries use the same game mode. Variant is written for endless alone; otherwise it
// keeps what Init left.
void StartScoreMode(GAME_CGameWork& work, uint32_t endless) {
  ResetRecords(work);
  SetTextIconPad(work.GetSideValue(work.MenuSide));
  work.GameMode = kModeScoreAttack;
  for (GAME_CPlayerRecord& record : work.PlayerRecord) {
    record.RankingKind = 1;
    record.PresetFlag = 0;
    if (endless) record.Variant = 1;
  }
  work.SetPlayerHuman(work.MenuSide);
  Create<SCENE_CCharSelectFactory>();
}

void StartEntry(const MainMenuWork& menu, GAME_CGameWork& work) {
  switch (menu.cursor) {
    case kMainMenuArcade:
      ResetRecords(work);
      work.GameMode = kModeArcade;
      for (GAME_CPlayerRecord& record : work.PlayerRecord) record.RankingKind = record.PresetFlag = 0;
      work.SetPlayerHuman(work.MenuSide);
      Create<SCENE_CCharSelectFactory>();
      ModeCode(2);
      break;
    case kMainMenuVersus:
      ResetRecords(work);
      work.GameMode = kModeVersus;
      work.SetPlayerHuman(work.MenuSide);
      // One pad may confirm the panel alone, so each side is marked by its own pad. With only pad
      // 1 on the second side, MenuSide is 1 and side 0 gets no call.
      if (menu.side1Pad >= 0) work.SetPlayerHuman(0);
      if (menu.side2Pad >= 0) work.SetPlayerHuman(1);
      SetTextIconPad(work.GetSideValue(work.MenuSide));
      Create<SCENE_CCharSelectFactory>();
      ModeCode(5);
      break;
    case kMainMenuScore: StartScoreMode(work, 0); break;
    case kMainMenuZarnith: StartScoreMode(work, 1); break;
    case kMainMenuTraining:
      ResetRecords(work);
      work.GameMode = kModeTraining;
      work.SetPlayerHuman(work.MenuSide);
      SetTextIconPad(work.GetSideValue(work.MenuSide));
      Create<SCENE_CCharSelectFactory>();
      ModeCode(6);
      break;
    case kMainMenuChallenge:
      ResetChallengeState(GetChallengeState());
      work.ChallengeOn = 1;
      ResetRecords(work);
      work.GameMode = kModeChallenge;
      work.SetPlayerHuman(work.MenuSide);
      work.SetPlayerHuman(0);
      PadsFromActivePad(work);
      SetTextIconPad(ActivePad());
      Create<SCENE_CCharSelectFactory>();
      break;
    case kMainMenuAbyss:
      // No game mode is set and no scene created in this case; both rest with StartAbyssMode.
      StartAbyssMode(work.MenuSide);
      SetTextIconPad(ActivePad());
      ModeCode(18);
      break;
    case kMainMenuStory:
      ResetRecords(work);
      work.GameMode = kModeStory;
      work.MenuSide = 0;
      PadsFromActivePad(work);
      SetTextIconPad(ActivePad());
      // Scenario and started flag are set before the scene is queued, so they are in place when it
      // first runs.
      GAME_CAdvModeInfo::GetInstance()->scenario = GAME_CAdvModeInfo::kFromMainMenu;
      SetStoryUIStarted(1);
      Create<SCENE_CStoryUIFactory>();
      ModeCode(4);
      break;
    case kMainMenuGallery:
      work.GameMode = kModeGallery;
      work.MenuSide = 0;
      PadsFromActivePad(work);
      SetTextIconPad(ActivePad());
      Create<SCENE_CGalleryFactory>();
      ModeCode(7);
      break;
    case kMainMenuReplay:
      work.GameMode = kModeReplay;
      work.MenuSide = 0;
      SetTextIconPad(ActivePad());
      Create<SCENE_CReplayTheaterFactory>();
      ModeCode(8);
      break;
    case kMainMenuNetwork:
      work.MenuSide = 0;
      PadsFromActivePad(work);
      work.GameMode = kModeNetwork;
      SetTextIconPad(ActivePad());
      work.SetPlayerHuman(0);
      work.SetPlayerHuman(1);
      // Uses the network task's own priority instead of the scene default.
      Create<GAME_CNetworkTaskFactory>(GAME_CNetworkTask::kPriority);
      break;
    case kMainMenuLegion:
      // The legion title; its new game sets the legion mode itself before the selection.
      work.MenuSide = 0;
      PadsFromActivePad(work);
      SetTextIconPad(ActivePad());
      Create<SCENE_CLegionFactory>();
      break;
    case kMainMenuTutorial:
      work.GameMode = kModeTutorial;
      work.MenuSide = 0;
      PadsFromActivePad(work);
      SetTextIconPad(ActivePad());
      ResetRecords(work);
      work.TutorialOn = 1;
      // Must follow ResetRecords, which initialises this record.
      work.PlayerRecord[0].State = 1;
      Create<SCENE_CTutorialUIFactory>();
      ModeCode(16);
      GAME_CTutorialProgress::GetInstance()->firstEntry = 1;
      break;
    // Option and Exit have no case because NextScene sends them to the title first.
    default: break;
  }
}

}  // namespace

// If several flags are set the earliest test wins: restart, then ranking, then the title.
void SCENE_CMainMenu::NextScene() {
  const MainMenuWork& menu = *GetMainMenuWork();
  GAME_CGameWork& work = GAME_GetGameWork();
  HandOverSides(menu, work);
  if (menu.restart) {
    Create<SCENE_CMainMenuFactory>();
  } else if (menu.ranking) {
    SetTextIconPad(ActivePad());
    StartTitle(kTitleRanking, 0);
  } else if (menu.backToTitle || menu.cursor == kMainMenuOption || menu.cursor == kMainMenuExit) {
    StartTitle(kTitleMenu, 1);
    ModeCode(0);
  } else {
    StartEntry(menu, work);
  }
  // Reached on every way out, after the next scene has been chosen and before this one is removed.
  for (const auto& sound : kStoppedSounds) StopSoundCue(sound[0], sound[1]);
  Kill();
}
