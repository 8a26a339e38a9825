// The story menus' items as the save shows them, written from the menus' rules by hand:
// the board's badges and percentages, its locks and links, the save slots' rows (fighter
// icons by roster position, placeholders, titles and dates), deleting a slot after the
// question, the teaching entries by their open counts and new marks; and the scene's
// next-scene step: the played marks and the scenario it starts, or the main menu for a
// slot that names none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_category_select.h"
#include "game/modes/story/story_menus.h"
#include "game/modes/story/story_ui_scene.h"

namespace {

// Distance from one save slot to the next in 4-byte words: 131184 / 4 = 32796.
constexpr uint32_t kSlotWords = 131184 / 4;
// Byte offset in the save of the progress counters, one 4-byte word for each scenario; scenario 5
// is at 1376 + 20 = 1396.
constexpr uint32_t kProgress = 1376;

// The menus read shared singletons, so the fixture copies the save block, common flags and goals,
// runs the test on a blank state and copies them back. A test may therefore write to those three
// freely.
class StoryMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    story = GAME_CAdvModeInfo::GetInstance();
    manager = CSaveDataManager::GetInstance();
    save = CSaveDataManager::GetSaveData();
    savedBlock.assign(save->bytes, save->bytes + sizeof save->bytes);
    savedFlags.assign(story->commonFlags.data, story->commonFlags.data + story->commonFlags.size);
    std::memcpy(savedGoals, manager->goals, sizeof savedGoals);
    std::memset(story->commonFlags.data, 0, story->commonFlags.size);
    for (uint32_t& goal : manager->goals) goal = 0;
    // Clearing word 0 is enough to make a slot empty; the rest of its contents stays and must not
    // show up in the menus.
    for (int slot = 0; slot < 6; ++slot) SetSlotWord(slot, 0, 0);
    *GetStoryUIShared() = StoryUIShared{};
  }
  void TearDown() override {
    std::memcpy(save->bytes, savedBlock.data(), savedBlock.size());
    std::memcpy(story->commonFlags.data, savedFlags.data(), savedFlags.size());
    std::memcpy(manager->goals, savedGoals, sizeof savedGoals);
    // Tests leave a question open, a save request pending and menus active; without these resets
    // the next test would start in the middle of them.
    MsgWindow_ResetAll();
    CSaveSequence::GetInstance()->Reset();
    *GetStoryUIShared() = StoryUIShared{};
    *GetStoryCategorySelect() = CStoryCategorySelect{};
    for (int32_t index = kStoryMainMenu; index <= kStoryEditionTipsMenu; ++index) GetStoryMenu(index)->active = 0;
    GetUIExclusiveNameStack()->depth = 0;
  }

  void SetSlotWord(int slot, uint32_t word, int32_t value) {
    // Slots lie one after another, so the word index is stride * slot + word, times 4 for bytes.
    // Slot 2, word 18 is 4 * (32796 * 2 + 18) = 262440 bytes past the first slot.
    save->SetU32(kSaveStorySlots + 4 * (kSlotWords * uint32_t(slot) + word), uint32_t(value));
  }
  int32_t SlotWord(int slot, uint32_t word) const {
    return int32_t(save->GetU32(kSaveStorySlots + 4 * (kSlotWords * uint32_t(slot) + word)));
  }
  // A used slot of the scenario, saved on 7 March 2026 under the title.
  void WriteSlot(int slot, int32_t scenario, const char* title = "S00_TITLE") {
    // Word 0 marks the slot as used, words 4 to 6 are year, month and day, word 18 is the
    // scenario, and the title text starts at word 19.
    SetSlotWord(slot, 0, 1);
    SetSlotWord(slot, 4, 2026);
    SetSlotWord(slot, 5, 3);
    SetSlotWord(slot, 6, 7);
    SetSlotWord(slot, 18, scenario);
    // The title field is blanked first so that a shorter title leaves no tail of an older one. The
    // copy has no bound of its own: keep titles to 31 characters plus the closing zero.
    std::memset(save->bytes + kSaveStorySlots + 4 * (kSlotWords * uint32_t(slot) + 19), 0, 32);
    std::strcpy(reinterpret_cast<char*>(save->bytes + kSaveStorySlots + 4 * (kSlotWords * uint32_t(slot) + 19)), title);
  }
  void SetProgress(int scenario, uint32_t counter, uint32_t goal) {
    // The two halves live apart: the goal in the manager, the counter in the save. The board's
    // percentage comes from both.
    manager->goals[scenario] = goal;
    save->SetU32(kProgress + 4 * uint32_t(scenario), counter);
  }
  void Unlock(std::initializer_list<int> bytes) {
    for (int b : bytes) story->commonFlags.data[b] = 1;
  }
  // Turns one part into text for comparison: "-" for an empty part, otherwise its name, with "/"
  // and the idle name added if there is one. A percentage has no idle name and reads as "66%".
  static std::string Part(const CMenuItem& item, int k) {
    const CMenuItemPart& p = item.valueSlots[k];
    if (p.kind == CMenuItemPart::kNone) return "-";
    return p.name.text + std::string(p.nameIdle.text[0] ? std::string("/") + p.nameIdle.text : "");
  }
  static std::string Badges(const CMenuItem& item) {
    std::string text;
    // Parts 2 to 5 are the badge places; parts 0 and 1 hold the icon and the name plate and are
    // checked separately.
    for (int k = 2; k <= 5; ++k) text += (k > 2 ? " " : "") + Part(item, k);
    return text;
  }

  GAME_CAdvModeInfo* story = nullptr;
  CSaveDataManager* manager = nullptr;
  CSaveDataBlock* save = nullptr;
  std::vector<uint8_t> savedBlock, savedFlags;
  // Sized from the manager's own array, so the copy follows if the number of goals changes.
  uint32_t savedGoals[sizeof CSaveDataManager::goals / sizeof(uint32_t)] = {};
};

TEST_F(StoryMenus, BoardItemsMapToTheirScenariosAndStartingOneSetsItsPlayedMark) {
  // Indexed by board item: item 1 is scenario 18, item 7 is scenario 5 and item 20 is scenario 22.
  // The order is not sorted, so a new entry needs its place in the table.
  const int32_t scenarios[23] = {21, 18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 23, 19};
  for (uint32_t item = 0; item < 23; ++item) EXPECT_EQ(StoryMainMenuItemToScenario(item), scenarios[item]) << item;
  // An item past the end also gives 0, the same answer as item 2, so the result alone does not
  // tell a bad item from scenario 0.
  EXPECT_EQ(StoryMainMenuItemToScenario(23), 0);
  // The distance between scenario and mark changes along the range: 5 gives 165 (160 more), 18
  // gives 180 (162), 24 gives 191 (167) and 32 gives 201 (169). Numbers without a mark give -1.
  const struct {
    int32_t scenario, mark;
  } marks[] = {{5, 165}, {19, 181}, {18, 180}, {23, 185}, {24, 191}, {31, 198}, {32, 201}, {36, 205}, {37, -1}, {-1, -1}};
  for (const auto& m : marks) EXPECT_EQ(StoryPlayedMarkByte(m.scenario), m.mark) << m.scenario;
}

// Item 7 is scenario 5 (needs byte 306), item 20 the first extra (byte 308).
TEST_F(StoryMenus, TheBoardBadgesFollowLockPlayClearAndProgress) {
  CStoryMainMenu* board = GetStoryMainMenu();
  // A reference into the board's rows, so each BuildItems below is seen through it without
  // fetching the row again.
  const CMenuItem& fighter = board->rows[7];
  board->BuildItems();
  EXPECT_EQ(Badges(fighter), "- c_lock.hip/c_lock_mono.hip - -") << "locked";
  EXPECT_EQ(fighter.valueSlots[3].blink, 0);
  Unlock({306});
  board->BuildItems();
  EXPECT_EQ(Badges(fighter), "- c_new.hip/c_new_l.hip - -") << "unlocked, never played";
  // Only the new badge blinks; the lock badge in the same place did not.
  EXPECT_EQ(fighter.valueSlots[3].blink, 1);
  // Byte 165 is the played mark of scenario 5. It takes the new badge away, and with the goal at 0
  // the percentage must come out as 0.
  Unlock({165});
  board->BuildItems();
  EXPECT_EQ(Badges(fighter), "- - c_achive.hip/c_achive_mono.hip 0%") << "a scenario without a goal is at 0 %";
  // 2 of 3 is 66.67 percent and shows as 66: the fraction is dropped, not rounded.
  SetProgress(5, 2, 3);
  board->BuildItems();
  EXPECT_EQ(Badges(fighter), "- - c_achive.hip/c_achive_mono.hip 66%") << "played, unfinished, not cleared";
  // Byte 55 is the clear flag, 50 + 5. It changes the badge but not the percentage.
  Unlock({55});
  board->BuildItems();
  EXPECT_EQ(Badges(fighter), "- - c_clear.hip/c_clear_mono.hip 66%") << "cleared";
  // With 4 of 3 the row shows the complete badge alone, not 133%, so a counter above its goal is
  // handled.
  SetProgress(5, 4, 3);
  board->BuildItems();
  EXPECT_EQ(Badges(fighter), "c_complete.hip/c_complete_mono.hip - - -") << "counter past the goal";
  EXPECT_EQ(fighter.valueSlots[0].name.text, std::string("icon1_gb_color.hip"));
  EXPECT_EQ(fighter.valueSlots[1].name.text, std::string("rname_gb.hip"));

  const CMenuItem& extra = board->rows[20];
  EXPECT_EQ(Badges(extra), "- c_lock.hip/c_lock_mono.hip - -");
  // Byte 308 opens the extra and 184 is the played mark of its scenario, 22.
  Unlock({308, 184});
  SetProgress(22, 1, 4);
  board->BuildItems();
  EXPECT_EQ(Badges(extra), "- - - -") << "played, not cleared: no badge, never a percentage";
  // Byte 124 is the clear flag of scenario 22. For an extra, clearing alone brings the complete
  // badge, although its counter is 1 of 4.
  Unlock({124});
  board->BuildItems();
  EXPECT_EQ(Badges(extra), "c_complete.hip/c_complete_mono.hip - - -") << "cleared at 25 %";
  for (int item : {0, 1}) {
    EXPECT_EQ(Badges(board->rows[item]), "- - - -");
    EXPECT_EQ(board->rows[item].valueSlots[0].name.text, std::string(item ? "opning.hip" : "vesperline.hip"));
  }
}

TEST_F(StoryMenus, TheBoardLinksWrapFromTheEndingAndKeepTheCentreColumnSideways) {
  CStoryMainMenu* board = GetStoryMainMenu();
  board->BuildItems();
  EXPECT_EQ(board->rows[22].linkDown, 0);
  EXPECT_EQ(board->rows[0].linkUp, 22);
  // A link to the item itself means that left and right leave the cursor where it is.
  for (int item : {0, 1, 2, 22}) {
    EXPECT_EQ(board->rows[item].linkLeft, item);
    EXPECT_EQ(board->rows[item].linkRight, item);
  }
  // Items 20, 15 and 21 stand side by side, so the links must agree in both directions.
  EXPECT_EQ(board->rows[20].linkRight, 15);
  EXPECT_EQ(board->rows[21].linkLeft, 15);
  EXPECT_EQ(board->rows[15].linkLeft, 20);
  EXPECT_EQ(board->rows[15].linkRight, 21);
  EXPECT_EQ(board->rows[17].linkDown, 15) << "item 15 sits below the fourth fighter row";
}

TEST_F(StoryMenus, ALockedEntryRefusesAndAnOpenOneAsksForTheExitFade) {
  CStoryMainMenu* board = GetStoryMainMenu();
  board->cursor = 2;  // scenario 0, locked until byte 120
  board->Decide();
  EXPECT_EQ(GetStoryUIShared()->exitFadeFrames, 0);
  for (int32_t item : {0, 1}) {
    *GetStoryUIShared() = StoryUIShared{};
    board->cursor = item;
    // A decision raises the lockout to 100 or more, as checked below, so it is lowered again
    // before the next one.
    board->focusLockout = 0;
    board->Decide();
    EXPECT_EQ(GetStoryUIShared()->exitFadeFrames, 20) << "items 0 and 1 are always open";
    EXPECT_EQ(GetStoryUIShared()->exitChoice, StoryUIShared::kMainMenuDecided);
    EXPECT_GE(board->focusLockout, 100);
  }
}

TEST_F(StoryMenus, SlotRowsShowTheSavedFightersIconTitleAndDate) {
  CStoryLoadMenu* load = GetStoryLoadMenu();
  // Slot 3 holds the opening, scenario 18, which has no fighter; slot 5 is not written and stays
  // empty from SetUp. Both show the placeholder picture, but only slot 5 loses its title and date.
  WriteSlot(0, 13);
  WriteSlot(1, 14);
  WriteSlot(2, 17);
  WriteSlot(3, 18, "S18_TITLE");
  WriteSlot(4, 11);
  load->BuildItems();
  const char* const icons[] = {"icon3_vg_color.hip", "icon3_rp_color.hip", "icon3_od_color.hip", "dmy.hip",
                               "icon3_iw_color.hip", "dmy.hip"};
  // Icon and plate names are not built from one short name: slot 4 has "iw" in its icon and "iv"
  // in its plate.
  const char* const plates[] = {"lname_vg_0.hip", "lname_rp_0.hip", "lname_od_0.hip", "dmy.hip", "lname_iv_0.hip",
                                "dmy.hip"};
  for (int slot = 0; slot < 6; ++slot) {
    const CMenuItem& row = load->rows[slot];
    EXPECT_STREQ(row.valueSlots[0].name.text, icons[slot]) << slot;
    EXPECT_STREQ(row.valueSlots[5].name.text, plates[slot]) << slot;
    EXPECT_EQ(row.valueSlots[0].textureSource != nullptr, slot != 3 && slot != 5) << "fighter icons come from gr_johchu";
  }
  EXPECT_STREQ(load->rows[3].valueSlots[2].name.text, "S18_TITLE") << "the opening's slot keeps title and date";
  // Day, month name and the year less 2000: 7, 3 and 2026 become 07, MAR and 26.
  EXPECT_STREQ(load->rows[3].valueSlots[4].name.text, "07-MAR-'26");
  EXPECT_STREQ(load->rows[5].valueSlots[2].name.text, "SVID_NoSaveData");
  EXPECT_STREQ(load->rows[5].valueSlots[4].name.text, "");
  // Up and down wrap over all six rows, empty ones included, while sideways there is no link at
  // all.
  EXPECT_EQ(load->rows[0].linkUp, 5);
  EXPECT_EQ(load->rows[5].linkDown, 0);
  EXPECT_EQ(load->rows[0].linkLeft, CMenuItem::kNoLink);
}

// A slot's date words are outside data: any year formats.
TEST_F(StoryMenus, ASlotWithAnExtremeDateStillFormats) {
  WriteSlot(0, 2);
  SetSlotWord(0, 4, INT32_MIN);
  SetSlotWord(0, 5, 99);
  SetSlotWord(0, 6, -7);
  GetStoryLoadMenu()->BuildItems();
  // The day prints as -7, the unknown month 99 as three dashes, and the year as -2147483648 - 2000
  // = -2147485648. That does not fit in 32 bits, so the subtraction has to be done in a wider
  // type.
  EXPECT_STREQ(GetStoryLoadMenu()->rows[0].valueSlots[4].name.text, "-7-----'-2147485648");
}

TEST_F(StoryMenus, DeletingAUsedSlotClearsOnlyItsUsedWordAfterAYes) {
  CStoryLoadMenu* load = GetStoryLoadMenu();
  WriteSlot(2, 4);
  load->cursor = 2;
  load->OnButton14();
  MsgWindow* window = GetMessageWindow(0);
  ASSERT_TRUE(MsgWindow_IsOpen(window));
  EXPECT_STREQ(window->request.text.text, "STLD_SaveDataDeleteYesNo");
  // Stands in for the player's answer: 2 is no and 1 is yes.
  window->result = 2;
  // This call does more than report: it picks up the window's answer, and after a yes it clears
  // the slot and asks for the save. The order of setting the result and then calling matters.
  EXPECT_EQ(load->IsInputBlocked(), 0) << "no keeps the slot";
  EXPECT_EQ(SlotWord(2, 0), 1);
  window->result = 1;
  EXPECT_EQ(load->IsInputBlocked(), 1);
  EXPECT_EQ(SlotWord(2, 0), 0);
  EXPECT_EQ(SlotWord(2, 18), 4) << "the rest of the slot stays";
  EXPECT_EQ(SlotWord(2, 4), 2026);
  EXPECT_NE(CSaveSequence::GetInstance()->IsBusy(), 0) << "the save is asked for";
  load->BuildItems();
  EXPECT_STREQ(load->rows[2].valueSlots[2].name.text, "SVID_NoSaveData");
  EXPECT_STREQ(load->rows[2].valueSlots[4].name.text, "");
  // The scenario is still in the slot, so it is the cleared used word that must stop the decision.
  load->Decide();
  EXPECT_EQ(GetStoryUIShared()->exitFadeFrames, 0) << "a deleted slot cannot be decided";
}

TEST_F(StoryMenus, AnEmptySlotIgnoresDecideAndRefusesDelete) {
  CStoryLoadMenu* load = GetStoryLoadMenu();
  load->cursor = 1;
  load->Decide();
  EXPECT_EQ(GetStoryUIShared()->exitFadeFrames, 0);
  load->OnButton14();
  EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0)));
  // These slots are marked as used, so the refusal can only come from the scenario number, on
  // either side of the valid range.
  for (int32_t scenario : {43, 99, -5, INT32_MIN}) {
    WriteSlot(1, scenario);
    load->Decide();
    EXPECT_EQ(GetStoryUIShared()->exitFadeFrames, 0) << "a slot naming scenario " << scenario << " is refused";
  }
  // Scenario 0 is a real one and must be accepted; a test for nonzero would wrongly refuse it.
  WriteSlot(1, 0);
  load->Decide();
  EXPECT_EQ(GetStoryUIShared()->exitChoice, StoryUIShared::kLoadMenuDecided);
}

TEST_F(StoryMenus, TeachingEntriesShowByTheirOpenCountsWithNewBadgesUntilPlayed) {
  CStoryTipsMenu* tips = GetStoryTipsMenu();
  // Writes one character for each row, 1 if shown and 0 if hidden, so a whole menu is compared in
  // a single string.
  auto shown = [](const CMenuItem* rows, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += rows[k].TestFlags(CMenuItem::kShown) ? '1' : '0';
    return text;
  };
  tips->BuildItems();
  EXPECT_EQ(shown(tips->rows, 8), "10000000") << "only entry 0 before any opens";
  // One byte opens entries 1, 2 and 3 together.
  Unlock({133});
  tips->BuildItems();
  EXPECT_EQ(shown(tips->rows, 8), "11110000");
  EXPECT_EQ(Part(tips->rows[1], 2), "c_new.hip/c_new_l.hip");
  // Byte 192 is the played mark following 191, which belongs to entry 0's scenario 24; it removes
  // the badge of entry 1.
  Unlock({192});
  tips->BuildItems();
  EXPECT_EQ(Part(tips->rows[1], 2), "-") << "played";
  // Text and picture names count from 1, so row 3 uses number 4.
  EXPECT_STREQ(tips->rows[3].valueSlots[0].name.text, "TIPS_TipsTitle4");
  EXPECT_STREQ(tips->rows[3].valueSlots[1].name.text, "tips_title_4.hip");
  // The rows form two columns: 6 wraps down to 0 and 1 wraps up to 7 within their columns, while 2
  // and 3 are neighbours. Hidden rows keep their place in these links.
  EXPECT_EQ(tips->rows[6].linkDown, 0);
  EXPECT_EQ(tips->rows[1].linkUp, 7);
  EXPECT_EQ(tips->rows[2].linkLeft, 3);

  CKSVR_TipsMenu* edition = GetKSVRTipsMenu();
  edition->BuildItems();
  EXPECT_EQ(shown(edition->rows, 5), "10000") << "entry 0 always";
  EXPECT_EQ(Part(edition->rows[0], 2), "c_new.hip/c_new_l.hip");
  Unlock({142, 51, 201});
  edition->BuildItems();
  // Entry 2 shows while entry 1 stays hidden, so these rows need not open in order.
  EXPECT_EQ(shown(edition->rows, 5), "10100");
  EXPECT_EQ(Part(edition->rows[0], 2), "-") << "byte 201: scenario 32 was played";
  EXPECT_STREQ(edition->rows[2].valueSlots[0].name.text, "TIPS_KSVRTipsTitle3");
}

TEST_F(StoryMenus, TeachingMenusDecideTheirScenariosAndCancelToTheTipsCategory) {
  CKSVR_TipsMenu* edition = GetKSVRTipsMenu();
  edition->cursor = 0;
  edition->Decide();
  EXPECT_EQ(GetStoryUIShared()->exitChoice, StoryUIShared::kEditionTipsDecided);
  // Both page directions are tried; neither may activate the load menu or the board.
  edition->OnPage(0);
  edition->OnPage(1);
  EXPECT_EQ(GetStoryLoadMenu()->active, 0) << "no page switch in the previous edition's menu";
  EXPECT_EQ(GetStoryMainMenu()->active, 0);
  edition->SetActive(1);
  edition->Cancel();
  // Cancel has three effects to keep together: the category menu becomes active, it stands on the
  // tips category, and its name is the one that holds the focus.
  EXPECT_EQ(GetStoryCategorySelect()->active, 1u);
  EXPECT_EQ(GetStoryCategorySelect()->category, uint32_t(CStoryCategorySelect::kTips));
  EXPECT_STREQ(GetUIExclusiveName()->text, "StoryCategorySelect");
}

// The next-scene step after a decide: the scenario and slot it starts, or the main menu.
class StoryUINextScene : public StoryMenus {
 protected:
  // Sets the decision as a menu would have left it and leaves a fresh scene. The chosen entry is
  // read from the cursor of the menu that decided, so set that cursor first.
  void Leave(int32_t choice) {
    GetStoryUIShared()->exitChoice = choice;
    SCENE_CStoryUI scene;
    scene.Leave();
  }
};

TEST_F(StoryUINextScene, ASlotResumesItsScenarioAndABoardEntryKeepsTheLoadSlot) {
  WriteSlot(3, 2);
  GetStoryLoadMenu()->cursor = 3;
  // A value no slot has, so that the 3 below can only come from the load menu's cursor.
  story->loadSlot = -1;
  Leave(StoryUIShared::kLoadMenuDecided);
  EXPECT_EQ(story->scenario, 2);
  EXPECT_EQ(story->loadSlot, 3);
  EXPECT_EQ(story->commonFlags.data[162], 1) << "played mark of scenario 2";
  EXPECT_EQ(GAME_GetGameWork().GameMode, 2u);

  story->loadSlot = -1;
  // Board item 7 is scenario 5, whose played mark is byte 165.
  GetStoryMainMenu()->cursor = 7;
  Leave(StoryUIShared::kMainMenuDecided);
  EXPECT_EQ(story->scenario, 5);
  EXPECT_EQ(story->commonFlags.data[165], 1);
  EXPECT_EQ(story->loadSlot, -1) << "starting from the board leaves the load slot";

  // The first entries of the two teaching menus start scenarios 24 and 32, with played marks 191
  // and 201.
  GetStoryTipsMenu()->cursor = 0;
  Leave(StoryUIShared::kTipsDecided);
  EXPECT_EQ(story->scenario, 24);
  EXPECT_EQ(story->commonFlags.data[191], 1);
  GetKSVRTipsMenu()->cursor = 0;
  Leave(StoryUIShared::kEditionTipsDecided);
  EXPECT_EQ(story->scenario, 32);
  EXPECT_EQ(story->commonFlags.data[201], 1);
}

// A slot's scenario word is outside data: a value that names no scenario leads to the
// main menu, nothing of the story set up.
TEST_F(StoryUINextScene, ASlotNamingNoScenarioLeadsBackWithoutStartingOne) {
  // Log writing is a global switch, off during the bad slots and turned on again at the end. Keep
  // the checks between as EXPECT, so that a failure does not return early and leave it off.
  VX_SetErrorLogWriting(0);
  for (int32_t word : {-1, 43, 99, -5, INT32_MIN}) {
    WriteSlot(0, word);
    GetStoryLoadMenu()->cursor = 0;
    // Scenario 7 and load slot -1 are set in advance: if they are unchanged after Leave, nothing
    // of the story was set up.
    story->scenario = 7;
    story->loadSlot = -1;
    std::memset(story->commonFlags.data, 0, story->commonFlags.size);
    Leave(StoryUIShared::kLoadMenuDecided);
    EXPECT_EQ(story->scenario, 7) << word;
    EXPECT_EQ(story->loadSlot, -1) << word;
    // Covers the bytes in which the played marks lie, up to 205, the mark of scenario 36, so a
    // mark set for a wrong scenario is caught too.
    for (uint32_t b = 160; b < 206; ++b) EXPECT_EQ(story->commonFlags.data[b], 0) << word;
  }
  VX_SetErrorLogWriting(1);
}

}  // namespace
