// Ranked matchmaking's shared pieces: the search state the quick search and the waiting
// battle keep, the rating window and the search and room-creation starts built from it,
// the choice among the rooms found (recent opponents rank last), the ranked room list's
// search, the match-found cue and the ring of the last five opponents' names.
// Matchmaking's random times come from the search state's own generator, never from the
// battle's, because a waiting battle runs meanwhile. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/random.h"

class GAME_CNetworkServer;

struct GAME_CRankedSearch {
  enum SearchState : uint32_t { kSearchIdle = 0, kSearching = 1, kResultsIn = 2, kWaitingOnRoom = 3, kSearchStopped = 4 };
  enum RoomState : uint32_t {
    kNoRoom = 0,
    kCreating = 2,
    kHosting = 3,
    kClosingToJoin = 4,
    kClosingToWiden = 5,
    kClosingToStop = 6,
    kRoomStopped = 7,
  };
  static constexpr int32_t kCandidates = 10;
  static constexpr int32_t kTopLevel = 10;
  static constexpr int32_t kRatingMax = 10000;
  // A recent opponent's room counts this much farther away.
  static constexpr int32_t kRecentPenalty = 10000;

  // States, candidates and counters cleared; the window, the filters and the generator kept.
  void Reset();
  // The tuning values of the title storage; a first next-event time and countdown.
  void ReadEnvironment();
  void DrawNextEventTime();
  void DrawPhaseUpCount();
  // Both bounds inclusive.
  int32_t DrawRange(int32_t lo, int32_t hi);
  void SeedGenerator(uint32_t seed) { random.Seed(seed); }
  // True while the own room is being closed (for any reason).
  bool RoomClosing() const { return roomState == kClosingToJoin || roomState == kClosingToWiden || roomState == kClosingToStop; }

  int32_t candidates[kCandidates] = {};
  int32_t candidateCount = 0;
  int32_t frames = 0;
  uint32_t searchState = kSearchIdle;
  uint32_t roomState = kNoRoom;
  uint32_t joining = 0;
  int32_t chosen = -1;
  int32_t level = 0;
  int32_t upper = kRatingMax, lower = 0;
  uint32_t areaFilter = 0, rttFilter = 0, incompleterFilter = 0;
  int16_t catalogVersion = 0;
  int32_t nearBase = 0, quickStart = 0, quickAdd = 0;
  int32_t nextEventTime = 0;
  int32_t phaseUpCount = 0;
  int32_t startDelay = 0;
  VX_MTRandom random;
};

// The rating window of a search mode (1 near, 2 stronger, 3 widening) at widening level L
// around the own rating, clamped to [0, 10000]; any other mode has none ([0, 10000]).
void GAME_RankedWindow(GAME_CRankedSearch& search, uint32_t mode, int32_t level, int32_t own);
// The player's rating for the fighter last chosen in the quick select.
int32_t GAME_GetOwnRankedRating();
// Window at `level`, filters from the network-mode work, the server's results forgotten,
// its search conditions filled and the search started: the start's answer (0 begun).
int GAME_StartRankedSearch(GAME_CRankedSearch& search, int32_t level);
// The ranked room list's search: its own window (mode 1 own +- 100, mode 2 [own + 50,
// 10000]) with the list's round-trip choice; the start's answer.
int GAME_StartRankedListSearch(GAME_CRankedSearch& search);
// The own two-player ranked room with the search's window and filters; the start's answer.
int GAME_CreateRankedRoom(const GAME_CRankedSearch& search);
// The result to take: its index, or -1 while there is none yet. A lone candidate without
// round-trip filters is taken at once; otherwise the list is kept and later calls answer
// its nearest candidate (earliest on a tie) until new results clear it.
int GAME_ChooseRankedResult(GAME_CRankedSearch& search);
int GAME_ChooseRankedResult(GAME_CRankedSearch& search, const GAME_CNetworkServer& server, int32_t own);
// "start.wav" and a short pull on the local pad.
void GAME_PlayMatchFoundCue();
// Writes the name (its first `length` bytes, at most 31) into the session's ring of recent
// opponents, over the oldest.
void GAME_NoteRecentOpponent(const char* name, size_t length);
