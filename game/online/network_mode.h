// What the framework needs of online play: the network-mode step and busy word and the
// session's settings number. A stand-in until online play exists.
#pragma once
#include <cstdint>

struct GAME_CNetworkModeWork {
  uint32_t word0 = 0;
  uint32_t step = 0;
  uint32_t word2 = 0;
  uint32_t busy = 0;
  // Non-zero while online play holds a battle; cabinet starts wait meanwhile.
  uint32_t battleFlags = 0;
  // Per side: cleared by the battle while that side's fighter is below full health.
  uint32_t fullHealth[2] = {1, 1};
  uint32_t holdSequence = 0;  // holds the battle's round sequence
  uint32_t exitRequest = 0;   // non-zero: the network layer ends the battle
  static constexpr uint32_t kRankBattleWait = 12;     // a local fight while a ranked match is searched
  static constexpr uint32_t kPlayerTrainingWait = 21;  // training while a player match waits
  uint32_t stepId = 0;
  // The network-wait state: bit 0 a ranked search runs, bit 16 the wait is offline.
  uint32_t waitState = 0;
  uint32_t lobbyBattle = 0;
  uint32_t breakFlags = 0;  // 0 may break in, 1 requested, 2 shown, 3 signalled; 20-23 the break kind
  // After a network battle: its result and each side's health carried into the next, in
  // thousandths.
  uint32_t side0Won = 0;
  int32_t lastWinner = 0;
  int32_t carriedHealth[2] = {1000, 1000};
  // Per side, the match statistics the battle counts: first hits of a round, combos of
  // 20 hits or more, and a word a burst clears.
  uint32_t firstHits[2] = {};
  uint32_t longCombos[2] = {};
  uint32_t burstStat[2] = {1, 1};
  // Per side, booked by the battle after each round of a network match.
  struct RoundRecord {
    uint32_t streak = 0;
    uint8_t perfectMark = 0;
    uint8_t distortionMark = 0;
    uint8_t astralMark = 0;
    uint16_t rounds = 0;
    uint16_t perfects = 0;
    uint16_t doubleKnockOuts = 0;
  };
  RoundRecord roundRecord[2];
};

// One of a room's six peers: present in state 2, with its name, whether it has voice chat
// on, and its address (which the voice layer knows it by).
struct GAME_CPeerRecord {
  static constexpr int32_t kPresent = 2;
  int32_t state = 0;
  char name[32] = {};
  int32_t voiceChat = 0;
  uint64_t address = 0;
};

// A player's entry in the network match state: a 16-byte head, then the display name
// (zero-terminated when it is shorter than the field; a peer's name may fill it).
struct GAME_CNetworkPlayerEntry {
  static constexpr uint32_t kNameBytes = 32;
  uint8_t head[16] = {};
  char name[kNameBytes] = {};
};

struct GAME_CNetworkSession {
  static constexpr int32_t kPeers = 6;
  static constexpr uint32_t kPlayerMatchRoom = 2;
  uint16_t settingsNumber = 0;
  // A relayed match that resumes: where it stood when this member joined.
  uint32_t inMatch = 0;
  uint8_t round = 0;
  uint8_t roundWins[2] = {};
  uint8_t markCounts[2][2] = {};  // per side: marks not used, marks available
  uint8_t flagsByte = 0;          // bit 3: the last round
  uint32_t flagWord = 0;          // bit 1: online storage is exchanged and health carried over
  uint32_t open = 0;
  uint32_t localMemberFlags = 0;  // 0x40 a spectator
  uint32_t carryOverOption = 0;
  uint32_t recoveryOption = 0;
  // Per side the side's player entry, and the local player's entry; null when absent.
  const GAME_CNetworkPlayerEntry* sidePlayers[2] = {};
  const GAME_CNetworkPlayerEntry* localPlayer = nullptr;
  // The match's rule word (2: the per-side health rates apply) and each side's health
  // rate, per mille.
  uint32_t ruleWord = 0;
  int32_t healthRate[2] = {1000, 1000};
  uint32_t roomFlags = 0;  // kPlayerMatchRoom: a player-match room
  GAME_CPeerRecord peers[kPeers];
  const GAME_CPeerRecord* localPeer = nullptr;  // null: this machine has no record
};

GAME_CNetworkModeWork* GAME_GetNetworkModeWork();
// The wait in which a player trains is online: a ranked search runs (bit 0) and neither
// wait went offline (bit 16).
int GAME_IsRankWaitOnline();
int GAME_IsTrainingWaitOnline();
// Non-zero while the voice chat hears the peer of that address speaking (never yet).
int GAME_IsPeerSpeaking(uint64_t address);
// 1 when the network mode is idle enough to take an invitation now.
int GAME_CanTakeInvitation();
// The session, null while none exists.
GAME_CNetworkSession* GAME_GetNetworkSession();
// Creates or drops the session (the network layer's job; tests use it too).
void GAME_SetNetworkSession(GAME_CNetworkSession* session);
