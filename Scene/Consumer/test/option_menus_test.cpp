// The option menus of the hub driven through the front-end frame with pad 0's keys: the
// game options (system voices, the restart on a voice change, defaults), sound and
// language (volumes at once, the voice sample's cool-down, the language restart), the
// system options (automatic save, the two reset questions) and the network options.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Consumer/cons_GameOption.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MainOption.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_NetworkOption.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SoundLanguageOption.h"
#include "Scene/Consumer/cons_SystemOption.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_request.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/sound_routing.h"

namespace {

using Keys = ScriptedMenuKeys;

// Passed with kSoundOwnerSystem to GetRoutedChannel when SamplesPlayed looks up the channel that
// voice samples start on.
constexpr uint32_t kVoiceSampleKind = 6;
constexpr uint32_t kMusicEntry = 12;

class OptionMenus : public MenuHarness {
 protected:
  // The menus, the save data and the hub are shared objects that outlive a test, so whatever the
  // tests read or change is put to a known value here. languageSource at 1 makes the text language
  // row reachable, savingBlocked at 0 shows all the system options, and TakeRestart discards a
  // request left by an earlier test.
  void SetUp() override {
    MenuHarness::SetUp();
    Save()->ResetAndDefaults();
    Save()->languageSource = 1;
    Save()->savingBlocked = 0;
    GetSoundRouting()->loadedSystemVoice = 5;
    GetResidentGroup_Johchu()->language = 0;
    TakeRestart();
    GetMainMenuWork()->cursor = kMainMenuOption;
  }
  // Only the language source and the resident group's language are put back here; the saved
  // options may stay changed because SetUp resets them before each test.
  void TearDown() override {
    Save()->languageSource = 0;
    GetResidentGroup_Johchu()->language = CResidentPack::kNotLoaded;
    MenuHarness::TearDown();
  }
  static CSaveDataManager* Save() { return CSaveDataManager::GetInstance(); }
  // Whether an option menu asked for the main menu's rebuild since the last call: its
  // restart flag with the 18-frame decision delay, the hub taking no keys meanwhile.
  static int TakeRestart() {
    // The delay and the lock-out are checked only when a restart was asked for, so a caller
    // expecting 0 learns nothing about them from this helper.
    MainMenuWork* menu = GetMainMenuWork();
    CMainOptionManager* hub = GetMainOptionManager();
    const int asked = menu->restart;
    if (asked) {
      EXPECT_EQ(menu->decisionDelay, MainMenuWork::kDecisionDelay);
      EXPECT_GE(hub->focusLockout, 90);
    }
    // Reading also clears. A flag left up would be counted again by the next call, and a hub
    // lock-out left running would carry over into the rest of the test.
    menu->restart = menu->decisionDelay = hub->focusLockout = 0;
    return asked;
  }
  static int32_t Word(uint32_t offset) { return Save()->GetOption(offset); }
  // Writes the live save data directly, past the menu and its limits, so a test can store a value
  // the keys could never reach, such as a level of 9 where the maximum is 5.
  static void SetWord(uint32_t offset, int32_t v) { Save()->Live().SetU32(offset, uint32_t(v)); }

  // Opens the menu, past its opening lock-out, with the cursor on the row.
  void OpenAt(CMenuItemManager* menu, int32_t row) {
    // The row must be one the cursor can reach with Down under the current settings: the loop
    // below has no other way to end. A test that hides rows therefore sets its condition before
    // calling this.
    menu->SetActive(1);
    Frames(CMenuItemManager::kFirstInputFrame);
    while (menu->cursor != row) Tap(Keys::kDown);
    // Drops the opening and cursor sounds, so a later TakeCues returns only what the test itself
    // caused.
    TakeCues();
  }
  // One press, then frames enough for the next press to count and the other axis to unlock.
  void Tap(uint32_t mask) {
    // Press runs one frame, so a Tap is ten frames in all; the timing of the voice sample test
    // counts on that.
    Press(mask);
    Frames(9);
  }
  // Leaves the menu as Exit does and lets its close run out.
  void Leave(CMenuItemManager* menu, int32_t exitRow) {
    while (menu->cursor != exitRow) Tap(Keys::kDown);
    // The restart request is read after this helper, once the menu has closed with its final
    // values. The assertion makes sure that it really closed.
    Tap(Keys::kDecide);
    Frames(10);
    ASSERT_EQ(menu->active, 0);
  }
  // The voice samples started since the last call.
  int SamplesPlayed() {
    // Without a routed channel nothing can have been started, so the answer is 0 and there is
    // nothing to stop.
    uint32_t list = 0;
    if (!GetRoutedChannel(GetSoundRouting(), &list, kSoundOwnerSystem, kVoiceSampleKind)) return 0;
    int n = 0;
    VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
    for (uint32_t i = 0; channel && i < channel->GetCount(); ++i)
      if (channel->GetSound(i)->GetState() == VX_CSoundPlayer::kStartRequested &&
          std::string(channel->GetSound(i)->GetName()->text) == CSoundLanguageOptionManager::kVoiceSample)
        ++n;
    // Stopping the channel is what makes the count "since the last call": samples already counted
    // must not be found in the start-requested state again.
    VX_Sound::StopList(&list);
    return n;
  }
  // Yes is the first button; the cursor starts on NG.
  void Answer(bool yes) {
    if (yes) Tap(Keys::kUp);
    Tap(Keys::kDecide);
  }
  // Reads the first sound on the music channel, and 0 when the channel is missing or empty. A test
  // that compares two readings for a difference thus fails if no music is there, since both would
  // be 0.
  static int32_t MusicVolume() {
    uint32_t list = 0;
    GetSoundRoutingEntry(GetSoundRouting(), &list, kMusicEntry);
    VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
    return channel && channel->GetCount() ? channel->GetSound(0)->GetVolume() : 0;
  }
};

// Voices 5 and 6 unlocked (5 always is), 7 to the environment's maximum of 20 open.
TEST_F(OptionMenus, SystemVoiceStepsOverLockedVoicesAndWrapsAtTheMaximum) {
  Save()->MarkSeen(428);
  // The cases below have 20 written in as the wrap point, so they mean nothing under another
  // maximum.
  ASSERT_EQ(GAME_GetGameEnv()->SystemVoiceMax, 20);
  struct Case {
    int32_t stored;
    uint32_t key;
    int32_t shown, after;
  };
  // From 20, Right wraps to 5, and from 5, Left wraps to 20. The stored 3 is a voice the keys
  // never land on: it is shown as it is, then Right goes to 5 and Left wraps to 20.
  const Case cases[] = {
      {6, Keys::kRight, 6, 7},  {20, Keys::kRight, 20, 5}, {5, Keys::kLeft, 5, 20},
      {7, Keys::kLeft, 7, 6},   {3, Keys::kRight, 3, 5},   {3, Keys::kLeft, 3, 20},
  };
  CGameOptionManager* menu = GetGameOptionManager();
  for (const Case& c : cases) {
    SetWord(kSaveSystemVoice, c.stored);
    OpenAt(menu, CGameOptionManager::kSystemVoice);
    EXPECT_EQ(menu->rows[CGameOptionManager::kSystemVoice].value, c.shown) << "a stored voice shows as stored";
    Tap(c.key);
    EXPECT_EQ(Word(kSaveSystemVoice), c.after) << c.stored;
    // The case ends without leaving the menu, so the input state is reset before the next one
    // opens the same menu again.
    GetUIInputState()->ResetUIState();
  }
}

TEST_F(OptionMenus, OnlyANetSystemVoiceChangeRebuildsTheMainMenu) {
  Save()->MarkSeen(428);
  CGameOptionManager* menu = GetGameOptionManager();
  OpenAt(menu, CGameOptionManager::kSystemVoice);
  // One step out and one back ends on the starting voice although two changes were made, so a
  // restart raised by each key press would fail the first check. The second visit keeps its single
  // step.
  Tap(Keys::kRight);
  Tap(Keys::kLeft);
  Leave(menu, CGameOptionManager::kExit);
  EXPECT_EQ(TakeRestart(), 0) << "stepped away and back";
  OpenAt(menu, CGameOptionManager::kSystemVoice);
  Tap(Keys::kRight);
  Leave(menu, CGameOptionManager::kExit);
  EXPECT_EQ(TakeRestart(), 1);
}

TEST_F(OptionMenus, GameDefaultsPutEveryRuleBackAndAWordOutOfRangeIsShownClamped) {
  SetWord(kSaveFirstOption, 9);  // past the level's maximum of 5
  // This row cannot be reached with the keys, so a nonzero word here shows that Default also
  // resets what the menu hides.
  SetWord(44, 1);                // the hidden game type
  SetWord(kSaveGameOption88, 0);
  CGameOptionManager* menu = GetGameOptionManager();
  OpenAt(menu, CGameOptionManager::kCpuLevel);
  EXPECT_EQ(menu->rows[CGameOptionManager::kCpuLevel].value, 5);
  // Several idle frames give the menu the chance to write the clamped 5 back; the stored 9 must
  // survive them.
  Frames(5);
  EXPECT_EQ(Word(kSaveFirstOption), 9) << "shown clamped, left alone";
  // The step starts from the value shown, not the one stored: 5 - 1 = 4, where stepping from 9
  // would give 8.
  Tap(Keys::kLeft);
  EXPECT_EQ(Word(kSaveFirstOption), 4);
  while (menu->cursor != CGameOptionManager::kDefault) Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, CGameOptionManager::kDefault) << "the game type row is passed over";
  TakeCues();
  Tap(Keys::kDecide);
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_07.wav"});
  EXPECT_EQ(Word(kSaveFirstOption), 2);
  EXPECT_EQ(Word(44), 0);
  EXPECT_EQ(Word(kSaveGameOption88), 1);
  EXPECT_EQ(menu->rows[CGameOptionManager::kSpecialMoveMusic].value, 1);
}

TEST_F(OptionMenus, VolumesApplyAtOnceAndTheVoiceSamplePlaysOncePer120Frames) {
  CSoundLanguageOptionManager* menu = GetSoundLanguageOptionManager();
  OpenAt(menu, CSoundLanguageOptionManager::kMusicVolume);
  // Taken at the default volume of 75, so it can be compared again after Default at the end.
  const int32_t full = MusicVolume();
  Tap(Keys::kLeft);
  EXPECT_EQ(Word(kSaveMusicVolume), 74);
  EXPECT_NE(MusicVolume(), full) << "the music is quieter while the menu is open";
  Tap(Keys::kDown);
  // Empties the channel first, so the next count covers only the Right press that follows.
  SamplesPlayed();
  Tap(Keys::kRight);
  EXPECT_EQ(Word(kSaveVoiceVolume), 76);
  EXPECT_EQ(SamplesPlayed(), 1);
  // Five taps are 50 frames and the first one took 10, so all of these presses fall inside the 120
  // frames although each changes the volume.
  for (int i = 0; i < 5; ++i) Tap(Keys::kRight);
  EXPECT_EQ(SamplesPlayed(), 0) << "within 120 frames of the first";
  Frames(120);
  Tap(Keys::kRight);
  EXPECT_EQ(SamplesPlayed(), 1);
  while (menu->cursor != CSoundLanguageOptionManager::kDefault) Tap(Keys::kDown);
  Tap(Keys::kDecide);
  EXPECT_EQ(Word(kSaveMusicVolume), 75);
  EXPECT_EQ(Word(kSaveVoiceVolume), 75);
  EXPECT_EQ(MusicVolume(), full);
}

TEST_F(OptionMenus, ATextLanguageThereAndBackRestartsNothing) {
  CSoundLanguageOptionManager* menu = GetSoundLanguageOptionManager();
  OpenAt(menu, CSoundLanguageOptionManager::kTextLanguage);
  // The language starts at 0, so Right stores 1 and Left goes back to 0: the word changed twice,
  // but the menu is left with the language it was opened with.
  Tap(Keys::kRight);
  EXPECT_EQ(Word(kSaveLanguage), 1);
  Tap(Keys::kLeft);
  Leave(menu, CSoundLanguageOptionManager::kExit);
  EXPECT_EQ(TakeRestart(), 0);
  OpenAt(menu, CSoundLanguageOptionManager::kTextLanguage);
  for (int32_t expected : {1, 2, 3, 0}) {
    Tap(Keys::kRight);
    EXPECT_EQ(Word(kSaveLanguage), expected) << "Japanese, English, Chinese and Korean";
  }
  // The loop has gone round to the starting 0, which alone would restart nothing. One step Left
  // leaves a different language, and a single restart must follow.
  Tap(Keys::kLeft);
  Leave(menu, CSoundLanguageOptionManager::kExit);
  EXPECT_EQ(TakeRestart(), 1);
}

TEST_F(OptionMenus, WithoutALanguageChoiceTheTextLanguageRowIsNeverReached) {
  Save()->languageSource = 0;
  CSoundLanguageOptionManager* menu = GetSoundLanguageOptionManager();
  OpenAt(menu, CSoundLanguageOptionManager::kMusicVolume);
  // The cursor is checked after every press, so a hidden row that is merely passed through is
  // caught too.
  for (int i = 0; i < 12; ++i) {
    Tap(Keys::kDown);
    EXPECT_NE(menu->cursor, CSoundLanguageOptionManager::kTextLanguage);
    EXPECT_NE(menu->cursor, CSoundLanguageOptionManager::kOkButton);
  }
}

TEST_F(OptionMenus, AutomaticSaveFollowsTheSaveSequenceOnTheNextFrame) {
  CSystemOptionManager* menu = GetSystemOptionManager();
  OpenAt(menu, CSystemOptionManager::kAutoSave);
  EXPECT_EQ(menu->rows[CSystemOptionManager::kAutoSave].value, 1);
  // Changes the word behind the open menu's back, as another part of the game could. The row must
  // read it again within one frame, and the Right press must then step from the new 0 to 1, not
  // from the 1 it showed at opening.
  SetWord(kSaveAutoSave, 0);
  Frame();
  EXPECT_EQ(menu->rows[CSystemOptionManager::kAutoSave].value, 0);
  Tap(Keys::kRight);
  EXPECT_EQ(Word(kSaveAutoSave), 1);
}

TEST_F(OptionMenus, WithoutSavingOnlyDefaultAndExitAreShown) {
  // Set before opening, as OpenAt needs a reachable row; Default is one of the two still shown.
  Save()->savingBlocked = 1;
  CSystemOptionManager* menu = GetSystemOptionManager();
  OpenAt(menu, CSystemOptionManager::kDefault);
  for (int i = 0; i < 4; ++i) {
    Tap(Keys::kDown);
    EXPECT_TRUE(menu->cursor == CSystemOptionManager::kDefault || menu->cursor == CSystemOptionManager::kExit);
  }
}

// The platform that offers the reset asks twice; either NG leaves everything as it was.
TEST_F(OptionMenus, TheSaveDataResetAsksTwiceAndNgChangesNothing) {
  CSystemOptionManager* menu = GetSystemOptionManager();
  // Set on the shared menu object, so it is put back to the real platform code after the last
  // case.
  menu->platformCode = CSystemOptionManager::kSaveInitPlatform;
  struct Case {
    const char* what;
    bool firstYes, secondYes;
  };
  // The case that resets comes last: resetMarker is not cleared between rounds, so a 1 left by it
  // would fail the two NG cases.
  for (const Case& c : {Case{"NG first", false, false}, Case{"NG second", true, false}, Case{"yes twice", true, true}}) {
    // Any value other than the default 75 would do; it tells a reset from an untouched save.
    SetWord(kSaveMusicVolume, 30);
    OpenAt(menu, CSystemOptionManager::kSaveInit);
    Tap(Keys::kDecide);
    MsgWindow* window = GetMessageWindow(0);
    ASSERT_TRUE(MsgWindow_IsOpen(window)) << c.what;
    EXPECT_STREQ(window->request.text.text, "SYOP_SaveInitConfirm");
    Frames(MsgWindow::kFirstInputFrame);
    Answer(c.firstYes);
    if (c.firstYes) {
      ASSERT_TRUE(MsgWindow_IsOpen(window)) << c.what;
      EXPECT_STREQ(window->request.text.text, "SYOP_SaveInitConfirm2");
      // The second question reuses window 0 and counts its deaf frames from the start again, so
      // the answer has to wait once more.
      Frames(MsgWindow::kFirstInputFrame);
      Answer(c.secondYes);
    }
    Frames(2);
    EXPECT_FALSE(MsgWindow_IsOpen(window)) << c.what;
    const bool reset = c.firstYes && c.secondYes;
    EXPECT_EQ(Word(kSaveMusicVolume), reset ? 75 : 30) << c.what;
    EXPECT_EQ(Save()->resetMarker, reset ? 1u : 0u) << c.what;
    EXPECT_EQ(TakeRestart(), reset ? 1 : 0) << c.what;
    EXPECT_EQ(GetMainMenuWork()->cursor, reset ? kMainMenuTutorial : kMainMenuOption) << c.what;
    // Closing a window can leave the menu with its ordinary regain lock-out; only a reset holds it
    // for longer than that.
    EXPECT_EQ(menu->focusLockout > CMenuItemManager::kRegainLockout, reset) << c.what;
    menu->focusLockout = 0;  // the menu outlives the test; the restart that drains it is not run here
    GetMainMenuWork()->cursor = kMainMenuOption;
    GetUIInputState()->ResetUIState();
  }
  menu->platformCode = GAME_GetPlatformCode();
}

TEST_F(OptionMenus, NetworkDefaultsPutTheSideTo0AndTheHiddenUploadBackTo1) {
  // The upload option has no visible row, so it is set to the opposite of its default to show that
  // Default restores it as well.
  SetWord(kSaveNetworkOption1, 0);
  CNetworkOptionManager* menu = GetNetworkOptionManager();
  OpenAt(menu, CNetworkOptionManager::kNetworkSide);
  Tap(Keys::kRight);
  Tap(Keys::kRight);
  EXPECT_EQ(Word(kSaveNetworkOption0), 2);
  // Down from the side row lands directly on Default, with no stop at the hidden row.
  Tap(Keys::kDown);
  EXPECT_EQ(menu->cursor, CNetworkOptionManager::kDefault) << "the upload row is hidden";
  Tap(Keys::kDecide);
  EXPECT_EQ(Word(kSaveNetworkOption0), 0);
  EXPECT_EQ(Word(kSaveNetworkOption1), 1);
  EXPECT_EQ(menu->rows[CNetworkOptionManager::kNetworkSide].value, 0);
}

}  // namespace
