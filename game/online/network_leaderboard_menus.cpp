/*
 * Browses the ranking boards and shows one player's card on top of them. The list keys change the
 * board, filter, friends switch or cursor; PostUpdate then sends that selection to the
 * network-mode work and copies back the status and entry count that the drawing and the next key
 * handling rely on. An entry count of -1 means not known, and cursor moves are refused until a
 * finished read replaces it. Choosing a row copies its entry into the player menu before that menu
 * is activated, and board requests pause while it is active.
 */
#include "game/online/network_leaderboard_menus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_PlayerCard.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/game_env.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/roster.h"
#include "game/framework/system_manager.h"
#include "game/online/network_mode.h"
#include "game/online/network_ui.h"
#include "game/online/room_queries.h"

namespace {

constexpr int32_t kLeaveLeaderboardsEvent = 60;
constexpr uint32_t kLeaderboardKeyContext = 18;
constexpr int32_t kLeaderboardBackdropMode = 3;
constexpr int32_t kBoardPanelLayer = 122;
constexpr uint32_t kBoardWhite = 0xFFFFFFFF, kBoardIncompleterRed = 0xFFFF8080;
enum : uint32_t {
  kBoardKeyUp = 7, kBoardKeyDown = 8, kBoardKeyPrevBoard = 9, kBoardKeyNextBoard = 10, kBoardKeyFriends = 11, kBoardKeyPrevFilter = 15,
  kBoardKeyNextFilter = 16, kBoardKeyPageUp = 17, kBoardKeyPageDown = 18,
};
enum : uint32_t { kBoardAlignLeft = 0, kBoardAlignCentre = 1, kBoardAlignRight = 2 };
// Slot 0 lies at y 292 and slot 7 at 292 + 7 * 42 = 586. Text is placed 15 above the row's y.
constexpr float kBoardRowPitch = 42.0f, kBoardRowTop = 292.0f, kBoardTextRise = 15.0f;
// The replay row under the player's card (whose bottom edge is at y 541), one theater row lower.
constexpr float kReplayRowY = 541.0f + 49.0f;
constexpr float kBoardScrollTop = 298.0f, kBoardScrollHeight = 285.0f;

// The index is the board number used throughout: it goes to RequestBoard as the kind, picks the
// columns in DrawHeader and DrawRows, and the name also ends the help text's id. Reordering this
// table means changing all of those.
constexpr const char* kBoardNames[CLeaderBoardsMenu::kBoards] = {
    "LDBD_WinRankTotal", "LDBD_WinRankMonth", "LDBD_ScoreAttackMode", "LDBD_Zarnith", "LDBD_PointRanking",
    "LDBD_PSRRanking"};

CLeaderBoardsMenu g_leaderBoardsMenu;
CPlayerSpecMenu g_playerSpecMenu;

void BoardImage(const char* name, float x, float y, int32_t layer, bool centred = false) {
  DrawUISprite(MenuImage(NetworkMenuGroup(), name), x, y, 0.5f, kBoardWhite, 1, uint32_t(layer), centred ? 1 : 0, 1.0f,
               1.0f, nullptr, 0);
}

// raw is set for text that is ready to show, such as numbers and player names; text ids are passed
// without it.
void BoardText(const char* text, float x, float y, uint32_t colour, uint32_t align, bool raw, int32_t layer) {
  DrawMenuText(text, x, y, colour, align, raw ? 1 : 0, 0, layer, nullptr);
}

bool BoardKeyRepeated(const CMenuItemManager* menu, uint32_t key) {
  return GAME_IsKeyRepeat(menu->player, key, menu->FocusName()) != 0;
}

// The friends switch uses this trigger query rather than the repeat one, since a repeating toggle
// would flip back and forth while the key is held.
bool BoardKeyPressed(const CMenuItemManager* menu, uint32_t key) {
  return GAME_IsKeyTrigger(menu->player, key, menu->FocusName()) != 0;
}

// Uses message window 0, so callers test CanOpenSystemMessage first, as FetchAndClamp does.
void ShowBoardMessage(const char* text) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  MsgWindow_SetOK(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

}  // namespace

CLeaderBoardsMenu* GetLeaderBoardsMenu() { return &g_leaderBoardsMenu; }
CPlayerSpecMenu* GetPlayerSpecMenu() { return &g_playerSpecMenu; }

// ----- the leaderboards -----

CLeaderBoardsMenu::CLeaderBoardsMenu() {
  Setup("LeaderBoardsMenu", dummy, 1, NetworkMenuGroup(), nullptr);
  priority = kPriority;
  waitsForNetworkUI = 1;
  SetFlags(kCancelKeepsOpen);
  cursorImage.Assign("dmy.hip");
}

void CLeaderBoardsMenu::ComputeFilterCounts() {
  const int32_t fighters = GAME_CGameEnv::GetMaxCharacter(GAME_GetCurrentSystemSettings()) + 2;
  // Filter 0 is all characters and filter n is character n - 1. With a maximum character of 20 the
  // count is 22: filter 0 plus filters 1 to 21 for characters 0 to 20. Boards 1 and 4 have the
  // single filter 0, which also turns off their filter keys and the L1 and R1 marks.
  for (int32_t b = 0; b < kBoards; ++b) filterCounts[b] = b == 1 || b == 4 ? 1 : fighters;
}

// Starts from the top with no filter, but leaves the board number alone, so the menu reopens on
// the board it last showed. Cancelling first acknowledges an earlier failed fetch, which lets the
// new request try again.
int32_t CLeaderBoardsMenu::OnOpen() {
  ComputeFilterCounts();
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  work->CancelBoard();
  work->ClearBoardCached();
  boardStatus = kFetching;
  PreUpdate();
  cursor = 0;
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kRankingBanner);
  MenuBackdrop::SetMode(kLeaderboardBackdropMode);
  friendsOnly = 0;
  filter = 0;
  top = listCursor = 0;
  scrollAnimation = 0.0f;
  jumpToOwnRank = 0;
  entryCount = -1;
  GAME_SetMenuKeyContext(kLeaderboardKeyContext);
  return 0;
}

int32_t CLeaderBoardsMenu::OnClose() {
  GAME_SetMenuKeyContext(0);
  return 0;
}

int32_t CLeaderBoardsMenu::PreUpdate() {
  // No link leads anywhere, so the base's own cursor has no other item to move to; listCursor is
  // the position that counts.
  dummy[0].Set("LDBD_Slot00", 0, 0, 0, 0, CMenuItem::kNoLink, CMenuItem::kNoLink, CMenuItem::kNoLink,
               CMenuItem::kNoLink, 0, 1, 2, 3, NetworkMenuGroup(), 1);
  return 0;
}

// Called when the player moves by a row while a jump may be pending. Without it the cursor would
// be pulled away to the own rank as soon as that read finished.
void CLeaderBoardsMenu::ForgetJump() {
  jumpToOwnRank = 0;
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  work->ClearBoardCached();
  work->CancelBoard();
}

// The caller has already changed the selection. The unknown entry count keeps cursor moves off
// until FetchAndClamp has a count for the new list.
void CLeaderBoardsMenu::ResetList(bool boardChanged) {
  top = listCursor = 0;
  scrollAnimation = 0.0f;
  scrollDirection = 0;
  jumpToOwnRank = 0;
  entryCount = -1;
  // Filter counts differ between boards: filter 5 kept from board 0 would be out of range on board
  // 1, whose count is 1.
  if (boardChanged) filter = 0;
  GAME_GetNetworkModeWork()->CancelBoard();
}

// Needs at least one entry, which HandleListKeys checks. Any step past an end wraps to the other
// end, page steps included: with 50 entries, a step of 100 from entry 10 lands on entry 0, and a
// step of -1 from entry 0 lands on entry 49 with top at 42.
void CLeaderBoardsMenu::MoveBy(int32_t step) {
  const int32_t last = entryCount - 1;
  listCursor += step;
  if (listCursor < 0) {
    listCursor = last;
    top = std::max(last - (kShownRows - 1), 0);
    scrollAnimation = 0.0f;
  } else if (listCursor > last) {
    listCursor = top = 0;
    scrollAnimation = 0.0f;
  } else if (listCursor < top) {
    // A page step moves top and cursor by the same 100, so the cursor keeps its slot: top 150 and
    // cursor 153 become 50 and 53.
    top = step == -1 ? top - 1 : std::max(top - kPageStep, 0);
    if (step == -1) scrollAnimation = 1.0f;
    if (listCursor < top) top = listCursor;
  } else if (listCursor > top + kShownRows - 1) {
    top = step == 1 ? top + 1 : top + kPageStep;
    // Only single steps glide. The value 1 is an offset of one full row, which DrawRows shrinks to
    // nothing; a page jump or a wrap shows its new rows at once.
    if (step == 1) scrollAnimation = 1.0f;
    if (listCursor > top + kShownRows - 1) top = listCursor - (kShownRows - 1);
  }
}

// Handles at most one action per call, in a fixed order: row, page, board, filter, friends. Up
// wins when up and down repeat together.
bool CLeaderBoardsMenu::HandleListKeys() {
  const VX_String32 focus = FocusName();
  // Holding up or down refills the counter to 8, and board changes wait for 0. They answer again
  // from the eighth call without either key, so a slightly slanted push while scrolling does not
  // switch boards.
  if (GAME_IsKeyOn(player, kBoardKeyUp, focus) || GAME_IsKeyOn(player, kBoardKeyDown, focus))
    holdCounter = kHoldFrames;
  else if (holdCounter > 0)
    --holdCounter;
  // The counter above runs before this test, so it goes on counting down while input is locked.
  if (focusLockout > 0 || GetNetworkUIState()->inputLock) return false;
  if (entryCount >= 1) {
    const bool up = BoardKeyRepeated(this, kBoardKeyUp), down = !up && BoardKeyRepeated(this, kBoardKeyDown);
    if (up || down) {
      MoveBy(up ? -1 : 1);
      scrollDirection = up ? 1 : 0;
      ForgetJump();
      return true;
    }
    if (BoardKeyRepeated(this, kBoardKeyPageUp) || BoardKeyRepeated(this, kBoardKeyPageDown)) {
      MoveBy(BoardKeyRepeated(this, kBoardKeyPageUp) ? -kPageStep : kPageStep);
      return true;
    }
  }
  if (holdCounter == 0 && (BoardKeyRepeated(this, kBoardKeyNextBoard) || BoardKeyRepeated(this, kBoardKeyPrevBoard))) {
    // Adding kBoards before the subtraction keeps the value from going negative: from board 0, (0
    // + 6 - 1) % 6 gives 5.
    board = BoardKeyRepeated(this, kBoardKeyNextBoard) ? (board + 1) % kBoards : (board + kBoards - 1) % kBoards;
    ResetList(true);
    return true;
  }
  if (filterCounts[board] > 1 && (BoardKeyRepeated(this, kBoardKeyNextFilter) || BoardKeyRepeated(this, kBoardKeyPrevFilter))) {
    const int32_t n = filterCounts[board];
    filter = BoardKeyRepeated(this, kBoardKeyNextFilter) ? (filter + 1) % n : (filter + n - 1) % n;
    ResetList(false);
    return true;
  }
  if (BoardKeyPressed(this, kBoardKeyFriends)) {
    friendsOnly ^= 1;
    if (friendsOnly) PlayMenuSE_ChainSnap(); else PlayMenuSE_Electric();
    ResetList(false);
    return true;
  }
  return false;
}

// Gives every handled list key the same sound in one place and answers 1 for it.
int32_t CLeaderBoardsMenu::IsInputBlocked() {
  if (!HandleListKeys()) return 0;
  PlayMenuSE_02();
  return 1;
}

// The request goes first because the count and status that follow are those of the requested
// board. The status numbers match kReady, kFetching and kFailed directly.
void CLeaderBoardsMenu::FetchAndClamp() {
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  work->RequestBoard(listCursor, board, filter, friendsOnly);
  entryCount = work->GetBoardEntryCount();
  boardStatus = work->IsBoardBusy();
  // A count is kept only with a finished read, so keys and drawing do not work from a list still
  // in progress or failed.
  if (boardStatus != kReady) entryCount = -1;
  // The jump waits for the read around the player the page word asked for.
  if (entryCount > 0 && jumpToOwnRank && !work->useCachedPage) {
    const int32_t own = work->GetOwnBoardPosition();
    if (own < 0) {
      // Returning here leaves jumpToOwnRank set, so the notice is tried again on the next call
      // once a message can open.
      if (!CanOpenSystemMessage()) return;
      ShowBoardMessage("LDBD_ThereIsNotSelfRank");
    } else {
      // The own entry becomes the top row shown.
      top = listCursor = own;
    }
    jumpToOwnRank = 0;
  }
  // The list can be shorter than the cursor expects. With 3 entries and the cursor at 9, the
  // cursor becomes 2 and top 0; with 0 entries both become 0.
  if (entryCount >= 0 && listCursor > entryCount - 1) {
    listCursor = std::max(entryCount - 1, 0);
    top = std::max(listCursor - (kShownRows - 1), 0);
    scrollAnimation = 0.0f;
  }
}

int32_t CLeaderBoardsMenu::PostUpdate() {
  // A fetch that finishes while the player menu is active is picked up by the first request after
  // it closes, and the list beneath stands still until then.
  if (!GetPlayerSpecMenu()->active) FetchAndClamp();
  return 0;
}

int32_t CLeaderBoardsMenu::Decide() {
  GAME_CBoardEntry chosen;
  // Refuses an unknown or empty list and also a row whose page has not been read yet.
  if (entryCount < 1 || !GAME_GetNetworkModeWork()->GetBoardEntry(listCursor, &chosen)) {
    PlayMenuSE_08();
    return 0;
  }
  CPlayerSpecMenu* spec = GetPlayerSpecMenu();
  spec->rankPosition = listCursor;
  // The entry must be in place before SetActive, because the player menu's OnOpen fills its card
  // from entry.userId.
  spec->entry = chosen;
  spec->SetActive(1);
  PlayMenuSE_00();
  return 0;
}

// Leaves by posting an event for the network step instead of closing the menu here.
int32_t CLeaderBoardsMenu::Cancel() {
  PostLockedNetworkEvent(kLeaveLeaderboardsEvent);
  PlayMenuSE_01();
  return 0;
}

// Only marks the jump. The cached-page word makes the work read around the player, and
// FetchAndClamp moves the cursor once that word is clear again and the list is ready.
int32_t CLeaderBoardsMenu::OnStart() {
  if (boardStatus != kReady) {
    PlayMenuSE_08();
    return 0;
  }
  GAME_GetNetworkModeWork()->SetBoardCached();
  jumpToOwnRank = 1;
  PlayMenuSE_ChainSnap();
  return 0;
}

int32_t CLeaderBoardsMenu::OnButton6() {
  top = listCursor = 0;
  scrollAnimation = 0.0f;
  PlayMenuSE_ChainSnap();
  return 0;
}

void CLeaderBoardsMenu::DrawHeader() {
  BoardImage("frame_2.hip", 568.0f - 260.0f, 185.0f - 23.0f, layer);
  BoardText(kBoardNames[board], 568.0f, 152.0f, kBoardWhite, kBoardAlignCentre, false, layer);
  BoardImage("carsol.hip", 318.0f, 168.0f, layer);
  BoardImage("carsol_.hip", 818.0f, 168.0f, layer);
  std::string filterText = "KS15_ALL_CHARACTER";
  if (filter > 0) {
    // The number of filters comes from the game settings but the codes from the roster table, so
    // an index beyond the table gets a placeholder instead of reading past its end.
    if (filter - 1 < kRosterSize) {
      std::string code = kRosterCodes[filter - 1];
      // The cast matters: toupper is undefined for a negative char other than EOF. A code "ab"
      // would give the text id Chara_NameAB_Short.
      for (char& c : code) c = char(std::toupper(uint8_t(c)));
      filterText = "Chara_Name" + code + "_Short";
    } else {
      filterText = "Unknown";
    }
  }
  BoardText(filterText.c_str(), 568.0f, 187.0f, kBoardWhite, kBoardAlignCentre, false, layer);
  if (filterCounts[board] > 1) {
    BoardText("L1", 300.0f, 188.0f, kBoardWhite, kBoardAlignCentre, true, layer);
    BoardText("R1", 801.0f, 188.0f, kBoardWhite, kBoardAlignCentre, true, layer);
  }
  if (friendsOnly) BoardImage("friendfilter.hip", 940.0f, 186.0f, layer);
  BoardImage("ao_1.hip", 0.0f, 232.0f, layer);
  BoardImage("rank.hip", 202.0f, 249.0f, layer);
  BoardImage("player.hip", 467.0f, 249.0f, layer);
  // These captions have to agree with the value columns that DrawRows chooses by board number.
  switch (board) {
    case 0:
      BoardImage("win.hip", 768.0f, 249.0f, layer);
      BoardImage("lose.hip", 884.0f, 249.0f, layer);
      BoardImage("ratio.hip", 1010.0f, 249.0f, layer);
      break;
    case 1:
      BoardImage("win.hip", 886.0f, 249.0f, layer);
      break;
    case 2:
    case 3:
      BoardImage("score.hip", 886.0f + 38.0f, 249.0f, layer);
      break;
    case 4:
      BoardImage("points.hip", 886.0f, 249.0f, layer);
      break;
    default:
      BoardImage("psr.hip", 886.0f, 249.0f, layer);
      break;
  }
}

void CLeaderBoardsMenu::DrawRows() {
  // The offset decays once per draw: 1, 0.7, 0.49 and so on. The ninth draw brings it to about
  // 0.04, below the 0.05 limit, and it snaps to 0.
  scrollAnimation *= 0.7f;
  if (scrollAnimation < 0.05f) scrollAnimation = 0.0f;
  const bool scrolling = scrollAnimation > 0.0f;
  // While scrolling a ninth row is drawn: the one leaving by the side the list moves to.
  const bool movedUp = scrollDirection == 1;
  const int32_t firstSlot = scrolling && !movedUp ? -1 : 0;
  const int32_t lastSlot = scrolling && movedUp ? kShownRows : kShownRows - 1;
  // top has already moved, so the rows start displaced towards their old places and glide in.
  // After a step down the first draw has a shift of 0.7, putting slot 0 at 292 + 0.7 * 42 = 321.4,
  // and slot -1 shows the row that is leaving.
  const float shift = movedUp ? -scrollAnimation : scrollAnimation;
  GAME_CNetworkModeWork* work = GAME_GetNetworkModeWork();
  for (int32_t slot = firstSlot; slot <= lastSlot; ++slot) {
    const int32_t index = top + slot;
    const float y = (float(slot) + shift) * kBoardRowPitch + kBoardRowTop;
    // Skips slots outside the list, as on a board with fewer than eight entries or for the extra
    // row at either end.
    if (index < 0 || index >= entryCount) continue;
    BoardImage("ranking_row.hip", 640.0f, y, layer, true);
    if (index == listCursor)
      DrawMenuImage(NetworkMenuGroup(), "akawaku.hip", 640.0f, y, 1300.0f, 16.0f, 0.5f, layer, kBoardWhite, 1, 1, nullptr);
    GAME_CBoardEntry e;
    work->GetBoardEntry(index, &e);
    const float ty = y - kBoardTextRise;
    // The count can be known while this row's page is still loading or has failed. Such a row
    // shows only its state, as its name and values are not ready.
    if (e.state != GAME_CBoardEntry::kReady) {
      BoardText(e.state == GAME_CBoardEntry::kLoading ? "LDBD_NowConnecting" : "LDBD_Error", 277.0f, ty, kBoardWhite,
                kBoardAlignLeft, false, layer);
      continue;
    }
    char text[48];
    // Positions count from 0 and ranks from 1, so position 0 is drawn as rank 1.
    std::snprintf(text, sizeof text, "%d", index + 1);
    BoardText(text, 255.0f, ty, kBoardWhite, kBoardAlignRight, true, layer);
    BoardText(e.name, 277.0f, ty, e.incompleter ? kBoardIncompleterRed : kBoardWhite, kBoardAlignLeft, true, layer);
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(e.value));
    const float valueX = board == 2 || board == 3 ? 1134.0f : board == 0 ? 769.0f : 886.0f;
    BoardText(text, valueX, ty, kBoardWhite, kBoardAlignRight, true, layer);
    // The range test guards the roster table; an entry with no usable fighter number just goes
    // without an icon.
    if ((board == 2 || board == 3 || board == 5) && e.fighter >= 0 && e.fighter < kRosterSize) {
      std::string icon = std::string("icon2_") + kRosterCodes[e.fighter] + "_color.hip";
      for (char& c : icon) c = char(std::tolower(uint8_t(c)));
      DrawUISprite(MenuImage(nullptr, icon.c_str()), 738.0f, y, 0.5f, kBoardWhite, 1, uint32_t(layer), 1, 1.0f, 1.0f,
                   nullptr, 0);
    }
    if (board == 0) {
      std::snprintf(text, sizeof text, "%d", e.losses);
      BoardText(text, 884.0f, ty, kBoardWhite, kBoardAlignLeft, true, layer);
      std::snprintf(text, sizeof text, "%.1f %%", double(e.winRatio));
      BoardText(text, 1058.0f, ty, kBoardWhite, kBoardAlignRight, true, layer);
    }
  }
  DrawMenuImage(NetworkMenuGroup(), "bow_1.hip", 1163.0f, kBoardScrollTop, 16.0f, kBoardScrollHeight, 0.5f, layer,
                kBoardWhite, 1, 0, nullptr);
  // The thumb follows the cursor, not top. With 11 entries and the cursor at 5 it sits at 298 + 5
  // * 285 / 10 = 440.5. Fewer than two entries would divide by zero or less, so the thumb rests in
  // the middle.
  const float thumb = entryCount < 2 ? kBoardScrollTop + kBoardScrollHeight / 2.0f
                                     : kBoardScrollTop + float(listCursor) * kBoardScrollHeight / float(entryCount - 1);
  BoardImage("scrollex.hip", 1171.0f, thumb, layer);
  BoardImage("arrow_2.hip", 1171.0f, 281.0f, layer);
  BoardImage("arrow_3.hip", 1171.0f, 600.0f, layer);
}

// Status is tested before the count, so the empty notice appears only for a finished read that
// found nothing, not for one still running.
int32_t CLeaderBoardsMenu::DrawExtra(const KS_TextTransform*) {
  DrawHeader();
  if (boardStatus == kFailed)
    DrawInfoPanel("LDBD_BaseInfoError", 0, 0, kBoardPanelLayer, -1.0f);
  else if (boardStatus == kFetching)
    DrawInfoPanel("LDBD_BaseInfoNowConnecting", 1, 0, kBoardPanelLayer, -1.0f);
  else if (entryCount == 0)
    DrawInfoPanel("LDBD_Empty", 0, 0, kBoardPanelLayer, -1.0f);
  else
    DrawRows();
  return 0;
}

// Writes the shared tip and help lines only while focused, so the board does not put its texts
// there while another menu has the focus. The answer is 1 either way.
int32_t CLeaderBoardsMenu::IsControlTipsHidden() {
  if (!HasFocus()) return 1;
  const VX_String32 owner = FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), "LDBD_ControlPS3", owner, 0, 1);
  // The notice's text id is the notice prefix followed by the name of the board on show.
  VX_String64 notice = VX_String64::Of("LDBD_Text");
  notice.Append(kBoardNames[board]);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), notice.text, owner, 0, 1);
  return 1;
}

// ----- the player spec -----

CPlayerSpecMenu::CPlayerSpecMenu() : card(std::make_unique<PlayerCardData>()) {
  Setup("PlayerSpecMenu", item, 1, NetworkMenuGroup(), nullptr);
  priority = kPriority;
  waitsForNetworkUI = 1;
  cursorImage.Assign("akawaku.hip");
  frameImage.Assign("nww_2.hip");
  frameRect[0] = 139.0f;
  frameRect[1] = 216.0f;
  frameRect[2] = 1002.0f;
  frameRect[3] = 300.0f;
}

// Defined here because the header only declares PlayerCardData, and the unique_ptr needs the full
// type to delete it.
CPlayerSpecMenu::~CPlayerSpecMenu() = default;

// Relies on entry, which the leaderboard's Decide sets. PreUpdate calls it again, so the card is
// refilled from the same user id while the menu is up.
void CPlayerSpecMenu::Refresh() {
  GAME_FillPlayerCardById(entry.userId, card.get());
  replayHandlePresent = entry.replayHandle != 0 ? 1 : 0;
  // The only item sits at -1000, -1000, off the screen, so no cursor shows over the card.
  item[0].Set("PLSC_Slot00", 0, 0, 0, 0, CMenuItem::kNoLink, CMenuItem::kNoLink, CMenuItem::kNoLink,
              CMenuItem::kNoLink, -1000, -1000, 60, 80, NetworkMenuGroup(), 1);
}

int32_t CPlayerSpecMenu::OnOpen() {
  downloadState = kIdle;
  Refresh();
  cursor = 0;
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kRankingBanner);
  return 0;
}

int32_t CPlayerSpecMenu::PreUpdate() {
  Refresh();
  return 0;
}

// Serves as a poll for the message box and does not block input. The text must equal the one
// Decide assigns, since the result is looked up by it; an answer of 1 returns the state to idle
// and lets Decide open the box again.
int32_t CPlayerSpecMenu::IsInputBlocked() {
  if (downloadState == kErrorShown &&
      MsgWindow_GetResultIfText(GetMessageWindow(0), "LBPS_DownloadError") == 1)
    downloadState = kIdle;
  return 0;
}

// An entry without a replay handle gets only a sound. With one, the download error message is
// shown, and kErrorShown keeps a second press from opening another box.
int32_t CPlayerSpecMenu::Decide() {
  if (!replayHandlePresent) {
    PlayMenuSE_08();
    return 0;
  }
  if (downloadState != kIdle || !CanOpenSystemMessage()) return 0;
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("LBPS_DownloadError");
  MsgWindow_SetOK(&request);
  messageTicket = MsgWindow_Open(GetMessageWindow(0), request);
  downloadState = kErrorShown;
  return 0;
}

int32_t CPlayerSpecMenu::DrawExtra(const KS_TextTransform*) {
  DrawPlayerCardPage(640.0f, 407.0f, 0.5f, layer, card.get(), -1, 0, 0);
  // Under the card, the replay of the player's last match that the profile names (a
  // profile whose summary was cleared names none).
  const ReplayListEntry& replay = card->replaySummary;
  // A replay is drawn only when the card is valid and both fighters' names are filled in; one
  // empty name is enough to leave the row out.
  if (card->state == PlayerCardData::kValid && replay.names[0][0] && replay.names[1][0])
    DrawReplayListEntry(640.0f, kReplayRowY, 0.5f, layer, 0xFFFFFFFF, 1, 1, 0, 1, &replay, nullptr);
  return 0;
}

int32_t CPlayerSpecMenu::IsControlTipsHidden() {
  if (!HasFocus()) return 1;
  const VX_String32 owner = FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(),
                    replayHandlePresent ? "PLSP_ControlReplayExist" : "PLSP_ControlReplayNonPS3", owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), "PLSP_PlayerSpec", owner, 0, 1);
  return 1;
}
