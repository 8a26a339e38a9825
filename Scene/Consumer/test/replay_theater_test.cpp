// The replay theater's list over a catalog written here slot by slot: the rows of both
// modes, what Decide, Cancel and delete ask of the save sequence, the replays refused with
// a message, the exit marks the list reads back, the scroll bar from eleven rows, the
// result marks behind the detail button, each mode's tips and the cut of a wide text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ReplayTheater.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "engine/core/save_util.h"
#include "game/framework/game_env.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "tools/kit/hip.h"
#include "tools/kit/network_packs.h"

namespace {

// Drives the replay theater's menu against the process-wide save manager, save sequence and
// message window, then reads back their state. A test fills catalog headers, builds the list
// directly through Rows or with real frames through Open, and then calls the menu or presses
// scripted keys. What the menu asks for shows as the sequence's state and replay index; the
// sequence answers with an outcome that PreUpdate consumes. These objects outlive a test, so SetUp
// and TearDown both put them back.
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
    // As an opening leaves it, for the tests that drive the list without opening it.
    menu->closingStarted = menu->chosen = 0;
    menu->framesSinceClosing = CReplayTheaterMenu::kNotClosing;
    GetResidentGroup("gr_network")->Reset();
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
    // With a count of 3 Rebuild still gives no rows, so 4 is the smallest value that works here.
    menu->frameCount = 4;
    menu->Rebuild();
  }
  std::vector<std::string> CuesOfAFrame() {
    Frame();
    return TakeCues();
  }
  // The list open in a mode with `replays` in the catalog (the folder's scan it asks for
  // is taken as done at once).
  void Open(int32_t mode, int replays) {
    menu->mode = mode;
    menu->SetActive(1);
    Sequence()->SetState(SVSQ_Null);
    MsgWindow_Close(GetMessageWindow(0));
    Fill(replays);
    // Runs past the item manager's first input frame, so a test can press keys at once on a list
    // already rebuilt from the filled catalog.
    Frames(CMenuItemManager::kFirstInputFrame + 2);
  }
  // The sprites of the last frame drawn from the image with their left edge near x.
  size_t SpritesOf(const char* image, float x = -1.0f) {
    // Draw commands carry texture lists, not file names, so the names are recovered by mapping the
    // common textures of both groups back to their images.
    std::map<uint32_t, std::string> images;
    for (CResidentPack* group : {GetResidentGroup_Johchu(), GetResidentGroup("gr_network")})
      for (int32_t i = 0; i < group->textureCount[CResidentPack::kCommon]; ++i)
        images[TextureListOfHandle(group->textureHandles[CResidentPack::kCommon][i])] =
            group->textureNames[CResidentPack::kCommon][i].text;
    size_t n = 0;
    for (const VX_SpritePayload& p : SpritesOfImage(frameCommands, images, image)) {
      float left = p.corners[0].x;
      for (const VX_Vector2& c : p.corners) left = std::min(left, c.x);
      // A negative x, the default, switches the position test off. Otherwise the edge must lie
      // less than 2 pixels away: 1158.5 counts for 1157, 1159 does not.
      n += x < 0.0f || std::fabs(left - x) < 2.0f ? 1 : 0;
    }
    return n;
  }
  // The network menus' group with the kit's images, as the theater scene loads it.
  void NetworkGroup() {
    CResidentPack* group = GetResidentGroup("gr_network");
    group->Reset();
    for (const auto& [name, hip] : kit::NetworkImages()) {
      networkImages.push_back(kit::WriteHip(hip));
      // On failure the assertion returns from this helper alone: the group stays unsorted and not
      // ready while the calling test carries on.
      ASSERT_EQ(group->AddTexture(networkImages.back().data(), uint32_t(networkImages.back().size()), name.c_str(),
                                  CResidentPack::kHipImages, CResidentPack::kCommon),
                1);
    }
    group->SortTextureNames();
    group->ready = 1;
  }
  static int32_t Width(const char* text) {
    KS_SpriteDrawParam record;
    record.text = text;
    // Measures the text as written; without this flag it would be taken as a key of the
    // localisation pack.
    record.literal = 1;
    return MeasureLocalizeText(&record);
  }

  CReplayTheaterMenu* menu = nullptr;
  std::vector<kit::Bytes> networkImages;
};

TEST_F(ReplayTheaterList, RowsOfBothModesMapToTheirCatalogSlots) {
  // A slot of -1 means the row stands for no replay. Save mode puts the new-file row on top while
  // there is room, so with 49 replays row 1 is slot 0; with 50 that row is gone and row 0 is slot
  // 0. Load mode with an empty catalog still has one row, the placeholder.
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
    // Labels number the rows from zero with two digits: one row ends at RPTH_Slot00, eleven rows
    // at RPTH_Slot10.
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
  // The version cases use environment 0 and the last one keeps the current version, so a refusal
  // has a single possible cause. That environment is one past the default index, the smallest
  // value that is too new.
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
  // Three replays leave room, so row 0 is the new file: it is saved at once, with index -1 in
  // place of a slot. Row 1 is slot 0 and already holds a replay, so writing there asks first.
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
  // The cursor stands on the last of four rows. Once three replays remain the last row is 2, so a
  // cursor left at 3 would point past the list.
  menu->cursor = 3;
  Save()->ClearReplayList();
  Fill(3);
  Sequence()->replayOutcome = 2;
  // PreUpdate takes the outcome and clears it, so one report is acted on once. Outcome 2 keeps the
  // list open; 1 and 3 both start the closing.
  menu->PreUpdate();
  EXPECT_EQ(menu->cursor, 2);
  EXPECT_EQ(Sequence()->GetReplayOutcome(), 0u);
  EXPECT_EQ(menu->closingStarted, 0);

  // Outcome 1 leaves this playback mark alone, while outcome 3 below clears it. It is still 1 when
  // that outcome arrives, so the final zero is the menu's doing.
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

// Cancel leaves the list open: its refresh must still read the exit mark, which closes
// the theater; in save mode the list stays for the question and after its No.
TEST_F(ReplayTheaterList, CancelInTheTheaterStartsItsClosingWithTheListStillOpen) {
  Open(CReplayTheaterMenu::kLoadMode, 2);
  // Set beforehand so that the zero checked later proves the cancel cleared it.
  menu->chosen = 1;
  TakeCues();
  Press(ScriptedMenuKeys::kCancel);
  Frames(2);
  EXPECT_EQ(IsReplayTheaterMode(), 1);
  EXPECT_EQ(menu->closingStarted, 1) << "the exit mark was read";
  EXPECT_EQ(menu->framesSinceClosing, 0);
  EXPECT_EQ(menu->chosen, 0) << "no playback follows a cancel";
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_06.wav"});
  menu->SetActive(0);
}

TEST_F(ReplayTheaterList, CancelInSaveModeAsksAndOnlyYesClosesTheList) {
  Open(CReplayTheaterMenu::kSaveMode, 2);
  MsgWindow* window = GetMessageWindow(0);
  // Cancel, then the question's button giving the answer chosen with the keys.
  const auto cancelAndAnswer = [&](int32_t answer) {
    Press(ScriptedMenuKeys::kCancel);
    Frame();
    ASSERT_EQ(Sequence()->state, SVSQ_ReplayAskSaveStop2);
    EXPECT_EQ(IsReplayTheaterMode(), 1) << "the list waits for the answer";
    while (window->frameCounter < MsgWindow::kFirstInputFrame) Frame();
    // The button is looked up by the result it gives, so the test does not depend on the order of
    // the answers. Result 1 is Yes and 2 is No.
    int32_t button = -1;
    for (int32_t k = 0; k < window->request.buttonCount; ++k)
      if (window->request.buttonResult[k] == answer) button = k;
    // With no match the button stays -1, a position the loop below would chase without end.
    ASSERT_GE(button, 0);
    while (window->buttonCursor != button)
      Press(window->buttonCursor < button ? ScriptedMenuKeys::kDown : ScriptedMenuKeys::kUp);
    Press(ScriptedMenuKeys::kDecide);
    Frames(2);
  };
  cancelAndAnswer(2);
  EXPECT_EQ(Sequence()->state, SVSQ_Null);
  EXPECT_EQ(IsReplayTheaterMode(), 1) << "No keeps the list for another slot";
  EXPECT_EQ(menu->closingStarted, 0);
  Frames(CMenuItemManager::kRegainLockout + 1);  // the list takes keys again
  cancelAndAnswer(1);
  EXPECT_EQ(IsReplayTheaterMode(), 0) << "Yes gives the save up";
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

TEST_F(ReplayTheaterList, TheScrollBarShowsFromElevenRowsAndItsThumbFollowsTheScroll) {
  NetworkGroup();
  Open(CReplayTheaterMenu::kLoadMode, 10);
  EXPECT_EQ(menu->rowCount, 10);
  EXPECT_EQ(SpritesOf("bow_1.hip", 1157.0f), 0u) << "ten rows fit";
  Fill(11);
  Frame();
  EXPECT_EQ(menu->rowCount, 11);
  EXPECT_EQ(SpritesOf("bow_1.hip", 1157.0f), 1u);
  EXPECT_EQ(SpritesOf("arrow_2.hip", 1165.0f), 1u);
  EXPECT_EQ(SpritesOf("arrow_3.hip", 1165.0f), 1u);
  // The fields are written directly and no frame runs before the checks, since a rebuild would
  // count eleven rows again.
  menu->rowCount = 20;
  menu->scroll = -490;  // ten rows down
  // Rows are 49 pixels high, so 20 rows make 980 and ten rows down are 490, half of that. The
  // thumb is 192080 / 980 = 196 high, and its top has moved by 196, from 159 to 355.
  EXPECT_FLOAT_EQ(menu->ThumbTop(), 159.0f + 196.0f);
  EXPECT_FLOAT_EQ(menu->ThumbHeight(), 192080.0f / 980.0f);
  menu->SetActive(0);
}

TEST_F(ReplayTheaterList, TheResultMarksShowOnlyWhileTheDetailButtonIsHeldOnAReplay) {
  Open(CReplayTheaterMenu::kLoadMode, 3);
  // Adds up the three images because Fill writes no result: whichever one the header yields, the
  // row gives one mark for each side.
  const auto marks = [&] { return SpritesOf("win.hip") + SpritesOf("lose.hip") + SpritesOf("draw.hip"); };
  EXPECT_EQ(marks(), 0u);
  Frame(1u << 12);  // logical button 11 held
  EXPECT_EQ(marks(), 2u) << "the cursor's row only: one mark a side";
  EXPECT_TRUE(menu->ShowsDetail(0));
  EXPECT_FALSE(menu->ShowsDetail(1));
  Frame();
  EXPECT_EQ(marks(), 0u);
  menu->SetActive(0);
}

TEST_F(ReplayTheaterList, EachModeShowsItsControlLineAndNotice) {
  const struct {
    int32_t mode;
    const char *control, *notice;
  } cases[] = {{CReplayTheaterMenu::kLoadMode, "RPT2_ControllForLoadSTEAM", "RPT2_TextForLoad"},
               {CReplayTheaterMenu::kSaveMode, "RPT2_ControllForSaveSTEAM", "RPT2_TextForSave"}};
  for (const auto& c : cases) {
    Open(c.mode, 2);
    EXPECT_STREQ(GetControlTipsLine()->text.text, c.control);
    EXPECT_STREQ(GetHelpLine()->text.text, c.notice);
    menu->SetActive(0);
    Frames(2);
  }
}

TEST_F(ReplayTheaterList, ATextWiderThanTheWidthIsCutToFitWithDots) {
  char out[64];
  CutTextToWidth(out, "Mina", 1000);
  EXPECT_STREQ(out, "Mina") << "a text that fits stays";
  const std::string longName(100, 'W');
  CutTextToWidth(out, longName.c_str(), 100000);
  EXPECT_EQ(std::strlen(out), 63u) << "at most 63 bytes are copied";
  // The limit comes from the measured font, not from a fixed pixel count. Eight letters wide, it
  // leaves room for some letters before the dots but not for all 100.
  const int32_t width = Width("WWWWWWWW");
  ASSERT_GT(width, 0);
  CutTextToWidth(out, longName.c_str(), width);
  const std::string cut = out;
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_LE(Width(out), width);
  EXPECT_GT(cut.size(), 3u) << "as much as fits is kept";
  // Two-byte letters go whole.
  CutTextToWidth(out, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Width("\xC3\xA9\xC3\xA9..."));
  // Ten letters of two bytes are cut to a width measured for two letters and the dots, so two must
  // survive. A cut by single bytes could leave half a letter before the dots.
  EXPECT_STREQ(out, "\xC3\xA9\xC3\xA9...");
  CutTextToWidth(out, longName.c_str(), 0);
  EXPECT_STREQ(out, "...") << "nothing fits: the dots alone, no failure";
}

}  // namespace
