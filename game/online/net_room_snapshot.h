// The game message types and the room snapshot that the host's room-state and phase
// messages carry: which parts of the session each type holds and at what offsets, a
// writer that builds one from the session and a reader that checks one from a peer and
// hands back its parts. Nothing here changes the session; applying a snapshot is the
// membership code's job.
#pragma once
#include <cstdint>

#include "game/online/network_session.h"

enum GAME_NetMessageType : uint16_t {
  kNetKeepAlive = 0x01,
  kNetRoomState = 0x02,
  kNetRoomChoices = 0x03,
  kNetRoomStage = 0x04,
  kNetRoomTeamOrder = 0x05,
  kNetRoomTeamSet = 0x06,
  kNetRoomTeamInfo = 0x07,
  kNetRoomBattle = 0x08,
  kNetDirectLink = 0x09,
  kNetStepDown = 0x0B,
  kNetReady = 0x0C,
  kNetTeamChoice = 0x0D,
  kNetSignal = 0x0E,
  kNetSideOption = 0x0F,
  kNetRemoved = 0x10,
  kNetOrderSelect = 0x11,
  kNetOrderStage = 0x12,
  kNetOrderTeamOrder = 0x13,
  kNetOrderTeamSet = 0x14,
  kNetOrderTeamNext = 0x15,
  kNetOrderBattleWait = 0x16,
  kNetStateAck = 0x17,
  kNetStateRequest = 0x18,
  kNetCharPreview = 0x19,
  kNetCharChoice = 0x1A,
  kNetCharChoiceAnswer = 0x1B,
  kNetStagePreview = 0x1C,
  kNetStageChoice = 0x1D,
  kNetStageChoiceAnswer = 0x1E,
  kNetTeamEntry = 0x1F,
  kNetTeamEntryAnswer = 0x20,
  kNetTeamOrderPick = 0x21,
  kNetTeamOrderAnswer = 0x22,
  kNetTeamNextReady = 0x23,
  kNetBattleStart = 0x25,
  kNetWatcherReady = 0x26,
  kNetRoundState = 0x27,
  kNetStartToPlayers = 0x28,
  kNetInputs = 0x29,
  kNetSpectatorInputs = 0x2A,
  kNetInputRequest = 0x2B,
  kNetSpectatorRequest = 0x2C,
  kNetResultDone = 0x2D,
  kNetResultAnswer = 0x2E,
  kNetBackToRoom = 0x2F,
  kNetFighterProfile = 0x30,
  kNetFighterProfileAck = 0x31,
  kNetProfileRequest = 0x32,
  kNetProfile = 0x33,
  kNetTeamResult = 0x34,
  kNetTeamResultAnswer = 0x35,
  kNetTeamDone = 0x36,
  kNetLastGameType = 0x36,
  kNetVoice = 0xFF01,
};

// Where each part sits in a snapshot of one type; -1 where the type lacks it.
struct GAME_CSnapshotLayout {
  uint16_t type;
  uint16_t size;
  int16_t choice, settings, entries, team;
};

// The layout of a snapshot type, null for a type that is no snapshot.
const GAME_CSnapshotLayout* GAME_GetSnapshotLayout(uint32_t type);
// The room-state type a host in this member state broadcasts.
uint16_t GAME_RoomStateTypeOf(uint16_t hostState);

// A snapshot's parts as read from a message.
struct GAME_CRoomSnapshot {
  static constexpr uint32_t kBaseSize = 400;
  // The first reserved byte: set when the host has not heard from the receiver for a
  // while and asks for a keep-alive at once (older peers ignore it).
  static constexpr uint32_t kProbeAt = 12;
  // The host's room flag byte (sides' marks, readiness, lock, direct links) in the next
  // reserved byte, and a mark that it is carried in the one after: without it (an older
  // peer) the member keeps its own copy.
  static constexpr uint32_t kFlagByteAt = 13;
  static constexpr uint32_t kFlagByteCarriedAt = 14;
  uint16_t type;
  bool probe;
  bool hasFlagByte;
  uint8_t flagByte;
  uint32_t memberCount;
  uint32_t teamMode;
  GAME_CMemberProfile profiles[GAME_CNetworkSession::kMembers];
  GAME_CMemberState states[GAME_CNetworkSession::kMembers];
  bool hasChoice, hasSettings, hasEntries, hasTeam;
  GAME_CCharChoice choice;
  GAME_CMatchSettings settings;
  GAME_CMemberEntry entries[GAME_CNetworkSession::kMembers];
  uint8_t team[GAME_CTeamSection::kSentBytes];
};

// Builds a snapshot of this type from the session into out (room for 632 bytes);
// answers its size, 0 for a type that is no snapshot.
uint32_t GAME_WriteRoomSnapshot(const GAME_CNetworkSession& session, uint16_t type, uint8_t* out);
// Reads a snapshot message of size bytes; nullptr when it is sound, else why it is not
// (out is then unspecified). Counts, modes, states and member indices are checked.
const char* GAME_ReadRoomSnapshot(const uint8_t* message, uint32_t size, GAME_CRoomSnapshot* out);
