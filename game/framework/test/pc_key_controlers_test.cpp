/*
 * Checks how keyboard and pad input becomes button bits for the battle and menu controllers, and
 * how the text entry reads keys and typed characters. The tests script the devices, poll them,
 * update a controller and compare the whole mask it holds. Key assignments and the menu context
 * are global and change the rows that the controllers look up, so SetUp restores the default
 * assignments and tests put the context back to 0. TextEntry reuses the same fixture and drives
 * the virtual keyboard one Update at a time.
 */
#include "game/framework/pc_key_controlers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/text_ring.h"
#include "engine/platform/input_device_table.h"
#include "engine/platform/input_keyboard.h"
#include "engine/platform/input_xinput_pad.h"
#include "engine/platform/test/scripted_devices.h"
#include "game/framework/game_work.h"
#include "game/framework/key_assign.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"
#include "game/framework/virtual_keyboard.h"
#include "host/input/input_system.h"
#include "host/input/key_codes.h"
#include "host/input/scripted_input.h"

namespace {

using namespace host;

class PcKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    PutScriptedDevices(1);
    CSaveDataManager::GetInstance()->SetDefaults();
    // Both players start without a pad and share keyboard 0, so what separates them is their
    // assigned keys.
    for (int p = 0; p < 2; ++p) {
      const uint32_t none = GAME_KeyDeviceMap::kNoDevice;
      battle[p].Setup(&none, kPadKeyButtons);
      menu[p].Setup(&none, kPadKeyButtons);
      battle[p].SetKeyboardIndex(0);
      menu[p].SetKeyboardIndex(0);
      manager.battleKey[p] = &battle[p];
      manager.menuKey[p] = &menu[p];
    }
    manager.keyboardId = 0;
    VX_SetSystemManager(&manager);
    // The assignment calls take a player number, not a controller, yet they change the rows in
    // battle[p], so the manager holding the controllers is registered first.
    GAME_DefaultKeyAssign(0);
    GAME_DefaultKeyAssign(1);
  }
  void TearDown() override {
    VX_SetSystemManager(nullptr);
    VX_InputDeviceTable::GetInstance().Clear();
    ShutdownInput();
  }

  // Holds exactly these keys for one frame and answers what the controller holds.
  static uint32_t Press(GAME_KeyControler& c, std::initializer_list<uint8_t> keys) {
    script::Reset();
    for (uint8_t key : keys) script::SetKey(key, 1);
    VX_InputDeviceTable::GetInstance().PollAll();
    c.UpdateHistory();
    return c.TestOn(0xFFFFFFFF);
  }

  GAMESTEAM_BattleKeyControler battle[2];
  GAMESTEAM_MenuKeyControler menu[2];
  VX_SystemManager manager;
};

TEST_F(PcKeys, AssignmentSwapsOwnKeysAndRefusesTheOtherPlayers) {
  EXPECT_EQ(GAME_GetKeyAssign(0, 0), kKeyUp);
  EXPECT_EQ(GAME_GetKeyAssign(1, 0), kKeyW);
  // W belongs to player 1, so the change is refused and entry 4 keeps numpad 7.
  GAME_SetKeyAssign(0, 4, kKeyW);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad7);
  // Numpad 8 was on the same player's entry 5, so the two entries trade keys: 4 gets numpad 8 and
  // 5 gets numpad 7.
  GAME_SetKeyAssign(0, 4, kKeyPad8);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad8);
  EXPECT_EQ(GAME_GetKeyAssign(0, 5), kKeyPad7);
  EXPECT_EQ(Press(battle[0], {kKeyPad8}), 1u << 15);  // attack A now on numpad 8
  GAME_SetKeyAssign(0, 4, kNoKey);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kNoKey);

  GAME_SetPadAssign(0, 0, 11);
  EXPECT_EQ(GAME_GetPadAssign(0, 0), 11u);
  EXPECT_EQ(GAME_GetPadAssign(0, 1), 14u);
  // Only players 0 and 1 have assignments; reading player 2 answers kNoKey even after a set.
  GAME_SetKeyAssign(2, 0, kKeyZ);
  GAME_SetPadAssign(2, 0, 11);
  EXPECT_EQ(GAME_GetKeyAssign(2, 0), kNoKey);
}

TEST_F(PcKeys, DefaultKeysShortcutsAndPadRows) {
  EXPECT_EQ(Press(battle[0], {kKeyUp, kKeyPad7}), kMaskUp | (1u << 15));
  EXPECT_EQ(Press(battle[1], {kKeyS, kKeyU}), kMaskDown | (1u << 15));
  EXPECT_EQ(Press(battle[0], {kKeyPad5}), 1u << 18);  // key-configuration entry 9
  EXPECT_EQ(Press(battle[0], {kKeyPad6}), 1u << 16);  // entry 10
  EXPECT_EQ(Press(battle[0], {kKeyEnter}), 1u << 24);
  EXPECT_EQ(Press(battle[1], {kKeyEscape}), 1u << 25);
  GAME_SetKeyAssign(0, 12, kKeyZ);  // shortcut: A, B, C and D at once
  // 0xF << 12 covers bits 12 to 15, the four attacks together.
  EXPECT_EQ(Press(battle[0], {kKeyZ}), 0xFu << 12);
  // The shortcut key is added in column 5 of the row for bit 15, beside that attack's own key.
  EXPECT_EQ(battle[0].map.keyRows[15][5], kKeyZ);

  // The pad: attack A is button 2 (X) by default; the d-pad drives the directions.
  script::Reset();
  battle[0].SetPadIndex(1);
  GAME_ApplyPadAssign(0);
  const int32_t id = script::AttachPad("pad", PadGuid(), 1);
  UpdateInput();
  XPadState s;
  s.buttons = kXPadX | kXPadUp;
  script::SetXPadState(id, s);
  // These steps are written out because Press starts with script::Reset, which would wipe the pad
  // state set just above.
  VX_InputDeviceTable::GetInstance().PollAll();
  battle[0].UpdateHistory();
  EXPECT_EQ(battle[0].TestOn(0xFFFFFFFF), kMaskUp | (1u << 15));
  EXPECT_EQ(battle[0].IsDeviceConnected(), 1);
  EXPECT_EQ(*battle[0].DeviceIndexRef(), 1u);

  // Reset on a keyboard player restores the default keys.
  GAME_SetKeyAssign(0, 4, kKeyQ);
  battle[0].ResetAssign(0);
  EXPECT_EQ(GAME_GetKeyAssign(0, 4), kKeyPad7);
}

TEST_F(PcKeys, MenuContextsChooseTheKeyboardRows) {
  GAME_SetMenuKeyContext(2);
  GAME_ResetMenuKeyLayout(0);
  GAME_ResetMenuKeyLayout(1);
  // One key may give two bits: in context 2 Enter is both bit 14 and bit 24, and Tab does the same
  // for player 1.
  EXPECT_EQ(Press(menu[0], {kKeyEnter}), (1u << 14) | (1u << 24));
  EXPECT_EQ(Press(menu[1], {kKeyTab}), (1u << 14) | (1u << 24));
  EXPECT_EQ(Press(menu[0], {kKeyPad7}), 0u);

  // While locked, a request for another context is ignored, so it stays 2 until the unlock.
  GAME_LockMenuKeyContext();
  GAME_SetMenuKeyContext(16);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 2u);
  GAME_UnlockMenuKeyContext();
  GAME_SetMenuKeyContext(13);  // no rows of its own: the default rows
  GAME_ResetMenuKeyLayout(0);
  EXPECT_EQ(Press(menu[0], {kKeyPad7}), 1u << 14);
  // Goes back to the context that was set before 13.
  GAME_RestoreMenuKeyContext();
  EXPECT_EQ(GAME_GetMenuKeyContext(), 2u);

  GAME_SetMenuKeyContext(5);  // the saved keys of entries 9 and 10 join
  GAME_ResetMenuKeyLayout(0);
  // Entry 9's key gives bit 18 here, as it does for the battle controller.
  EXPECT_EQ(Press(menu[0], {kKeyPad5}), 1u << 18);
  EXPECT_EQ(menu[0].map.padRows[18][0], 4);
  EXPECT_EQ(menu[0].map.padRows[14][0], 0);
  GAME_SetMenuKeyContext(0);
}

// The menu controllers follow the context as soon as it changes; a context without start
// or back keys of its own gives them the player's, unless that key already means another
// button there (the keyboard's Enter decides in the menus).
TEST_F(PcKeys, StartAndBackFollowTheContextAtOnce) {
  GAME_SetMenuKeyContext(5);  // the fight's context: start and back only
  EXPECT_EQ(Press(menu[0], {kKeyEnter}), 1u << 24) << "no rebuild called: the rows followed the context";
  EXPECT_EQ(Press(menu[1], {kKeyEscape}), 1u << 25);
  // Leaves the fight's context for the earlier one, where Enter is bit 14 instead of bit 24; again
  // no rebuild is called.
  GAME_RestoreMenuKeyContext();
  EXPECT_EQ(Press(menu[0], {kKeyEnter}), 1u << 14);
  struct Case {
    uint32_t context;
    int player;
    uint8_t key;
    uint32_t bits;
  } const cases[] = {
      {0, 0, kKeyEnter, 1u << 14},      {0, 0, kKeyBackspace, 1u << 13}, {0, 0, kKeyEscape, 1u << 25},
      {0, 1, kKeyEscape, 1u << 13},     {0, 1, kKeyTab, 1u << 14},       {16, 0, kKeyBackspace, 1u << 25},
      {16, 0, kKeyEscape, 1u << 25},    {16, 1, kKeyEscape, 1u << 25},   {4, 0, kKeyBackspace, 1u << 24},
      {4, 0, kKeyEscape, 1u << 24},     {2, 0, kKeyEnter, (1u << 14) | (1u << 24)},
  };
  for (const Case& c : cases) {
    GAME_SetMenuKeyContext(c.context);
    EXPECT_EQ(Press(menu[c.player], {c.key}), c.bits) << "context " << c.context << " player " << c.player << " key "
                                                      << int(c.key);
  }
  GAME_SetMenuKeyContext(0);
}

class TextEntry : public PcKeys {
 protected:
  // Runs one frame of text entry: held keys go through the device table and typed characters
  // through the text ring. The tests expect 1 while the entry is open, 2 after Escape, 3 after a
  // confirm, and 0 once it is closed.
  int Frame(std::initializer_list<uint8_t> keys, const char* typed = "") {
    script::Reset();
    for (uint8_t key : keys) script::SetKey(key, 1);
    VX_InputDeviceTable::GetInstance().PollAll();
    for (const char* c = typed; *c; ++c) VX_TextRing::Get().Push(*c);
    return entry.Update();
  }
  GAMESTEAM_VirtualKeyboard entry;
};

TEST_F(TextEntry, WaitsEightFramesThenTypesWithinCapacity) {
  char buffer[5];
  // Filling the buffer with 'z' leaves no terminator in it, so the comparison below also proves
  // that Open writes one. Of the 5 bytes 4 hold text, which cuts "abcdefg" to "abcd".
  std::memset(buffer, 'z', sizeof(buffer));
  ASSERT_EQ(entry.Open(0, buffer, 5, "abcdefg", 0), 1);
  EXPECT_STREQ(buffer, "abcd");
  // Enter is held in each of the first 8 frames and must not confirm; the ninth is the first whose
  // key counts.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame({kKeyEnter}), 1) << i;
  EXPECT_EQ(Frame({kKeyBackspace}), 1);
  EXPECT_STREQ(buffer, "abc");
  // After the backspace there is room for one character, so x is taken and y and z are dropped.
  EXPECT_EQ(Frame({}, "xyz"), 1);
  EXPECT_STREQ(buffer, "abcx");
  EXPECT_EQ(Frame({kKeyEnter}), 3);
  EXPECT_EQ(entry.Update(), 0);
  // A buffer of size 0 has no room even for the terminator, so Open refuses it.
  EXPECT_EQ(entry.Open(0, buffer, 0, "a", 0), 0);
}

TEST_F(TextEntry, BackspaceRepeatsAfterThirtyFramesAndEscRestores) {
  char buffer[40] = {};
  std::strcpy(buffer, "0123456789");
  // The buffer is both the target and the starting text, so Open has to cope with the two being
  // the same memory.
  ASSERT_EQ(entry.Open(0, buffer, sizeof(buffer), buffer, 0), 1);
  for (int i = 0; i < 8; ++i) Frame({});
  Frame({kKeyBackspace});
  EXPECT_STREQ(buffer, "012345678");
  // The first press deletes at once. The next 29 held frames delete nothing, the one after them
  // deletes again, and from then on each held frame removes a character.
  for (int i = 0; i < 29; ++i) Frame({kKeyBackspace});
  EXPECT_STREQ(buffer, "012345678");
  Frame({kKeyBackspace});
  EXPECT_STREQ(buffer, "01234567");
  Frame({kKeyBackspace});
  EXPECT_STREQ(buffer, "0123456");
  EXPECT_EQ(Frame({kKeyEscape}), 2);
  // The buffer itself was edited, so the restored text has to come from a copy kept since Open.
  EXPECT_STREQ(buffer, "0123456789");
}

TEST_F(TextEntry, MenuButtonsConfirmWhenNoKeyIsHeld) {
  char buffer[8] = {};
  GAME_GetGameWork().CurrentSide = 0;
  GAME_SetMenuKeyContext(2);
  GAME_ResetMenuKeyLayout(0);
  ASSERT_EQ(entry.Open(0, buffer, 8, "", 0), 1);
  for (int i = 0; i < 8; ++i) Frame({});
  // Frame doesn't update menu[0], so the confirm recorded here is still held there when the entry
  // runs, although the keyboard itself is released by then.
  Press(menu[0], {kKeyEnter});  // the menu controller saw confirm on its own frame
  EXPECT_EQ(Frame({}), 3);
  GAME_SetMenuKeyContext(0);
}

}  // namespace
