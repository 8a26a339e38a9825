// The words the network task and the network menus share: the task steers the menus only
// through NetworkUIState::OpenMenu command numbers, the menus answer only with events on
// the network-mode work's ring. A menu choice that waits for the task locks menu input in
// the same call (PostLockedNetworkEvent); opening a network menu releases the lock.
#pragma once
#include <array>
#include <cstdint>

class CMenuItemManager;
struct CResidentPack;

// The codes the network menus and the scene post (the steps' table of what each means is
// with the network-mode work).
enum : int32_t {
  kNetEventLeave = 0,
  kNetEventRankedMatch = 1,
  kNetEventQuickMatch = 6,
  kNetEventCustomMatch = 7,
  kNetEventCreateRoom = 8,
  kNetEventPlayerMatchBack = 9,
  kNetEventSearch = 10,
  kNetEventSearchBack = 11,
  kNetEventCreate = 12,
  kNetEventCreateBack = 13,
  kNetEventJoin = 14,
  kNetEventJoinAsSpectator = 15,
  kNetEventRoomListBack = 16,
  kNetEventSortRooms = 18,
  kNetEventSearchRoomsAgain = 19,
  kNetEventReady = 21,
  kNetEventWithdraw = 22,
  kNetEventLeaveRoom = 23,
  kNetEventGiveSeat = 26,
  kNetEventKick = 27,
  kNetEventInvite = 28,
  kNetEventTrainingRoom = 30,
  kNetEventMatchStyle = 31,
  kNetEventTeamRule = 32,
  kNetEventTeamStart = 33,
  kNetEventFighterChosen = 34,
  kNetEventFighterChoiceBack = 35,
  kNetEventRankedSearch = 37,
  kNetEventRankedBack = 41,
  kNetEventCancelQuickSearch = 42,
  kNetEventChallenge = 43,
  kNetEventSearchResultBack = 44,
  kNetEventSortOpponents = 46,
  kNetEventSearchOpponentsAgain = 47,
  kNetEventLeaveMatch = 48,
  kNetEventToggleReady = 56,
  kNetEventCountdownOver = 58,
  kNetEventUploadRefused = 59,
  kNetEventUIReady = 62,
  kNetEventUIClosed = 63,
  kNetEventChat = 70,
};

struct NetworkUIState {
  enum : int32_t {
    kRelease = 1,
    kLock = 2,
    kCloseAll = 3,
    kOpenTopMenu = 4,
    kOpenPlayerMatchMenu = 5,
    kOpenPlayerMatchCustomMenu = 6,
    kOpenRoomListMenu = 7,
    kOpenRoomInnerMenu = 8,
    kOpenPlayerMatchCreateMenu = 9,
    kOpenQuickCharSelect = 10,
    kOpenRankedMatchTopMenu = 11,
    kOpenSearchResultMenu = 12,
    kOpenPreBattleWindow = 13,
    kOpenLeaderBoardsMenu = 14,
    kQuickSearchWait = 15,
    kOpenAdhocTopMenu = 16,
    kCreateScene = 23,
    kDropScene = 24,
    kNoteChatRestriction = 25,
    kOpenMessageListMenu = 26,
  };
  // Banner pages of the header.
  enum : uint32_t { kNoBanner = 0, kNetworkModeBanner = 1, kRankedMatchBanner = 2, kPlayerMatchBanner = 3,
                    kRankingBanner = 4 };
  static constexpr uint32_t kBannerFrames = 16;
  static constexpr uint32_t kFramesLimit = 0x1FFFFFFF;

  // a and b are passed as -1 and not used.
  void OpenMenu(int32_t command, int32_t a, int32_t b);
  // A menu's open: a different page starts the banner slide, the same page changes nothing.
  void SetBannerPage(uint32_t page);

  uint32_t inputLock = 0;     // 1 while a menu waits for the task's answer to its event
  uint32_t scenePresent = 0;  // the scene leaves when it sees 0
  uint32_t command = 0;       // the last command other than 1, 2 and 3
  uint32_t previousCommand = 0;
  uint32_t commandFrames = 0;  // frames since command changed, counted by the scene
  uint32_t bannerPage = kNoBanner;
  uint32_t previousBannerPage = kNoBanner;
  uint32_t bannerFrame = 0;  // 0 to 16
  uint32_t chatRestrictionPending = 0;
};
static_assert(sizeof(NetworkUIState) == 9 * 4);

// The record, zeroed on first use.
NetworkUIState* GetNetworkUIState();

// The fifteen network menus in the fixed order of every walk over them.
constexpr int32_t kNetworkMenuCount = 15;
enum : int32_t {
  kNetworkTopMenuEntry = 0,
  kPlayerMatchMenuEntry = 1,
  kPlayerMatchCustomMenuEntry = 2,
  kPlayerMatchCreateMenuEntry = 3,
  kPlayerMatchRoomListMenuEntry = 4,
  kPlayerMatchRoomInnerMenuEntry = 5,
  kRankedMatchTopMenuEntry = 6,
  kRankedMatchCustomMenuEntry = 7,
  kRankedMatchSearchResultMenuEntry = 8,
  kRankedMatchPreBattleWindowEntry = 9,
  kLeaderBoardsMenuEntry = 10,
  kPlayerSpecMenuEntry = 11,
  kPlayerMatchMessageListMenuEntry = 12,
  kQuickCharSelectEntry = 13,
  kAdhocTopMenuEntry = 14,
};
const std::array<CMenuItemManager*, kNetworkMenuCount>& NetworkMenuTable();

// Closes message window 0 when open, then every active network menu, last of the table first.
void CloseAllNetworkMenus();
// The first active menu of the table, or null.
CMenuItemManager* FindActiveNetworkMenu();
// 1 when the save sequence is not busy.
int IsSaveSequenceIdle();

// The network menus' graphic group, "gr_network".
CResidentPack* NetworkMenuGroup();

// A choice that waits for the network task: locks menu input and posts the event. When the
// ring is full the event is lost, so the lock is released again (nothing would answer
// it) and the choice answers false.
bool PostLockedNetworkEvent(int32_t code, int32_t a = -1, int32_t b = -1);
// A choice the task answers without a menu change: posted without the lock.
void PostNetworkEvent(int32_t code, int32_t a = -1, int32_t b = -1);
