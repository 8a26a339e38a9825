/*
 * Runs three menus of adjustable rows: the player-match search conditions, a new room's settings
 * and the ranked search conditions. Each builds its rows from a table, and row 0 or the start
 * button posts a network event and copies the row values into the network-mode work, where the
 * online steps find them. Rows are read back by index, so the order of a table and the indices in
 * StartSearch or Create must change together. The create menu also keeps its seat rows consistent
 * with each other and runs the virtual keyboard for the room name.
 */
#include "game/online/network_condition_menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/virtual_keyboard.h"
#include "game/online/network_mode.h"
#include "game/online/network_ui.h"

namespace {

// Frames the menu ignores input after the name keyboard opens and after it closes.
constexpr int32_t kNameEntryHold = 10, kNameClosedHold = 20;
constexpr int32_t kMembersItem = 2, kSpectatorsItem = 3, kPrivateSlotsItem = 4;

// Members stand in the order initial, min, max, while CMenuItem::Set takes max before min.
struct ValueRow {
  const char* label;
  int32_t initial, min, max;
  bool hidden;
};

// Rows of a value menu: item 0 starts, the others step with left and right; up and down
// wrap round the list.
void BuildValueRows(CMenuItem* rows, const ValueRow* table, int32_t count, int32_t mode, uint32_t extraFlags) {
  // The links wrap by the modulo: with 8 rows, up from row 0 leads to row 7 and down from row 7 to
  // row 0. A hidden row only loses its shown flag; its value is still handed over with the others.
  for (int32_t i = 0; i < count; ++i) {
    const ValueRow& row = table[i];
    rows[i].Set(row.label, row.initial, row.max, row.min, i, CMenuItem::kNoLink, CMenuItem::kNoLink,
                (i + count - 1) % count, (i + 1) % count, 0, 0, 0, 0, NetworkMenuGroup(), mode);
    if (i > 0) rows[i].SetFlags(CMenuItem::kSteps | extraFlags);
    if (row.hidden) rows[i].ClearFlags(CMenuItem::kShown);
  }
}

void SetUpValueMenu(CMenuItemManager* menu, const char* menuName, CMenuItem* rows, int32_t count,
                    MenuWindowLayout* window, int32_t menuPriority) {
  // The layout gets its defaults first; a menu that wants other window values sets them after this
  // call, as the ranked menu does.
  MenuWindowLayout::Init(window);
  menu->Setup(menuName, rows, count, NetworkMenuGroup(), window);
  menu->priority = menuPriority;
  menu->waitsForNetworkUI = 1;
}

// The control line by the cursor item, the notice line the item's label and "T".
void ShowConditionTips(const CMenuItemManager* menu, const char* otherItems) {
  // Both lines are written under this menu's focus name as owner.
  const VX_String32 owner = menu->FocusName();
  const CMenuItem* item = menu->CurrentItem();
  const char* control = menu->cursor == 0 ? "CTRL_OKorStart2Begin" : otherItems;
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), control, owner, 0, 1);
  if (!item) return;
  char notice[72];
  // The notice's text id is the label plus "T", so row PMCT_Rounds needs a text named
  // PMCT_RoundsT.
  std::snprintf(notice, sizeof notice, "%sT", item->label.text);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), notice, owner, 0, 1);
}

// Takes the longer of the two holds, so a hold of 1 frame does not cut short one with 20 frames
// left.
void HoldMenuInput(CMenuItemManager* menu, int32_t frames) { menu->focusLockout = std::max(menu->focusLockout, frames); }

// These objects are constructed during static initialisation, and their constructors already build
// the rows. GAME_GetGameEnv and NetworkMenuGroup must therefore work before main starts.
CPlayerMatchCustomMenu g_playerMatchCustomMenu;
CPlayerMatchCreateMenu g_playerMatchCreateMenu;
CRankedMatchCustomMenu g_rankedMatchCustomMenu;

}  // namespace

// ----- the player-match search conditions -----

CPlayerMatchCustomMenu::CPlayerMatchCustomMenu() {
  SetUpValueMenu(this, "Player Match Custom Menu", rows, kItems, &window, 0);
  SetFlags(kCancelKeepsOpen);
  BuildItems(0);
}

// Value 0 of the catalog row stands for any version, which shifts the real indices up by one;
// hence the maximum of the default index + 1. StartSearch takes the one off again.
void CPlayerMatchCustomMenu::BuildItems(int32_t mode) {
  const ValueRow table[kItems] = {{"PMCT_SearchStart", 0, 0, 0, false},
                                  {"PMCT_Rounds", 0, 0, 5, false},
                                  {"PMCT_RoundTime", 0, 0, 5, false},
                                  {"PMCT_UnlimitedCharacter", 0, 0, 2, false},
                                  {"PMCT_VoiceChat", 0, 0, 2, false},
                                  {"PMCT_PlayerLevel", 0, 0, 2, false},
                                  {"PMCT_CatalogVersion", 0, 0, GAME_GetGameEnv()->GetDefaultIndex() + 1, true},
                                  {"PMCT_QOSLimit", 0, 0, 1, true}};
  BuildValueRows(rows, table, kItems, mode, CMenuItem::kAnyAtMinimum);
}

// The rows are rebuilt at each opening, but only the first one puts the values back to their
// initial ones.
int32_t CPlayerMatchCustomMenu::OnOpen() {
  BuildItems(2);
  if (!opened) RevertItemValues();
  opened = true;
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kPlayerMatchBanner);
  return 0;
}

int32_t CPlayerMatchCustomMenu::Decide() {
  if (cursor == 0) StartSearch();
  return 0;
}

// The start button searches from whichever row the cursor is on, while Decide does so on row 0
// only.
int32_t CPlayerMatchCustomMenu::OnStart() {
  StartSearch();
  return 0;
}

// Only posts the event and plays the sound; kCancelKeepsOpen leaves closing the menu to others.
int32_t CPlayerMatchCustomMenu::Cancel() {
  PostLockedNetworkEvent(kNetEventSearchBack);
  PlayMenuSE_01();
  return 0;
}

// The event is posted before the conditions are written, so its receiver must read playerSearch
// only after this function has returned.
void CPlayerMatchCustomMenu::StartSearch() {
  PostLockedNetworkEvent(kNetEventSearch);
  GAME_CNetworkModeWork::PlayerSearch& search = GAME_GetNetworkModeWork()->playerSearch;
  search.rounds = uint32_t(rows[1].value);
  search.roundTime = uint32_t(rows[2].value);
  search.unlimitedChars = uint32_t(rows[3].value);
  search.voiceChat = uint32_t(rows[4].value);
  search.level = uint32_t(rows[5].value);
  // Back from row value to catalog index: 0 becomes -1 (any), 1 becomes index 0.
  search.catalogVersion = int16_t(rows[6].value - 1);
  search.rtt = uint32_t(rows[7].value);
  PlayMenuSE_00();
}

// Does more than answer: while the menu has the focus it writes its own control and notice lines.
// The constant 1 keeps the standard control tips hidden.
int32_t CPlayerMatchCustomMenu::IsControlTipsHidden() {
  if (HasFocus()) ShowConditionTips(this, "CTRL_LRChangeAndStart2Begin");
  return 1;
}

// ----- the new room's settings -----

CPlayerMatchCreateMenu::CPlayerMatchCreateMenu() {
  SetUpValueMenu(this, "Player Match Create Menu", rows, kItems, &window, 1000);
  SetFlags(kCancelKeepsOpen);
  BuildItems(0);
}

// The catalog row has the same initial, minimum and maximum, which pins it to the current default
// index. The maxima of the spectator and private rows are only starting values that BoundSlots
// narrows.
void CPlayerMatchCreateMenu::BuildItems(int32_t mode) {
  const int32_t catalog = GAME_GetGameEnv()->GetDefaultIndex();
  const ValueRow table[kItems] = {{"PMCR_Start", 0, 0, 0, false},
                                  {"PMCR_RoomName", 0, 0, 0, false},
                                  {"PMCR_MaxMember", 2, 2, 6, false},
                                  {"PMCR_Spectator", 0, 0, 4, false},
                                  {"PMCR_PrivateSlot", 0, 0, 5, false},
                                  {"PMCR_RotationType", 0, 0, 2, false},
                                  {"PMCR_Rounds", 1, 0, 4, false},
                                  {"PMCR_RoundTime", 4, 0, 4, false},
                                  {"PMCR_UnlimitedCharacter", 1, 0, 1, false},
                                  {"PMCR_VoiceChat", 0, 0, 2, false},
                                  {"PMCR_PlayerLevel", 0, 0, 2, false},
                                  {"PMCR_CatalogVersion", catalog, catalog, catalog, true},
                                  {"PMCR_QOSLimit", 0, 0, 4, true}};
  BuildValueRows(rows, table, kItems, mode, 0);
  // Must follow BuildValueRows, which sets the row up anew; the row then shows the room name as
  // its own text instead of a number.
  rows[kNameItem].SetFlags(CMenuItem::kOwnValueText);
}

int32_t CPlayerMatchCreateMenu::OnOpen() {
  BuildItems(2);
  if (!opened) RevertItemValues();
  opened = true;
  GetNetworkUIState()->SetBannerPage(NetworkUIState::kPlayerMatchBanner);
  // Values outlive a closing of the menu, so the catalog index is refreshed at each opening.
  rows[11].value = GAME_GetGameEnv()->GetDefaultIndex();
  // The rebuild put the table's maxima back, so they are narrowed again to the member count. With
  // 2 members and no private slots that leaves 0 spectators and at most 1 private slot.
  BoundSlots(kMembersItem);
  return 0;
}

int32_t CPlayerMatchCreateMenu::Decide() {
  if (cursor == 0) {
    Create();
  } else if (cursor == kNameItem) {
    // The keyboard gets the room name's buffer to edit and a separate copy as the initial text. If
    // it does not open, neither the name nor the menu's state changes here.
    GAME_VirtualKeyboard* keyboard = GAMESTEAM_VirtualKeyboard::Get();
    char initial[32];
    std::snprintf(initial, sizeof initial, "%s", RoomName());
    // The entry's buffer holds the limit's characters and the terminator.
    if (keyboard->Open(int32_t(GAME_GetGameWork().CurrentSide), RoomName(), kNameLength + 1, initial, 0)) {
      editingName = true;
      HoldMenuInput(this, kNameEntryHold);
      PlayMenuSE_00();
    }
  }
  return 0;
}

int32_t CPlayerMatchCreateMenu::OnStart() {
  Create();
  return 0;
}

int32_t CPlayerMatchCreateMenu::Cancel() {
  PostLockedNetworkEvent(kNetEventCreateBack);
  PlayMenuSE_01();
  return 0;
}

int32_t CPlayerMatchCreateMenu::OnValueChanged(int32_t itemIndex) {
  if (itemIndex == kMembersItem || itemIndex == kSpectatorsItem || itemIndex == kPrivateSlotsItem) BoundSlots(itemIndex);
  return 0;
}

// Drives the keyboard once per update while a name is being entered. The one-frame hold is renewed
// each time, so the menu stays still for as long as the entry lasts; any state other than editing
// ends it, and the longer hold keeps the closing key press from reaching the menu.
int32_t CPlayerMatchCreateMenu::PreUpdate() {
  if (!editingName) return 0;
  const int state = GAMESTEAM_VirtualKeyboard::Get()->Update();
  if (state == GAMESTEAM_VirtualKeyboard::kEditing) {
    HoldMenuInput(this, 1);
  } else {
    editingName = false;
    HoldMenuInput(this, kNameClosedHold);
  }
  return 0;
}

// Keeps spectators + private slots + 1 within the member count, and at least two seats free of
// spectators. Spectators are bounded first and so give way: with 2 spectators and 3 private slots,
// going from 6 members to 4 leaves 4 - 3 - 1 = 0 spectators, and the 3 private slots stay. The
// second bound relies on the spectator value already being clamped.
void CPlayerMatchCreateMenu::BoundSlots(int32_t changedItem) {
  rows[changedItem].ClampToSelectableValue();
  const int32_t members = rows[kMembersItem].value;
  rows[kSpectatorsItem].max = std::max(members - std::max(rows[kPrivateSlotsItem].value, 1) - 1, 0);
  rows[kSpectatorsItem].ClampToSelectableValue();
  rows[kPrivateSlotsItem].max = std::max(members - rows[kSpectatorsItem].value - 1, 0);
  rows[kPrivateSlotsItem].ClampToSelectableValue();
}

void CPlayerMatchCreateMenu::Create() {
  PostLockedNetworkEvent(kNetEventCreate);
  GAME_CNetworkModeWork::RoomCreate& room = GAME_GetNetworkModeWork()->roomCreate;
  // Copies the full size of room.name, so the buffer behind RoomName() must be at least that long.
  std::memcpy(room.name, RoomName(), sizeof room.name);
  room.memberLimit = uint32_t(rows[kMembersItem].value);
  room.privateSeats = uint32_t(rows[kPrivateSlotsItem].value);
  room.spectators = uint32_t(rows[kSpectatorsItem].value);
  room.rotation = uint32_t(rows[5].value);
  room.rounds = uint32_t(rows[6].value);
  room.roundTime = uint32_t(rows[7].value);
  room.unlimitedChars = uint32_t(rows[8].value);
  room.voiceChat = uint32_t(rows[9].value);
  room.level = uint32_t(rows[10].value);
  room.rttFilter = uint16_t(rows[12].value);
  room.catalogVersion = uint16_t(rows[11].value);
  PlayMenuSE_00();
}

int32_t CPlayerMatchCreateMenu::IsControlTipsHidden() {
  if (HasFocus())
    ShowConditionTips(this, cursor == kNameItem ? "CTRL_RoomNameAndStart2Begin" : "CTRL_LRChangeAndStart2Begin");
  return 1;
}

// ----- the ranked search conditions -----

CRankedMatchCustomMenu::CRankedMatchCustomMenu() {
  // Unlike the other two menus this one does not set kCancelKeepsOpen.
  SetUpValueMenu(this, "Ranked Match Custom Menu", rows, kItems, &window, kPriority);
  window.centreY = 400;
  window.left = 300;
  MenuWindowLayout::SetFlags(&window, MenuWindowLayout::kReverseSlide);
  BuildItems(0);
}

void CRankedMatchCustomMenu::BuildItems(int32_t mode) {
  static constexpr ValueRow kTable[kItems] = {{"RMCM_MatchingStart", 0, 0, 0, false},
                                              {"RMCM_Area", 0, 0, 1, false},
                                              {"RMCM_TopPSR", 0, 0, 2, false},
                                              {"RMCM_QOSLimit", 0, 0, 4, true},
                                              {"RMCM_CompleteLimit", 0, 0, 1, false}};
  BuildValueRows(rows, kTable, kItems, mode, CMenuItem::kAnyAtMinimum);
}

// No revert to the initial values here, unlike the player-match menus.
int32_t CRankedMatchCustomMenu::OnOpen() {
  BuildItems(2);
  return 0;
}

int32_t CRankedMatchCustomMenu::Decide() {
  if (cursor == 0) StartSearch();
  return 0;
}

int32_t CRankedMatchCustomMenu::OnStart() {
  StartSearch();
  return 0;
}

void CRankedMatchCustomMenu::StartSearch() {
  // Kinds 0 and 1 search; 2 and 3 search while waiting in a versus battle or in training;
  // 4 lists the ranked rooms.
  PostLockedNetworkEvent(searchKind <= 1 ? kNetEventRankedSearch : kNetEventRankedSearch + searchKind - 1);
  // Filled by position: area, top PSR, QOS limit, complete limit, the order of rows 1 to 4.
  GAME_GetNetworkModeWork()->rankSearch = {uint32_t(rows[1].value), uint32_t(rows[2].value), uint32_t(rows[3].value),
                                           uint32_t(rows[4].value)};
  PlayMenuSE_00();
}

int32_t CRankedMatchCustomMenu::IsControlTipsHidden() {
  if (HasFocus()) ShowConditionTips(this, "CTRL_LRChangeAndStart2Begin");
  return 1;
}

CPlayerMatchCustomMenu* GetPlayerMatchCustomMenu() { return &g_playerMatchCustomMenu; }
CPlayerMatchCreateMenu* GetPlayerMatchCreateMenu() { return &g_playerMatchCreateMenu; }
CRankedMatchCustomMenu* GetRankedMatchCustomMenu() { return &g_rankedMatchCustomMenu; }

// Takes a kind from 0 to 4. It is stored before the menu opens, because StartSearch picks its
// event by it.
void OpenRankedMatchCustomMenu(int32_t kind) {
  g_rankedMatchCustomMenu.searchKind = kind;
  g_rankedMatchCustomMenu.SetActive(1);
}
