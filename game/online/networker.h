// The platform networker of online play as the engine and framework use it: started once
// by the network start-up, driven each frame by the network tasks, and holding the
// invitation state and the lobby id of the command line. This offline stand-in has no
// peers: sending and receiving move nothing.
#pragma once
#include <cstdint>

#include "engine/core/networker.h"

class VXSTEAM_CNetworker : public VX_CNetworker {
 public:
  // Invitation states.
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

  int Start(uint32_t flags) override;
  int Stop() override;
  int Send() override { return 1; }
  int Receive() override { return 1; }

  uint32_t GetInvitationState() const { return invitation_; }
  void SetInvitationState(uint32_t state) { invitation_ = state; }
  void ClearInvitationState() { invitation_ = kInviteNone; }
  int IsStarted() const { return started_; }

  uint32_t lobbyIdLow = 0;
  uint32_t lobbyIdHigh = 0;

 private:
  uint32_t invitation_ = kInviteNone;
  int started_ = 0;
};
