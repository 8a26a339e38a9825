// The platform networker as the framework reaches it: the invitation state that the mode
// controller turns into a switch to network mode, and the lobby id of the command line.
// The offline variant: nothing is ever sent or received, and invitations only change when
// the game itself (or a test) sets them.
#pragma once
#include <cstdint>

#include "engine/core/networker.h"

class VXSTEAM_CNetworker : public VX_CNetworker {
 public:
  enum : uint32_t {
    kInviteNone = 0,
    kInviteFromCommandLine = 1,
    kInviteAcceptedOutside = 2,
    kInviteReceived = 3,
    kInviteAsking = 4,
    kInviteRefused = 6,
    kInviteAccepted = 7,
    kInviteAcceptedBusy = 8,
  };

  static VXSTEAM_CNetworker* Get();

  int Start(uint32_t) override { return 1; }
  int Stop() override { return 1; }
  int Send() override { return 1; }
  int Receive() override { return 1; }

  uint32_t GetInviteState() const { return inviteState_; }
  void SetInviteState(uint32_t state) { inviteState_ = state; }
  void ClearInvite() { inviteState_ = kInviteNone; }
  // Keeps the lobby to join and asks for it as an invitation from the command line.
  void JoinLobby(uint64_t lobby) {
    lobbyId = lobby;
    inviteState_ = kInviteFromCommandLine;
  }

  uint64_t lobbyId = 0;
  // A join asked for before the title menu took a start: 1 asked, 2 taken by the title.
  // Stand-in word until online play's invitation flow sets it.
  uint32_t GetPendingJoin() const { return pendingJoin_; }
  void SetPendingJoin(uint32_t word) { pendingJoin_ = word; }

 private:
  uint32_t inviteState_ = kInviteNone;
  uint32_t pendingJoin_ = 0;
};
