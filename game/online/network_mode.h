// What the framework needs of online play: the network-mode step and busy word. A
// stand-in until online play exists.
#pragma once
#include <cstdint>

// One entry of the menus' event ring; code 72 marks a free entry.
struct GAME_CNetworkUIEvent {
  static constexpr uint32_t kFree = 72;
  uint32_t code = kFree;
  int32_t arg1 = 0;
  int32_t arg2 = 0;
};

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
  uint32_t exitRequest = 0;   // the scene-abort flag: non-zero ends the network scenes at once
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
  // Bit 1: no pausing during the waits in which a player trains.
  static constexpr uint8_t kNoPauseInWait = 0x2;
  uint8_t waitFlags = 0;
  // Events the menus post to the network mode; a full slot drops the event.
  struct Event {
    int32_t code = 0, a = 0, b = 0;
    uint32_t used = 0;
  };
  static constexpr uint32_t kEventSlots = 128;
  Event events[kEventSlots];
  uint32_t eventWrite = 0;
  uint32_t eventRead = 0;
  // Stores the event and answers true, or drops it and answers false when the entry at the
  // write index is still unread (the ring is full, or the reader has been lapped).
  bool PushEvent(uint32_t code, int32_t arg1, int32_t arg2);
  // Takes the event at the read index; false (nothing changed) when that entry is free.
  bool PopEvent(GAME_CNetworkUIEvent* out);
  void ClearEvents();

  // Ranked search settings (the ranked top menu writes them).
  struct RankSearch {
    uint32_t areaOnly = 0;
    uint32_t mode = 0;  // 1 near the own rating, 2 stronger, 3 widening quick search
    uint32_t rttChoice = 0;
    uint32_t incompleterFilter = 0;
  } rankSearch;
  // Player-match search settings (the custom menu writes them).
  struct PlayerSearch {
    uint32_t rounds = 0, roundTime = 0, unlimitedChars = 0, voiceChat = 0, level = 0, rtt = 0;
    int16_t catalogVersion = -1;  // -1: any
  } playerSearch;
  // Player-room creation settings (the create menu writes them).
  struct RoomCreate {
    char name[32] = {};
    uint32_t memberLimit = 2, privateSeats = 0, spectators = 0, rotation = 0, rounds = 1, roundTime = 4;
    uint32_t unlimitedChars = 1, voiceChat = 0, level = 0;
    uint16_t rttFilter = 0, catalogVersion = 0;
  } roomCreate;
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
