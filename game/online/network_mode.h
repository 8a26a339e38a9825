// The network-mode work: the one record the network task's steps, the network menus, the
// battle and the match result share while online play is up. Menus post (code, argument,
// argument) events into its 128-entry ring with PushEvent and the steps pop them; a step
// moves the machine with ChangeStep; an error is shown by setting pendingError and
// calling ShowError until IsErrorClosed answers 1. Reached through GAME_GetNetworkModeWork.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>

class GAMESTEAM_CRanking;
struct GAME_CMessageBoxParam;
struct GAME_CBoardEntry;

// One entry of the UI event ring; code 72 marks a free entry. Unused arguments are -1.
struct GAME_CNetworkUIEvent {
  static constexpr uint32_t kFree = 72;
  uint32_t code = kFree;
  int32_t arg1 = 0;
  int32_t arg2 = 0;
};

// What a network match leaves per side: word 0 says the side won the room's last fight
// (0 for both sides after a draw); the battle counts the rest while it runs.
struct GAME_CNetworkSideResult {
  // Booked by the battle after each round.
  struct RoundRecord {
    uint32_t streak = 0;
    uint8_t perfectMark = 0;
    uint8_t distortionMark = 0;
    uint8_t astralMark = 0;
    uint16_t rounds = 0;
    uint16_t perfects = 0;
    uint16_t doubleKnockOuts = 0;
  };
  uint32_t won = 0;
  uint32_t fullHealth = 1;  // cleared while this side's fighter is below full health
  uint32_t firstHits = 0;   // rounds this side hit first
  uint32_t burstStat = 1;   // cleared by a burst
  uint32_t longCombos = 0;  // combos of 20 hits or more
  RoundRecord roundRecord;
};

class GAME_CNetworkModeWork {
 public:
  // The step ids of the network task; 35 and 36 have no step (the task ends, 36 after
  // starting the main menu).
  enum StepId : uint32_t {
    kNone = 0,
    kStart = 1,
    kUpdateInfo = 2,
    kCreateUI = 3,
    kReturnRankTop = 4,
    kReturnPlayerTop = 5,
    kReturnRoom = 6,
    kReturnRankRoom = 7,
    kTopmenu = 8,
    kRankTop = 9,
    kRankCharaSelect = 10,
    kRankQuick = 11,
    kRankBattleWait = 12,
    kRankRoomSelect = 13,
    kRankRoom = 14,
    kPlayerTop = 15,
    kPlayerQuick = 16,
    kPlayerCustom = 17,
    kPlayerCreate = 18,
    kPlayerRoomSelect = 19,
    kPlayerRoom = 20,
    kPlayerTrainingWait = 21,
    kRankMatchBattle = 22,
    kPlayerMatchBattle = 23,
    kFriendMatch = 24,
    kInviteStart = 25,
    kInviteUpdateInfo = 26,
    kInviteCreateUI = 27,
    kInviteConnect = 28,
    kRankingBoard = 29,
    kEnd = 30,
    kDisconnect = 31,
    kDisconnectQuiet = 32,   // ends the task without a scene
    kDisconnectToMenu = 33,  // straight to the main menu, no message
    kInviteBreak = 34,
    kTaskEnd = 35,
    kTaskEndToMainMenu = 36,
    kInviteSignChange = 37,
    kAdhocTopMenu = 38,
    kTeamBtlChrSel = 39,
    kTeamBtlInfo = 40,
    kTeamBtl = 41,
  };
  // Match kinds.
  enum MatchKind : uint32_t { kNoMatch = 0, kRankWaitTraining = 1, kRankWaitVersus = 2, kPlayerRoomMatch = 3 };
  // Battle-flag bits.
  static constexpr uint32_t kWaitBattleRuns = 0x1, kOpponentFound = 0x2, kWaitBattleLeaving = 0x4,
                            kWaitBattleLeft = 0x8, kGoToVersusInfo = 0x10, kMatchmakingStopped = 0x10000,
                            kSignedOff = 0x20000, kPauseChoiceMask = 0xF00000;
  // Pending network errors, indices into the key table.
  enum Error : uint32_t {
    kNoError = 0,
    kSignChange = 1,
    kUnconnected = 2,
    kInitError = 3,
    kRatingAge = 4,
    kRankCreateError = 6,
    kRankSearchError = 7,
    kRankConnectError = 8,
    kRankDeleteError = 9,
    kRankMemberFull = 10,
    kRankStarted = 11,
    kRankLostBattler = 12,
    kRankLeaveBattler = 13,
    kPlayerMatchConnectError = 17,
    kPlayerMatchMemberFull = 18,
    kPlayerMatchStarted = 19,
    kRoomBrokenUp = 20,
    kRoomHostLost = 21,
    kRoomKicked = 22,
    kFighterLeft = 23,
    kWatchingEnded = 24,
    kPlayerMatchReconnectCancel = 25,
    kPlayerMatchAppVersion = 27,
    kPlayerMatchCatalogVersion = 28,
    kSignout = 30,
  };
  static constexpr uint32_t kErrors = 31;
  static constexpr uint32_t kRingSize = 128;
  static constexpr int32_t kHealthFull = 1000;

  GAME_CNetworkModeWork();
  ~GAME_CNetworkModeWork();
  GAME_CNetworkModeWork(GAME_CNetworkModeWork&&) noexcept;
  GAME_CNetworkModeWork& operator=(GAME_CNetworkModeWork&&) noexcept;

  // The next frame of the network task runs step `id` from its first phase (the last
  // write before that frame wins, the current id included).
  void ChangeStep(uint32_t id) {
    stepId = id;
    stepChanged = 1;
  }

  // Stores the event and answers true, or drops it and answers false when the entry at the
  // write index is still unread (the ring is full, or the reader has been lapped).
  bool PushEvent(uint32_t code, int32_t arg1, int32_t arg2);
  // Takes the event at the read index; false (nothing changed) when that entry is free.
  bool PopEvent(GAME_CNetworkUIEvent* out);
  void ClearEvents();

  // With an error pending and message window 0 closed: closes the network menus first
  // (close-menus flag non-zero) and shows the error's key in the window.
  void ShowError(int closeMenus);
  // 1 on the frame the error's window was answered (the error is then cleared) or when no
  // error is pending; 0 while it waits to be seen.
  int IsErrorClosed();
  static const char* ErrorKey(uint32_t error);

  // The side that won the room's last fight; -1 after a draw.
  int LastWinner() const { return sideResults[0].won ? 0 : sideResults[1].won ? 1 : -1; }
  // The records of a fight that ended: the winner's word 0 set (none after a draw).
  void SetLastWinner(int side) {
    sideResults[0].won = side == 0 ? 1 : 0;
    sideResults[1].won = side == 1 ? 1 : 0;
  }

  // Capped at 1000; a negative value is kept as it is.
  void SetCarriedHealth(int side, int32_t value);

  // The leaderboards menu's pages (network_board_queries.cpp): called every frame with the
  // board on show, it takes a finished fetch and starts the next one the cursor needs.
  void RequestBoard(int32_t startRank, int32_t kind, int32_t index, int32_t friendsOnly);
  // 2 the last fetch failed, 1 the requested board is not loaded yet, 0 ready.
  int32_t IsBoardBusy() const;
  // The requested board's entries, -1 while unknown.
  int32_t GetBoardEntryCount() const;
  // Fills the entry at a position; true when it is read (state 0).
  bool GetBoardEntry(int32_t index, GAME_CBoardEntry* entry) const;
  // The player's own position on the requested board (rank - 1), -1 when not known.
  int32_t GetOwnBoardPosition() const;
  // Acknowledges a failed fetch so that the next request retries.
  void CancelBoard();
  void ResetBoard();
  void SetBoardCached() { useCachedPage = 1; }
  void ClearBoardCached() { useCachedPage = 0; }

  // A waiting battle runs and matchmaking has not stopped; matchmaking has not stopped.
  int IsWaitBattleRunning() const { return (battleFlags & kWaitBattleRuns) && !(battleFlags & kMatchmakingStopped); }
  int IsNetworkUsable() const { return battleFlags & kMatchmakingStopped ? 0 : 1; }
  // A ranked match is waited for in a local battle (match kind 1 or 2).
  uint32_t lobbyBattle() const { return matchKind == kRankWaitTraining || matchKind == kRankWaitVersus ? 1 : 0; }

  uint32_t stepId = kNone;
  uint32_t stepChanged = 1;
  uint32_t matchKind = kNoMatch;
  uint32_t battleFlags = 0;
  GAME_CNetworkUIEvent events[kRingSize];
  uint32_t readIndex = 0;
  uint32_t writeIndex = 0;
  uint32_t pendingError = kNoError;
  std::unique_ptr<GAME_CMessageBoxParam> errorRequest;
  uint32_t useCachedPage = 0;
  uint32_t boardKey = 0;       // the board cache key last requested
  uint32_t boardFetching = 0;  // 1 global page, 2 own entry while the reader works
  uint32_t exitRequest = 0;  // the scene-abort flag: non-zero ends the network scenes at once
  // The network match's battle was fought to its end and its result shown (set by the
  // battle, cleared when a ranked match starts): the opponent may then go first.
  uint32_t matchDecided = 0;

  // Ranked search settings (the ranked top menu writes them).
  struct RankSearch {
    uint32_t areaOnly = 0;
    uint32_t mode = 0;  // 1 near the own rating, 2 stronger, 3 widening quick search
    uint32_t rttChoice = 0;
    uint32_t incompleterFilter = 0;
  } rankSearch;
  // Player-match search settings (the custom menu writes them, the quick search resets them).
  struct PlayerSearch {
    uint32_t rounds = 0, roundTime = 0, unlimitedChars = 0, voiceChat = 0, level = 0, rtt = 0;
    int16_t catalogVersion = -1;  // -1: any
  } playerSearch;
  // Player-room creation settings (the create menu writes them, the create step copies
  // them into the room).
  struct RoomCreate {
    char name[32] = {};
    uint32_t memberLimit = 2, privateSeats = 0, spectators = 0, rotation = 0, rounds = 1, roundTime = 4;
    uint32_t unlimitedChars = 1, voiceChat = 0, level = 0;
    uint16_t rttFilter = 0, catalogVersion = 0;
  } roomCreate;
  std::unique_ptr<GAMESTEAM_CRanking> ranking;
  GAME_CNetworkSideResult sideResults[2];
  // The room's members as the join and leave notices last saw them.
  struct MemberSnapshot {
    uint32_t present = 0;
    char name[20] = {};
  } memberSnapshot[6];
  // The room's members as they are now (a fight or training starts), then each frame the
  // notices of who left and who came since (the host is never announced).
  void SnapshotRoomMembers();
  void AnnounceRoomMembers();
  int32_t carriedHealth[2] = {kHealthFull, kHealthFull};

  // The round sequence's hold bit: while set the battle's round sequence stands still. No
  // network step sets it; the lock-step's hold flag halts the whole battle step instead.
  uint32_t holdSequence = 0;
  // Bit 1: no pausing during the waits in which a player trains.
  static constexpr uint8_t kNoPauseInWait = 0x2;
  uint8_t waitFlags = 0;
};

GAME_CNetworkModeWork* GAME_GetNetworkModeWork();
// The session has a room and a network match runs or a match kind is set.
int GAME_IsNetworkSessionLive();
// Whether an invitation may take the player away now (the mode controller words its
// question by it; the network task drops one it refuses).
int GAME_CanAcceptInvitation();
// 0 while a step rebuilds the network UI, when a sign-off must wait.
int GAME_IsSignOffCheckAllowed();
// Sends a numbered command to the network menus' shared state (the steps' only way to
// steer the network UI).
void GAME_SendNetworkUICommand(int32_t command);
// Non-zero while the voice chat hears the peer of that address speaking.
int GAME_IsPeerSpeaking(uint64_t address);
