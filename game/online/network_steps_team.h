// The team-battle steps of a player room: TeamBtlChrSel while the members pick fighters
// and order, TeamBtlInfo while the information screen stands between fights and the next
// pair is set up, TeamBtl while a fight of the series runs. The own member record's state
// drives them; a step that gives up the series waits for the server's no-op mark
// (leavePending) before it goes back to the room.
#pragma once
#include <cstdint>

#include "game/online/network_step.h"

// What the three steps share: the last event, the leave-pending word and the phases that
// end a series.
class GAME_CNetworkModeStep_TeamBase : public GAME_CNetworkModeStep {
 public:
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

  GAME_CNetworkUIEvent event;
  uint32_t leavePending = 0;

 protected:
  // The common checks of phase 1: false (error set, phase 3) when the host was lost or
  // the room or the own record is gone.
  bool RoomHolds();
  // The series cannot go on for this machine: the room is left, or, when the server takes
  // the no-op mark, the step waits for it with `error` pending.
  void GiveUpSeries(uint32_t error);
  // Phase 0's first check; false (error 20, phase 3) outside a room.
  bool EnterInRoom();
  // Back in the room with the series over: the teams cleared on the host, then ReturnRoom.
  static void EndSeries();
  // Waits for the own state 14, then ends the series; a lost room is left with its error.
  int WaitBackInRoom();
};

class GAME_CNetworkModeStep_TeamBtlChrSel : public GAME_CNetworkModeStep_TeamBase {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
};

class GAME_CNetworkModeStep_TeamBtlInfo : public GAME_CNetworkModeStep_TeamBase {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
};

class GAME_CNetworkModeStep_TeamBtl : public GAME_CNetworkModeStep_TeamBase {
 public:
  int Phase0(uint32_t entry) override;
  int Phase1(uint32_t entry) override;
  int Phase2(uint32_t entry) override;
  int Phase3(uint32_t entry) override;

 private:
  int Phase4(uint32_t entry) override;
  // The fight's fighters start at the health carried over from the last fight; outside
  // the fight nothing is handicapped.
  static void SetHandicap(bool on);
};
