// The tutorial menus by hand from their rules: the class select's rows and its close, the
// lesson list (class D always 19, at least one row, counts above 30 clamped), the lesson
// options' start (the started bit alone, the music by the table, the fighters of the
// lesson's entry), the mission-end menu's Next, its stop after the class's last mission and
// its questions, the class-clear notices, the save check of later entries and the lesson
// battle's set-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/file_slot_table.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/modes/tutorial_menus.h"
#include "game/modes/tutorial_ui_scene.h"
#include "tools/kit/event_script.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/pac.h"

namespace {

using Progress = GAME_CTutorialProgress;
// Offset of the lesson marks in the save data: one byte a lesson and 30 bytes a class. Lesson 18
// of class 3 is at 90 + 18 = 108 bytes from here.
constexpr uint32_t kMarks = 928496;
constexpr uint32_t kScriptSlot = 114;
// The four bits from 0x1000000 to 0x8000000, which remember the class-clear notices already shown.
// Clearing them lets every test start with no notice given.
constexpr uint32_t kNoticeFlags = 0xF000000;

// Gives each test empty tutorial classes, clean marks and notice bits, and fresh progress, UI,
// mission and sequence records. All of these are shared objects, so TearDown puts back the
// settings and clears the save data, the modes and the script slot again.
class TutorialMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the classes are emptied, or TearDown would restore the empty tables.
    saved_ = *Settings();
    for (auto& c : Settings()->Tutorial_Class) c = {};
    ClearMarks();
    // Masks out the notice bits alone, because the other bits of the word belong to the rest of
    // the save.
    Manager()->Live().SetU32(kSaveFlagWord, Manager()->Live().GetU32(kSaveFlagWord) & ~kNoticeFlags);
    *Progress::GetInstance() = Progress{};
    GetUIInputState()->ResetUIState();
    *GAME_CMissionModeInfo::GetInstance() = GAME_CMissionModeInfo();
    BATTLE_CObjectManager::GetInstance()->sequence = BATTLE_CSequence();
    GAME_GetGameWork().RequestedTopMode = 0;
  }
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    *Settings() = saved_;
    ClearMarks();
    Manager()->Live().SetU32(kSaveFlagWord, Manager()->Live().GetU32(kSaveFlagWord) & ~kNoticeFlags);
    *Progress::GetInstance() = Progress{};
    GAME_GetGameWork().RequestedTopMode = 0;
    GAME_GetGameWork().GameMode = 0;
    GAME_GetFileSlotTable()->Free(kScriptSlot);
  }
  static GAME_CSystemSettings* Settings() { return GAME_GetCurrentSystemSettings(); }
  static CSaveDataManager* Manager() { return CSaveDataManager::GetInstance(); }
  static CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
  // Clears 152 bytes: the 120 of the four classes and 16 on either side, so a write just outside
  // the table does not carry over to the next test.
  static void ClearMarks() { Save().Fill(kMarks - 16, 0, 4 * 30 + 32); }
  // Replaces the whole byte, so marking a lesson as cleared also drops its started bit.
  static void Mark(uint32_t lessonClass, uint32_t lesson, uint8_t bits) {
    Save().SetU8(kMarks + 30 * lessonClass + lesson, bits);
  }
  // Marks the first `lessons` lessons of the class, which lets a test stop one short of a complete
  // class.
  static void ClearClass(uint32_t lessonClass, uint32_t lessons) {
    for (uint32_t l = 0; l < lessons; ++l) Mark(lessonClass, l, Progress::kCleared);
  }
  // Class A as the sample has it: lesson 0 one mission with fighter 2, lesson 1 two with 4.
  static void SampleClassA() {
    // An entry holds the number of missions, the player's fighter and the coach's. The class has 1
    // + 2 = 3 missions, so the valid positions are 0 to 2.
    GAME_CSystemSettings::TutorialClass& a = Settings()->Tutorial_Class[0];
    a.count = 2;
    a.entries[0][0] = 1, a.entries[0][1] = 2, a.entries[0][2] = 8;
    a.entries[1][0] = 2, a.entries[1][1] = 4, a.entries[1][2] = 8;
  }
  // A lesson-script pack of `entries` compiled missions in slot 114.
  static void LoadScripts(uint32_t entries) {
    // The scripts repeat after three, so any number of entries compiles. For the menu's Next what
    // matters is how many entries the pack holds.
    std::vector<kit::PacEntry> scripts;
    for (uint32_t i = 0; i < entries; ++i) {
      kit::Bytes script;
      std::string error;
      ASSERT_TRUE(kit::CompileEventScript(kit::SampleLessonClassASource(i % 3), kit::EventSet::kLesson, &script,
                                          &error))
          << error;
      scripts.push_back({"tutscr_" + std::to_string(i), script});
    }
    const kit::Bytes pack = kit::WritePac(scripts);
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    slots->Free(kScriptSlot);
    ASSERT_EQ(slots->Store(kScriptSlot, uint32_t(pack.size())), 1);
    std::memcpy(slots->GetBuffer(kScriptSlot), pack.data(), pack.size());
  }
  // Counts the rows with the shown bit, because itemCount also covers rows that the menu keeps but
  // hides.
  static int32_t ShownRows(const CMenuItemManager* menu) {
    int32_t shown = 0;
    for (int32_t i = 0; i < menu->itemCount; ++i) shown += menu->items[i].TestFlags(CMenuItem::kShown) != 0;
    return shown;
  }

  GAME_CSystemSettings saved_;
};

TEST_F(TutorialMenusTest, TheClassSelectListsFourWrappingClassesAndItsCloseLeaves) {
  CTutorialUIManager* select = GetTutorialClassSelect();
  EXPECT_STREQ(select->name.text, "Tutorial Class Select");
  EXPECT_EQ(select->priority, 403);
  EXPECT_EQ(select->closeDelay, 8);
  EXPECT_EQ(select->window.centreY, 365);
  EXPECT_EQ(select->window.left, 120);
  EXPECT_TRUE(MenuWindowLayout::TestFlags(&select->window, MenuWindowLayout::kClassMarks));
  const char* labels[] = {"TUI_ClassA", "TUI_ClassB", "TUI_ClassC", "TUI_ClassD"};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(select->rows[i].label.text, labels[i]);
    EXPECT_EQ(select->rows[i].id, i);
    // The links form a ring: up from row 0 gives (0 + 3) % 4 = 3, and down from row 3 gives 0.
    EXPECT_EQ(select->rows[i].linkUp, (i + 3) % 4);
    EXPECT_EQ(select->rows[i].linkDown, (i + 1) % 4);
  }
  select->SetActive(1);
  select->cursor = 2;
  select->Decide();
  EXPECT_EQ(Progress::GetInstance()->tutorialClass, 2u);
  EXPECT_TRUE(GetTutorialLessonMenu()->active) << "the lesson list of the class opens";
  // Opening the list must not count as leaving. The count goes up with OnClose below.
  EXPECT_EQ(Progress::GetInstance()->leaveCount, 0u);
  select->OnClose();
  EXPECT_EQ(Progress::GetInstance()->leaveCount, 1u) << "a closed class select leaves the scene";
}

TEST_F(TutorialMenusTest, TheLessonListShowsTheSettingsCountAtLeastOneAndClassDAlways19) {
  CTutorialClassMenuManager* list = GetTutorialLessonMenu();
  // The expected rows follow from limiting the count to between 1 and 30: 0 gives 1 and 40 gives
  // 30. Class D is tried with a count below 19 and one above it, and both give 19.
  const struct {
    uint32_t lessonClass, settingsCount;
    int32_t rows;
    const char* lastLabel;
  } cases[] = {{0, 4, 4, "TUT_ClassA_3"},  {1, 0, 1, "TUT_ClassB_0"},  {2, 40, 30, "TUT_ClassC_29"},
               {3, 5, 19, "TUT_ClassD_18"}, {3, 25, 19, "TUT_ClassD_18"}, {1, 7, 7, "TUT_ClassB_6"}};
  for (const auto& c : cases) {
    // The list is activated anew for every case, so what the previous case left in the shared UI
    // state is cleared first.
    GetUIInputState()->ResetUIState();
    Settings()->Tutorial_Class[c.lessonClass].count = c.settingsCount;
    Progress::GetInstance()->tutorialClass = c.lessonClass;
    list->SetActive(1);
    EXPECT_EQ(ShownRows(list), c.rows) << c.lessonClass << " " << c.settingsCount;
    EXPECT_STREQ(list->rows[c.rows - 1].label.text, c.lastLabel);
    EXPECT_EQ(list->rows[c.rows - 1].linkDown, 0) << "the last row wraps to the first";
    EXPECT_EQ(list->rows[0].linkUp, c.rows - 1);
    EXPECT_EQ(list->rows[0].max, 10);
    // The icon number is the row's index plus one, so row 18 of class D has icon 19. The other
    // classes leave it at 0.
    EXPECT_EQ(list->rows[c.rows - 1].iconIndex, c.lessonClass == 3 ? c.rows : 0) << "class D: the fighter's icon";
    EXPECT_STREQ(list->window.name.text, "Lesson Select");
    EXPECT_EQ(list->cursor, 0);
  }
  // The last case left class 1 with seven lessons, so row 5 is shown and can be chosen.
  list->cursor = 5;
  list->Decide();
  EXPECT_EQ(Progress::GetInstance()->lesson, 5u);
  EXPECT_TRUE(GetTutorialOptionMenu()->active);
}

TEST_F(TutorialMenusTest, StartingALessonSetsItsStartedBitAloneAndTakesItsEntryAndMusic) {
  SampleClassA();
  Progress* progress = Progress::GetInstance();
  progress->tutorialClass = 0;
  progress->lesson = 1;
  // The lesson starts without a mark while both neighbours are cleared. A write wider than one
  // byte, or at the wrong offset, would change a neighbour and fail the checks below.
  Mark(0, 1, 0);
  Mark(0, 2, Progress::kCleared);
  Mark(0, 0, Progress::kCleared);
  CTutorialSubMenuManager* options = GetTutorialOptionMenu();
  // Out of range on purpose: activating the menu has to bring 40 down to 34 or less. Each of the
  // 35 values from 0 to 34 must then be selectable.
  options->rows[CTutorialSubMenuManager::kMusic].value = 40;
  options->SetActive(1);
  const CMenuItem& music = options->rows[CTutorialSubMenuManager::kMusic];
  EXPECT_EQ(music.max, 34);
  EXPECT_LE(music.value, 34) << "the value is brought into range";
  for (int32_t v = 0; v < 35; ++v) EXPECT_TRUE(music.IsSelectable(v)) << v;
  EXPECT_EQ(ShownRows(options), 2);
  options->rows[CTutorialSubMenuManager::kMusic].value = 12;
  options->cursor = CTutorialSubMenuManager::kMusic;
  options->Decide();
  EXPECT_EQ(progress->startRequest, 0u) << "deciding on the music starts nothing";
  options->cursor = CTutorialSubMenuManager::kStart;
  options->Decide();
  EXPECT_EQ(progress->startRequest, 1u);
  EXPECT_EQ(progress->leaveCount, 1u);
  // The row's value is an index and not the music itself: the value 12 chosen above is looked up
  // and gives 56.
  EXPECT_EQ(progress->music, 56u) << "entry 12 of the music table";
  EXPECT_EQ(progress->playerFighter, 4u);
  EXPECT_EQ(progress->coachFighter, 8u);
  EXPECT_GE(options->focusLockout, 30);
  EXPECT_EQ(Save().GetU8(kMarks + 1), Progress::kStarted);
  EXPECT_EQ(Save().GetU8(kMarks + 0), Progress::kCleared) << "its neighbours keep their bits";
  EXPECT_EQ(Save().GetU8(kMarks + 2), Progress::kCleared);
  // The highest mark in use, class 3 and lesson 18. It already holds the cleared bit, so this
  // start shows that the started bit is added and does not replace it.
  progress->tutorialClass = 3;
  progress->lesson = 18;
  Mark(3, 18, Progress::kCleared);
  options->Decide();
  EXPECT_EQ(Save().GetU8(kMarks + 90 + 18), Progress::kCleared | Progress::kStarted) << "the cleared bit stays";
}

TEST_F(TutorialMenusTest, NextRunsTheFollowingMissionInPlaceUntilTheClassRunsOut) {
  SampleClassA();
  ASSERT_NO_FATAL_FAILURE(LoadScripts(3));
  Progress* progress = Progress::GetInstance();
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  CMenuItemManager* end = GetTutorialMissionEndMenu();
  EXPECT_STREQ(end->name.text, "Next");
  EXPECT_EQ(end->priority, 407);
  EXPECT_TRUE(end->flags & CMenuItemManager::kCancelKeepsOpen);
  // With three missions in the class, positions 0 and 1 have a successor and 2 has none. Going
  // from 0 to 1 also crosses from the first lesson into the second, so Next follows the class and
  // not the lesson.
  const struct {
    uint32_t position;
    bool reloads;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().RequestedTopMode = 0;
    progress->lesson = c.position;
    mission->missionNumber = mission->lessonPosition = c.position;
    // Values left by a finished mission. Next must replace them, which is why the checks below
    // expect no steps done and kGuideHidden as the single flag.
    mission->stepsDone = 2;
    mission->flags = GAME_CMissionModeInfo::kMainLast;
    sequence.phase = BATTLE_CSequence::kMatchEndEvent;
    sequence.step = 4;
    sequence.flags = BATTLE_CSequence::kNoRoundCall | BATTLE_CSequence::kMatchOver | BATTLE_CSequence::kFighting |
                     BATTLE_CSequence::kLesson;
    end->SetActive(1);
    end->cursor = CTutorialMissionEndMenuManager::kNext;
    end->Decide();
    EXPECT_EQ(end->closing, 1) << c.position;
    if (!c.reloads) {
      EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 7u) << "after the class's last mission: the tutorial menus";
      EXPECT_EQ(mission->missionNumber, c.position);
      EXPECT_EQ(sequence.phase, BATTLE_CSequence::kMatchEndEvent);
      continue;
    }
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);
    EXPECT_EQ(progress->lesson, c.position + 1);
    EXPECT_EQ(mission->missionNumber, c.position + 1);
    EXPECT_EQ(mission->lessonPosition, c.position + 1);
    EXPECT_EQ(mission->stepsDone, 0u);
    EXPECT_EQ(mission->flags, GAME_CMissionModeInfo::kGuideHidden);
    EXPECT_EQ(sequence.phase, BATTLE_CSequence::kResult);
    EXPECT_EQ(sequence.step, 1);
    // The three bits of the finished match have to go, or the next mission would start as already
    // over. The lesson bit, checked after them, has to survive.
    EXPECT_EQ(sequence.flags & (BATTLE_CSequence::kNoRoundCall | BATTLE_CSequence::kMatchOver |
                                BATTLE_CSequence::kFighting),
              0u);
    EXPECT_TRUE(sequence.flags & BATTLE_CSequence::kLesson);
  }
  // A pack shorter than the settings' missions ends the lesson there too.
  ASSERT_NO_FATAL_FAILURE(LoadScripts(1));
  // The settings still promise three missions but the pack now holds one. Next from position 0
  // finds no script at 1, so it asks for the tutorial menus and leaves the mission number alone.
  GetUIInputState()->ResetUIState();
  mission->missionNumber = mission->lessonPosition = 0;
  end->SetActive(1);
  end->cursor = CTutorialMissionEndMenuManager::kNext;
  end->Decide();
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 7u);
  EXPECT_EQ(mission->missionNumber, 0u);
}

TEST_F(TutorialMenusTest, YesToAQuestionLeavesForTheTutorialOrTheMainMenu) {
  CMenuItemManager* end = GetTutorialMissionEndMenu();
  const struct {
    int32_t row;
    const char* question;
    uint32_t topMode;
  } cases[] = {{1, "TMEM_ReturnToTutorialMenuYesNo", 7}, {2, "BTPM_ReturnToMainMenuYesNo", 2}};
  for (const auto& c : cases) {
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().RequestedTopMode = 0;
    end->SetActive(1);
    end->cursor = c.row;
    end->Decide();
    const MsgWindow* window = GetMessageWindow(0);
    ASSERT_TRUE(window->open);
    EXPECT_STREQ(window->request.text.text, c.question);
    EXPECT_EQ(end->IsInputBlocked(), 0) << "no answer yet";
    // The answer 2 is no and 1 is yes. After the no the menu is still active and no mode is
    // requested, so the same row can be decided again and the question is put a second time.
    GetMessageWindow(0)->Answer(2);
    EXPECT_EQ(end->IsInputBlocked(), 0) << "no leaves the menu open";
    EXPECT_EQ(end->active, 1);
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);
    end->Decide();
    GetMessageWindow(0)->Answer(1);
    // With a yes the menu stops taking input, so no other row can be decided while the game
    // changes to the requested mode.
    EXPECT_EQ(end->IsInputBlocked(), 1);
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, c.topMode);
  }
}

TEST_F(TutorialMenusTest, EachClassClearNoticeShowsOnceInClassOrder) {
  EXPECT_FALSE(ShowTutorialClassClearNotice()) << "nothing cleared";
  ClearClass(0, 3);
  EXPECT_FALSE(ShowTutorialClassClearNotice()) << "three of class A's four";
  // Class A is now complete with four lessons, and class C with three. B stays open, so the
  // notices must pass over it and go from A to C.
  ClearClass(0, 4);
  ClearClass(2, 3);
  const char* expected[] = {"MSG_TutorialClassAClear", "MSG_TutorialClassCClear"};
  for (const char* text : expected) {
    ASSERT_TRUE(ShowTutorialClassClearNotice()) << text;
    EXPECT_STREQ(GetMessageWindow(0)->request.text.text, text);
    // This call must also not use up the notice for class C, which is still due after the answer.
    EXPECT_FALSE(ShowTutorialClassClearNotice()) << "one at a time: the window is open";
    GetMessageWindow(0)->Answer(1);
  }
  EXPECT_FALSE(ShowTutorialClassClearNotice()) << "each once";
  EXPECT_TRUE(Manager()->HasFlag(0x1000000));
  EXPECT_TRUE(Manager()->HasFlag(0x4000000));
  EXPECT_FALSE(Manager()->HasFlag(0x2000000));
  ClearClass(3, 19);
  ASSERT_TRUE(ShowTutorialClassClearNotice());
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "MSG_TutorialClassDClear");
}

TEST_F(TutorialMenusTest, OnlyLaterEntriesAskForTheSaveCheckOnceEach) {
  Progress* progress = Progress::GetInstance();
  ASSERT_EQ(progress->firstEntry, 1u);
  EXPECT_FALSE(RunTutorialAutoSaveCheck()) << "the first entry since start-up";
  EXPECT_EQ(progress->autoSaveChecked, 1u);
  EXPECT_EQ(progress->firstEntry, 0u);
  EXPECT_FALSE(RunTutorialAutoSaveCheck());
  // The next entry's build clears the record but its first-entry flag.
  *progress = Progress{};
  // A default record has this flag set, as the first assertion shows, so it is cleared by hand to
  // stand for a later entry.
  progress->firstEntry = 0;
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("MSG_TutorialClassAClear");
  MsgWindow_Open(GetMessageWindow(0), request);
  // The refusal must not spend the check of this entry: once the message is answered, the next
  // call still asks for it.
  EXPECT_FALSE(RunTutorialAutoSaveCheck()) << "not while a message is up";
  GetMessageWindow(0)->Answer(1);
  EXPECT_TRUE(RunTutorialAutoSaveCheck());
  EXPECT_FALSE(RunTutorialAutoSaveCheck()) << "once an entry";
}

TEST_F(TutorialMenusTest, TheLessonBattlePutsTheFighterAgainstTheCoachOnStage31) {
  Progress* progress = Progress::GetInstance();
  // In the second case the player has the coach's own fighter, 8, so the coach takes colour 1 to
  // be told apart. Against fighter 2 both sides keep colour 0.
  const struct {
    uint32_t fighter;
    int32_t coachColour;
  } cases[] = {{2, 0}, {8, 1}};
  for (const auto& c : cases) {
    progress->playerFighter = c.fighter;
    progress->music = 59;
    // Seven is neither of the expected colours, so a colour the set-up failed to write would be
    // noticed.
    GAME_GetGameWork().BattleSlot[0].Colour = GAME_GetGameWork().BattleSlot[1].Colour = 7;
    SetUpTutorialLessonBattle();
    const GAME_CGameWork& work = GAME_GetGameWork();
    EXPECT_EQ(work.BattleSlot[0].Fighter, int32_t(c.fighter));
    EXPECT_EQ(work.BattleSlot[1].Fighter, 8);
    EXPECT_EQ(work.BattleSlot[0].Colour, 0);
    EXPECT_EQ(work.BattleSlot[1].Colour, c.coachColour);
    for (const GAME_CBattleSlot& slot : work.BattleSlot) {
      // Both variants are accepted, so the test does not depend on which one the set-up picks.
      EXPECT_TRUE(slot.IntroVariant == 0 || slot.IntroVariant == 1);
      EXPECT_EQ(slot.BossFlag, 0u);
    }
    EXPECT_EQ(work.StageId, 31);
    EXPECT_EQ(work.MusicId, 59);
    EXPECT_EQ(work.GameMode, kModeTutorial);
  }
}

TEST_F(TutorialMenusTest, TheSampleNamesEveryRowTheMenusShow) {
  const kit::LocalizeEntries texts = kit::LessonTexts();
  // The texts are a list of pairs and not a map, so the id is searched from the front. The list is
  // short enough for that in a test.
  auto has = [&](const std::string& id) {
    for (const auto& [key, value] : texts)
      if (key == id) return true;
    return false;
  };
  std::vector<std::string> ids = {"TUI_ClassA", "TUI_ClassB", "TUI_ClassC", "TUI_ClassD", "TUT_ClassA_0",
                                  "TUT_ClassA_1", "TUT_ClassB_0", "TUT_ClassC_0", "TSM_Start", "TSM_Music",
                                  "TMEM_Next", "TMEM_TutorialMenu", "TMEM_MainMenu",
                                  "TMEM_ReturnToTutorialMenuYesNo", "MSG_TutorialClassAClear",
                                  "MSG_TutorialClassBClear", "MSG_TutorialClassCClear", "MSG_TutorialClassDClear"};
  // Adds the rows TUT_ClassD_0 to TUT_ClassD_18, which the lesson list shows for class D whatever
  // count the settings give.
  for (int f = 0; f < 19; ++f) ids.push_back("TUT_ClassD_" + std::to_string(f));
  for (const std::string& id : ids) EXPECT_TRUE(has(id)) << id;
}

}  // namespace
