#include <gtest/gtest.h>

#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/application.h"
#include "engine/core/file_request.h"
#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/test/temp_folder.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_main.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/sound_startup.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/ui/etc_manager.h"
#include "host/app/window.h"
#include "host/input/input_system.h"

namespace {

// The slot of the persistent UI pack, whose script the persistent objects run.
constexpr uint32_t kStaticPackSlot = 1;

// Each test ends with a shut-down, also when an assertion ends it early, so the next one
// boots as into a fresh process (a second shut-down does nothing).
class ShutdownTest : public SampleTreeTest {
 protected:
  void TearDown() override {
    GAME_Shutdown();
    SampleTreeTest::TearDown();
  }
};

// The game quits while the reader is in the middle of a long read into a slot: the reader
// ends before the slots are freed, so the read is whole or never begun (and, under
// AddressSanitizer, nothing is written into freed memory).
TEST_F(ShutdownTest, AQuitDuringALongReadWaitsForTheReaderBeforeFreeingItsBuffer) {
  constexpr uint32_t kSize = 16u << 20;
  constexpr uint32_t kSlot = 200;
  Put("data/long.bin", Pattern(kSize));
  ASSERT_EQ(GAME_Startup(0), 1);
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(kSlot, kSize), 1);
  uint32_t index = 0;
  // Small chunks keep the reader busy for many reads.
  ASSERT_EQ(VX_FileRequest::Request(VX_FileRequestQueue::Get(), slots->GetBuffer(kSlot), "data/long.bin", 0, kSize,
                                    64, &index),
            1);
  host::QuitAfterIdlePasses(1);
  EXPECT_EQ(GAME_GetPlatformManager()->application->MainLoop(), 0);
  const VX_FileRequest* record = VX_FileRequestQueue::Get()->GetRecord(index);
  ASSERT_EQ(record->state, uint32_t(VX_FileRequest::kTaken)) << "the frame handed the request to the reader";
  GAME_Shutdown();
  EXPECT_TRUE(record->done == 0 || record->done == kSize) << record->done;
  EXPECT_EQ(slots->GetBuffer(kSlot), nullptr);
}

// Boots and runs frames until the late start-up has made the sound channels; answers
// whether it did.
bool BootToSound() {
  if (GAME_Startup(0) != 1) return false;
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  for (int frame = 0; frame < 600 && !VX_FatalErrorReported(); ++frame) {
    if (VX_SoundPlayerTable::Get().GetCount() == kSoundChannelCount) return true;
    host::QuitAfterIdlePasses(1);
    if (app->MainLoop() != 0) return false;
  }
  return false;
}

// A shut-down closes the sound output, empties the sound tables, unplugs the pads and lets
// the UI objects go with the files their scripts are read from, so the game starts again
// in the same process: the output can be opened only once at a time, and a UI object left
// over would run its script from a freed buffer.
TEST_F(ShutdownTest, TheGameStartsAgainAfterAShutDown) {
  ASSERT_TRUE(BootToSound());
  GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  ASSERT_NE(ui->First(GAME_CETCManager::kPersistentLayer), nullptr) << "the loading indicator was not made";
  GAME_Shutdown();
  EXPECT_EQ(VXDX_CSoundDevice::Get().GetDevice(), nullptr);
  EXPECT_EQ(VX_SoundPlayerTable::Get().GetCount(), 0u);
  EXPECT_EQ(VX_SoundBankTable::Get().Count(), 0u);
  EXPECT_EQ(host::InputReady(), 0) << "the input service still holds the first run's pads";
  EXPECT_EQ(ui->FreeCount(), GAME_CETCManager::kPoolSize);
  for (uint32_t layer : {GAME_CETCManager::kSceneLayer, GAME_CETCManager::kPersistentLayer}) {
    EXPECT_EQ(ui->GetScriptFile(layer)->file, nullptr) << layer;
    EXPECT_EQ(ui->GetAnimationFile(0, layer), nullptr) << layer;
  }
  EXPECT_TRUE(BootToSound()) << "the second start-up did not make the sound channels";
  EXPECT_EQ(VX_FatalErrorReported(), 0);
  const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  const uint8_t* script = slots->GetBuffer(kStaticPackSlot);
  for (const GAME_CETCObjParam* o = ui->First(GAME_CETCManager::kPersistentLayer); o; o = GAME_CETCManager::Next(o))
    EXPECT_TRUE(o->entry >= script && o->entry < script + slots->GetSize(kStaticPackSlot))
        << "entry " << o->entryIndex << " of the persistent layer is read outside the second run's script";
}

// A run ends with a story running, its graphic groups loaded, a menu holding the focus, the fade layers made (and the
// controller switched off by a battle), a screen's key context locked, the main menu's
// cursor moved and an achievement queued:
// after the shut-down, all of it is as a new process has it, and a second start reads keys.
TEST_F(ShutdownTest, ASecondStartFindsNothingTheFirstRunLeftInTheFrontEnd) {
  ASSERT_TRUE(BootToSound());
  ASSERT_NE(GAME_CFadeController::GetLayer(0), nullptr);
  PushUIExclusiveName(VX_String32::Of("Next"));
  GAME_GetFadeController()->enabled = 0;
  GAME_SetMenuKeyContext(13);
  GAME_LockMenuKeyContext();
  GetMainMenuWork()->cursor = kMainMenuStory;
  MainMenu_SetVisited(1);
  GAME_CAdvModeInfo::GetInstance()->active = 1;  // a story scene was running
  GetAchievementManager()->Push(7);
  ASSERT_EQ(GetResidentGroup_Johchu()->ready, 1u);
  GAME_Shutdown();
  EXPECT_EQ(GetResidentGroup_Johchu()->ready, 0u) << "the group's files were freed";
  EXPECT_EQ(GAME_CAdvModeInfo::GetInstance()->active, 0) << "the story's state is closed as a mode switch closes it";
  uint32_t waiting = 1;
  GetAchievementManager()->GetPending(nullptr, &waiting);
  EXPECT_EQ(waiting, 0u);
  EXPECT_STREQ(GetUIExclusiveName()->text, "") << "the first run's menu still holds the focus";
  EXPECT_EQ(GAME_CFadeController::GetLayer(0), nullptr) << "the layers are made by the start-up";
  EXPECT_EQ(GAME_GetFadeController()->enabled, 1u);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 0u);
  GAME_SetMenuKeyContext(2);
  EXPECT_EQ(GAME_GetMenuKeyContext(), 2u) << "the context is still locked";
  GAME_SetMenuKeyContext(0);
  EXPECT_EQ(GetMainMenuWork()->cursor, kMainMenuTutorial);
  EXPECT_EQ(MainMenu_IsVisited(), 0);
  EXPECT_TRUE(BootToSound());
}

}  // namespace
