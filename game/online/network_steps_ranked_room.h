// The ranked steps once rooms are in view: RankRoomSelect lists ranked rooms within a
// rating window and, while the player browses, opens an own room others may challenge;
// RankRoom runs the pre-battle window of the two-player room until both sides are ready
// and the start is synchronised; RankMatchBattle fights the match and goes back to the
// ranked top, or to the waiting battle the player came from.
#pragma once
#include <cstdint>

#include "game/online/network_step.h"
#include "game/online/ranked_search.h"

class GAME_CNetworkModeStep_RankRoomSelect : public GAME_CNetworkModeStep {
 public:
  enum ListState : uint32_t { kListStart = 1, kListRefresh = 2, kListShown = 3, kListChosen = 4, kListJoin = 5, kListError = 6 };
  enum OwnRoomState : uint32_t { kRoomIdle = 1, kRoomCreate = 2, kRoomHosting = 3, kRoomClose = 4, kRoomFinished = 5 };
  // Frames the list is shown before the own room opens, and between refreshes.
  static constexpr int32_t kHostFrames = 300, kRefreshFrames = 300;

  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t listState = kListStart, previousListState = 0;
  uint32_t roomState = kRoomIdle, previousRoomState = 0;
  uint32_t errorFlag = 0, leaveFlag = 0;
  int32_t chosen = -1;
  int32_t hostCountdown = kHostFrames;
  int32_t refreshTimer = kRefreshFrames;
  // The list's rating window and filters, which the own room takes too.
  GAME_CRankedSearch window;

 private:
  int Phase4(uint32_t entry) override;
  void Reinitialise();
  void RunList();
  void RunOwnRoom();
};

class GAME_CNetworkModeStep_RankRoom : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t confirmFlag = 0, requestFlag = 0, startFlag = 0;

 private:
  // False (error set, phase 3) once the opponent or the room is lost.
  bool RoomHolds();
  void TakeEvents();
  // Both ways out: to the waiting battle the player came from, else the ranked top.
  static void Leave();
};

class GAME_CNetworkModeStep_RankMatchBattle : public GAME_CNetworkModeStep {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;

 private:
  int Phase4(uint32_t entry) override;
  static void AfterRoom();
};
