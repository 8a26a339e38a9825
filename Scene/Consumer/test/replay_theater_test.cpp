// The replay theater's list over a catalog written here slot by slot: the rows of both
// modes, what Decide, Cancel and delete ask of the save sequence, the replays refused with
// a message, and the exit marks the list reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/save_util.h"
#include "game/framework/game_env.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"

namespace {

class ReplayTheaterList : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    Save()->ClearReplayList();
    Sequence()->Reset();
    menu = GetReplayTheaterMenu();
    menu->cursor = 0;
  }
  void TearDown() override {
    MsgWindow_Close(GetMessageWindow(0));
    Sequence()->Reset();
    Save()->ClearReplayList();
    menu->mode = CReplayTheaterMenu::kLoadMode;
    MenuHarness::TearDown();
  }
  static CSaveDataManager* Save() { return CSaveDataManager::GetInstance(); }
  static CSaveSequence* Sequence() { return CSaveSequence::GetInstance(); }
  // Slots 0..n-1 hold replays of this version.
  static void Fill(int n, uint32_t version = GAME_CReplayHeader::kCurrentVersion, uint32_t environment = 0) {
    for (int s = 0; s < n; ++s) {
      uint8_t* header = Save()->GetReplayHeader(s);
      const uint32_t valid = 1;
      std::memcpy(header + GAME_CReplayHeader::kValidWord, &valid, 4);
      std::memcpy(header + GAME_CReplayHeader::kVersion, &version, 4);
      std::memcpy(header + GAME_CReplayHeader::kEnvironmentIndex, &environment, 4);
    }
  }
  // The list as a mode shows it once its first frames are past.
  void Rows(int32_t mode) {
    menu->mode = mode;
    menu->frameCount = 4;
    menu->Rebuild();
  }
  std::vector<std::string> CuesOfAFrame() {
    Frame();
    return TakeCues();
  }

  CReplayTheaterMenu* menu = nullptr;
};

TEST_F(ReplayTheaterList, RowsOfBothModesMapToTheirCatalogSlots) {
  struct Case {
    int32_t mode;
    int replays;
    int32_t rows;
    int32_t newFileRow, emptyList;
    int32_t slotOfRow0, slotOfRow1;
  } cases[] = {
      {CReplayTheaterMenu::kSaveMode, 50, 50, 0, 0, 0, 1},   {CReplayTheaterMenu::kSaveMode, 49, 50, 1, 0, -1, 0},
      {CReplayTheaterMenu::kSaveMode, 0, 1, 1, 0, -1, -1},   {CReplayTheaterMenu::kLoadMode, 0, 1, 0, 1, -1, -1},
      {CReplayTheaterMenu::kLoadMode, 11, 11, 0, 0, 0, 1},  {CReplayTheaterMenu::kLoadMode, 50, 50, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.replays) + " replays");
    Save()->ClearReplayList();
    Fill(c.replays);
    Rows(c.mode);
    EXPECT_EQ(menu->rowCount, c.rows);
    EXPECT_EQ(menu->newFileRow, c.newFileRow);
    EXPECT_EQ(menu->emptyList, c.emptyList);
    EXPECT_EQ(menu->SlotOfRow(0), c.slotOfRow0);
    EXPECT_EQ(menu->SlotOfRow(1), c.slotOfRow1);
    EXPECT_STREQ(menu->rows[c.rows - 1].label.text, ("RPTH_Slot" + std::string(c.rows - 1 < 10 ? "0" : "") +
                                                     std::to_string(c.rows - 1)).c_str());
    EXPECT_TRUE(menu->rows[c.rows - 1].TestFlags(CMenuItem::kShown));
    if (c.rows < CReplayTheaterMenu::kItems) {
      EXPECT_FALSE(menu->rows[c.rows].TestFlags(CMenuItem::kShown));
    }
    EXPECT_EQ(menu->rows[0].linkUp, c.rows - 1) << "the list wraps";
    EXPECT_EQ(menu->rows[c.rows - 1].linkDown, 0);
  }
}

TEST_F(ReplayTheaterList, TheFirstFramesListNothingButThePlaceholder) {
  Fill(3);
  menu->mode = CReplayTheaterMenu::kLoadMode;
  menu->frameCount = 3;
  menu->Rebuild();
  EXPECT_EQ(menu->rowCount, 0);
}

TEST_F(ReplayTheaterList, WithNoReplayDecideAndDeleteOnlyPlayTheRefusal) {
  Rows(CReplayTheaterMenu::kLoadMode);
  menu->Decide();
  EXPECT_EQ(CuesOfAFrame(), std::vector<std::string>{"zmmse_08.wav"});
  menu->OnButton14();
  EXPECT_EQ(CuesOfAFrame(), std::vector<std::string>{"zmmse_08.wav"});
  EXPECT_EQ(Sequence()->state, SVSQ_Null);
  EXPECT_EQ(menu->chosen, 0);
}

TEST_F(ReplayTheaterList, AReplayOfAnotherVersionOrANewerEnvironmentIsRefusedWithAMessage) {
  struct Case {
    uint32_t version, environment;
    const char* message;
  } cases[] = {
      {2, 0, "RPT2_ReplayVersionError"},
      {4, 0, "RPT2_ReplayVersionError"},
      {GAME_CReplayHeader::kCurrentVersion, uint32_t(GAME_GetGameEnv()->GetDefaultIndex() + 1),
       "RPT2_ReplayCatalogVersionTooLarge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Save()->ClearReplayList();
    Fill(1, c.version, c.environment);
    Rows(CReplayTheaterMenu::kLoadMode);
    menu->Decide();
    EXPECT_STREQ(GetMessageWindow(0)->request.text.text, c.message);
    EXPECT_EQ(Sequence()->state, SVSQ_Null) << "nothing is loaded";
    EXPECT_EQ(menu->chosen, 0);
    MsgWindow_Close(GetMessageWindow(0));
  }
}

TEST_F(ReplayTheaterList, DecideLoadsAPresentReplayAndDeleteAsksForIt) {
  Fill(2, GAME_CReplayHeader::kCurrentVersion, uint32_t(GAME_GetGameEnv()->GetDefaultIndex()));
  Rows(CReplayTheaterMenu::kLoadMode);
  menu->cursor = 1;
  menu->Decide();
  EXPECT_EQ(Sequence()->state, SVSQ_ReplayLoading);
  EXPECT_EQ(Sequence()->replayIndex, 1);
  EXPECT_EQ(menu->chosen, 1);
  Sequence()->Reset();
  menu->OnButton14();
  EXPECT_EQ(Sequence()->state, SVSQ_ReplayAskDelete);
  EXPECT_EQ(Sequence()->replayIndex, 1);
  EXPECT_EQ(menu->chosen, 0);
}

TEST_F(ReplayTheaterList, SaveModeWritesANewFileFromTheTopRowOrOverASlot) {
  Fill(3);
  Rows(CReplayTheaterMenu::kSaveMode);
  menu->Decide();
  EXPECT_EQ(Sequence()->state, SVSQ_ReplaySaving);
  EXPECT_EQ(Sequence()->replayIndex, -1);
  Sequence()->Reset();
  menu->cursor = 1;
  menu->Decide();
  EXPECT_EQ(Sequence()->state, SVSQ_ReplayAskWrite);
  EXPECT_EQ(Sequence()->replayIndex, 0);
  Sequence()->Reset();
  menu->OnButton14();
  EXPECT_EQ(Sequence()->state, SVSQ_ReplayAskDelete) << "a present slot in save mode";
  Sequence()->Reset();
  menu->cursor = 0;
  menu->OnButton14();
  EXPECT_EQ(Sequence()->state, SVSQ_Null) << "the new-file row";
}

TEST_F(ReplayTheaterList, ADeletionReportedMovesTheCursorUpAndAnEndStartsClosing) {
  Fill(4);
  Rows(CReplayTheaterMenu::kLoadMode);
  menu->cursor = 3;
  Save()->ClearReplayList();
  Fill(3);
  Sequence()->replayOutcome = 2;
  menu->PreUpdate();
  EXPECT_EQ(menu->cursor, 2);
  EXPECT_EQ(Sequence()->GetReplayOutcome(), 0u);
  EXPECT_EQ(menu->closingStarted, 0);

  menu->chosen = 1;
  Sequence()->replayOutcome = 1;
  menu->PreUpdate();
  EXPECT_EQ(menu->closingStarted, 1);
  EXPECT_EQ(menu->framesSinceClosing, 0);
  EXPECT_GE(menu->focusLockout, 100);
  EXPECT_EQ(menu->chosen, 1) << "a loaded replay plays when the theater ends";

  menu->closingStarted = 0;
  Sequence()->replayOutcome = 3;
  menu->PreUpdate();
  EXPECT_EQ(menu->closingStarted, 1);
  EXPECT_EQ(menu->chosen, 0);
}

TEST_F(ReplayTheaterList, TheSaveMenuClosesItselfWhenTheSequenceEnds) {
  OpenReplaySaveMenu();
  EXPECT_EQ(IsReplayTheaterMode(), 1);
  EXPECT_EQ(menu->mode, CReplayTheaterMenu::kSaveMode);
  Sequence()->SetState(SVSQ_Null);
  Sequence()->replayOutcome = 1;
  menu->PreUpdate();
  Frame();
  EXPECT_EQ(IsReplayTheaterMode(), 0);
}

}  // namespace
