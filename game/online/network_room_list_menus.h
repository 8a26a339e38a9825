// The two 50-row result lists of the network menus: the player-match room list (join as a
// player or a spectator, sort, search again) and the ranked search result (challenge an
// opponent). Both read the last search's results through the menu queries, page eight
// rows at a time and answer with events on the network-mode work's ring. Global menus,
// main thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"

struct GAME_CRoomView;

class CNetworkResultListMenu : public CMenuItemManager {
 public:
  static constexpr int32_t kRows = 50;
  static constexpr int32_t kPageRows = 8;
  static constexpr int32_t kRowPitch = 47;
  static constexpr int32_t kVisibleRows = 9;

  CNetworkResultListMenu(const char* menuName, const char* rowLabel);
  int32_t OnButton17() override;
  int32_t OnButton18() override;

  CMenuItem rows[kRows];
  int32_t rowCount = 1;
  int32_t empty = 1;

 protected:
  // The count at open: below 1 becomes one row under the empty flag; rows past it hidden.
  void TakeCount(int32_t found);
  void DrawScrollBar(float barX) const;
  // The list position of the cursor row, or -1 in an empty list.
  int32_t CursorRow() const { return empty ? -1 : cursor; }

 private:
  void Page(int32_t step);
};

class CPlayerMatchRoomListMenu : public CNetworkResultListMenu {
 public:
  CPlayerMatchRoomListMenu();
  // Why a join of this room is refused (its notice key), or null when it may be joined:
  // a catalog newer than `catalog` first, then the room's connection filter.
  static const char* JoinRefusal(const GAME_CRoomView& room, int32_t catalog);
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnButton11() override;
  int32_t OnPage(int32_t side) override;
  int32_t OnStart() override;
  int32_t IsControlTipsHidden() override;
  int32_t DrawExtra(const KS_TextTransform* transform) override;
  int32_t DrawItemValue(const KS_TextTransform* transform, uint32_t colour, int32_t isCursor, int32_t word,
                        int32_t itemId) override;
};

class CRankedMatchSearchResultMenu : public CNetworkResultListMenu {
 public:
  CRankedMatchSearchResultMenu();
  int32_t OnOpen() override;
  int32_t PreUpdate() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnPage(int32_t side) override;
  int32_t OnStart() override;
  // A yes to the question whose window id the menu keeps leaves the room.
  int32_t IsInputBlocked() override;
  int32_t IsControlTipsHidden() override;
  int32_t DrawExtra(const KS_TextTransform* transform) override;
  int32_t DrawItemValue(const KS_TextTransform* transform, uint32_t colour, int32_t isCursor, int32_t word,
                        int32_t itemId) override;

  int32_t foundCount = -1;  // -1 while the search still runs
  int32_t questionWindow = 0;
};

// The room row (list mode) or the room header, at the row's origin.
void DrawNetworkRoomRow(bool listMode, float x, float y, const GAME_CRoomView& room, int32_t layer);
// The room list's and room's column titles over the row origin's columns.
void DrawNetworkRoomColumns(float x, float y, int32_t layer);

CPlayerMatchRoomListMenu* GetPlayerMatchRoomListMenu();
CRankedMatchSearchResultMenu* GetRankedMatchSearchResultMenu();
