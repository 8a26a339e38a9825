// A room's membership and match phases. The host builds the room, admits and removes
// members, decides who fights, keeps every member record and broadcasts the room when it
// changes; members keep a copy from the host's snapshots and send it requests. Both sides
// watch each other's silence. These are the operations the dispatcher, the network server,
// the network-mode steps and the match scenes call; the message handlers are installed
// into the sequencer by GAME_InstallRoomHandlers. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/server_messages.h"

class GAME_CNetSequence;

// Silence limits in frames: a keep-alive goes out after 60, a peer silent past 300 is gone.
constexpr uint16_t GAME_kKeepAliveFrames = 60, GAME_kSilenceLimit = 300;
// The keep-alive's first reserved byte: set when the member has not heard from its host
// for a while and asks for the room state at once (older hosts ignore it).
constexpr uint32_t GAME_kKeepAliveProbeAt = 5;
// A machine that does not fight gives up after this many unanswered input requests.
constexpr uint16_t GAME_kStarvedRequests = 360;

// Room life.
// After create room succeeded: the host's own room from the server's room settings.
void GAME_BuildHostRoom();
// After a join succeeded: the room of the host's acceptance. 0 when the acceptance holds
// no usable room (the room is then left).
int GAME_TakeOverJoinedRoom();
// Takes a member list from the host (at `from`): addresses, profiles, states, pointers.
void GAME_ApplyMemberList(const GAME_CMemberProfile* profiles, const GAME_CMemberState* states,
                          const VX_NetAddress& from);

// A member the host admits.
struct GAME_CNewMember {
  const char* name;  // up to 20 bytes
  uint64_t playerId;
  uint8_t joinByte;
  bool playerSeat, spectatorSeat, watcher;
  const uint8_t* blob;
  uint32_t blobLength;
  VX_NetAddress address;
  uint8_t preferredSide;
};
// Its member index, -1 when all six records are taken.
int GAME_AddRoomMember(const GAME_CNewMember& member);
// Clears record n and refills the fighter seats; answers n.
int GAME_RemoveRoomMember(int n);
// The host removes member n: 0x10 to it, then the server's removal. 0 while the match is
// locked or n is no other present member.
int GAME_KickMember(int n);

// Keep-alive, run by the dispatcher every frame.
void GAME_MemberKeepAlive(GAME_CNetSequence* sequence);
void GAME_HostKeepAlive(GAME_CNetSequence* sequence);
// Answers a peer's probe at once: a member sends its keep-alive to its host, the host its
// room state to the member at `from`.
void GAME_AnswerProbe(GAME_CNetSequence* sequence, const VX_NetAddress& from);
// Hands the keep-alive and the peers that watch this machine's silence to the stand-in
// that sends it while a frame stalls (after the keep-alive check, every frame).
void GAME_PublishStallKeepAlive();

// Host: the phase order of this type (0x11 to 0x16) to every member it concerns, repeated
// through the member's own resend slot until it acknowledges.
void GAME_SendPhaseOrder(uint16_t type);
// Host: with two members or more all idle, fills the fighter seats that are empty.
void GAME_RefillFighterSeats();
// Host room menu: the team mode cycled forward (back: backward) and the 0-3 counter.
// 0 when refused (locked, or not the host).
int GAME_CycleTeamMode(int back);
int GAME_CycleRoomCounter();
// Host: the player-match training wait marks the own record while it runs.
void GAME_SetTrainingWaitMark(int on);

// Requests of this machine to the host (the host handles its own directly).
int GAME_SendStepDown();
int GAME_SendReadyRequest(int cancel);
int GAME_SendSideOption(int value);
int GAME_SendSignal(uint8_t value);
int GAME_SendSelectionPreview(uint8_t slot, uint8_t fighter, uint8_t alternate, uint8_t easy);
// The option flags of a character choice (0x1A, 0x1F): bit 0 global parameter 304, bit 1
// the easy controls.
uint8_t GAME_ChoiceOptionFlags(uint8_t easy);
// The fighter's flag word is taken and ignored: the message has no place for it, and its
// option flags' bit 0 belongs to global parameter 304.
int GAME_SendSelection(uint8_t slot, uint8_t fighter, uint8_t colour, uint8_t alternate, uint32_t fighterFlag,
                       uint8_t saveByte, uint8_t easy);
int GAME_SendStagePreview(uint16_t stage, uint16_t music);
int GAME_SendStageChoice(uint16_t stage, uint16_t music);

// Battle end.
// The match result scene starts: the fighters are kept as the last match's fighters.
void GAME_StartMatchResult();
// Host: wins and non-wins of the last match (winner side 0 or 1, -1 a draw), then the
// seats rotate by the room's rotation type.
void GAME_RotateSeats(int winner);
// Back to the room for the battle (0x2F).
int GAME_SendBackToRoom();
// Back in the room (the room steps).
void GAME_BackInRoom();
// Leaving the room (battle and result steps): both blocks reset, the server initialised.
void GAME_LeaveRoomReset();

// Before a battle snapshot or an input message: a fighter still waiting for the start
// moves on to the battle.
void GAME_BattleEntryCheck();

// Installs the room's message handlers into the sequencer.
void GAME_InstallRoomHandlers(GAME_CNetSequence* sequence);
