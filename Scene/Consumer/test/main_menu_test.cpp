// The main menu's logic frame by frame, pads 0 and 1 held by the test through the key
// queries a person's pads answer, the menus running in the front-end frame after it; the
// leave step run on the application's task list, where the scenes it creates are read
// back. Cases written from what a player does: when keys count, the cursor, the side
// panel, the save checks and where every entry leads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Scene/Consumer/cons_GameOption.h"
#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MainOption.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_NetworkOption.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_ScreenSettingOption.h"
#include "Scene/Consumer/cons_SoundLanguageOption.h"
#include "Scene/Consumer/cons_SystemOption.h"
#include "Scene/Consumer/cons_TextIconPad.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/application.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/key_assign.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/sound_routing.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/game_state_fixture.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/legion_scene.h"
#include "game/modes/mode_scenes.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"
#include "game/online/net_sequence.h"
#include "game/online/network_task.h"
#include "game/ui/char_select_scene.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/input/pad_script.h"
#include "host/input/scripted_input.h"

namespace {

using Keys = ScriptedMenuKeys;
constexpr uint32_t kNorth = 1u << 12;

class MainMenuLogic : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    ResetGameState();
    pad1 = std::make_unique<ScriptedMenuKeys>(1);
    previousApplication = VX_GetSystemManager()->application;
    VX_GetSystemManager()->application = &app;
    CSaveSequence::GetInstance()->Reset();
    menu->visited = 1;
    menu->cursor = kMainMenuTutorial;
    NewVisit();
    beforeFrontEnd = [this] {
      pad1->Hold(held1);
      menu->Update();
    };
  }
  void TearDown() override {
    app.TaskList().DeleteAll();
    ResetGameState();  // the pads and sides the menus handed over
    VX_GetSystemManager()->application = previousApplication;
    pad1.reset();
    MenuHarness::TearDown();
  }

  // A visit whose save check is done: the save sequence would take the focus.
  void NewVisit() {
    menu->StartVisit();
    menu->saveChecked = 1;
  }
  // One frame with the masks held on pads 0 and 1 (released on the next frame).
  void Tap(uint32_t mask0, uint32_t mask1 = 0) {
    held1 = mask1;
    Frame(mask0);
    held1 = 0;
    Frame(0);
  }
  // To the first frame the entries take keys.
  void ToInput() {
    for (int i = 0; i < 100 && menu->frameCounter < MainMenuWork::kFirstInputFrame; ++i) Frame(0);
  }
  // The decide on the cursor entry once the input is open, on the menus' pad.
  void Choose(int32_t entry) {
    ToInput();
    menu->cursor = entry;
    const bool second = work.GetCurrentSidePad() == 1;
    Tap(second ? 0 : Keys::kDecide, second ? Keys::kDecide : 0);
  }
  // Runs the counts out and the leave step; answers the scene it created.
  const VX_TaskNode* Leave() {
    for (int i = 0; i < 200 && menu->exitCounter <= MainMenuWork::kLeaveAfter; ++i) Frame(0);
    EXPECT_GT(menu->exitCounter, MainMenuWork::kLeaveAfter);
    SCENE_CMainMenu scene;
    scene.NextScene();
    return app.TaskList().First();
  }
  // Takes a side on pad 0 (left or right) and decides with it.
  void TakeAndDecide(uint32_t direction) {
    for (int i = 0; i < 100 && menu->panelClock < 1; ++i) Frame(0);
    Tap(direction);
    Tap(Keys::kDecide);
  }

  MainMenuWork* menu = GetMainMenuWork();
  GAME_CGameWork& work = GAME_GetGameWork();
  std::unique_ptr<ScriptedMenuKeys> pad1;
  uint32_t held1 = 0;
  VXWin_CApplication app;
  VXWin_CApplication* previousApplication = nullptr;
};

TEST_F(MainMenuLogic, KeysCountFromFrame30AndNotDuringTheDecisionDelay) {
  for (int32_t f = 0; f < MainMenuWork::kFirstInputFrame - 1; f += 2) Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuTutorial) << "presses in the first 29 frames";
  ToInput();
  Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuArcade);
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_02.wav"}));
  menu->cursor = kMainMenuReplay;
  Tap(Keys::kDecide);
  EXPECT_EQ(menu->decisionDelay, MainMenuWork::kDecisionDelay - 1);
  for (int i = 0; i < 6; ++i) Tap(Keys::kUp);
  EXPECT_EQ(menu->cursor, kMainMenuReplay) << "presses during the delay";
  const VX_TaskNode* next = Leave();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CReplayTheater));
  EXPECT_EQ(menu->exitCounter, MainMenuWork::kLeaveAfter + 1);
}

// A pad script's "sync menu" comes at the end of the frame before the entries take keys:
// a press of the steps before it, on whichever frame, is never taken, and the first frame
// after it takes keys.
TEST_F(MainMenuLogic, ThePadScriptsMenuSyncComesBeforeTheEntriesTakeKeys) {
  SCENE_CMainMenu scene;
  beforeFrontEnd = [&] {
    pad1->Hold(held1);
    scene.Frame();
  };
  for (int parity = 0; parity < 2; ++parity) {
    std::vector<host::script::PadStep> steps;
    std::string error;
    ASSERT_EQ(host::script::ParsePadScript("sync menu\n1 -\n", &steps, &error), 1) << error;
    host::script::StartPadScript(std::move(steps));
    scene.padScriptSynced = false;
    menu->cursor = kMainMenuTutorial;
    NewVisit();
    for (int f = 0; f < 100 && host::script::PadScriptFrame() == 0; ++f) Frame(f % 2 == parity ? Keys::kDecide : 0);
    EXPECT_EQ(host::script::PadScriptFrame(), 1u) << "no sync; parity " << parity;
    EXPECT_EQ(menu->framesSinceDecide, -1) << "a press before the sync was taken; parity " << parity;
    Frame(Keys::kDown);
    EXPECT_EQ(menu->cursor, kMainMenuArcade) << "the first frame after the sync; parity " << parity;
    host::script::Reset();
  }
}

TEST_F(MainMenuLogic, TheCursorWrapsAndComesBackOnTheEntryLastUsed) {
  ToInput();
  Tap(Keys::kUp);
  EXPECT_EQ(menu->cursor, kMainMenuExit);
  EXPECT_EQ(menu->previousEntry, kMainMenuTutorial);
  EXPECT_EQ(menu->moveDirection, -1);
  Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuTutorial);
  Tap(kNorth | Keys::kDecide);
  EXPECT_EQ(menu->framesSinceDecide, -1) << "the north button ends the frame's keys";
  Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuArcade);
  menu->cursor = kMainMenuGallery;
  menu->StartVisit();
  EXPECT_EQ(menu->cursor, kMainMenuGallery);
  EXPECT_EQ(menu->previousEntry, kMainMenuGallery);
  MainMenu_ResetCursor();
  menu->StartVisit();
  EXPECT_EQ(menu->cursor, kMainMenuTutorial);
}

// Versus with one pad: it takes side 1 and decides; the computer plays side 2.
TEST_F(MainMenuLogic, VersusWithOnePadPlaysTheComputerOnSide2) {
  Choose(kMainMenuVersus);
  EXPECT_EQ(menu->sidesNeeded, 2);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 13u);
  TakeAndDecide(Keys::kLeft);
  EXPECT_EQ(menu->side1Pad, 0);
  EXPECT_EQ(menu->decisionDelay, MainMenuWork::kDecisionDelay - 1);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
  const VX_TaskNode* next = Leave();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CCharSelect));
  EXPECT_EQ(work.GameMode, uint32_t(kModeVersus));
  EXPECT_EQ(work.MenuSide, 0);
  EXPECT_EQ(work.PadOfSide[0], 0);
  EXPECT_EQ(work.PadOfSide[1], 1);
  EXPECT_EQ(work.PlayerRecord[0].State, 1u);
  EXPECT_EQ(work.PlayerRecord[1].State, 0u);
  EXPECT_EQ(GAME_GetNetSequence()->frontEndSelection, 5u);
}

// Arcade by the only pad from the right: the menu side is 1 and the pads are swapped.
TEST_F(MainMenuLogic, ArcadeFromTheRightSwapsThePads) {
  Choose(kMainMenuArcade);
  TakeAndDecide(Keys::kRight);
  EXPECT_EQ(menu->side2Pad, 0);
  Leave();
  EXPECT_EQ(work.GameMode, uint32_t(kModeArcade));
  EXPECT_EQ(work.MenuSide, 1);
  EXPECT_EQ(work.PadOfSide[1], 0);
  EXPECT_EQ(work.PadOfSide[0], 1);
  EXPECT_EQ(work.PlayerRecord[1].State, 1u);
  EXPECT_EQ(work.PlayerRecord[0].State, 0u);
}

// The menus answer the player who started at the title, whatever side the last mode left
// them on: pad 1's keys move the cursor, pad 0's do not.
TEST_F(MainMenuLogic, TheBuildGivesTheMenusToThePadThatStarted) {
  work.ControllingPad = 1;
  work.CurrentSide = 1;
  work.PadOfSide[0] = 1, work.PadOfSide[1] = 0;
  SCENE_CMainMenu scene;
  scene.Build();
  NewVisit();
  ToInput();
  Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuTutorial) << "pad 0 moved the menus";
  Tap(0, Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuArcade);
  EXPECT_EQ(work.CurrentSide, 0);
  EXPECT_EQ(work.PadOfSide[0], 1);
  EXPECT_EQ(work.PadOfSide[1], 0);
}

// Score by the only pad from the right: the tips name that pad's keys (player 1's), not
// those of the pad numbered like its side.
TEST_F(MainMenuLogic, ScoreFromTheRightNamesThePadThatTookTheSide) {
  Choose(kMainMenuScore);
  TakeAndDecide(Keys::kRight);
  Leave();
  EXPECT_EQ(work.MenuSide, 1);
  EXPECT_EQ(GetTextIconPad(), 0);
}

TEST_F(MainMenuLogic, APadHoldsOneSideAndOnlyItsDecideCounts) {
  Choose(kMainMenuArcade);
  for (int i = 0; i < 100 && menu->panelClock < 1; ++i) Frame(0);
  Tap(Keys::kDecide);
  EXPECT_EQ(menu->decisionDelay, 0) << "no side taken";
  Tap(Keys::kLeft);
  EXPECT_EQ(menu->side1Pad, 0);
  Tap(0, Keys::kRight);
  EXPECT_EQ(menu->side2Pad, -1) << "one side needed and taken";
  Tap(Keys::kLeft);
  EXPECT_EQ(menu->side1Pad, 0) << "a pad on side 1 leaves it only with right";
  TakeCues();
  Tap(0, Keys::kDecide);
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_08.wav"})) << "a pad without a side is refused";
  EXPECT_EQ(menu->decisionDelay, 0);
  Tap(Keys::kRight);
  EXPECT_EQ(menu->side1Pad, -1);
  Tap(0, Keys::kRight);
  EXPECT_EQ(menu->side2Pad, 1) << "the side is free again";
  Tap(Keys::kDecide);
  EXPECT_EQ(menu->decisionDelay, 0) << "pad 0 holds no side";
  // Versus: two pads take a side each.
  NewVisit();
  Choose(kMainMenuVersus);
  for (int i = 0; i < 100 && menu->panelClock < 1; ++i) Frame(0);
  Tap(Keys::kLeft, Keys::kLeft);
  EXPECT_EQ(menu->side1Pad, 0) << "pads are visited in order";
  Tap(0, Keys::kRight);
  EXPECT_EQ(menu->side2Pad, 1);
  Tap(0, Keys::kDecide);
  Leave();
  EXPECT_EQ(work.PadOfSide[0], 0);
  EXPECT_EQ(work.PadOfSide[1], 1);
  EXPECT_EQ(work.PlayerRecord[0].State, 1u);
  EXPECT_EQ(work.PlayerRecord[1].State, 1u);
}

TEST_F(MainMenuLogic, CancelClosesThePanelFromItsFortiethFrame) {
  Choose(kMainMenuTraining);
  for (int i = 0; i < 100 && menu->panelClock < MainMenuWork::kPanelCancelFrom - 2; ++i) Frame(0);
  Tap(Keys::kCancel);
  EXPECT_EQ(menu->sidesNeeded, 1) << "cancel within 39 frames is ignored";
  Tap(Keys::kCancel);
  EXPECT_EQ(menu->sidesNeeded, 0);
  EXPECT_EQ(menu->panelClosing, 1);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
  int frames = 1;
  while (frames < 100 && menu->panelClock >= 0) Frame(0), ++frames;
  EXPECT_EQ(frames, 20) << "the panel slides out over 20 frames";
  EXPECT_EQ(menu->panelClosing, 0);
  EXPECT_EQ(menu->exitCounter, -1);
}

TEST_F(MainMenuLogic, CancelAndExitLeaveToTheTitleMenu) {
  for (const bool exitEntry : {false, true}) {
    NewVisit();
    ToInput();
    if (exitEntry)
      Choose(kMainMenuExit);
    else
      Tap(Keys::kCancel);
    EXPECT_EQ(menu->backToTitle, exitEntry ? 0 : 1);
    GAME_GetNetSequence()->SetFrontEndSelection(9);
    const VX_TaskNode* next = Leave();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), typeid(SCENE_CTitleLoop));
    const TitleLoopState& title = GAME_CETCManager::GetInstance()->titleLoopState;
    EXPECT_EQ(title.state, 3);
    EXPECT_EQ(title.objectHandle, 1u);
    EXPECT_EQ(title.stateFrames, 0);
    EXPECT_EQ(GAME_GetNetSequence()->frontEndSelection, 0u);
    app.TaskList().DeleteAll();
  }
}

// Every entry that leaves without the panel: the game work, the mode code and the scene.
TEST_F(MainMenuLogic, EachEntryLeadsToItsMode) {
  constexpr uint32_t kModeKept = ~0u;
  struct Case {
    int32_t entry;
    uint32_t mode;
    uint32_t code;
    const std::type_info& scene;
  };
  const Case cases[] = {
      {kMainMenuTutorial, kModeTutorial, 16, typeid(SCENE_CTutorialUI)},
      {kMainMenuChallenge, kModeChallenge, 77, typeid(SCENE_CCharSelect)},
      {kMainMenuAbyss, kModeAbyss, 18, typeid(SCENE_CAbyssUI)},
      {kMainMenuStory, kModeStory, 4, typeid(SCENE_CStoryUI)},
      {kMainMenuGallery, kModeGallery, 7, typeid(SCENE_CGallery)},
      {kMainMenuReplay, kModeReplay, 8, typeid(SCENE_CReplayTheater)},
      {kMainMenuNetwork, kModeNetwork, 77, typeid(GAME_CNetworkTask)},
      // Legion's title keeps the mode; its new game sets the legion mode itself.
      {kMainMenuLegion, kModeKept, 77, typeid(SCENE_CLegion)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MainMenu_EntryLabel(c.entry));
    ResetGameState();
    work.ControllingPad = 1;  // the menus' pad: player 2 started at the title
    work.GiveSide0ToControllingPad();
    work.MenuSide = 1;
    work.PlayerRecord[1].State = 1;
    GAME_GetNetSequence()->SetFrontEndSelection(77);
    NewVisit();
    const uint32_t modeBefore = work.GameMode;
    Choose(c.entry);
    const VX_TaskNode* next = Leave();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), c.scene);
    EXPECT_EQ(work.GameMode, c.mode == kModeKept ? modeBefore : c.mode);
    EXPECT_EQ(GAME_GetNetSequence()->frontEndSelection, c.code);
    EXPECT_EQ(work.MenuSide, 0) << "no side was taken";
    EXPECT_EQ(GetTextIconPad(), 1) << "the menus' pad";
    if (c.entry == kMainMenuStory) {
      EXPECT_EQ(GetStoryUIShared()->storyUIStarted, 1u) << "no save check follows";
    }
    if (c.entry != kMainMenuReplay) {
      EXPECT_EQ(work.PadOfSide[0], 1) << "the pads from the menus' pad";
      EXPECT_EQ(work.PadOfSide[1], 0);
    }
    app.TaskList().DeleteAll();
  }
  EXPECT_EQ(GAME_CTutorialProgress::GetInstance()->firstEntry, 1u);
  EXPECT_EQ(GAME_CAdvModeInfo::GetInstance()->scenario, GAME_CAdvModeInfo::kFromMainMenu);
}

TEST_F(MainMenuLogic, TheRecordsOfTheModesThatPickFighters) {
  struct Case {
    int32_t entry;
    uint32_t mode;
    uint32_t rankingKind, variant;
  };
  for (const Case& c : {Case{kMainMenuScore, kModeScoreAttack, 1, 0}, Case{kMainMenuZarnith, kModeScoreAttack, 1, 1},
                        Case{kMainMenuTraining, kModeTraining, 0, 0}}) {
    SCOPED_TRACE(MainMenu_EntryLabel(c.entry));
    ResetGameState();
    work.PlayerRecord[1].State = 1;
    work.PlayerRecord[0].Variant = work.PlayerRecord[1].Variant = 0;
    work.BattleSlot[1].Fighter = 7;
    NewVisit();
    Choose(c.entry);
    TakeAndDecide(Keys::kLeft);
    const VX_TaskNode* next = Leave();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(typeid(*next), typeid(SCENE_CCharSelect));
    EXPECT_EQ(work.GameMode, c.mode);
    EXPECT_EQ(work.BattleSlot[1].Fighter, 0) << "the records are reset";
    EXPECT_EQ(work.PlayerRecord[1].State, 0u);
    EXPECT_EQ(work.PlayerRecord[0].State, 1u);
    for (const GAME_CPlayerRecord& record : work.PlayerRecord) {
      EXPECT_EQ(record.RankingKind, c.rankingKind);
      EXPECT_EQ(record.Variant, c.variant);
    }
    app.TaskList().DeleteAll();
  }
}

TEST_F(MainMenuLogic, ASaveCheckOnReturnsFromAModeOnceNoWindowIsOpen) {
  CSaveSequence* save = CSaveSequence::GetInstance();
  CSaveDataManager::GetInstance()->Live().SetU32(kSaveAutoSave, 1);
  MainMenu_SetVisited(0);
  menu->StartVisit();
  Frame(0);
  EXPECT_FALSE(save->IsBusy()) << "a visit from the title";
  menu->StartVisit();
  GAME_CMessageBoxParam request;
  MsgWindow_Open(GetMessageWindow(0), request);
  Frame(0);
  EXPECT_FALSE(save->IsBusy()) << "a window is open";
  MsgWindow_Close(GetMessageWindow(0));
  Frame(0);
  EXPECT_TRUE(save->IsBusy());
  save->Reset();
  Frame(0);
  EXPECT_FALSE(save->IsBusy()) << "once a visit";
}

TEST_F(MainMenuLogic, TheKeysOfTheEntryListAreDeadWhileTheOptionsAreOpen) {
  Choose(kMainMenuOption);
  CMainOptionManager* options = GetMainOptionManager();
  EXPECT_EQ(options->active, 1);
  EXPECT_EQ(menu->decisionDelay, 0) << "the scene stays";
  Tap(Keys::kCancel);
  Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, kMainMenuOption);
  EXPECT_EQ(menu->backToTitle, 0);
}

// The leave stops the sounds a mode must not inherit: the menu's own cue among them.
TEST_F(MainMenuLogic, TheLeaveStopsTheMenusSounds) {
  Choose(kMainMenuReplay);
  for (int i = 0; i < 200 && menu->exitCounter <= MainMenuWork::kLeaveAfter; ++i) Frame(0);
  PlayMenuSE_00();
  uint32_t list = 0;
  ASSERT_EQ(GetRoutedChannel(GetSoundRouting(), &list, kSoundOwnerSystem, 2), 1);
  VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
  ASSERT_NE(channel, nullptr);
  auto sounding = [&] {
    int n = 0;
    for (uint32_t i = 0; i < channel->GetCount(); ++i) n += channel->GetSound(i)->GetState() != VX_CSoundPlayer::kIdle;
    return n;
  };
  EXPECT_EQ(sounding(), 1);
  SCENE_CMainMenu scene;
  scene.NextScene();
  EXPECT_EQ(sounding(), 0);
}

// An option menu that needs the menu built again sets the restart flag with a delay of 18:
// the menu leaves for a new main menu, the cursor still on Option.
TEST_F(MainMenuLogic, ARestartBuildsTheMenuAgainWithTheCursorKept) {
  Choose(kMainMenuOption);
  menu->restart = 1;
  menu->decisionDelay = MainMenuWork::kDecisionDelay;
  GetUIInputState()->ResetUIState();  // the scene base closes the menus before the leave
  const VX_TaskNode* next = Leave();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CMainMenu));
  NewVisit();
  EXPECT_EQ(menu->cursor, kMainMenuOption);
}

// The option hub over the menu: opened by Option, closed by Exit or cancel, each close
// comparing the snapshot of its opening with the options, keys and display words then.
class MainOptionHub : public MainMenuLogic {
 protected:
  void SetUp() override {
    MainMenuLogic::SetUp();
    CSaveDataManager::GetInstance()->Live().SetU32(kSaveAutoSave, 1);
    Choose(kMainMenuOption);
    Frames(CMenuItemManager::kFirstInputFrame);
    TakeCues();
  }
  // Decides the hub's item with the label.
  void DecideItem(const char* label) {
    for (int32_t i = 0; i < CMainOptionManager::kItems; ++i)
      if (std::string(hub->items[i].label.text) == label) hub->cursor = i;
    Tap(Keys::kDecide);
  }
  CMainOptionManager* hub = GetMainOptionManager();
  CSaveSequence* save = CSaveSequence::GetInstance();
};

TEST_F(MainOptionHub, ClosingAsksForASaveCheckOnlyWhenSomethingChanged) {
  CSaveDataBlock& live = CSaveDataManager::GetInstance()->Live();
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"nothing", [] {}},
      {"a pad key", [] { GAME_SetPadAssign(1, 2, GAME_GetPadAssign(1, 3)); }},
      {"a keyboard key", [] { GAME_SetKeyAssign(0, 5, GAME_GetKeyAssign(0, 5) == 0x30 ? 0x31 : 0x30); }},
      {"the network side", [&] { live.SetU32(232518 * 4, live.GetU32(232518 * 4) ^ 1); }},
      {"the text language", [&] { live.SetU32(22 * 4, live.GetU32(22 * 4) ^ 1); }},
      {"the screen's height", [this] { work.Display.ResolutionHeight[1] += 8; }},
  };
  for (const auto& c : changes) {
    for (const bool byCancel : {false, true}) {
      SCOPED_TRACE(std::string(c.change) + (byCancel ? ", cancel" : ", exit"));
      save->Reset();
      GetUIInputState()->ResetUIState();  // the sequence's focus goes with it
      if (!hub->active) Choose(kMainMenuOption), Frames(CMenuItemManager::kFirstInputFrame);
      ASSERT_EQ(hub->active, 1);
      c.make();
      if (byCancel)
        Tap(Keys::kCancel);
      else
        DecideItem("MOP_Exit");
      EXPECT_EQ(hub->closing, 1) << "the close delay runs";
      EXPECT_EQ(save->IsBusy(), std::string(c.change) != "nothing");
      Frames(CMainOptionManager::kCloseDelay);
      EXPECT_EQ(hub->active, 0);
    }
  }
}

// Each area opens its menu over the hub, which stays open without the focus and takes it
// back when that menu closes; key configuration opens for the active pad's player.
TEST_F(MainOptionHub, EachAreaOpensItsMenuOverTheHub) {
  const struct {
    const char* label;
    CMenuItemManager* menu;
  } areas[] = {{"MOP_SystemOption", GetSystemOptionManager()},   {"MOP_GameOption", GetGameOptionManager()},
               {"MOP_ScreenSetting", GetScreenSettingOptionManager()},
               {"MOP_SoundAndLanguage", GetSoundLanguageOptionManager()},
               {"MOP_NetworkOption", GetNetworkOptionManager()}};
  // What the menu was built with: leaving an area rebuilds nothing.
  GetSoundRouting()->loadedSystemVoice = CSaveDataManager::GetInstance()->Live().GetU32(kSaveSystemVoice);
  GetResidentGroup_Johchu()->language = CSaveDataManager::GetInstance()->Live().GetI32(kSaveLanguage);
  for (const auto& area : areas) {
    TakeCues();
    DecideItem(area.label);
    EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_04.wav"})) << area.label;
    EXPECT_EQ(area.menu->active, 1) << area.label;
    EXPECT_EQ(hub->active, 1);
    EXPECT_EQ(hub->HasFocus(), 0);
    Frames(CMenuItemManager::kFirstInputFrame);
    Tap(Keys::kCancel);
    Frames(10);
    EXPECT_EQ(area.menu->active, 0) << area.label;
    EXPECT_EQ(hub->HasFocus(), 1) << area.label;
    Frames(CMenuItemManager::kRegainLockout);
  }
  EXPECT_EQ(menu->restart, 0);
  DecideItem("MOP_KeyConfig");
  EXPECT_EQ(IsKeyConfigMenuFocused(), 1);
  EXPECT_EQ(GetKeyConfigKeyboardPlayer(0), work.GetCurrentSidePad());
  Frames(CMenuItemManager::kFirstInputFrame);
  Tap(Keys::kBack);
  Frames(14);
  EXPECT_EQ(IsKeyConfigMenuFocused(), 0);
  EXPECT_EQ(hub->HasFocus(), 1) << "back on the hub";
}

// Ranking: the menu leaves 18 frames plus its exit count later for the ranking pages, the
// hub locked and closed by the scene change without its comparison.
TEST_F(MainOptionHub, RankingLeavesForTheRankingPagesWithoutASaveCheck) {
  GAME_SetKeyAssign(0, 5, 0x30);
  save->Reset();
  DecideItem("MOP_Ranking");
  EXPECT_EQ(menu->ranking, 1);
  EXPECT_EQ(menu->decisionDelay, MainMenuWork::kDecisionDelay - 1);
  EXPECT_GE(hub->focusLockout, CMainOptionManager::kRankingLockout - 2);
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_00.wav"}));
  Tap(Keys::kCancel);
  EXPECT_EQ(hub->active, 1) << "the hub's keys are locked";
  int frames = 3;
  while (frames < 200 && menu->exitCounter <= MainMenuWork::kLeaveAfter) Frame(0), ++frames;
  EXPECT_EQ(frames, MainMenuWork::kDecisionDelay + MainMenuWork::kLeaveAfter) << "frames after the decide";
  GetUIInputState()->ResetUIState();  // the scene base before the leave
  EXPECT_EQ(hub->active, 0);
  const VX_TaskNode* next = Leave();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(SCENE_CTitleLoop));
  EXPECT_EQ(GAME_CETCManager::GetInstance()->titleLoopState.state, 6);
  EXPECT_EQ(GAME_CETCManager::GetInstance()->titleLoopState.objectHandle, 0u);
  EXPECT_FALSE(save->IsBusy());
}

}  // namespace
