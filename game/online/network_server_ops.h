// The session's side of the network server's operations: each wrapper clears the server's
// error word, starts or polls the operation and notes its effect on the session's sign-in
// and room state words. The network-mode steps and the room code go through these rather
// than the server's slots. Main thread only.
#pragma once
#include <cstdint>

int GAME_StartSignIn();
int GAME_StartCreateRoom();
int GAME_StartCloseRoom();
int GAME_StartSearchRooms();
int GAME_StartJoinRoom();
int GAME_StartJoinInvitedRoom();
int GAME_StartLeaveRoom();
int GAME_StartMarkBattleStarted();
int GAME_StartNoOperation();
int GAME_StartNoOpMark();
int GAME_SetAcknowledgeFlag();
int GAME_StartRemoveMember(int index);
// Closes the room on the host, leaves it on a member.
int GAME_LeaveOrCloseRoom();

// A sign-in poll that fails because the platform is signed off leaves 9 in the error word;
// taking the acknowledge flag when it was not set leaves 8.
int GAME_PollSignIn();
int GAME_PollCreateRoom();
int GAME_PollCloseRoom();
int GAME_PollSearchRooms();
int GAME_PollJoinRoom();
int GAME_PollJoinInvitedRoom();
int GAME_PollLeaveRoom();
int GAME_PollMarkBattleStarted();
int GAME_PollNoOperation();
int GAME_PollNoOpMark();
int GAME_TakeAcknowledgeFlag();
int GAME_TakeMemberJoined(int index);
int GAME_TakeMemberLeft(int index);

int GAME_InitialiseNetworkServer();
int GAME_AbortNetworkServer();
int GAME_ClearNetworkServerStates();
