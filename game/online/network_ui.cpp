/*
 * Turns the numbered UI commands of network mode into menu changes and carries the menus' choices
 * back as events. OpenMenu handles locking, the UI scene and the banner-free bookkeeping itself,
 * and finds a menu through two lookups, from command to table entry and from entry to menu object.
 * Opening a menu by command closes all the others first. The one shared state object holds the
 * input lock, which a posted choice sets and a release command clears.
 */
#include "game/online/network_ui.h"

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/application.h"
#include "game/framework/save_sequence.h"
#include "game/framework/system_manager.h"
#include "game/online/network_condition_menus.h"
#include "game/online/network_leaderboard_menus.h"
#include "game/online/network_mode.h"
#include "game/online/network_ranked_menus.h"
#include "game/online/network_room_inner_menus.h"
#include "game/online/network_room_list_menus.h"
#include "game/online/network_top_menus.h"
#include "game/online/network_ui_scene.h"

namespace {


// The table entry each menu-opening command opens.
int32_t MenuOfCommand(int32_t command) {
  // The ranked custom menu and the player spec menu are in the table but have no command here, so
  // they have to be opened directly.
  switch (command) {
    case NetworkUIState::kOpenTopMenu:
      return kNetworkTopMenuEntry;
    case NetworkUIState::kOpenPlayerMatchMenu:
      return kPlayerMatchMenuEntry;
    case NetworkUIState::kOpenPlayerMatchCustomMenu:
      return kPlayerMatchCustomMenuEntry;
    case NetworkUIState::kOpenRoomListMenu:
      return kPlayerMatchRoomListMenuEntry;
    case NetworkUIState::kOpenRoomInnerMenu:
      return kPlayerMatchRoomInnerMenuEntry;
    case NetworkUIState::kOpenPlayerMatchCreateMenu:
      return kPlayerMatchCreateMenuEntry;
    case NetworkUIState::kOpenQuickCharSelect:
      return kQuickCharSelectEntry;
    case NetworkUIState::kOpenRankedMatchTopMenu:
      return kRankedMatchTopMenuEntry;
    case NetworkUIState::kOpenSearchResultMenu:
      return kRankedMatchSearchResultMenuEntry;
    case NetworkUIState::kOpenPreBattleWindow:
      return kRankedMatchPreBattleWindowEntry;
    case NetworkUIState::kOpenLeaderBoardsMenu:
      return kLeaderBoardsMenuEntry;
    case NetworkUIState::kOpenAdhocTopMenu:
      return kAdhocTopMenuEntry;
    case NetworkUIState::kOpenMessageListMenu:
      return kPlayerMatchMessageListMenuEntry;
    default:
      // Tells OpenMenu there is no menu to open; the command is then only recorded.
      return -1;
  }
}

void ShowChatRestriction() {
  GAME_CMessageBoxParam request;
  request.Init();
  request.text.Assign("NETMSG_ChatRestriction");
  MsgWindow_SetOK(&request);
  MsgWindow_Open(GetMessageWindow(0), request);
}

}  // namespace

CResidentPack* NetworkMenuGroup() { return GetResidentGroup("gr_network"); }

NetworkUIState* GetNetworkUIState() {
  static NetworkUIState state;
  return &state;
}

void NetworkUIState::SetBannerPage(uint32_t page) {
  // A repeated page keeps its running frame count, so moving between menus that share a banner
  // does not restart it.
  if (page == bannerPage) return;
  previousBannerPage = bannerPage;
  bannerPage = page;
  bannerFrame = 0;
}

void NetworkUIState::OpenMenu(int32_t code, int32_t, int32_t) {
  // Release, lock and close-all return early, so they leave the recorded command and its frame
  // count alone. The other cases break and are recorded at the end.
  switch (code) {
    case kRelease:
      inputLock = 0;
      return;
    case kLock:
      inputLock = 1;
      return;
    case kCloseAll:
      CloseAllNetworkMenus();
      return;
    case kQuickSearchWait:
      CloseAllNetworkMenus();
      // The choice that led here may have locked input, so the lock is lifted along with closing
      // the menus.
      inputLock = 0;
      break;
    case kCreateScene:
      // A repeated create command adds no second scene while one is marked present.
      if (scenePresent == 0) {
        SCENE_CNetworkUIFactory factory;
        if (VXWin_CApplication* application = VX_GetSystemManager()->application)
          application->TaskList().AddTask(&factory, SCENE_CNetworkUI::kPriority);
      }
      scenePresent = 1;
      break;
    case kDropScene:
      // With no scene nothing would post the close, and the step waiting for it would hang.
      if (scenePresent == 0) PostNetworkEvent(kNetEventUIClosed);
      scenePresent = 0;
      break;
    case kNoteChatRestriction:
      // Only noted here; the message waits until the top menu is next opened.
      chatRestrictionPending = 1;
      break;
    default:
      if (const int32_t entry = MenuOfCommand(code); entry >= 0) {
        // Must come before SetActive, or the new menu would be closed with the rest. It also
        // closes message window 0, which is why the chat restriction is shown after it.
        CloseAllNetworkMenus();
        NetworkMenuTable()[size_t(entry)]->SetActive(1);
        if (code == kOpenTopMenu && chatRestrictionPending) {
          ShowChatRestriction();
          // Cleared so the message appears once for each time it was noted.
          chatRestrictionPending = 0;
        }
      }
      break;
  }
  // The old command has to be saved before the next line overwrites it.
  previousCommand = command;
  command = uint32_t(code);
  commandFrames = 0;
}

const std::array<CMenuItemManager*, kNetworkMenuCount>& NetworkMenuTable() {
  // Built once, on the first call. Each slot is filled by its entry name, so the enum alone sets
  // the order. A new entry must be assigned here too: its slot would otherwise stay null, and the
  // loops over the table dereference every slot.
  static const std::array<CMenuItemManager*, kNetworkMenuCount> table = [] {
    std::array<CMenuItemManager*, kNetworkMenuCount> menus{};
    menus[kNetworkTopMenuEntry] = GetNetworkTopMenu();
    menus[kPlayerMatchMenuEntry] = GetPlayerMatchMenu();
    menus[kPlayerMatchCustomMenuEntry] = GetPlayerMatchCustomMenu();
    menus[kPlayerMatchCreateMenuEntry] = GetPlayerMatchCreateMenu();
    menus[kRankedMatchCustomMenuEntry] = GetRankedMatchCustomMenu();
    menus[kPlayerMatchRoomListMenuEntry] = GetPlayerMatchRoomListMenu();
    menus[kRankedMatchSearchResultMenuEntry] = GetRankedMatchSearchResultMenu();
    menus[kRankedMatchTopMenuEntry] = GetRankedMatchTopMenu();
    menus[kAdhocTopMenuEntry] = GetAdhocTopMenu();
    menus[kPlayerMatchRoomInnerMenuEntry] = GetPlayerMatchRoomInnerMenu();
    menus[kPlayerMatchMessageListMenuEntry] = GetPlayerMatchMessageListMenu();
    menus[kLeaderBoardsMenuEntry] = GetLeaderBoardsMenu();
    menus[kPlayerSpecMenuEntry] = GetPlayerSpecMenu();
    menus[kRankedMatchPreBattleWindowEntry] = GetRankedMatchPreBattleWindow();
    menus[kQuickCharSelectEntry] = GetQuickCharSelect();
    return menus;
  }();
  return table;
}

void CloseAllNetworkMenus() {
  // The message window is not in the table, so it is closed separately.
  if (MsgWindow_IsOpen(GetMessageWindow(0))) MsgWindow_Close(GetMessageWindow(0));
  // Last first: a menu opened over another (the ranked conditions over the ranked top)
  // comes later in the table, so the focus names come off the stack in order.
  const auto& table = NetworkMenuTable();
  for (auto menu = table.rbegin(); menu != table.rend(); ++menu)
    if ((*menu)->active) (*menu)->SetActive(0);
}

CMenuItemManager* FindActiveNetworkMenu() {
  // The first active entry in table order wins. With the ranked conditions open over the ranked
  // top, this gives the ranked top, not the menu above it.
  for (CMenuItemManager* menu : NetworkMenuTable())
    if (menu->active) return menu;
  return nullptr;
}

int IsSaveSequenceIdle() { return CSaveSequence::GetInstance()->IsBusy() ? 0 : 1; }

bool PostLockedNetworkEvent(int32_t code, int32_t a, int32_t b) {
  NetworkUIState* state = GetNetworkUIState();
  // Locked before the push so no second choice can slip in. If the push fails, no step will get
  // the event and answer it with a release, so the lock is undone here.
  state->inputLock = 1;
  if (GAME_GetNetworkModeWork()->PushEvent(code, a, b)) return true;
  state->inputLock = 0;
  return false;
}

// Takes no lock and drops the push result, which suits notices such as the closed UI that are not
// a player's choice.
void PostNetworkEvent(int32_t code, int32_t a, int32_t b) { GAME_GetNetworkModeWork()->PushEvent(code, a, b); }
