/*
 * Puts one thin wrapper over each server operation and links it to the session's state words. A
 * start notes the new state only when the server answers 0, so a refused start leaves the session
 * as it was. The polls never write those words, so what follows the end of an operation is up to
 * the caller.
 */
#include "game/online/network_server_ops.h"

#include "game/online/network_server.h"
#include "game/online/network_session.h"

namespace {

constexpr int kSignInSignedOff = 107, kAcknowledgeMissing = 180;
constexpr uint32_t kSignedOffError = 9, kAcknowledgeError = 8;

GAME_CNetworkServer* Server() {
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  // The error word lasts only until the next wrapper call, even one for another operation, so a
  // caller has to read it straight after the poll or take that set it.
  server->errorWord = 0;
  return server;
}

void SetRoomState(int started, uint32_t state) {
  // Zero means begun. A create answered with 102 (busy) leaves the room state alone instead of
  // marking a room as being entered.
  if (started == 0) GAME_GetNetworkSession()->room.state = state;
}

}  // namespace

int GAME_StartSignIn() {
  const int r = Server()->StartSignIn();
  if (r == 0) GAME_GetNetworkSession()->signInState = GAME_CNetworkSession::kSignInStarted;
  return r;
}

int GAME_StartCreateRoom() {
  const int r = Server()->StartCreateRoom();
  SetRoomState(r, GAME_CRoomBlock::kEntering);
  return r;
}

int GAME_StartCloseRoom() {
  const int r = Server()->StartCloseRoom();
  SetRoomState(r, GAME_CRoomBlock::kClosing);
  return r;
}

int GAME_StartSearchRooms() { return Server()->StartSearchRooms(); }

int GAME_StartJoinRoom() {
  const int r = Server()->StartJoinRoom();
  SetRoomState(r, GAME_CRoomBlock::kEntering);
  return r;
}

int GAME_StartJoinInvitedRoom() {
  const int r = Server()->StartJoinInvitedRoom();
  SetRoomState(r, GAME_CRoomBlock::kEntering);
  return r;
}

int GAME_StartLeaveRoom() {
  const int r = Server()->StartLeaveRoom();
  SetRoomState(r, GAME_CRoomBlock::kClosing);
  return r;
}

int GAME_StartMarkBattleStarted() { return Server()->StartMarkBattleStarted(); }
int GAME_StartNoOperation() { return Server()->StartNoOperation(); }
int GAME_StartNoOpMark() { return Server()->StartNoOpMark(); }
int GAME_SetAcknowledgeFlag() { return Server()->SetAcknowledge(); }
int GAME_StartRemoveMember(int index) { return Server()->StartRemoveMember(index); }

// The choice is made afresh at each call, and both paths put the room in kClosing. The matching
// poll differs, so the caller has to follow with the one for the path taken.
int GAME_LeaveOrCloseRoom() { return GAME_IsNetBattleActive() ? GAME_StartCloseRoom() : GAME_StartLeaveRoom(); }

int GAME_PollSignIn() {
  GAME_CNetworkServer* server = Server();
  const int r = server->PollSignIn();
  // Only 107 sets the word; other failures leave it at the 0 written by Server().
  if (r == kSignInSignedOff) server->errorWord = kSignedOffError;
  return r;
}

int GAME_PollCreateRoom() { return Server()->PollCreateRoom(); }
int GAME_PollCloseRoom() { return Server()->PollCloseRoom(); }
int GAME_PollSearchRooms() { return Server()->PollSearchRooms(); }
int GAME_PollJoinRoom() { return Server()->PollJoinRoom(); }
int GAME_PollJoinInvitedRoom() { return Server()->PollJoinInvitedRoom(); }
int GAME_PollLeaveRoom() { return Server()->PollLeaveRoom(); }
int GAME_PollMarkBattleStarted() { return Server()->PollMarkBattleStarted(); }
int GAME_PollNoOperation() { return Server()->PollNoOperation(); }
int GAME_PollNoOpMark() { return Server()->PollNoOpMark(); }

int GAME_TakeAcknowledgeFlag() {
  GAME_CNetworkServer* server = Server();
  const int r = server->TakeAcknowledge();
  if (r == kAcknowledgeMissing) server->errorWord = kAcknowledgeError;
  return r;
}

int GAME_TakeMemberJoined(int index) { return Server()->TakeMemberJoined(index); }
int GAME_TakeMemberLeft(int index) { return Server()->TakeMemberLeft(index); }
int GAME_InitialiseNetworkServer() { return Server()->Initialise(); }
int GAME_AbortNetworkServer() { return Server()->AbortAll(); }
int GAME_ClearNetworkServerStates() { return Server()->ClearStates(); }
