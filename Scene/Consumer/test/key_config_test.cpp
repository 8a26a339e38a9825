// Key configuration through the front-end frame as a person drives it: the keyboard and
// two pads are the scripted host devices behind the real menu and battle key controllers
// of players 0 and 1, so every key reaches the menus through the menu key context the
// configuration selects, and every binding reaches the battle key controllers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_KeyConfigMenu.h"
#include "Scene/Consumer/cons_KeyNames.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/platform/input_device_table.h"
#include "engine/platform/input_keyboard.h"
#include "engine/platform/input_xinput_pad.h"
#include "engine/platform/test/scripted_devices.h"
#include "game/framework/game_work.h"
#include "game/framework/key_assign.h"
#include "game/framework/key_config.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/pc_key_controlers.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "host/input/input_system.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"

namespace {

using namespace host;

// Pad entries and keyboard entries as the rows bind them (row - 2).
constexpr int32_t kRowAttackA = 2;
constexpr int32_t kKeyboardRowAttackA = 6;
constexpr uint32_t kPadEntryBC = 6, kPadEntryABC = 7;

class KeyConfig : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Localize({{"KYCF_Exit", u"Exit"}});
    PutScriptedDevices(2);
    for (uint32_t p = 0; p < 2; ++p) padIds[p] = script::AttachPad("pad", PadGuid(), 1);
    UpdateInput();
    for (int p = 0; p < 2; ++p) {
      const uint32_t none = GAME_KeyDeviceMap::kNoDevice;
      battle[p].Setup(&none, kPadKeyButtons);
      menu[p].Setup(&none, kPadKeyButtons);
      for (GAMESTEAM_MappedKeyControler* c : {static_cast<GAMESTEAM_MappedKeyControler*>(&battle[p]),
                                              static_cast<GAMESTEAM_MappedKeyControler*>(&menu[p])}) {
        c->SetKeyboardIndex(0);
        c->SetPadIndex(uint32_t(1 + p));
      }
      manager.battleKey[p] = &battle[p];
      manager.menuKey[p] = &menu[p];
    }
    manager.keyboardId = 0;
    VX_SetSystemManager(&manager);
    CSaveDataManager::GetInstance()->ResetAndDefaults();
    GAME_SetMenuKeyContext(0);
    for (int p = 0; p < 2; ++p) {
      GAME_ApplyKeyboardAssign(p);
      GAME_ApplyPadAssign(p);
      GAME_ResetMenuKeyLayout(p);
    }
    GAME_GetGameWork().PadOfSide[0] = 0;
    GAME_GetGameWork().PadOfSide[1] = 1;
  }
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    GAME_SetMenuKeyContext(0);
    VX_SetSystemManager(nullptr);
    VX_InputDeviceTable::GetInstance().Clear();
    script::Reset();
    ShutdownInput();
    MenuHarness::TearDown();
  }

  // One frame with exactly these keys and pad buttons held.
  void Hold(std::initializer_list<uint8_t> keys, uint16_t pad0 = 0, uint16_t pad1 = 0) {
    for (uint32_t code = 0; code < 256; ++code) script::SetKey(uint8_t(code), 0);
    for (uint8_t key : keys) script::SetKey(key, 1);
    XPadState s;
    s.buttons = pad0;
    script::SetXPadState(padIds[0], s);
    s.buttons = pad1;
    script::SetXPadState(padIds[1], s);
    UpdateInput();
    VX_InputDeviceTable::GetInstance().PollAll();
    for (int p = 0; p < 2; ++p) {
      menu[p].UpdateHistory();
      battle[p].UpdateHistory();
    }
    GetUIInputState()->UpdateFrontEnd();
    frameCommands = Take();
  }
  // The key names and button icons the last frame drew (the layer above the labels).
  int BindingTexts() {
    int n = 0;
    for (const RecordedCommand& c : frameCommands)
      if ((c.opcode == kCmdPolygon && c.As<VX_PolygonPayload>().layer == 117) ||
          (c.opcode == kCmdSprite && c.As<VX_SpritePayload>().layer == 117))
        ++n;
    return n;
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Hold({});
  }
  // A press, then frames enough for the next one to count.
  void Tap(std::initializer_list<uint8_t> keys, uint16_t pad0 = 0, uint16_t pad1 = 0) {
    Hold(keys, pad0, pad1);
    Idle(12);
  }
  // Opens for the player and waits out the windows' opening lock-out.
  void Open(int32_t player) {
    OpenKeyConfigMenu(player);
    Idle(CMenuItemManager::kFirstInputFrame);
  }
  // Walks the window's cursor down to the row with that player's down key.
  void ToRow(CMenuItemManager* window, int32_t row, uint8_t downKey) {
    for (int i = 0; i < 20 && window->cursor != row; ++i) Tap({downKey});
    ASSERT_EQ(window->cursor, row);
  }
  // Frames until the key's binding changes from what it was, holding the key from the
  // first; -1 when it does not change within the limit.
  int FramesUntilBound(int player, uint32_t entry, uint8_t key, int limit) {
    const uint32_t before = GAME_GetKeyAssign(player, entry);
    for (int f = 1; f <= limit; ++f) {
      Hold({key});
      if (GAME_GetKeyAssign(player, entry) != before) return f;
    }
    return -1;
  }

  int32_t padIds[2] = {};
  GAMESTEAM_BattleKeyControler battle[2];
  GAMESTEAM_MenuKeyControler menu[2];
  VX_SystemManager manager;
};

TEST_F(KeyConfig, OpensOnTheKeyboardPageWithTheOpenerOnTheSideOfTheirPad) {
  struct Case {
    int32_t opener, side1Pad;
    int32_t left, right;
  };
  for (const Case& c : {Case{0, 1, 0, 1}, Case{1, 1, 0, 1}, Case{0, 0, 1, 0}, Case{1, 0, 1, 0}}) {
    GAME_GetGameWork().PadOfSide[1] = c.side1Pad;
    Open(c.opener);
    EXPECT_EQ(IsKeyConfigMenuFocused(), 1);
    EXPECT_EQ(GAME_GetMenuKeyContext(), 1u);
    EXPECT_EQ(GetKeyConfigKeyboardPlayer(0), c.left) << c.opener << " " << c.side1Pad;
    EXPECT_EQ(GetKeyConfigKeyboardPlayer(1), c.right);
    EXPECT_EQ(GetKeyConfigPadPlayer(0), c.left);
    EXPECT_EQ(GetKeyConfigKeyboardMenu(0)->active, 1);
    EXPECT_EQ(GetKeyConfigPadMenu(0)->active, 0);
    EXPECT_EQ(GetKeyConfigKeyboardMenu(0)->cursor, 0);
    GetUIInputState()->ResetUIState();
  }
}

// Right after opening, the first capture waits out 8 frames and a 45-frame warm-up;
// later captures only the 8 frames. Held from the first frame, the key binds on the next.
TEST_F(KeyConfig, TheFirstKeyboardCaptureWaits53FramesAndLaterOnes8) {
  Open(0);
  CKeyConfigMenu_Keyboard* left = GetKeyConfigKeyboardMenu(0);
  ToRow(left, kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  ASSERT_EQ(GetKeyConfigWaitingWindow(), 0);
  Hold({});
  EXPECT_TRUE(MenuWindowLayout::TestFlags(&left->window, MenuWindowLayout::kPressAnyKey)) << "the prompt shows";
  EXPECT_EQ(FramesUntilBound(0, 4, kKeyQ, 80), 8 + 45);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyQ);
  EXPECT_EQ(GetKeyConfigWaitingWindow(), -1);
  Hold({kKeyQ});
  EXPECT_EQ(battle[0].TestOn(1u << 15), 1u << 15) << "the battle key controller reads Q as attack A";
  Idle(12);
  Tap({kKeyDown});
  Hold({kKeyEnter});
  Hold({});
  EXPECT_EQ(FramesUntilBound(0, 5, kKeyZ, 80), 8);
  // The highest scan code held wins.
  Idle(12);
  Tap({kKeyDown});
  Hold({kKeyEnter});
  for (int i = 0; i < 9; ++i) Hold({kKeyC, kKeyX});
  EXPECT_EQ(GAME_GetKeyAssign(0, 6), kKeyC);
}

// Enter and Tab never bind: the one that starts the player's menus ends the capture, the
// other is passed over; either way the window's prompt line says why.
TEST_F(KeyConfig, EnterAndTabNeverBindButNum7AndUDo) {
  struct Case {
    int32_t player;
    uint8_t down, start, key;
    bool binds;
  };
  const Case cases[] = {
      {0, kKeyDown, kKeyEnter, kKeyEnter, false}, {0, kKeyDown, kKeyEnter, kKeyPad7, true},
      {1, kKeyS, kKeyTab, kKeyTab, false},        {1, kKeyS, kKeyTab, kKeyU, true},
  };
  for (const Case& c : cases) {
    Open(c.player);
    CKeyConfigMenu_Keyboard* window = GetKeyConfigKeyboardMenu(c.player);
    ToRow(window, kKeyboardRowAttackA + 2, c.down);  // attack C, entry 6
    Hold({c.start});
    Hold({});
    Idle(8 + 45);
    Hold({c.key});
    EXPECT_EQ(GAME_GetKeyAssign(c.player, 6) == c.key, c.binds) << c.player << " " << int(c.key);
    EXPECT_EQ(GetKeyConfigWaitingWindow(), -1) << "a start key ends the capture either way";
    Hold({});
    EXPECT_STREQ(GetKeyConfigPrompt(c.player), c.binds ? "KYCF_PressAnyKey" : "KYCF_RefusedMenuKey");
    EXPECT_EQ(MenuWindowLayout::TestFlags(&window->window, MenuWindowLayout::kPressAnyKey) != 0, !c.binds)
        << "the reason stays in the prompt line after the capture";
    GetUIInputState()->ResetUIState();
  }
  // A lock key is passed over with the reason; the capture goes on.
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  Idle(8 + 45);
  Hold({kKeyCapsLock});
  Hold({});
  EXPECT_STREQ(GetKeyConfigPrompt(0), "KYCF_RefusedLockKey");
  EXPECT_EQ(GetKeyConfigWaitingWindow(), 0);
  Hold({kKeyZ});
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyZ) << "a letter binds";
}

TEST_F(KeyConfig, TheOtherPlayersKeyIsRefusedAndOwnKeysSwap) {
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  Idle(8 + 45);
  Hold({kKeyI});  // player 1's attack B
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad7);
  EXPECT_EQ(GetKeyConfigWaitingWindow(), -1) << "the capture ends as if it had bound";
  EXPECT_STREQ(GetKeyConfigPrompt(0), "KYCF_RefusedOtherPlayersKey");
  EXPECT_STREQ(GetKeyConfigPrompt(1), "KYCF_PressAnyKey");
  Idle(12);
  Hold({kKeyEnter});
  Idle(9);
  Hold({kKeyPad9});  // player 0's own attack C
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad9);
  EXPECT_EQ(GAME_GetKeyAssign(0, 6), kKeyPad7);
}

TEST_F(KeyConfig, AKeyWithoutANameAsksAndTheCaptureGoesOn) {
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  Idle(8 + 45);
  Hold({kKeyF9});
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(MsgWindow_IsOpen(window));
  EXPECT_STREQ(window->request.text.text, "MSG_KeyboardSetting_IllegalKey");
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad7);
  Idle(MsgWindow::kFirstInputFrame);
  Tap({kKeyEnter});
  EXPECT_FALSE(MsgWindow_IsOpen(window));
  EXPECT_EQ(GAME_GetMenuKeyContext(), 1u) << "the configuration's keys again";
  EXPECT_EQ(GetKeyConfigWaitingWindow(), 0);
  Hold({kKeyB});
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyB);
  EXPECT_STREQ(GetKeyName(0x43), "Unknown");
  EXPECT_STREQ(GetKeyName(kKeyB), "B");
  EXPECT_EQ(IsNamedKey(kKeyEnter), 1) << "named, yet never captured";
}

TEST_F(KeyConfig, APadBindsOnlyWhenPressedAfterTheCaptureStartsAndTheHighestInputWins) {
  Open(0);
  Tap({kKeyRightAlt});  // logical 16 switches the page; so does logical 15
  CKeyConfigMenu* pad = GetKeyConfigPadMenu(0);
  ASSERT_EQ(pad->active, 1);
  Idle(CMenuItemManager::kFirstInputFrame);
  Tap({kKeyDown});
  Tap({kKeyDown});
  ASSERT_EQ(pad->cursor, kRowAttackA);
  Tap({}, kXPadA);  // decide starts nothing on these rows
  EXPECT_EQ(GetKeyConfigWaitingWindow(), -1);
  Hold({}, kXPadX);  // X first: one button is handled a frame
  Hold({}, kXPadStart | kXPadX);
  ASSERT_EQ(GetKeyConfigWaitingWindow(), 0);
  for (int i = 0; i < 5; ++i) Hold({}, kXPadX);
  EXPECT_EQ(GAME_GetPadAssign(0, 0), 14u) << "held since the start: not yet";
  Hold({});
  Hold({}, kXPadA | kXPadRightShoulder);
  EXPECT_EQ(GAME_GetPadAssign(0, 0), 16u) << "the right shoulder (logical 16) above A (12)";
  EXPECT_EQ(GAME_GetPadAssign(0, 4), 14u) << "the entry that held it takes the old button";
  EXPECT_EQ(GetKeyConfigWaitingWindow(), -1);
  // The binding reaches the battle key controller once the configuration closes.
  Idle(12);
  Tap({}, kXPadBack);
  Idle(14);
  EXPECT_EQ(IsKeyConfigMenuFocused(), 0);
  Hold({}, kXPadRightShoulder);
  EXPECT_EQ(battle[0].TestOn(1u << 15), 1u << 15) << "attack A";
}

TEST_F(KeyConfig, PadDefaultsPutInputsTheCaptureCannotChooseOnBCAndABC) {
  GAME_SetPadAssign(0, kPadEntryBC, 12);
  Open(0);
  Tap({kKeyRightCtrl});
  Idle(CMenuItemManager::kFirstInputFrame);
  Tap({kKeyDown});
  ASSERT_EQ(GetKeyConfigPadMenu(0)->cursor, CKeyConfigWindow::kDefaultRow);
  Tap({kKeyEnter});
  EXPECT_EQ(GAME_GetPadAssign(0, kPadEntryBC), 35u);
  EXPECT_EQ(GAME_GetPadAssign(0, kPadEntryABC), 36u);
  EXPECT_EQ(GAME_GetPadAssign(0, 0), 14u);
}

TEST_F(KeyConfig, BackCancelsAKeyboardWaitButNotAPadWait) {
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  Idle(12);
  Tap({}, kXPadBack);  // the pad's back is not a key the capture reads
  EXPECT_EQ(GetKeyConfigWaitingWindow(), 0);
  GetKeyConfigKeyboardState()->noKeyboard = 1;  // without a keyboard the window takes keys
  Idle(3);
  Tap({}, kXPadBack);
  EXPECT_EQ(GetKeyConfigWaitingWindow(), -1);
  EXPECT_EQ(IsKeyConfigMenuFocused(), 1) << "back first ends the wait";
}

TEST_F(KeyConfig, StartingInOneWindowMovesTheWaitThere) {
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  ToRow(GetKeyConfigKeyboardMenu(1), kKeyboardRowAttackA, kKeyS);
  Hold({kKeyEnter});
  ASSERT_EQ(GetKeyConfigWaitingWindow(), 0);
  Hold({kKeyTab});
  EXPECT_EQ(GetKeyConfigWaitingWindow(), 1);
  Idle(8 + 45);
  Hold({kKeyQ});
  EXPECT_EQ(GAME_GetKeyAssign(1, 4), kKeyQ);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad7);
}

// A capture that finds the cursor on Exit or Default binds nothing: the save words
// before each table stay as they were.
TEST_F(KeyConfig, ACaptureOnExitOrDefaultJustEnds) {
  CSaveDataBlock& save = CSaveDataManager::GetInstance()->Live();
  const uint32_t before[2] = {save.GetU32(kSaveKeyboardKeys - 8), save.GetU32(kSaveKeyboardKeys - 4)};
  Open(0);
  CKeyConfigMenu_Keyboard* left = GetKeyConfigKeyboardMenu(0);
  ToRow(left, kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  Idle(8 + 45);
  for (int32_t row : {CKeyConfigWindow::kExitRow, CKeyConfigWindow::kDefaultRow}) {
    left->cursor = row;
    Hold({kKeyQ});
    EXPECT_EQ(GetKeyConfigWaitingWindow(), -1);
    Idle(12);
    left->cursor = kKeyboardRowAttackA;
    Hold({kKeyEnter});
    Idle(9);
  }
  EXPECT_EQ(save.GetU32(kSaveKeyboardKeys - 8), before[0]);
  EXPECT_EQ(save.GetU32(kSaveKeyboardKeys - 4), before[1]);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad7);
}

// Every bound entry in the twelve rows a window shows has its key's name or its button's
// icon; the unbound shortcut AB, a cleared entry and the defaults outside the icons' range
// show nothing.
TEST_F(KeyConfig, TheWindowsShowEachBoundKeyAndClearingRemovesOne) {
  Open(0);
  Idle(20);
  EXPECT_EQ(BindingTexts(), 2 * 9) << "up to attack E, in each window";
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  Tap({kKeyPageDown});  // logical 11 clears the row
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), 0u);
  EXPECT_EQ(BindingTexts(), 2 * 9 - 1);
  Tap({kKeyRightCtrl});
  Idle(20);
  EXPECT_EQ(BindingTexts(), 9 + 8) << "the pad page: entries BC and ABC hold inputs without an icon";
}

// A scene change closes every menu while a window waits; opening again starts with none
// waiting, so no window takes keys as a capture.
TEST_F(KeyConfig, AWaitLeftByASceneChangeIsOverWhenTheConfigurationOpensAgain) {
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), kKeyboardRowAttackA, kKeyDown);
  Hold({kKeyEnter});
  ASSERT_EQ(GetKeyConfigWaitingWindow(), 0);
  GetUIInputState()->ResetUIState();
  Open(0);
  EXPECT_EQ(GetKeyConfigWaitingWindow(), -1);
}

TEST_F(KeyConfig, AResetLeavesEveryWindowWithoutAPlayer) {
  Open(0);
  ToRow(GetKeyConfigKeyboardMenu(0), 2, kKeyDown);  // UP
  ResetKeyConfig();
  for (int32_t w = 0; w < 2; ++w) {
    EXPECT_EQ(GetKeyConfigPadPlayer(w), -1);
    EXPECT_EQ(GetKeyConfigKeyboardPlayer(w), -1);
    EXPECT_TRUE(GetKeyConfigKeyboardMenu(w)->rows[5].TestFlags(0x40)) << "greyed";
  }
  Tap({kKeyPageDown});
  EXPECT_EQ(GAME_GetKeyAssign(0, 0), kKeyUp) << "a window without a player clears nothing";
}

TEST_F(KeyConfig, ClosingGivesBackTheFocusAndTheDefaultMenuKeys) {
  Open(1);
  Hold({kKeyEscape});  // player 1's logical 6 closes every window
  EXPECT_EQ(IsKeyConfigMenuFocused(), 1) << "until the windows have closed";
  Idle(13);
  EXPECT_EQ(IsKeyConfigMenuFocused(), 0);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
  Hold({kKeyEnter});
  EXPECT_EQ(menu[0].TestOn(1u << 14), 1u << 14) << "Enter decides again";
  EXPECT_EQ(GetKeyConfigKeyboardPlayer(0), -1);
  EXPECT_EQ(GetKeyConfigPadPlayer(1), -1);
}

// The pair of windows lies on one veil, drawn by the open window drawn first (the lower
// priority, then the left window), so the other window is never under it; whichever page
// each window shows.
TEST_F(KeyConfig, OneVeilLiesUnderBothWindowsFromTheWindowDrawnFirst) {
  struct Case {
    bool leftOnPads, rightOnPads;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    Open(0);
    if (c.leftOnPads) Tap({kKeyRightAlt});
    if (c.rightOnPads) Tap({}, 0, kXPadRightShoulder);
    Idle(CMenuItemManager::kFirstInputFrame);
    CKeyConfigWindow* left = c.leftOnPads ? static_cast<CKeyConfigWindow*>(GetKeyConfigPadMenu(0)) : GetKeyConfigKeyboardMenu(0);
    CKeyConfigWindow* right = c.rightOnPads ? static_cast<CKeyConfigWindow*>(GetKeyConfigPadMenu(1)) : GetKeyConfigKeyboardMenu(1);
    ASSERT_EQ(left->active, 1) << c.leftOnPads << c.rightOnPads;
    ASSERT_EQ(right->active, 1) << c.leftOnPads << c.rightOnPads;
    CKeyConfigWindow* first = right->priority < left->priority ? right : left;
    CKeyConfigWindow* second = first == left ? right : left;
    EXPECT_NE(MenuWindowLayout::TestFlags(&first->window, MenuWindowLayout::kFocusFade), 0u) << c.leftOnPads << c.rightOnPads;
    EXPECT_GT(first->window.focusFade, 0) << c.leftOnPads << c.rightOnPads;
    EXPECT_EQ(MenuWindowLayout::TestFlags(&second->window, MenuWindowLayout::kFocusFade), 0u) << c.leftOnPads << c.rightOnPads;
    GetUIInputState()->ResetUIState();
  }
}

}  // namespace
