// The network menus' shared state by hand from its rules: each command's effect and its
// bookkeeping, the input lock across menus (and a full ring releasing a menu's own lock),
// the entrance menus' navigation over hidden items, their events and the banner's slide,
// the condition menus' values, bounds and events, and the quick-search wait's cancel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/application.h"
#include "game/framework/game_env.h"
#include "game/framework/system_manager.h"
#include "game/online/network_condition_menus.h"
#include "game/online/network_mode.h"
#include "game/online/network_room_list_menus.h"
#include "game/online/room_queries.h"
#include "game/online/search_results.h"
#include "game/online/network_top_menus.h"
#include "game/online/network_ui.h"
#include "game/online/network_ui_scene.h"

namespace {

using Keys = ScriptedMenuKeys;
using Event = std::vector<int32_t>;  // code, arg1, arg2

// Drives the menus the way the game does, by command number and scripted key, and checks what
// comes back: the shared state, the events queued for the network task and the sound cues. All of
// that state is process-wide, so it is put back both before and after each test, and a test that
// stops halfway leaves nothing to the next one.
class NetworkUI : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Reset();
  }
  void TearDown() override {
    CloseAllNetworkMenus();
    Reset();
    MenuHarness::TearDown();
  }
  // Only the cursor and the scroll of a menu are put back here. The values of its rows outlive a
  // test, which is why the condition menu tests call RevertItemValues themselves.
  static void Reset() {
    *GetNetworkUIState() = NetworkUIState{};
    GAME_GetNetworkModeWork()->ClearEvents();
    // Each menu reopens on the item last chosen: a test starts them where a fresh process has them.
    for (CMenuItemManager* menu : NetworkMenuTable()) menu->cursor = menu->scroll = 0;
  }
  static NetworkUIState& State() { return *GetNetworkUIState(); }
  // Passes -1 for both extra arguments, as the checks here concern the command number alone.
  static void Command(int32_t command) { State().OpenMenu(command, -1, -1); }
  // Reading empties the queue, so a second call returns only what was posted since the first. A
  // check that no event came also uses up whatever was there.
  static std::vector<Event> Events() {
    std::vector<Event> out;
    GAME_CNetworkUIEvent e;
    while (GAME_GetNetworkModeWork()->PopEvent(&e)) out.push_back({int32_t(e.code), e.arg1, e.arg2});
    return out;
  }
  // Drains the queue just as Events does; a test that needs the arguments as well has to call
  // Events instead.
  static std::vector<int32_t> Codes() {
    std::vector<int32_t> out;
    for (const Event& e : Events()) out.push_back(e[0]);
    return out;
  }
  // Opens through the command and waits out the menu's first frames without input.
  void Open(int32_t command) {
    Command(command);
    // A freshly opened menu ignores keys for its first frames. Without this wait the next Press
    // would be lost and the test would fail for the wrong reason.
    Frames(CMenuItemManager::kFirstInputFrame + 1);
    // Sounds made while opening are thrown away, so a later TakeCues holds only those of the keys
    // under test.
    TakeCues();
  }
  static std::string Focus() { return GetUIExclusiveName()->text; }
};

TEST_F(NetworkUI, EachCommandOpensItsMenuAndRecordsItself) {
  const struct {
    int32_t command;
    CMenuItemManager* menu;
  } cases[] = {{4, GetNetworkTopMenu()},        {5, GetPlayerMatchMenu()},       {6, GetPlayerMatchCustomMenu()},
               {9, GetPlayerMatchCreateMenu()}, {11, GetRankedMatchTopMenu()}, {16, GetAdhocTopMenu()}};
  for (const auto& c : cases) {
    // The lock, the command and the frame count start at values the command must overwrite, so a
    // pass cannot come from a fresh state. The 77 has to turn up again as the previous command.
    State().inputLock = 1;
    State().command = 77;
    State().commandFrames = 500;
    Command(c.command);
    EXPECT_EQ(FindActiveNetworkMenu(), c.menu) << c.command;
    int32_t open = 0;
    // The table is read with a null check, so an entry without a menu counts as closed.
    for (CMenuItemManager* menu : NetworkMenuTable()) open += menu && menu->active ? 1 : 0;
    EXPECT_EQ(open, 1) << c.command << ": the others are closed first";
    EXPECT_EQ(State().inputLock, 0u) << c.command << ": opening a network menu releases the lock";
    EXPECT_EQ(State().command, uint32_t(c.command));
    EXPECT_EQ(State().previousCommand, 77u);
    EXPECT_EQ(State().commandFrames, 0u);
    EXPECT_EQ(Focus(), c.menu->name.text);
  }
}

TEST_F(NetworkUI, LockReleaseAndCloseLeaveTheBookkeepingAlone) {
  Command(4);
  // A marker value: 9 must survive the lock, the release and the close, while a recorded command
  // would set the count back to 0.
  State().commandFrames = 9;
  Command(2);
  EXPECT_EQ(State().inputLock, 1u);
  Command(1);
  EXPECT_EQ(State().inputLock, 0u);
  Command(3);
  EXPECT_EQ(FindActiveNetworkMenu(), nullptr);
  EXPECT_EQ(State().command, 4u);
  // Command 4 was the first after the reset, so the previous command is still 0. Had 2, 1 or 3
  // been recorded, a 4 or a later number would stand here.
  EXPECT_EQ(State().previousCommand, 0u);
  EXPECT_EQ(State().commandFrames, 9u);
}

TEST_F(NetworkUI, UnknownCommandsOnlyKeepTheBookkeeping) {
  Command(5);
  // An unknown number is still recorded and moves the last one to previousCommand: after 0 comes
  // 17, with 0 as the previous one. The command is stored unsigned, so -3 is compared as
  // 4294967293. The menu opened by 5 must stay open through all of them.
  for (int32_t unknown : {0, 17, 22, 27, 99, -3}) {
    const NetworkUIState before = State();
    Command(unknown);
    EXPECT_EQ(FindActiveNetworkMenu(), GetPlayerMatchMenu()) << unknown;
    EXPECT_EQ(State().command, uint32_t(unknown));
    EXPECT_EQ(State().previousCommand, before.command);
    EXPECT_EQ(State().inputLock, before.inputLock);
    EXPECT_EQ(State().scenePresent, before.scenePresent);
  }
  EXPECT_TRUE(Events().empty());
}

TEST_F(NetworkUI, TheQuickSearchWaitClosesEverythingAndReleases) {
  Command(4);
  State().inputLock = 1;
  // Like 3 this closes every menu, but it also releases the lock and records itself, since the
  // wait counts as a state of its own with its own frame count.
  Command(15);
  EXPECT_EQ(FindActiveNetworkMenu(), nullptr);
  EXPECT_EQ(State().inputLock, 0u);
  EXPECT_EQ(State().command, 15u);
  EXPECT_EQ(State().previousCommand, 4u);
}

TEST_F(NetworkUI, TheChatRestrictionNoteShowsOnceOverTheTopMenu) {
  // The command only raises a flag; no window opens until a menu that looks at the flag is opened.
  Command(25);
  EXPECT_EQ(State().chatRestrictionPending, 1u);
  EXPECT_EQ(State().command, 25u);
  Command(5);
  EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0))) << "only the top menu shows it";
  Command(4);
  EXPECT_TRUE(MsgWindow_IsOpen(GetMessageWindow(0)));
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "NETMSG_ChatRestriction");
  // The flag is cleared as the window opens. That is what keeps the note from coming back when
  // command 4 is given again below.
  EXPECT_EQ(State().chatRestrictionPending, 0u);
  EXPECT_EQ(Focus(), "MsgWindow");
  Command(3);
  EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0))) << "close-all closes message window 0";
  Command(4);
  EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0)));
}

TEST_F(NetworkUI, TheSceneIsCreatedOnceAndADropWithoutOneAnswersAtOnce) {
  // With no scene there is nobody to post the closed event later, so the command has to post it
  // itself, or the task would wait for it forever.
  Command(24);
  EXPECT_EQ(Events(), (std::vector<Event>{{63, -1, -1}})) << "no scene: the closed event comes at once";
  EXPECT_EQ(State().command, 24u);
  // The scene is added to the current application's task list, so a local application stands in
  // for the real one and the list can be searched afterwards.
  VXWin_CApplication application;
  VXWin_CApplication* saved = VX_GetSystemManager()->application;
  VX_GetSystemManager()->application = &application;
  Command(23);
  Command(23);
  EXPECT_EQ(State().scenePresent, 1u);
  int32_t scenes = 0;
  // Counts tasks by their type and their priority, so a scene queued at another priority would not
  // be counted and the check would fail.
  for (VX_TaskNode* node = application.TaskList().First(); node; node = VX_TaskList::Next(node))
    scenes += dynamic_cast<SCENE_CNetworkUI*>(node) && node->priority == SCENE_CBase::kPriority ? 1 : 0;
  EXPECT_EQ(scenes, 1) << "a second 23 adds no second scene";
  // With a scene running, the command only clears scenePresent and posts nothing; event 63 is left
  // to the scene.
  Command(24);
  EXPECT_EQ(State().scenePresent, 0u);
  EXPECT_TRUE(Events().empty()) << "the scene posts the closed event as it leaves";
  // The tasks are deleted while their application is still the current one. Only then does the
  // saved pointer go back, which must happen before the local application goes out of scope.
  application.TaskList().DeleteAll();
  VX_GetSystemManager()->application = saved;
}

TEST_F(NetworkUI, ALockedChoiceFreezesEveryNetworkMenuUntilTheTaskAnswers) {
  Open(11);
  Press(Keys::kDown);
  Press(Keys::kDecide);  // custom match: the ranked custom menu opens over the top menu
  ASSERT_EQ(Focus(), "Ranked Match Custom Menu");
  EXPECT_TRUE(Events().empty()) << "opening the condition menu posts nothing";
  // The custom menu has just opened and has its own first frames without input, so the wait of
  // Open does not cover it.
  Frames(CMenuItemManager::kFirstInputFrame + 1);
  Press(Keys::kDecide);
  EXPECT_EQ(Codes(), std::vector<int32_t>{37});
  EXPECT_EQ(State().inputLock, 1u);
  // Each key would leave its own trace if it got through: a second decide would post an event, a
  // cancel would close the custom menu and a down would move its cursor. The three checks after
  // the loop look for one each.
  for (uint32_t key : {Keys::kDecide, Keys::kCancel, Keys::kDown}) {
    Press(key);
    Frame();
  }
  EXPECT_TRUE(Events().empty()) << "both menus are frozen";
  EXPECT_EQ(GetRankedMatchCustomMenu()->cursor, 0);
  EXPECT_TRUE(GetRankedMatchCustomMenu()->active);
  // Stands for the task's answer: the menus stay frozen until something gives the release command.
  Command(1);
  Press(Keys::kDown);
  EXPECT_EQ(GetRankedMatchCustomMenu()->cursor, 1) << "the release lets the menu move again";
}

TEST_F(NetworkUI, OpeningTheQuickCharacterSelectKeepsTheLock) {
  Command(4);
  State().inputLock = 1;
  // Unlike the menu commands in the first test, 10 is recorded without touching the lock, so a
  // choice already under way stays protected.
  Command(10);
  EXPECT_EQ(State().inputLock, 1u);
  EXPECT_EQ(State().command, 10u);
}

TEST_F(NetworkUI, AFullRingDropsTheChoiceAndTheMenuReleasesItsOwnLock) {
  Open(4);
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  // The ring holds 128 events and each of these pushes must succeed, so the next one, made by the
  // menu, is the first to fail.
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(work->PushEvent(5, i, -1));
  Press(Keys::kDecide);
  EXPECT_EQ(State().inputLock, 0u) << "nothing would answer the lost event";
  // Exactly 128 shows that the menu's event was dropped and overwrote none of the others. Reading
  // them also makes room for the second try.
  EXPECT_EQ(Events().size(), 128u);
  Press(Keys::kDecide);
  EXPECT_EQ(Events(), (std::vector<Event>{{1, -1, -1}})) << "the menu is still usable";
  EXPECT_EQ(State().inputLock, 1u);
}

// The room list closes every menu as it searches again; a search request lost to a full
// ring leaves the list open and usable instead of no menu at all.
TEST_F(NetworkUI, ALostSearchAgainKeepsTheRoomListOpen) {
  Open(7);
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  // The ring is filled to its last place again, so that the search request cannot be posted.
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(work->PushEvent(5, i, -1));
  Press(Keys::kStart);
  // The menus may close only once the request is in the ring. Closing first would leave the player
  // with no menu and the task with no event to act on.
  EXPECT_EQ(FindActiveNetworkMenu(), GetPlayerMatchRoomListMenu());
  EXPECT_EQ(State().inputLock, 0u);
  EXPECT_EQ(Events().size(), 128u);
  Press(Keys::kStart);
  EXPECT_EQ(Codes(), std::vector<int32_t>{19});
  EXPECT_EQ(FindActiveNetworkMenu(), nullptr);
  EXPECT_EQ(State().inputLock, 1u);
}

TEST_F(NetworkUI, TheTopMenuWalksPastItsHiddenItems) {
  Open(4);
  EXPECT_EQ(GetNetworkTopMenu()->cursor, 0);
  // The first press goes from item 0 to 1; the second would reach 2, which is hidden, and goes on
  // to 3.
  Press(Keys::kDown);
  Frame();
  Press(Keys::kDown);
  EXPECT_EQ(GetNetworkTopMenu()->cursor, 3) << "down from player match lands on the leaderboards";
  Press(Keys::kDecide);
  EXPECT_EQ(Codes(), std::vector<int32_t>{4}) << "the item index plus one, hidden items counted";
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_02.wav", "zmmse_02.wav", "zmmse_00.wav"}));
  // The choice left the lock on, and this opening releases it. The cursor is not reset, so the
  // walk goes on from item 3.
  Command(4);
  Frames(CMenuItemManager::kFirstInputFrame + 1);
  EXPECT_EQ(GetNetworkTopMenu()->cursor, 3) << "the menu reopens on the item last chosen";
  // The item after 3 is hidden, so the step passes it and comes round to 0.
  Press(Keys::kDown);
  EXPECT_EQ(GetNetworkTopMenu()->cursor, 0) << "and wraps past the hidden last item";
  Frame();
  Press(Keys::kUp);
  EXPECT_EQ(GetNetworkTopMenu()->cursor, 3) << "up from ranked match wraps to the leaderboards";
}

TEST_F(NetworkUI, EveryChoiceOfTheEntranceMenusPostsItsEventUnderTheLock) {
  const struct {
    int32_t command;
    int32_t downs;
    uint32_t key;
    int32_t event;
  } cases[] = {{4, 0, Keys::kDecide, 1},  {4, 1, Keys::kDecide, 2},  {4, 0, Keys::kCancel, 0},
               {5, 0, Keys::kDecide, 6},  {5, 1, Keys::kDecide, 7},  {5, 2, Keys::kDecide, 8},
               {5, 0, Keys::kCancel, 9},  {11, 0, Keys::kDecide, 37}, {11, 0, Keys::kCancel, 41},
               {16, 0, Keys::kDecide, 6}, {16, 1, Keys::kDecide, 8}, {16, 0, Keys::kCancel, 9}};
  for (const auto& c : cases) {
    // Opening also releases the lock left by the case before; otherwise every case after the first
    // would be frozen.
    Open(c.command);
    CMenuItemManager* menu = FindActiveNetworkMenu();
    // The menus remember their last item, so without this the downs would be counted from where an
    // earlier case stopped.
    menu->cursor = 0;
    for (int i = 0; i < c.downs; ++i) {
      Press(Keys::kDown);
      Frame();
    }
    // Drops the sounds of the steps down, leaving only the one for the chosen key to compare.
    TakeCues();
    Press(c.key);
    EXPECT_EQ(Codes(), std::vector<int32_t>{c.event}) << c.command << " " << c.downs;
    EXPECT_EQ(State().inputLock, 1u) << c.command;
    EXPECT_EQ(TakeCues(), std::vector<std::string>{c.key == Keys::kCancel ? "zmmse_01.wav" : "zmmse_00.wav"});
    EXPECT_EQ(FindActiveNetworkMenu(), menu) << "cancel leaves the menu open: the task decides";
  }
}

TEST_F(NetworkUI, TheAdhocNameChoiceAndTheRankedQuickMatch) {
  Open(16);
  // The third item is the exception among the choices: it plays the decide sound but posts no
  // event and takes no lock, so the menu stays usable without an answer from the task.
  GetAdhocTopMenu()->cursor = 2;
  Press(Keys::kDecide);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(State().inputLock, 0u);
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_00.wav"});
  // Each field is filled with 7 first, so that a field the quick match fails to write shows up
  // instead of passing on an old value.
  GAME_GetNetworkModeWork()->rankSearch = {7, 7, 7, 7};
  Open(11);
  GetRankedMatchTopMenu()->cursor = 0;
  Press(Keys::kDecide);
  EXPECT_EQ(Codes(), std::vector<int32_t>{37});
  const GAME_CNetworkModeWork::RankSearch& s = GAME_GetNetworkModeWork()->rankSearch;
  EXPECT_EQ(std::vector<uint32_t>({s.areaOnly, s.mode, s.rttChoice, s.incompleterFilter}),
            std::vector<uint32_t>({0, 3, 0, 0}));
}

TEST_F(NetworkUI, AnOldCatalogIsRefusedRankedPlayWithoutTheLock) {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  const int32_t saved = env->NewestVersion;
  // With -1 the player's catalog counts as too old, which is checked before the event is posted or
  // the lock taken.
  env->NewestVersion = -1;
  Open(4);
  GetNetworkTopMenu()->cursor = 0;
  Press(Keys::kDecide);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(State().inputLock, 0u);
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "NTTP_YourCatalogVersionIsOld");
  EXPECT_TRUE(MsgWindow_IsOpen(GetMessageWindow(0)));
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_04.wav", "zmmse_08.wav"})) << "the window's and the refusal's";
  // The environment is shared by the whole process. The checks since the change are all EXPECT, so
  // a failed one still gets here; an ASSERT among them would leave -1 behind for later tests.
  env->NewestVersion = saved;
  EXPECT_EQ(env->RoomSettingsIndexA, 0) << "the top menu's open sets the ranked catalog version";
}

TEST_F(NetworkUI, TheBannerSlidesOnlyWhenThePageChanges) {
  // Both banners travel the 710 between -394 and 316 in 16 frames, the distance growing with the
  // square of the time. At frame 4 that is (4/16) squared, or 1/16 of 710; at frame 8 it is a
  // quarter, 177.5, which puts the old banner at 316 - 177.5 = 138.5 and the new one at -394 +
  // 177.5 = -216.5.
  const struct {
    uint32_t frame;
    float previous, current;
  } at[] = {{0, 316.0f, -394.0f}, {4, 316.0f - 710.0f / 16.0f, 316.0f - 710.0f * 15.0f / 16.0f},
            {8, 138.5f, -216.5f}, {16, -394.0f, 316.0f}};
  for (const auto& a : at) {
    EXPECT_FLOAT_EQ(NetworkBannerAt(a.frame).previousX, a.previous) << a.frame;
    EXPECT_FLOAT_EQ(NetworkBannerAt(a.frame).currentX, a.current) << a.frame;
  }
  Command(5);
  EXPECT_EQ(State().bannerPage, 3u);
  // Puts the first slide at its end, so the 0 checked below can only come from a new slide
  // starting.
  State().bannerFrame = 16;
  Command(4);
  EXPECT_EQ(State().bannerPage, 1u);
  EXPECT_EQ(State().previousBannerPage, 3u);
  EXPECT_EQ(State().bannerFrame, 0u) << "player match to network mode slides";
  // Each drawing moves the slide on by a frame; 20 drawings go past the end to show that the count
  // holds there.
  for (int i = 0; i < 20; ++i) DrawNetworkBanner();
  EXPECT_EQ(State().bannerFrame, 16u) << "the slide stops at 16";
  Command(4);
  EXPECT_EQ(State().bannerFrame, 16u) << "reopening the same page does not replay it";
  EXPECT_EQ(State().previousBannerPage, 3u);
  Command(11);
  EXPECT_EQ(State().bannerPage, 2u);
  EXPECT_EQ(State().previousBannerPage, 1u);
}

TEST_F(NetworkUI, TheCustomSearchStoresItsConditionsAndSendsAnyCatalogAsMinusOne) {
  Open(6);
  CPlayerMatchCustomMenu* menu = GetPlayerMatchCustomMenu();
  menu->cursor = 0;
  // The rows keep their values from one opening to the next, and so from one test to the next; the
  // checks below need them at their starting values.
  menu->RevertItemValues();
  Press(Keys::kDown);
  // After a step down, sideways keys are held off for a while. The wait lets that pass, or the
  // right press would not change the row.
  Frames(MenuKeyRepeat::kAxisLock + 2);
  Press(Keys::kRight);
  EXPECT_EQ(menu->cursor, 1);
  EXPECT_EQ(menu->rows[1].value, 1) << "right steps the rounds";
  Press(Keys::kStart);
  EXPECT_EQ(Codes(), std::vector<int32_t>{10}) << "start searches from any item";
  const GAME_CNetworkModeWork::PlayerSearch& s = GAME_GetNetworkModeWork()->playerSearch;
  EXPECT_EQ(s.rounds, 1u);
  EXPECT_EQ(s.roundTime, 0u);
  // Zero is a valid catalog version elsewhere, so an unset catalog item has to be sent as a value
  // no room can carry.
  EXPECT_EQ(s.catalogVersion, -1) << "the catalog item at 0 is no filter";
  // Also releases the lock taken by the search, so that the cancel below is heard.
  Open(6);
  EXPECT_EQ(menu->rows[1].value, 1) << "a later opening keeps the values";
  Press(Keys::kCancel);
  EXPECT_EQ(Codes(), std::vector<int32_t>{11});
  EXPECT_TRUE(menu->active);
}

// Row 2 holds the members, row 3 the spectators and row 4 the private slots, and BoundSlots is
// given the row that changed. The cases fit two limits, neither below 0: spectators up to members
// less private slots less 1, with the private slots counted as at least 1, and private slots up to
// members less spectators less 1. With 6 members and 2 private slots that allows 6 - 2 - 1 = 3
// spectators.
TEST_F(NetworkUI, TheRoomsSlotsBoundEachOther) {
  CPlayerMatchCreateMenu* menu = GetPlayerMatchCreateMenu();
  Open(9);
  CMenuItem* rows = menu->rows;
  EXPECT_EQ(rows[2].value, 2);
  EXPECT_EQ(rows[3].max, 0) << "two members: no spectators";
  EXPECT_EQ(rows[4].max, 1);
  rows[4].value = 1;
  menu->BoundSlots(4);
  EXPECT_EQ(rows[3].max, 0) << "one private slot keeps the spectators at 0";
  const struct {
    int32_t members, spectators, privates, changed;
    int32_t spectatorMax, privateMax, spectatorsAfter, privatesAfter;
  } cases[] = {
      {6, 0, 2, 4, 3, 5, 0, 2},  // 6 members, 2 private: at most 3 spectators
      {6, 3, 2, 3, 3, 2, 3, 2},  // with 3 spectators the private slots stop at 2
      {4, 0, 0, 4, 2, 3, 0, 0},  // no private slots count as one
      {2, 4, 5, 2, 0, 1, 0, 1},  // dropping to 2 members clamps both
      {7, 0, 0, 2, 4, 5, 0, 0},  // members above 6 come back to 6
  };
  for (const auto& c : cases) {
    rows[2].value = c.members, rows[3].value = c.spectators, rows[4].value = c.privates;
    // The limits are opened to the widest of the table before each call, so that none is left over
    // from the case before.
    rows[3].max = 4, rows[4].max = 5;
    menu->BoundSlots(c.changed);
    EXPECT_EQ(rows[3].max, c.spectatorMax) << c.members << "/" << c.spectators << "/" << c.privates;
    EXPECT_EQ(rows[4].max, c.privateMax) << c.members << "/" << c.spectators << "/" << c.privates;
    EXPECT_EQ(rows[3].value, c.spectatorsAfter) << c.members << "/" << c.spectators << "/" << c.privates;
    EXPECT_EQ(rows[4].value, c.privatesAfter) << c.members << "/" << c.spectators << "/" << c.privates;
  }
}

TEST_F(NetworkUI, CreatingFromTheNameItemPostsWithoutTheTextEntry) {
  CPlayerMatchCreateMenu* menu = GetPlayerMatchCreateMenu();
  Open(9);
  // Both calls are needed: the first puts the values back, the second fits the limits of the slots
  // to them.
  menu->RevertItemValues();
  menu->BoundSlots(2);
  std::snprintf(menu->RoomName(), 32, "%s", "Night Room");
  // The cursor stands on the item whose own action is the text entry, which is where start could
  // be mistaken for a wish to edit the name.
  menu->cursor = CPlayerMatchCreateMenu::kNameItem;
  Press(Keys::kStart);
  EXPECT_FALSE(menu->editingName);
  EXPECT_EQ(Codes(), std::vector<int32_t>{12});
  const GAME_CNetworkModeWork::RoomCreate& room = GAME_GetNetworkModeWork()->roomCreate;
  EXPECT_STREQ(room.name, "Night Room");
  EXPECT_EQ(room.memberLimit, 2u);
  EXPECT_EQ(room.rounds, 1u);
  EXPECT_EQ(room.roundTime, 4u);
  EXPECT_EQ(room.unlimitedChars, 1u);
  // The index is cut to 16 bits before it is compared; a default of -1 would be expected as 65535.
  EXPECT_EQ(room.catalogVersion, uint16_t(GAME_GetGameEnv()->GetDefaultIndex()));
}

TEST_F(NetworkUI, TheRankedCustomSearchPostsTheEventOfItsKind) {
  for (int32_t kind = 1; kind <= 4; ++kind) {
    // From the second round on, this also closes the custom menu of the round before and releases
    // its lock.
    Open(11);
    GetRankedMatchTopMenu()->cursor = kind;
    Press(Keys::kDecide);
    CRankedMatchCustomMenu* menu = GetRankedMatchCustomMenu();
    ASSERT_TRUE(menu->active);
    EXPECT_EQ(menu->searchKind, kind);
    menu->cursor = 0;
    Frames(CMenuItemManager::kFirstInputFrame + 1);
    // Rows 1, 2 and 4 go to areaOnly, mode and incompleterFilter. Row 3 is left alone, and
    // rttChoice is expected at 0.
    menu->rows[1].value = 1, menu->rows[2].value = 2, menu->rows[4].value = 1;
    Press(Keys::kDecide);
    // The event is 36 plus the kind: 37, 38, 39 and 40 for the four kinds.
    EXPECT_EQ(Codes(), std::vector<int32_t>{kind == 1 ? 37 : 36 + kind}) << kind;
    const GAME_CNetworkModeWork::RankSearch& s = GAME_GetNetworkModeWork()->rankSearch;
    EXPECT_EQ(std::vector<uint32_t>({s.areaOnly, s.mode, s.rttChoice, s.incompleterFilter}),
              std::vector<uint32_t>({1, 2, 0, 1}));
  }
  // The last search left the lock on, and the cancel would be ignored without this release.
  Command(1);
  Press(Keys::kCancel);
  EXPECT_FALSE(GetRankedMatchCustomMenu()->active) << "its cancel closes it";
  EXPECT_TRUE(GetRankedMatchTopMenu()->active);
  EXPECT_TRUE(Events().empty());
}

TEST_F(NetworkUI, TheQuickSearchWaitCancelsOnlyWithoutAFocusOwner) {
  Command(15);
  // No scene runs here, so the wait is updated through the harness's frame hook.
  beforeFrontEnd = [] { UpdateQuickMatchWait(); };
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("NTER_Unconnected");
  MsgWindow_SetOK(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
  Frame();
  Press(Keys::kCancel);
  EXPECT_TRUE(Events().empty()) << "the message window holds the focus";
  MsgWindow_Close(GetMessageWindow(0));
  // Closing does not free the focus at once. These frames let the window go away, and the ASSERT
  // makes sure it has before the cancel is tried again.
  Frames(30);
  ASSERT_EQ(Focus(), "");
  Press(Keys::kCancel);
  EXPECT_EQ(Codes(), std::vector<int32_t>{42});
  EXPECT_EQ(State().inputLock, 1u);
  Frame();
  Press(Keys::kCancel);
  EXPECT_TRUE(Events().empty()) << "locked until the task answers";
  // The count goes on while the wait is locked or covered by a window: the 30 frames above alone,
  // with the presses around them, take it past 30.
  EXPECT_GT(State().commandFrames, 30u);
  beforeFrontEnd = nullptr;
}

TEST_F(NetworkUI, AnEmptyRoomListKeepsOneRowThatRefusesAndStillCancelsAndSearchesAgain) {
  Open(7);
  CPlayerMatchRoomListMenu* menu = GetPlayerMatchRoomListMenu();
  ASSERT_EQ(GAME_GetSearchResultCount(), 0);
  // An empty list still has one shown row, marked by the empty flag, so the cursor always has a
  // place to stand.
  EXPECT_EQ(menu->rowCount, 1);
  EXPECT_EQ(menu->empty, 1);
  EXPECT_TRUE(menu->rows[0].TestFlags(CMenuItem::kShown));
  EXPECT_FALSE(menu->rows[1].TestFlags(CMenuItem::kShown));
  EXPECT_EQ(State().bannerPage, 3u);
  // The handlers are called directly, in the same frame. None of these five may act on a room that
  // is not there, and together they leave just two refusal sounds.
  menu->Decide();
  menu->OnButton11();
  menu->OnPage(1);
  menu->OnButton17();
  menu->OnButton18();
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(State().inputLock, 0u) << "a refusal never locks";
  Frame();
  EXPECT_EQ(TakeCues(), (std::vector<std::string>{"zmmse_08.wav", "zmmse_08.wav"}));
  // Page 0 asks for the explanation of the icons, which needs no room and so works on an empty
  // list too.
  menu->OnPage(0);
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "PLMT_IconInfo");
  MsgWindow_Close(GetMessageWindow(0));
  Press(Keys::kCancel);
  EXPECT_EQ(Codes(), std::vector<int32_t>{16});
  // The cancel took the lock and left the list open; without the release the start key would do
  // nothing.
  Command(1);
  Frame();
  Press(Keys::kStart);
  EXPECT_EQ(Codes(), std::vector<int32_t>{19});
  EXPECT_EQ(FindActiveNetworkMenu(), nullptr) << "searching again closes every network menu first";
  EXPECT_EQ(State().inputLock, 1u);
}

// A join from the room list: a catalog newer than the player's is refused before the
// connection is looked at; a room without a connection filter takes any connection, even
// one still being measured.
TEST_F(NetworkUI, ARoomIsRefusedForItsCatalogFirstThenForItsConnectionFilter) {
  // The player's own catalog is 3 in every case. The bars must reach the filter: 3 against 3 is
  // let in, 2 against 3 is refused. Bars of -1 are a connection still being measured, which gives
  // the request to wait, but only if a filter is set and the catalog has passed, as the cases with
  // catalog 4 show.
  const struct {
    int32_t catalog;
    uint16_t filter;
    int32_t bars;
    const char* refusal;
  } cases[] = {
      {3, 0, -1, nullptr},
      {3, 0, 0, nullptr},
      {2, 4, 4, nullptr},
      {3, 3, 3, nullptr},
      {3, 3, 4, nullptr},
      {3, 3, 2, "NTWK_YouAreLimitedByQOS"},
      {3, 1, 0, "NTWK_YouAreLimitedByQOS"},
      {3, 2, -1, "NTWK_PleaseWaitForQOS"},
      {4, 0, 4, "NTWK_UnknownCatalogVersionRoom"},
      {4, 3, -1, "NTWK_UnknownCatalogVersionRoom"},
      {4, 4, 0, "NTWK_UnknownCatalogVersionRoom"},
  };
  for (const auto& c : cases) {
    GAME_CRoomView room;
    room.valid = 1;
    room.catalogVersion = c.catalog;
    room.rttFilter = c.filter;
    room.bars = c.bars;
    const char* refusal = CPlayerMatchRoomListMenu::JoinRefusal(room, 3);
    EXPECT_STREQ(refusal ? refusal : "", c.refusal ? c.refusal : "")
        << c.catalog << " " << c.filter << " " << c.bars;
  }
}

TEST_F(NetworkUI, PagingMovesEightRowsStopsAtTheEndsAndWrapsFromThem) {
  for (CNetworkResultListMenu* menu :
       std::initializer_list<CNetworkResultListMenu*>{GetPlayerMatchRoomListMenu(), GetRankedMatchSearchResultMenu()}) {
    menu->SetActive(1);
    // The row count is set by hand, so paging can be checked without any search results behind the
    // rows.
    menu->rowCount = 20, menu->empty = 0;
    // A page stops at the end before it wraps: 16 + 8 = 24 is cut to 19, and only the next page
    // down, from 19 itself, goes to 0. Upwards 3 - 8 is cut to 0, and only from 0 does it go to
    // 19.
    const struct {
      int32_t from;
      bool down;
      int32_t to;
    } cases[] = {{0, true, 8}, {8, true, 16}, {16, true, 19}, {19, true, 0}, {12, true, 19},
                 {19, false, 11}, {11, false, 3}, {3, false, 0}, {0, false, 19}};
    for (const auto& c : cases) {
      menu->cursor = c.from;
      if (c.down)
        menu->OnButton18();
      else
        menu->OnButton17();
      EXPECT_EQ(menu->cursor, c.to) << menu->name.text << " " << c.from << (c.down ? " down" : " up");
    }
    Frame();
    EXPECT_EQ(TakeCues().size(), std::size(cases)) << "each page plays the cursor sound";
    // Closed before the next list is opened, so that the two are never active together.
    menu->SetActive(0);
  }
}

TEST_F(NetworkUI, TheSearchResultLeavesOnTheKeptQuestionsYesOnly) {
  Open(12);
  CRankedMatchSearchResultMenu* menu = GetRankedMatchSearchResultMenu();
  EXPECT_EQ(State().bannerPage, 2u);
  // With no question open there is no answer to act on, so the menu must neither block its keys
  // nor leave.
  EXPECT_EQ(menu->IsInputBlocked(), 0) << "no window id kept: no reaction";
  Press(Keys::kStart);
  EXPECT_EQ(Codes(), std::vector<int32_t>{47});
  // Releases the lock of the search again, so that the cancel can post its own event.
  Command(1);
  Press(Keys::kCancel);
  EXPECT_EQ(Codes(), std::vector<int32_t>{44});
  // The cancel only posts its event; closing the list is left to the task that reads it.
  EXPECT_EQ(FindActiveNetworkMenu(), menu);
}
}  // namespace
