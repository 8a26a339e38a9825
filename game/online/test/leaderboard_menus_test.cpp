// The leaderboards by hand from their rules: the board numbers of the menu's boards and
// filters, the pages the work fetches from a scripted board of 250 players (the entries'
// values, a failed fetch answered 2 until acknowledged), the menu's paging that wraps, the
// filter reset on a board change, a shrinking board pulling the cursor back, and the player
// spec answering an entry with a replay by the download error only, the jump to the own
// rank, and the board and filter keys on a pad: held off for 8 frames after up or down.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/key_config.h"
#include "game/online/network_leaderboard_menus.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"
#include "game/online/network_ui.h"
#include "game/online/ranking.h"

namespace {

// A board of `players` entries: rank r has wins 1000 - r, losses r, and on the 64-bit score
// boards the score 5,000,000,000 + r with fighter r % 19 in detail 0; rank 3 has a replay.
class PagedBoard : public VX_CRankingReader {
 public:
  PagedBoard() { VX_CRankingReader::Install(this); }
  ~PagedBoard() override { VX_CRankingReader::Install(nullptr); }
  int32_t Read(const RankingReadRequest& request) override {
    last = request;
    reads.push_back(request);
    return 0;
  }
  int32_t GetResult(RankingEntry* entries, uint32_t capacity, RankingReadHead* head) override {
    if (fail) return ranking::kFailed;
    std::memset(static_cast<void*>(entries), 0, sizeof(RankingEntry) * capacity);
    *head = RankingReadHead{};
    head->board = last.board;
    head->count = uint32_t(players);
    uint32_t n = 0;
    int32_t from = int32_t(last.details.rangeStart), count = int32_t(last.details.rangeCount);
    // The read around the player brings the player's own entry only.
    if (last.details.flags & RankingReadDetails::kOwnEntry) from = ownRank, count = ownRank ? 1 : 0;
    if (count && from) head->firstRank = from;
    for (int32_t rank = from; rank < from + count && rank <= players && n < capacity; ++rank) {
      RankingEntry& e = entries[n++];
      e.globalRank = rank;
      e.name[0] = u'P';
      e.userId = 5000 + uint64_t(rank);
      e.fileHandle = rank == 3 ? 77 : 0;
      const bool wins = last.board >= 1 && last.board <= 22;
      e.columns[0].value = wins ? 1000 - rank : 5000000000ll + rank;
      e.columns[1].value = wins ? rank : rank % 19;
      e.columns[2].value = rank == 2 ? 400 : 0;  // rank 2 left 400 matches unfinished
    }
    return 0;
  }
  RankingReadRequest last{};
  std::vector<RankingReadRequest> reads;
  int32_t players = 250;
  int32_t ownRank = 0;  // 0: the player is not on the board
  bool fail = false;
};

class Leaderboards : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    work = GAME_GetNetworkModeWork();
    work->ranking->Reset();
    work->ranking->ClearLists();
    work->ranking->AcknowledgeFailure();
    work->boardFetching = 0;
    work->useCachedPage = 0;
    menu = GetLeaderBoardsMenu();
    menu->board = 0;
  }
  void TearDown() override {
    MsgWindow_Close(GetMessageWindow(0));
    CloseAllNetworkMenus();
    *GetNetworkUIState() = NetworkUIState{};
    work->ClearEvents();
    MenuHarness::TearDown();
  }
  // Frames of the work's page requests until the board answered.
  void Settle(int32_t kind, int32_t index, int32_t start = 0) {
    for (int i = 0; i < 4; ++i) work->RequestBoard(start, kind, index, 0);
  }

  PagedBoard board;
  GAME_CNetworkModeWork* work = nullptr;
  CLeaderBoardsMenu* menu = nullptr;
};

TEST_F(Leaderboards, EachMenuBoardAndFilterNamesItsBoardNumber) {
  const struct {
    int32_t kind, index, board;
  } cases[] = {{0, 0, 1},  {0, 1, 2},  {0, 19, 20}, {1, 0, 21}, {1, 7, 21},  {2, 0, 23}, {2, 1, 24},
               {2, 19, 42}, {3, 0, 64}, {3, 5, 69},  {4, 3, 43}, {5, 0, 44},  {5, 1, 45}, {6, 12, 12}};
  for (const auto& c : cases)
    EXPECT_EQ(GAME_BoardOfKind(c.kind, c.index), c.board) << "kind " << c.kind << ", index " << c.index;
}

TEST_F(Leaderboards, ThePagesCarryTheEntriesValuesAndAFailureHoldsUntilAcknowledged) {
  EXPECT_EQ(work->GetBoardEntryCount(), -1);
  work->RequestBoard(0, 0, 0, 0);
  EXPECT_EQ(work->IsBoardBusy(), 1) << "nothing loaded yet";
  Settle(0, 0);
  EXPECT_EQ(work->IsBoardBusy(), 0);
  EXPECT_EQ(work->GetBoardEntryCount(), 250);
  GAME_CBoardEntry e;
  ASSERT_TRUE(work->GetBoardEntry(1, &e));
  EXPECT_EQ(e.value, 998u);
  EXPECT_EQ(e.losses, 2);
  EXPECT_FLOAT_EQ(e.winRatio, 998.0f / 1000.0f * 100.0f);
  EXPECT_EQ(e.incompleter, 1) << "(1000 + 10) x 100 / (1400 + 10) = 71";
  ASSERT_TRUE(work->GetBoardEntry(2, &e));
  EXPECT_EQ(e.replayHandle, 77u);
  EXPECT_EQ(e.incompleter, 0);
  EXPECT_FALSE(work->GetBoardEntry(200, &e)) << "not fetched yet";
  EXPECT_EQ(e.state, GAME_CBoardEntry::kLoading);

  Settle(2, 4);  // score mode, fighter 3
  EXPECT_EQ(board.last.board, 27);
  ASSERT_TRUE(work->GetBoardEntry(0, &e));
  EXPECT_EQ(e.value, 5000000001ull) << "the 64-bit score";
  EXPECT_EQ(e.fighter, 1);

  board.fail = true;
  Settle(4, 0);
  EXPECT_EQ(work->IsBoardBusy(), 2);
  const size_t reads = board.reads.size();
  Settle(4, 0);
  EXPECT_EQ(board.reads.size(), reads) << "nothing is asked while the failure stands";
  board.fail = false;
  work->CancelBoard();
  Settle(4, 0);
  EXPECT_EQ(work->IsBoardBusy(), 0);
  EXPECT_EQ(work->GetBoardEntryCount(), 250);
}

TEST_F(Leaderboards, PagingByAHundredWrapsAtBothEnds) {
  menu->entryCount = 250;
  const struct {
    int32_t from, step, to;
  } cases[] = {{0, 100, 100}, {100, 100, 200}, {200, 100, 0}, {0, -100, 249}, {249, -100, 149},
               {0, -1, 249},  {249, 1, 0},     {7, 1, 8}};
  for (const auto& c : cases) {
    menu->listCursor = c.from;
    menu->top = std::max(c.from - 7, 0);
    menu->MoveBy(c.step);
    EXPECT_EQ(menu->listCursor, c.to) << c.from << " by " << c.step;
    EXPECT_LE(menu->top, menu->listCursor);
    EXPECT_GE(menu->top + CLeaderBoardsMenu::kShownRows - 1, menu->listCursor) << "the cursor stays on the page";
  }
}

TEST_F(Leaderboards, ABoardChangeClearsTheFilterAndBoardsOneAndFourHaveNone) {
  menu->ComputeFilterCounts();
  EXPECT_EQ(menu->filterCounts[1], 1);
  EXPECT_EQ(menu->filterCounts[4], 1);
  EXPECT_GT(menu->filterCounts[0], 1);
  menu->filter = 5, menu->listCursor = 40, menu->top = 33, menu->jumpToOwnRank = 1;
  menu->ResetList(false);
  EXPECT_EQ(menu->filter, 5) << "friends or filter changes keep the filter";
  EXPECT_EQ(menu->listCursor, 0);
  EXPECT_EQ(menu->entryCount, -1);
  EXPECT_EQ(menu->jumpToOwnRank, 0);
  menu->ResetList(true);
  EXPECT_EQ(menu->filter, 0);
}

TEST_F(Leaderboards, OpeningAndClosingRebindBothPadsAndTheNoticeNamesTheBoard) {
  RebuildNotingMenuKeys pad1(1);
  menu->board = 4;
  menu->SetActive(1);
  Frames(2);
  EXPECT_EQ(pad1.contexts, std::vector<uint32_t>{18}) << "the list's own keys, bound when it opens";
  EXPECT_STREQ(GetHelpLine()->text.text, "LDBD_TextLDBD_PointRanking");
  EXPECT_STREQ(GetControlTipsLine()->text.text, "LDBD_ControlPS3");
  menu->SetActive(0);
  EXPECT_EQ(pad1.contexts, (std::vector<uint32_t>{18, 0}));
}

TEST_F(Leaderboards, AShrinkingBoardPullsTheCursorToItsLastEntry) {
  menu->SetActive(1);
  Frames(4);
  ASSERT_EQ(menu->entryCount, 250);
  menu->listCursor = 240, menu->top = 233;
  board.players = 120;
  work->ResetBoard();
  Frames(4);
  EXPECT_EQ(menu->entryCount, 120);
  EXPECT_EQ(menu->listCursor, 119);
  EXPECT_EQ(menu->top, 112);
}

TEST_F(Leaderboards, TheSpecOfAnEntryWithAReplayShowsOnlyTheDownloadError) {
  menu->SetActive(1);
  Frames(4);
  menu->listCursor = 2;
  menu->Decide();
  CPlayerSpecMenu* spec = GetPlayerSpecMenu();
  ASSERT_TRUE(spec->active);
  EXPECT_EQ(spec->rankPosition, 2);
  Frame();
  EXPECT_EQ(spec->replayHandlePresent, 1);
  EXPECT_EQ(spec->replayAvailable, 0);
  TakeCues();
  spec->Decide();
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "LBPS_DownloadError");
  EXPECT_EQ(spec->downloadState, CPlayerSpecMenu::kErrorShown);
  MsgWindow_Close(GetMessageWindow(0));
  spec->downloadState = CPlayerSpecMenu::kIdle;
  spec->entry.replayHandle = 0;
  Frame();
  TakeCues();
  spec->Decide();
  Frame();
  EXPECT_EQ(TakeCues(), std::vector<std::string>{"zmmse_08.wav"});
  spec->SetActive(0);
}

// The spec of a player whose profile this machine holds (a member of its room) shows the
// card and, under it, the replay row of the last match that the profile names (the
// summary at byte 128: names at +16 and +48, fighters at +80 and +81); a profile whose
// summary was cleared shows no row.
TEST_F(Leaderboards, TheSpecShowsTheReplayOfThePlayersLastMatchUnderTheCard) {
  std::map<uint32_t, std::string> images;
  CResidentPack* johchu = GetResidentGroup_Johchu();
  for (int32_t i = 0; i < johchu->textureCount[CResidentPack::kCommon]; ++i)
    images[TextureListOfHandle(johchu->textureHandles[CResidentPack::kCommon][i])] =
        johchu->textureNames[CResidentPack::kCommon][i].text;
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  session->Reinitialise();
  session->room.state = GAME_CRoomBlock::kInRoom;
  GAME_CMemberRecord& member = session->room.members[1];
  member.presence = GAME_CMemberRecord::kPresent;
  member.profile.playerId = 5002;  // rank 2 of the board
  GAME_CProfilePair& pair = session->room.profiles[1];
  pair.block.MakeFresh(0);
  std::memcpy(pair.block.bytes + 128 + 16, "Ann", 3);
  std::memcpy(pair.block.bytes + 128 + 48, "Bo", 2);
  pair.block.bytes[128 + 80] = 3, pair.block.bytes[128 + 81] = 5;
  pair.transfer.state = GAME_CProfileTransfer::kValid;
  menu->SetActive(1);
  Frames(4);
  menu->listCursor = 1;
  menu->Decide();
  CPlayerSpecMenu* spec = GetPlayerSpecMenu();
  ASSERT_TRUE(spec->active);
  Frames(2);
  ASSERT_EQ(spec->card->state, PlayerCardData::kValid);
  const std::vector<VX_SpritePayload> rows = SpritesOfImage(frameCommands, images, "vs.hip");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_GT(rows[0].corners[0].y, 541.0f) << "under the card";
  // Fighters 3 and 5 by their icons.
  for (const char* icon : {"icon2_im_color.hip", "icon2_gb_color.hip"})
    EXPECT_EQ(SpritesOfImage(frameCommands, images, icon).size(), 1u) << icon;
  std::memset(pair.block.bytes + 128, 0, 120);
  Frame();
  EXPECT_TRUE(SpritesOfImage(frameCommands, images, "vs.hip").empty()) << "no match named";
  spec->SetActive(0);
  session->Reinitialise();
}

TEST_F(Leaderboards, TheJumpToTheOwnRankWaitsForThePlayersEntryOrSaysThereIsNone) {
  menu->SetActive(1);
  Frames(4);
  ASSERT_EQ(menu->entryCount, 250);
  board.ownRank = 120;
  menu->OnStart();
  EXPECT_EQ(work->useCachedPage, 1u);
  Frames(3);
  EXPECT_EQ(board.reads[board.reads.size() - 2].details.flags, RankingReadDetails::kOwnEntry) << "read around the player";
  EXPECT_EQ(menu->listCursor, 119);
  EXPECT_EQ(menu->top, 119);
  EXPECT_EQ(menu->jumpToOwnRank, 0);
  EXPECT_EQ(work->useCachedPage, 0u);
  EXPECT_FALSE(MsgWindow_IsOpen(GetMessageWindow(0)));

  work->ResetBoard();
  board.ownRank = 0;
  Frames(2);
  menu->OnStart();
  Frames(3);
  EXPECT_STREQ(GetMessageWindow(0)->request.text.text, "LDBD_ThereIsNotSelfRank");
  EXPECT_EQ(menu->jumpToOwnRank, 0);
  EXPECT_EQ(menu->listCursor, 119) << "the cursor stays";
}

// The pad mask of a logical button in the list's own key context.
uint32_t ListKey(uint32_t button) { return GAME_GetButtonMask(button, 0); }

TEST_F(Leaderboards, TheBoardKeysWaitEightFramesAfterUpOrDownWasLastHeld) {
  constexpr uint32_t kDown = 8, kNextBoard = 10;
  menu->SetActive(1);
  Frames(4);
  ASSERT_EQ(menu->entryCount, 250);
  ASSERT_NE(ListKey(kNextBoard), 0u);
  // Frames with no key between the last frame down was held and the board key's press.
  const struct {
    int rest;
    int32_t board;
  } cases[] = {{0, 0}, {1, 0}, {6, 0}, {7, 1}, {12, 1}};
  for (const auto& c : cases) {
    menu->board = 0;
    menu->ResetList(true);
    Frames(4);
    Frame(ListKey(kDown));
    Frames(c.rest);
    Press(ListKey(kNextBoard));
    EXPECT_EQ(menu->board, c.board) << "pressed on frame " << c.rest + 1 << " after down was let go";
    Frames(2);
  }
}

TEST_F(Leaderboards, FilterKeysStepOnlyBoardsWithFightersAndABoardChangeClearsTheFilter) {
  constexpr uint32_t kPrevFilter = 15, kNextFilter = 16, kNextBoard = 10;
  menu->SetActive(1);
  Frames(12);
  const int32_t last = menu->filterCounts[0] - 1;
  ASSERT_GT(last, 0);
  const struct {
    int32_t board;
    uint32_t key;
    int32_t filter;
  } cases[] = {{0, kNextFilter, 1}, {0, kPrevFilter, last}, {1, kNextFilter, 0}, {1, kPrevFilter, 0},
               {2, kNextFilter, 1}, {3, kPrevFilter, last}, {4, kNextFilter, 0}, {5, kNextFilter, 1}};
  for (const auto& c : cases) {
    menu->board = c.board;
    menu->ResetList(true);
    Frames(2);
    Press(ListKey(c.key));
    EXPECT_EQ(menu->filter, c.filter) << "board " << c.board << ", key " << c.key;
  }
  menu->board = 0;
  menu->ResetList(true);
  Frames(2);
  Press(ListKey(kNextFilter));
  Frames(2);
  ASSERT_EQ(menu->filter, 1);
  menu->listCursor = 30;
  Press(ListKey(kNextBoard));
  EXPECT_EQ(menu->board, 1);
  EXPECT_EQ(menu->filter, 0);
  EXPECT_EQ(menu->listCursor, 0);
  EXPECT_EQ(menu->entryCount, -1) << "the new board is asked for";
}

}  // namespace
