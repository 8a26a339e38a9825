/*
 * Drives the abyss menus and their scene by calling their handlers directly, with no input device
 * and no main loop. A test sets up the run and the save, opens a menu, moves the cursor and calls
 * Decide or Cancel. Where a message window opens, the test answers it and then calls the update
 * that acts on the answer. The menus, the UI state, the run and the windows are shared objects, so
 * the fixture resets them and closes what a test left open. Results are read from the save's
 * money, the run's fields and the text of the open window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "game/framework/game_work.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_course_menu.h"
#include "game/modes/abyss_get_menu.h"
#include "game/modes/abyss_main_menu.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/abyss_save.h"
#include "game/modes/abyss_shop_menu.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_scene.h"
#include "game/modes/abyss_ui_state.h"

namespace {

class AbyssScreensTest : public ::testing::Test {
 protected:
  // LoadPersistent has to follow the clear so that the run's item states come from an emptied
  // block. The 5000 is the starting money that the shop tests calculate from.
  void SetUp() override {
    run = GetAbyssState();
    run->StartRun(0);
    ClearAbyssSaveData();
    run->LoadPersistent();
    run->sides[0].fighter = 2;
    *GetAbyssUIState() = AbyssUIState();
    MsgWindow_ResetAll();
    Save().SetU32(kSaveMoney, 5000);
  }
  // The shop and get menus outlive a test, so both are closed here; otherwise the next test could
  // start with one still active.
  void TearDown() override {
    GetAbyssShopMenu()->SetActive(0);
    GetAbyssGetMenu()->SetActive(0);
    MsgWindow_ResetAll();
    run->StartRun(0);
  }
  static CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
  // A closed window reads as an empty string, so a test can compare against "" to say that no
  // message was shown.
  static const char* WindowText() {
    const MsgWindow* w = GetMessageWindow(0);
    return w->open ? w->request.text.text : "";
  }
  // The open window answered with `button`, as the person's key does.
  static void Answer(int32_t button) { GetMessageWindow(0)->Answer(button); }
  AbyssState* run = nullptr;
};

// Course 1 warns for a purse at 200, past its goal. When a run is continued from 150, a purse at
// 100 already lies behind it and warns, while one at 200 can still be reached.
TEST_F(AbyssScreensTest, TheCourseSelectWarnsOfAPurseTheRunCannotCollect) {
  const struct {
    const char* name;
    uint32_t dropDepth, suspendedDepth, course;
    bool continuing;
    const char* warning;
  } cases[] = {
      {"no purse", 0, 0, 1, false, ""},
      {"beyond course 1's goal", 200, 0, 1, false, "ABY_MM_DROP_REWARD_DISABLE_GET"},
      {"on the way", 100, 0, 2, false, ""},
      {"above the suspended depth", 100, 150, 2, true, "ABY_MM_DROP_REWARD_DEPTH_UNDER"},
      {"below the suspended depth", 200, 150, 2, true, ""},
      {"course 4 has no goal", 5000, 0, 4, false, ""},
  };
  for (const auto& c : cases) {
    MsgWindow_ResetAll();
    run->dropDepth = c.dropDepth;
    run->dropMoney = c.dropDepth ? 300 : 0;
    // Block offsets 600 and 612 are the suspended run's depth and course words, so the menu finds
    // a saved run without one being played.
    Save().SetU32(kSaveAbyssBlock + 600, c.suspendedDepth);
    Save().SetU32(kSaveAbyssBlock + 612, c.course);
    run->course = c.course;
    AbyssCourseMenu* menu = GetAbyssCourseMenu();
    menu->Reset();
    menu->flags = uint8_t(c.continuing ? AbyssCourseMenu::kContinueSelected : 0);
    // An empty expected text also stands for a return value of 0, so the return value and the
    // window are checked against the same column.
    EXPECT_EQ(menu->WarnDropReward(), *c.warning ? 1 : 0) << c.name;
    EXPECT_STREQ(WindowText(), c.warning) << c.name;
  }
}

// One purchase followed through: 5000 - 250 = 4750, the slot goes from state 2 to 3 and the item
// count from 0 to 1. Cancel on the same row reverses all three.
TEST_F(AbyssScreensTest, TheShopBuysSellsBackAndRefusesAsTheSlotAndTheMoneySay) {
  CAbyssSHOPManager* shop = GetAbyssShopMenu();
  shop->BuildMenu();
  EXPECT_STREQ(shop->rows[1].label.text, "ABY_ITEM_UNKNOWN");
  shop->cursor = 1;  // ATK_02: never found
  shop->Decide();
  EXPECT_EQ(Save().GetU32(kSaveMoney), 5000u);
  EXPECT_STREQ(WindowText(), "");
  shop->cursor = 0;  // ATK_01: a starter item for 250
  shop->Decide();
  EXPECT_EQ(Save().GetU32(kSaveMoney), 4750u);
  EXPECT_EQ(run->itemSlotStates[0], 3u);
  EXPECT_EQ(run->itemCounts[0][0], 1);
  EXPECT_STREQ(shop->rows[0].label.text, "ABY_ITEM_BUY");
  shop->Cancel();
  EXPECT_EQ(Save().GetU32(kSaveMoney), 5000u) << "sold back exactly";
  EXPECT_EQ(run->itemSlotStates[0], 2u);
  EXPECT_EQ(run->itemCounts[0][0], 0);
  // The cursor is still on the 250 item, so 100 is too little and the refusal must leave the slot
  // at 2.
  Save().SetU32(kSaveMoney, 100);
  shop->Decide();
  EXPECT_STREQ(WindowText(), "GV_NotEnoughMoney");
  EXPECT_EQ(run->itemSlotStates[0], 2u) << "nothing changes";
}

TEST_F(AbyssScreensTest, OpeningTheShopBindsItsKeysOnBothPads) {
  // The two recorders are created before the shop opens, since they can only note key rebuilds
  // that happen while they exist.
  RebuildNotingMenuKeys pad0(0), pad1(1);
  GetAbyssShopMenu()->SetActive(1);
  EXPECT_EQ(pad0.contexts, std::vector<uint32_t>{11});
  EXPECT_EQ(pad1.contexts, std::vector<uint32_t>{11});
}

TEST_F(AbyssScreensTest, AFourthSkillAsksWhichToGiveUpAndACancelChangesNothing) {
  // Fills all three skill slots, so that buying another skill cannot simply take a free one.
  run->sides[0].skills[0] = AbyssSkillSlot{GetSkillTextKey(46), 46};
  run->sides[0].skills[1] = AbyssSkillSlot{GetSkillTextKey(39), 39};
  run->sides[0].skills[2] = AbyssSkillSlot{GetSkillTextKey(20), 20};
  const int slot = FindItemSlot(61);  // HP_HEAL_UP_VL1
  run->itemSlotStates[slot] = 2;
  CAbyssSHOPManager* shop = GetAbyssShopMenu();
  shop->BuildMenu();
  shop->cursor = slot;
  shop->Decide();
  EXPECT_STREQ(WindowText(), "ABY_MM_REMOVE_ITEM_SELECT");
  // Four buttons: one for each of the three skills held, and one to cancel.
  EXPECT_EQ(GetMessageWindow(0)->request.buttonCount, 4);
  EXPECT_EQ(GetAbyssUIState()->choiceState, AbyssUIState::kChoiceWaiting);
  Answer(2);  // cancel
  // Answering only records the button. The choice is carried out in PreUpdate, so the checks have
  // to come after this call.
  shop->PreUpdate();
  EXPECT_EQ(GetAbyssUIState()->choiceState, AbyssUIState::kChoiceIdle);
  EXPECT_EQ(Save().GetU32(kSaveMoney), 5000u);
  EXPECT_EQ(run->sides[0].skills[0].id, 46u);
  // Giving up the second: it returns to stock refunded, the new skill is bought.
  shop->Decide();
  // Button 4 gives up the second skill. Its 100 is refunded and the new skill costs 1500, so 5000
  // becomes 3600. The new skill's id is 7, although its item record is 61.
  Answer(4);
  shop->PreUpdate();
  EXPECT_EQ(run->sides[0].skills[1].id, 7u);
  EXPECT_EQ(Save().GetU32(kSaveMoney), 5000u + 100u - 1500u);
  EXPECT_EQ(run->itemSlotStates[slot], 3u);
}

TEST_F(AbyssScreensTest, TheSuspendPromptSavesOutsideABossBattleAndLeavesItToTheGetMenuInOne) {
  AbyssUIState* ui = GetAbyssUIState();
  run->course = 2;
  run->depth = 40;
  for (bool boss : {false, true}) {
    // Both are reset for each pass: the first pass leaves a suspended result and a depth of 40 in
    // the save, and the boss pass expects that word to be 0.
    run->result = 0;
    run->bossBattle = boss;
    Save().SetU32(kSaveAbyssBlock + 600, 0);
    ui->OpenMessage(AbyssUIState::kPromptHint);
    EXPECT_TRUE(ui->IsMessageIdle());
    ui->OpenMessage(AbyssUIState::kPromptAsking);
    EXPECT_STREQ(WindowText(), "ABY_MESSAGE_SUSPEND");
    EXPECT_FALSE(ui->IsMessageIdle()) << "the round end waits";
    Answer(1);
    ui->Update();
    EXPECT_EQ(run->result, uint32_t(kAbyssSuspended));
    if (boss) {
      EXPECT_EQ(ui->promptState, AbyssUIState::kPromptWaitGet);
      EXPECT_TRUE(ui->IsMessageIdle());
      EXPECT_EQ(Save().GetU32(kSaveAbyssBlock + 600), 0u) << "the get menu suspends later";
      // Closing the message must not clear the waiting state, because the run has not been written
      // yet and that state is what remains of the request.
      ui->CloseMessage();
      EXPECT_EQ(ui->promptState, AbyssUIState::kPromptWaitGet) << "kept for the get menu";
    } else {
      EXPECT_EQ(ui->promptState, AbyssUIState::kPromptSaved);
      EXPECT_STREQ(WindowText(), "ABY_MESSAGE_SUSPEND_SAVE");
      EXPECT_EQ(Save().GetU32(kSaveAbyssBlock + 600), 40u) << "the run is in the save";
      // The saved notice goes away by itself, without an answer, within 31 updates.
      for (int f = 0; f < 31; ++f) ui->Update();
      EXPECT_EQ(ui->promptState, AbyssUIState::kPromptNone);
      EXPECT_STREQ(WindowText(), "");
    }
  }
}

TEST_F(AbyssScreensTest, TheGetMenuGivesTheTakenItemAndLetsTheRoundGoOn) {
  run->bossBattle = 1;
  AbyssBossRecord& boss = run->bossRecords[0];
  // The five reward tiers are set before the menu opens, because the rows are already filled in
  // when SetActive returns.
  for (int r = 0; r < 5; ++r) boss.words[AbyssBossRecord::kTiers + r] = 1;
  CAbyssGetManager* get = GetAbyssGetMenu();
  get->SetActive(1);
  EXPECT_EQ(GetAbyssUIState()->getRows[4].record, 138) << "tier 1: the smallest money reward";
  EXPECT_STREQ(get->rows[4].label.text, "ABY_ITEM_REWARD_01");
  get->cursor = 4;
  get->Decide();
  EXPECT_STREQ(WindowText(), "ABY_MESSAGE_ITEM");
  Answer(1);
  get->PreUpdate();
  EXPECT_EQ(run->money, 500u);
  // Taking money starts no flash, so a single PostUpdate is enough to finish the menu and move the
  // battle on to its result step.
  get->PostUpdate();
  EXPECT_EQ(run->getDone, 1u);
  const BATTLE_CSequence& seq = BATTLE_CObjectManager::GetInstance()->sequence;
  EXPECT_EQ(seq.phase, BATTLE_CSequence::kResult);
  EXPECT_EQ(seq.step, 1);
  EXPECT_TRUE(!get->active || get->closing) << "the menu closes";
}

// A stat item taken from the get menu flashes its box; the get menu finishes only once
// every flash has run out, and in the battle only the HUD's boxes draw (and so count down)
// the flashes: ten drawings, one a frame, let the round go on.
TEST_F(AbyssScreensTest, TheBattleHudsBoxesRunTheTakenItemsFlashOutSoTheGetMenuFinishes) {
  run->bossBattle = 1;
  AbyssBossRecord& boss = run->bossRecords[0];
  for (int r = 0; r < 5; ++r) boss.words[AbyssBossRecord::kTiers + r] = 1;
  CAbyssGetManager* get = GetAbyssGetMenu();
  get->SetActive(1);
  get->cursor = 0;
  get->Decide();
  Answer(1);
  get->PreUpdate();
  AbyssUIState* ui = GetAbyssUIState();
  // Without a running flash the loop below would prove nothing, so the test stops here.
  ASSERT_TRUE(ui->AnyFlashRunning()) << "the stat item flashes its box";
  for (int frame = 0; frame < AbyssUIState::kFlashFrames; ++frame) {
    // PostUpdate runs before the drawing in each frame, so even in the last pass one count is left
    // and the menu has to wait. The call after the loop is the first to find no flash.
    get->PostUpdate();
    EXPECT_EQ(run->getDone, 0u) << "frame " << frame << ": a box still flashes";
    DrawAbyssItemBoxes();
  }
  EXPECT_FALSE(ui->AnyFlashRunning());
  get->PostUpdate();
  EXPECT_EQ(run->getDone, 1u);
}

// A course whose boss pack cannot be read is refused: the scene says so, and its answer
// leads back to the main menu with the run still waiting for a table.
TEST_F(AbyssScreensTest, AMissingBossPackRefusesTheCourseWithAMessage) {
  AbyssUIState* ui = GetAbyssUIState();
  ui->mode = AbyssUIState::kModeMenuEntered;
  run->course = 1;
  run->bossTableNeeded = 1;
  SCENE_CAbyssUI scene;
  // The scene is taken through its steps in order: request, wait, build, frames, leave. The failed
  // load becomes visible in Build, which opens the notice in place of the main menu.
  scene.RequestLoads();
  scene.WaitLoads();
  scene.Build();
  EXPECT_STREQ(WindowText(), "ABY_MESSAGE_BOSS_TABLE_MISSING");
  EXPECT_FALSE(GetAbyssMainMenu()->active) << "no menu over the refusal";
  scene.Frame();
  EXPECT_EQ(ui->mode, uint32_t(AbyssUIState::kModeMenuEntered)) << "the notice waits for its answer";
  Answer(1);
  scene.Frame();
  EXPECT_EQ(ui->mode, uint32_t(AbyssUIState::kModeExit));
  EXPECT_EQ(ui->decided, 0u);
  scene.Leave();
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 2u);
  EXPECT_EQ(run->bossTableNeeded, 1) << "no table was taken";
  // The fixture does not reset this request, so the test clears it to keep it from reaching later
  // tests.
  GAME_GetGameWork().RequestedTopMode = 0;
}

// Going back to the main menu from the abyss menu undoes the visit's spending.
TEST_F(AbyssScreensTest, LeavingTheAbyssMenuBackwardsRestoresTheEntryMoney) {
  AbyssUIState* ui = GetAbyssUIState();
  ui->mode = AbyssUIState::kModeMenu;
  ui->entryMoney = 5000;
  // With decided at 0 the visit counts as going back, so Leave puts the entry money of 5000 over
  // the 3250 left after spending.
  ui->decided = 0;
  Save().SetU32(kSaveMoney, 3250);
  SCENE_CAbyssUI scene;
  scene.Leave();
  EXPECT_EQ(Save().GetU32(kSaveMoney), 5000u);
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 2u);
  GAME_GetGameWork().RequestedTopMode = 0;
}

}  // namespace
