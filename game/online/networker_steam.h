// The platform networker: it moves game messages between the packet queue and the
// platform's peer datagrams on channel 0 (a message for this machine loops back into the
// receive buffer; a received datagram is checked before it is queued), and keeps the
// invitation state that the mode controller turns into a switch to network mode, the
// lobby id of the command line or of an accepted invitation, the sign-on test and the
// persona name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/networker.h"
#include "game/online/datagram_check.h"

// The platform's validity rule for a user, lobby or owner id.
bool VXSTEAM_IsValidSteamID(uint64_t id);
// Sends one game message to the peer as the networker does; safe from any thread.
void VXSTEAM_SendGameMessage(uint64_t peer, const uint8_t* message);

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
    kInviteTaken = 9,  // the network task is joining the invited lobby
  };

  static VXSTEAM_CNetworker* Get();

  ~VXSTEAM_CNetworker() override;
  // Start registers the join-request receiver; Stop releases it.
  int Start(uint32_t) override;
  int Stop() override;
  // Sends every record of the send buffer; local ones go to the receive buffer.
  int Send() override;
  // Queues every waiting datagram that passes the check; drops, counts and logs (once)
  // the others.
  int Receive() override;
  uint32_t RefusedDatagrams() const { return refusedDatagrams_; }

  // 0 while the platform user is signed on, 100 when not.
  int SignOnTest() const;
  // 0 when the platform restricts this user's chat; never on this platform.
  int ChatAllowed() const { return 1; }
  // Whether the platform lets the menus offer the friends match, chat messages,
  // invitations and chat balloons; this platform always does.
  int IsCapable() const { return 1; }
  // Members of the platform party the player is in; this platform has no parties.
  int PartySize() const { return 0; }
  // Non-zero on the local network (KS_ONLINE_ADHOC set when the networker starts): online
  // play then offers player matches only.
  uint32_t localMode = 0;
  // The persona name; "???" without a platform.
  std::string GetPlayerName() const;

  uint32_t GetInviteState() const { return inviteState_; }
  void SetInviteState(uint32_t state) { inviteState_ = state; }
  void ClearInvite() { inviteState_ = kInviteNone; }
  // Keeps the lobby to join and asks for it as an invitation from the command line.
  void JoinLobby(uint64_t lobby) {
    lobbyId = lobby;
    inviteState_ = kInviteFromCommandLine;
  }

  uint64_t lobbyId = 0;
  // The share handle of the own profile file that lobby members publish; set it again
  // and the network server publishes it again on its next frame.
  void SetProfileHandle(uint64_t handle) {
    profileHandle = handle;
    publishProfileAgain = true;
  }
  uint64_t profileHandle = 0;
  bool publishProfileAgain = false;

 private:
  class JoinRequestReceiver;
  std::unique_ptr<JoinRequestReceiver> joinRequests_;
  uint32_t inviteState_ = kInviteNone;
  uint32_t refusedDatagrams_ = 0;
  // The u16 length prefix and one message.
  uint8_t incoming_[1290] = {};
};
