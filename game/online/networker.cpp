/*
 * Creates the one networker on first use; starting it turns a non-zero lobby id into a
 * command-line invitation.
 */
#include "game/online/networker.h"

VXSTEAM_CNetworker* VXSTEAM_CNetworker::Get() {
  static VXSTEAM_CNetworker networker;
  return &networker;
}

int VXSTEAM_CNetworker::Start(uint32_t) {
  started_ = 1;
  if (lobbyIdLow || lobbyIdHigh) invitation_ = kInviteFromCommandLine;
  return 1;
}

int VXSTEAM_CNetworker::Stop() {
  started_ = 0;
  return 1;
}
