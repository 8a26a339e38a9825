/*
 * Runs two scrolling lists of online search results, rooms to join and ranked opponents to
 * challenge, on a shared base that lays out the rows, pages the cursor and draws the scroll bar.
 * Opening a list goes through TakeCount, which settles whether it is empty, how many rows show and
 * where the cursor starts; the button and drawing code relies on those values. A row's details are
 * not kept here but fetched by index when a button or a draw needs them. Joining, challenging,
 * sorting and leaving are requested by posting network events, with the cursor as the result index
 * where one is needed.
 */
#include "game/online/network_room_list_menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeText.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_NoticeLine.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/texture.h"
#include "game/framework/game_env.h"
#include "game/online/network_ui.h"
#include "game/online/room_queries.h"
#include "game/online/search_results.h"

namespace {

constexpr uint32_t kRowWhite = 0xFFFFFFFF;
constexpr uint32_t kIncompleterRed = 0xFFFF3333;
constexpr int32_t kListPanelLayer = 122;
// The track runs from y 221 to 575. The arrows DrawScrollBar places at 204 and 592 stand 17 pixels
// beyond its two ends, so these numbers move together.
constexpr float kScrollTrack = 354.0f, kScrollTop = 221.0f;
// The owner line: a line of text whose top is at y 656, on a band one pixel high stretched
// over the line's height (its middle at y 672); the menu font draws a line by its middle.
constexpr float kOwnerLineMiddle = 672.0f, kOwnerBandHeight = 32.0f;

void RowImage(const char* name, float x, float y, int32_t layer, bool centred = false) {
  DrawUISprite(MenuImage(NetworkMenuGroup(), name), x, y, 0.5f, kRowWhite, 1, uint32_t(layer), centred ? 1 : 0, 1.0f, 1.0f,
               nullptr, 0);
}

// A band or plate from its left edge, its middle at y: a row's y is its middle, where its
// values stand, and its name stands 16 pixels above; the column titles sit on their band.
void RowBand(const char* name, float x, float y, int32_t layer) {
  // The texture is fetched only for its height, which centres the band on y; until it can be had,
  // nothing is drawn.
  const uint32_t handle = MenuImage(NetworkMenuGroup(), name);
  VX_CTexture* texture = GetTextureFromHandle(handle, 0);
  if (!texture) return;
  DrawUISprite(handle, x, y - float(texture->GetHeight()) / 2.0f, 0.5f, kRowWhite, 1, uint32_t(layer), 0, 1.0f, 1.0f,
               nullptr, 0);
}

// With raw set the text is drawn as it stands, as names and numbers need; otherwise it is a text
// ID to be looked up.
void RowText(const char* text, float x, float y, uint32_t colour, uint32_t align, bool raw, int32_t layer) {
  DrawMenuText(text, x, y, colour, align, raw ? 1 : 0, 0, layer, nullptr);
}

void RowIcon(const char* keyword, float x, float y, int32_t layer) {
  DrawTextIcon(GetResidentGroup_Johchu(), LookupDeviceKeyword(keyword), x, y, 0.5f, layer, kRowWhite, 1,
               nullptr, 1);
}

// Both lines are set under the name of the menu's focus. A null notice leaves the help line as it
// is.
void ShowListTips(const CMenuItemManager* menu, const char* control, const char* notice) {
  const VX_String32 owner = menu->FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), control, owner, 0, 1);
  if (notice) UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), notice, owner, 0, 1);
}

void ShowIconLegend() {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("PLMT_IconInfo");
  MsgWindow_SetOK(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

CPlayerMatchRoomListMenu g_roomListMenu;
CRankedMatchSearchResultMenu g_searchResultMenu;

}  // namespace

// ----- the shared list -----

CNetworkResultListMenu::CNetworkResultListMenu(const char* menuName, const char* rowLabel) {
  Setup(menuName, rows, kRows, NetworkMenuGroup(), nullptr);
  priority = 1000;
  waitsForNetworkUI = 1;
  SetFlags(kCancelKeepsOpen);
  cursorImage.Assign("akawaku.hip");
  frameImage = VX_String64{};
  frameRect[0] = 224.5f, frameRect[1] = 275.0f, frameRect[2] = 831.0f, frameRect[3] = 218.0f;
  // Up and down links form a ring over all kRows rows, whatever the result count: row 0 leads up
  // to the last and the last leads down to row 0. The row number is also the item ID, which the
  // drawing code uses as the result index.
  for (int32_t row = 0; row < kRows; ++row) {
    char label[32];
    std::snprintf(label, sizeof label, rowLabel, row);
    rows[row].Set(label, 0, 2, 0, row, CMenuItem::kNoLink, CMenuItem::kNoLink, row == 0 ? kRows - 1 : row - 1,
                  row == kRows - 1 ? 0 : row + 1, -10, (row + 4) * kRowPitch, 1300, 44, NetworkMenuGroup(), 0);
    rows[row].SetFlags(CMenuItem::kDrawnByMenu);
  }
}

// Nothing found still leaves one row shown, so cursor 0 stands on a shown row: found 0 gives empty
// 1 and rowCount 1. Code that reads a result must therefore test empty and not rowCount. Counts
// above kRows are cut to kRows, the size of the row array.
void CNetworkResultListMenu::TakeCount(int32_t found) {
  empty = found < 1 ? 1 : 0;
  rowCount = std::clamp(found, 1, kRows);
  for (int32_t row = 0; row < kRows; ++row) {
    if (row < rowCount)
      rows[row].SetFlags(CMenuItem::kShown);
    else
      rows[row].ClearFlags(CMenuItem::kShown);
  }
  cursor = 0;
}

// A page stops at the end of the list first and wraps only when the cursor already stands there.
// With 25 rows and a step of 10 the cursor goes 0, 10, 20, 24, then 0; backwards it goes 24, 14,
// 4, 0, then 24.
void CNetworkResultListMenu::Page(int32_t step) {
  if (empty) return;
  const int32_t last = rowCount - 1;
  if (step < 0)
    cursor = cursor == 0 ? last : std::max(cursor + step, 0);
  else
    cursor = cursor == last ? 0 : std::min(cursor + step, last);
  PlayMenuSE_02();
}

int32_t CNetworkResultListMenu::OnButton17() {
  Page(-kPageRows);
  return 0;
}

int32_t CNetworkResultListMenu::OnButton18() {
  Page(kPageRows);
  return 0;
}

void CNetworkResultListMenu::DrawScrollBar(float barX) const {
  if (rowCount <= kVisibleRows) return;
  // The 3 is taken off once because the last row needs no gap below it; the visible height in the
  // thumb's length is reckoned the same way.
  const float total = float(rowCount * kRowPitch - 3);
  RowImage("bow_1.hip", barX, kScrollTop, layer);
  const float thumb = kScrollTrack * float(kVisibleRows * kRowPitch - 3) / total;
  // scroll is zero or negative, so subtracting it moves the thumb down. Scrolled by the hidden
  // rows, -(rowCount - kVisibleRows) * kRowPitch, the thumb's lower end lands exactly on the
  // track's end at y 575.
  DrawMenuImage(NetworkMenuGroup(), "bow_2.hip", barX + 6.0f, kScrollTop - float(scroll) * kScrollTrack / total, 4.0f,
                thumb, 0.5f, layer, kRowWhite, 1, 0, nullptr);
  RowImage("arrow_2.hip", barX + 8.0f, 204.0f, layer);
  RowImage("arrow_3.hip", barX + 8.0f, 592.0f, layer);
}

// ----- the room row -----

void DrawNetworkRoomColumns(float x, float y, int32_t layer) {
  RowBand("ao_2.hip", x - 205.0f, y, layer);
  // These offsets match the value columns in DrawNetworkRoomRow, so a column moved in one must be
  // moved in the other. The last title, at 1011, stands over the middle of the four icons, which
  // run from 959 to 1064.
  const struct {
    const char* image;
    float x;
  } titles[] = {{"roomname.hip", 146.0f}, {"player.hip", 587.0f}, {"spec.hip", 651.0f}, {"pslot.hip", 711.0f},
                {"rounds.hip", 761.0f},   {"time.hip", 805.0f},   {"other.hip", 1011.0f}};
  for (const auto& title : titles) RowImage(title.image, x + title.x, y, layer, true);
}

void DrawNetworkRoomRow(bool listMode, float x, float y, const GAME_CRoomView& room, int32_t layer) {
  RowBand(listMode ? "playermatch_1.hip" : "playermatch_3.hip", x, y, layer);
  // Only list mode replaces an invalid room with the notice; otherwise the fields are drawn as
  // they are.
  if (listMode && !room.valid) {
    RowText("PMRL_ThisRoomIsNotAvailable", x + 146.0f, y - 16.0f, kRowWhite, 0, false, layer);
    return;
  }
  // The menu queries name a room whose data is still on its way with this text ID.
  const bool placeholder = std::strcmp(room.name, "PMRL_RoomNowConnecting") == 0;
  char name[33];
  std::snprintf(name, sizeof name, "%.32s", room.name);
  RowText(name, x + 146.0f, y - 16.0f, kRowWhite, 0, !placeholder, layer);
  // 24 bytes hold the widest pair: two 11-character negative numbers, the slash and the
  // terminator.
  char value[24];
  const struct {
    int32_t a, b;
    float x;
    bool pair;
  } columns[] = {{room.memberCount, room.memberMax, 587.0f, true},
                 {room.spectatorCount, room.spectatorMax, 651.0f, true},
                 {room.privateCount, room.privateMax, 711.0f, true},
                 {room.rounds, 0, 761.0f, false},
                 {room.roundTime, 0, 805.0f, false}};
  for (const auto& column : columns) {
    if (column.pair)
      std::snprintf(value, sizeof value, "%d/%d", column.a, column.b);
    else
      std::snprintf(value, sizeof value, "%d", column.a);
    RowText(value, x + column.x, y, kRowWhite, 1, true, layer);
  }
  for (float dot : {556.0f, 618.0f, 680.0f, 742.0f, 778.0f, 830.0f}) RowImage("section_dot.hip", x + dot, y, layer, true);
  // Voice and level policies other than 1 and 2 draw no icon and leave their place blank, while
  // the character icon always shows one of its two forms.
  if (room.voicePolicy == 1 || room.voicePolicy == 2) RowIcon(room.voicePolicy == 1 ? "ChatOK" : "ChatNG", x + 959.0f, y, layer);
  RowIcon(room.unlimitedChars ? "BossOK" : "BossNG", x + 994.0f, y, layer);
  if (room.levelPolicy == 1 || room.levelPolicy == 2)
    RowIcon(room.levelPolicy == 1 ? "Beginner" : "Expert", x + 1029.0f, y, layer);
  static constexpr const char* kRotations[] = {"RotationA", "RotationB", "RotationC"};
  // The range test also guards the index into the three names.
  if (room.rotation >= 0 && room.rotation <= 2) RowIcon(kRotations[room.rotation], x + 1064.0f, y, layer);
}

// ----- the room list -----

CPlayerMatchRoomListMenu::CPlayerMatchRoomListMenu()
    : CNetworkResultListMenu("PlayerMatchRoomListMenu", "PMRL_Slot%02d") {}

int32_t CPlayerMatchRoomListMenu::OnOpen() {
  TakeCount(GAME_GetSearchResultCount());
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kPlayerMatchBanner);
  return 0;
}

// Returns the text ID of the reason a room can't be joined, or null when it can. Negative bars
// mean the connection is not measured yet and must be tested before the limit, since they would
// also fall below it. With rttFilter 3, bars -1 asks the player to wait, 2 is refused and 3
// passes; a filter of 0 skips both tests.
const char* CPlayerMatchRoomListMenu::JoinRefusal(const GAME_CRoomView& room, int32_t catalog) {
  if (room.catalogVersion > catalog) return "NTWK_UnknownCatalogVersionRoom";
  if (room.rttFilter >= 1 && room.bars < 0) return "NTWK_PleaseWaitForQOS";
  if (room.rttFilter >= 1 && room.bars < int32_t(room.rttFilter)) return "NTWK_YouAreLimitedByQOS";
  return nullptr;
}

int32_t CPlayerMatchRoomListMenu::Decide() {
  GAME_CRoomView room;
  // The view is read again at the press, so the decision rests on the room's present state and not
  // on what was last drawn.
  if (!empty) GAME_FillRoomView(cursor, &room);
  if (empty || !room.valid) {
    PlayMenuSE_08();
    return 0;
  }
  if (const char* refusal = JoinRefusal(room, GAME_GetGameEnv()->GetDefaultIndex())) {
    SetNoticeText(refusal);
    PlayMenuSE_08();
    return 0;
  }
  PostLockedNetworkEvent(kNetEventJoin, cursor);
  GAME_GetGameEnv()->RoomSettingsIndexB = room.catalogVersion;  // the room catalog version
  PlayMenuSE_00();
  return 0;
}

// Joining as a spectator asks only for a valid room; JoinRefusal, with its catalog and connection
// tests, is applied by Decide alone.
int32_t CPlayerMatchRoomListMenu::OnButton11() {
  GAME_CRoomView room;
  if (!empty) GAME_FillRoomView(cursor, &room);
  if (empty || !room.valid) {
    PlayMenuSE_08();
    return 0;
  }
  PostLockedNetworkEvent(kNetEventJoinAsSpectator, cursor);
  GAME_GetGameEnv()->RoomSettingsIndexB = room.catalogVersion;
  PlayMenuSE_ChainSnap();
  return 0;
}

int32_t CPlayerMatchRoomListMenu::Cancel() {
  PostLockedNetworkEvent(kNetEventRoomListBack);
  PlayMenuSE_01();
  return 0;
}

int32_t CPlayerMatchRoomListMenu::OnPage(int32_t side) {
  // The icon legend opens even over an empty list, while sorting needs results.
  if (side == 0) {
    ShowIconLegend();
  } else if (!empty) {
    PostNetworkEvent(kNetEventSortRooms);
    PlayMenuSE_ChainSnap();
  }
  return 0;
}

int32_t CPlayerMatchRoomListMenu::OnStart() {
  // The menus close only once the new search is asked for: with the event lost (a full
  // ring) the list stays, or nothing would be left to choose from.
  if (PostLockedNetworkEvent(kNetEventSearchRoomsAgain)) CloseAllNetworkMenus();
  PlayMenuSE_ChainSnap();
  return 0;
}

// Besides answering 1 on every path, this call sets the control tips and draws the owner line.
// Without the focus it does neither, so a window opened over the list keeps its own tips.
int32_t CPlayerMatchRoomListMenu::IsControlTipsHidden() {
  if (!HasFocus()) return 1;
  ShowListTips(this, "PMRL_Control", nullptr);
  if (empty) return 1;
  GAME_CRoomView room;
  GAME_FillRoomView(cursor, &room);
  if (!room.valid) return 1;
  // French, Italian, German and Spanish show the owner's name alone.
  const bool bare = GetLocalizeText()->languageIndex >= 4;
  char line[64];
  std::snprintf(line, sizeof line, bare ? "%.32s" : "Owner : %.32s", room.members[0].name);
  DrawMenuImage(NetworkMenuGroup(), "bako2back.hip", 226.0f, kOwnerLineMiddle - kOwnerBandHeight / 2.0f, 819.0f,
                kOwnerBandHeight, 0.5f, layer, kRowWhite, 1, 0, nullptr);
  // One layer above the band, so that the band does not cover the name.
  RowText(line, 228.0f, kOwnerLineMiddle, room.members[0].incompleter ? kIncompleterRed : kRowWhite, 0, true, layer + 1);
  return 1;
}

int32_t CPlayerMatchRoomListMenu::DrawExtra(const KS_TextTransform*) {
  DrawNetworkRoomColumns(0.0f, 151.0f, layer);
  DrawScrollBar(1163.0f);
  if (empty) DrawInfoPanel("PMRL_Empty", 0, 0, kListPanelLayer, -1.0f);
  return 0;
}

int32_t CPlayerMatchRoomListMenu::DrawItemValue(const KS_TextTransform*, uint32_t, int32_t, int32_t, int32_t itemId) {
  // An empty list still shows row 0, so this test keeps a room row from being drawn under the
  // empty panel.
  if (empty || itemId < 0 || itemId >= rowCount) return 0;
  GAME_CRoomView room;
  GAME_FillRoomView(itemId, &room);
  // RowBand and the column values want the row's middle, so half its height is added: 22 for the
  // 44-pixel rows.
  DrawNetworkRoomRow(true, float(rows[itemId].x), float(rows[itemId].y + scroll + rows[itemId].height / 2), room,
                     layer);
  return 0;
}

// ----- the ranked search result -----

CRankedMatchSearchResultMenu::CRankedMatchSearchResultMenu()
    : CNetworkResultListMenu("RankedMatchSearchResultMenu", "RMPL_Slot%02d") {}

int32_t CRankedMatchSearchResultMenu::OnOpen() {
  TakeCount(GAME_GetSearchResultCount());
  // -1 stands for a search still running; DrawExtra uses it to tell "now searching" from "nothing
  // found" on an empty list.
  foundCount = GAME_IsSearchRunning() ? -1 : GAME_GetSearchResultCount();
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kRankedMatchBanner);
  return 0;
}

int32_t CRankedMatchSearchResultMenu::PreUpdate() {
  // A search begun while the list is shown (search again) counts as still searching until
  // the list is opened on its results.
  if (GAME_IsSearchRunning()) foundCount = -1;
  return 0;
}

int32_t CRankedMatchSearchResultMenu::Decide() {
  GAME_CRoomListRow row;
  if (!empty) GAME_FillRoomListRow(cursor, &row);
  // acceptable has three states: 1 may be challenged, a negative value is still being checked and
  // earns a notice, and 0 is refused with the sound alone, since the row already shows the reason.
  if (!empty && row.valid && row.acceptable == 1) {
    PostLockedNetworkEvent(kNetEventChallenge, cursor);
    PlayMenuSE_00();
    return 0;
  }
  if (!empty && row.valid && row.acceptable < 0) SetNoticeText("RMSR_CheckingRTT");
  PlayMenuSE_08();
  return 0;
}

int32_t CRankedMatchSearchResultMenu::Cancel() {
  PostLockedNetworkEvent(kNetEventSearchResultBack);
  PlayMenuSE_01();
  return 0;
}

int32_t CRankedMatchSearchResultMenu::OnPage(int32_t side) {
  if (side == 1 && !empty) {
    PostNetworkEvent(kNetEventSortOpponents);
    PlayMenuSE_ChainSnap();
  }
  return 0;
}

int32_t CRankedMatchSearchResultMenu::OnStart() {
  // The list stays open during the new search; PreUpdate then marks the count as still searching.
  PostLockedNetworkEvent(kNetEventSearchOpponentsAgain);
  PlayMenuSE_ChainSnap();
  return 0;
}

// Polls the answer to the question held in questionWindow, where 0 means none is pending. Only
// result 1 leaves the room, and the window number is cleared first so that the event is posted
// once. Input is blocked just for that call.
int32_t CRankedMatchSearchResultMenu::IsInputBlocked() {
  if (questionWindow == 0 || MsgWindow_GetResultIf(GetMessageWindow(0), questionWindow) != 1) return 0;
  questionWindow = 0;
  PostLockedNetworkEvent(kNetEventLeaveRoom);
  return 1;
}

int32_t CRankedMatchSearchResultMenu::IsControlTipsHidden() {
  if (HasFocus()) ShowListTips(this, "RMSR_ControlPS3", "RMSR_RankedMatchSearchResultDefault");
  return 1;
}

int32_t CRankedMatchSearchResultMenu::DrawExtra(const KS_TextTransform*) {
  RowImage("ao_1.hip", 0.0f, 151.0f, layer);
  RowImage("player.hip", 518.0f, 168.0f, layer);
  DrawScrollBar(1054.0f);
  if (empty) DrawInfoPanel(foundCount < 0 ? "RMSR_NowSearching" : "RMSR_Empty", 0, 0, kListPanelLayer, -1.0f);
  return 0;
}

int32_t CRankedMatchSearchResultMenu::DrawItemValue(const KS_TextTransform*, uint32_t, int32_t, int32_t,
                                                    int32_t itemId) {
  if (empty || itemId < 0 || itemId >= rowCount) return 0;
  const CMenuItem& item = rows[itemId];
  // With x -10 and width 1300 the centre is 640, so the name starts at x 264.
  const float cx = float(item.x + item.width / 2), cy = float(item.y + scroll + item.height / 2);
  RowImage("playermatch_4.hip", cx, cy, layer, true);
  GAME_CRoomListRow row;
  GAME_FillRoomListRow(itemId, &row);
  char name[33];
  std::snprintf(name, sizeof name, "%.32s", row.name);
  const bool refused = row.acceptable == 0;
  // A refusal takes precedence over validity, and both notices are text IDs; only a valid,
  // unrefused player's name is drawn raw.
  const char* text = refused ? "RMSR_ThisPlayerIsRTTFilter" : row.valid ? name : "RMSR_ThisPlayerIsNotAvailable";
  RowText(text, cx - 376.0f, cy - 15.0f, row.incompleter ? kIncompleterRed : kRowWhite, 0, !refused && row.valid, layer);
  return 0;
}

// The getters hand out the file's single static menus, so the pointers are never null and must not
// be deleted.
CPlayerMatchRoomListMenu* GetPlayerMatchRoomListMenu() { return &g_roomListMenu; }
CRankedMatchSearchResultMenu* GetRankedMatchSearchResultMenu() { return &g_searchResultMenu; }
