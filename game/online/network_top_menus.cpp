/*
 * Builds the entrance menus from constant shapes and turns the cursor position into network
 * events. The base class fills its rows from the shape's labels, once in the constructor and again
 * on each open, and the derived classes differ mainly in how Decide maps a row to an event. Most
 * choices go out through Choose, which locks menu input until the network side releases it. Others
 * stay local, such as the old-catalog message and the ranked custom menu, and take no lock.
 */
#include "game/online/network_top_menus.h"

#include <cstdio>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/game_env.h"
#include "game/online/network_condition_menus.h"
#include "game/online/network_mode.h"
#include "game/online/network_ui.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kRankedQuickSearchMode = 3;

void ShowInWindow(const char* text) {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign(text);
  MsgWindow_SetOK(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

// The hidden mask 0x14 has bits 2 and 4 set, so NTTP_FriendsMatch and NTTP_ContentsMarket are not
// shown. They keep their row numbers, so the events of the other rows do not shift.
const CNetworkListMenu::Shape kTopShape = {
    "Network Top Menu",
    {"NTTP_RankedMatch", "NTTP_PlayerMatch", "NTTP_FriendsMatch", "NTTP_LeaderBoards", "NTTP_ContentsMarket"},
    0x14,
    NetworkUIState::kNetworkModeBanner,
    0,
    "NTTP_Control",
    kNetEventLeave};
// Three labels are given and the other two are null, so this menu gets three rows.
const CNetworkListMenu::Shape kPlayerMatchShape = {"Player Match Menu",
                                                   {"PMTP_QuickMatch15", "PMTP_CustomMatch15", "PMTP_CreateRoom15"},
                                                   0,
                                                   NetworkUIState::kPlayerMatchBanner,
                                                   1,
                                                   "PMTP_Control",
                                                   kNetEventPlayerMatchBack};
const CNetworkListMenu::Shape kRankedTopShape = {"Ranked Match Top Menu",
                                                 {"RMTM_QuickMatch15", "RMTM_CustomMatch15", "RMTM_ArcadeMatch15",
                                                  "RMTM_TrainingMatch15", "RMTM_CustomSearch15"},
                                                 0,
                                                 NetworkUIState::kRankedMatchBanner,
                                                 2,
                                                 "CTRL_UD_OK_Back",
                                                 kNetEventRankedBack};
const CNetworkListMenu::Shape kAdhocShape = {"Ad hoc Top Menu",
                                             {"ADTP_QuickMatch", "ADTP_CreateRoom", "ADTP_ChangePlayerName"},
                                             0,
                                             NetworkUIState::kPlayerMatchBanner,
                                             1,
                                             "ADTP_Control",
                                             kNetEventPlayerMatchBack};

// Each menu copies its shape on construction, so the shapes have to be defined above these
// objects.
CNetworkTopMenu g_networkTopMenu;
CPlayerMatchMenu g_playerMatchMenu;
CRankedMatchTopMenu g_rankedMatchTopMenu;
CAdhocTopMenu g_adhocTopMenu;

}  // namespace

CNetworkListMenu::CNetworkListMenu(const Shape& menuShape) : shape(menuShape) {
  MenuWindowLayout::Init(&window);
  // Counting stops at the first null label, so a shape must list its labels without gaps.
  int32_t count = 0;
  while (count < kMaxItems && shape.labels[count]) ++count;
  Setup(shape.menuName, rows, count, NetworkMenuGroup(), &window);
  priority = kPriority;
  waitsForNetworkUI = 1;
  SetFlags(kCancelKeepsOpen);
  // Has to follow Setup, since the rows are built up to itemCount.
  BuildItems();
}

void CNetworkListMenu::BuildItems() {
  for (int32_t i = 0; i < itemCount; ++i) {
    // The last two links wrap around. With 5 items row 0 links back to (0 + 5 - 1) % 5 = 4 and row
    // 4 links on to (4 + 1) % 5 = 0; adding itemCount first keeps the remainder from going
    // negative.
    rows[i].Set(shape.labels[i], 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink, (i + itemCount - 1) % itemCount,
                (i + 1) % itemCount, 0, 0, 0, 0, NetworkMenuGroup(), 0);
    // Cleared after Set, which fills the row afresh on every rebuild.
    if (shape.hiddenMask & (1u << i)) rows[i].ClearFlags(CMenuItem::kShown);
  }
}

int32_t CNetworkListMenu::OnOpen() {
  BuildItems();
  GetNetworkUIState()->SetBannerPage(shape.bannerPage);
  MenuBackdrop::SetMode(shape.backdropMode);
  return 0;
}

int32_t CNetworkListMenu::Cancel() {
  // If the event queue refuses the event, input is unlocked again and the player can press once
  // more.
  PostLockedNetworkEvent(shape.cancelEvent);
  PlayMenuSE_01();
  return 0;
}

int32_t CNetworkListMenu::IsControlTipsHidden() {
  // Without the focus nothing is written, so a menu on top keeps its own lines; the answer is 1
  // all the same.
  if (!HasFocus()) return 1;
  const VX_String32 owner = FocusName();
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), shape.controlText, owner, 0, 1);
  if (const CMenuItem* item = CurrentItem()) {
    char notice[72];
    // The notice key is the label with a T added, so NTTP_RankedMatch gives NTTP_RankedMatchT. A
    // label needs a matching T text, and a key over 71 characters would be cut.
    std::snprintf(notice, sizeof notice, "%sT", item->label.text);
    UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), notice, owner, 0, 1);
  }
  return 1;
}

void CNetworkListMenu::Choose(int32_t event) {
  PostLockedNetworkEvent(event);
  PlayMenuSE_00();
}

CNetworkTopMenu::CNetworkTopMenu() : CNetworkListMenu(kTopShape) {}

int32_t CNetworkTopMenu::OnOpen() {
  GAME_GetGameEnv()->RoomSettingsIndexA = kRankedCatalogVersion;  // the ranked-match catalog version
  // A scripted pad may wait for online play's top menu, past the sign-in and its questions.
  host::script::SyncPadScript(host::script::kSyncNetwork);
  return CNetworkListMenu::OnOpen();
}

int32_t CNetworkTopMenu::Decide() {
  // Applies to the ranked row alone. With a required version of 0, only a negative default index
  // brings up the message, and then no event is posted and input stays free. Further down the
  // event is the base plus the cursor, so the event numbers must keep the order of the labels: row
  // 3 posts kNetEventRankedMatch + 3.
  if (cursor == 0 && kRankedCatalogVersion > GAME_GetGameEnv()->GetDefaultIndex()) {
    ShowInWindow("NTTP_YourCatalogVersionIsOld");
    PlayMenuSE_08();
    return 0;
  }
  // The friends match would ask the networker whether invitations are allowed; the item
  // is hidden here and every networker allows them.
  Choose(kNetEventRankedMatch + cursor);
  return 0;
}

CPlayerMatchMenu::CPlayerMatchMenu() : CNetworkListMenu(kPlayerMatchShape) {}

int32_t CPlayerMatchMenu::Decide() {
  // The three events must be consecutive and in label order: row 2 posts kNetEventQuickMatch + 2.
  // A cursor outside 0 to 2 posts nothing.
  if (cursor >= 0 && cursor <= 2) Choose(kNetEventQuickMatch + cursor);
  return 0;
}

CRankedMatchTopMenu::CRankedMatchTopMenu() : CNetworkListMenu(kRankedTopShape) {}

int32_t CRankedMatchTopMenu::OnOpen() {
  // A scripted pad may wait for the ranked top, where a ranked match comes back to.
  host::script::SyncPadScript(host::script::kSyncMenu);
  return CNetworkListMenu::OnOpen();
}

int32_t CRankedMatchTopMenu::Decide() {
  if (cursor == 0) {
    Choose(kNetEventRankedSearch);
    // The whole search record is replaced, so conditions from an earlier search do not leak into
    // the quick one.
    GAME_GetNetworkModeWork()->rankSearch = {0, kRankedQuickSearchMode, 0, 0};
    return 0;
  }
  PlayMenuSE_00();
  // Opens over this menu and posts no event; the cursor tells it which row was chosen.
  OpenRankedMatchCustomMenu(cursor);
  return 0;
}

CAdhocTopMenu::CAdhocTopMenu() : CNetworkListMenu(kAdhocShape) {}

int32_t CAdhocTopMenu::Decide() {
  // Rows are mapped one by one here, because row 1 creates a room, while in the player match menu
  // row 1 is the custom match.
  if (cursor == 0)
    Choose(kNetEventQuickMatch);
  else if (cursor == 1)
    Choose(kNetEventCreateRoom);
  else
    PlayMenuSE_00();
  return 0;
}

// The getters hand out pointers to file-level objects, which callers must not delete.
CNetworkTopMenu* GetNetworkTopMenu() { return &g_networkTopMenu; }
CPlayerMatchMenu* GetPlayerMatchMenu() { return &g_playerMatchMenu; }
CRankedMatchTopMenu* GetRankedMatchTopMenu() { return &g_rankedMatchTopMenu; }
CAdhocTopMenu* GetAdhocTopMenu() { return &g_adhocTopMenu; }
