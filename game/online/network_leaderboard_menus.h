// The leaderboards of network mode: CLeaderBoardsMenu browses six boards page by page
// through the network-mode work's board queries (a character filter, friends only, a jump
// to the own rank), and CPlayerSpecMenu, opened over it on an entry, shows that player's
// card. The list keys are the menu's own; the base's list holds one invisible item. Global
// menus, main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "game/online/network_board_queries.h"

struct PlayerCardData;

class CLeaderBoardsMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kBoards = 6;
  static constexpr int32_t kShownRows = 8;
  static constexpr int32_t kPriority = 999;
  static constexpr int32_t kHoldFrames = 8;
  static constexpr int32_t kPageStep = 100;
  enum : int32_t { kReady = 0, kFetching = 1, kFailed = 2 };

  CLeaderBoardsMenu();
  int32_t OnOpen() override;
  int32_t OnClose() override;
  int32_t PreUpdate() override;
  int32_t IsInputBlocked() override;
  int32_t PostUpdate() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  // Button 5: jump to the own rank.
  int32_t OnStart() override;
  // Button 6: back to the first entry.
  int32_t OnButton6() override;
  int32_t DrawExtra(const KS_TextTransform* transform) override;
  int32_t IsControlTipsHidden() override;

  // The list keys of one frame; true when one was handled.
  bool HandleListKeys();
  // The page request, the board status and the clamps of the frame's end.
  void FetchAndClamp();
  // Board, filter or friends changed: the list starts again at the top.
  void ResetList(bool boardChanged);
  void ComputeFilterCounts();
  // The cursor by a step (1 a row, 100 a page), wrapping at the ends and keeping it shown.
  void MoveBy(int32_t step);

  int32_t board = 0;
  int32_t friendsOnly = 0;
  int32_t filter = 0;
  int32_t filterCounts[kBoards] = {};
  int32_t top = 0;
  int32_t listCursor = 0;
  int32_t entryCount = -1;
  float scrollAnimation = 0.0f;
  int32_t scrollDirection = 0;
  int32_t jumpToOwnRank = 0;
  int32_t boardStatus = kFetching;
  int32_t holdCounter = 0;
  CMenuItem dummy[1];

 private:
  void DrawRows();
  void DrawHeader();
  void ForgetJump();
};

class CPlayerSpecMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kPriority = 1000;
  enum : int32_t { kIdle = 0, kErrorShown = 3 };

  CPlayerSpecMenu();
  ~CPlayerSpecMenu() override;
  int32_t OnOpen() override;
  int32_t PreUpdate() override;
  int32_t IsInputBlocked() override;
  int32_t Decide() override;
  int32_t DrawExtra(const KS_TextTransform* transform) override;
  int32_t IsControlTipsHidden() override;

  // Fills the card of the chosen entry's player and the replay marks.
  void Refresh();

  GAME_CBoardEntry entry;
  int32_t rankPosition = 0;
  std::unique_ptr<PlayerCardData> card;
  int32_t replayAvailable = 0;  // the download is never offered
  int32_t replayHandlePresent = 0;
  int32_t downloadState = kIdle;
  int32_t messageTicket = 0;
  CMenuItem item[1];
};

CLeaderBoardsMenu* GetLeaderBoardsMenu();
CPlayerSpecMenu* GetPlayerSpecMenu();
