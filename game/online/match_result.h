// What a network match earns: the per-side result record the result screen shows, the
// fixed bonus table, the base award by the two levels, and the one-time computation that
// fills both records and books the points, counters and ratings into the side profiles.
// GAME_ComputeMatchResults is pure over its inputs; the scene hands it the profiles.
#pragma once
#include <cstdint>

#include "game/online/network_mode.h"

class GAME_CPlayerProfile;

struct GAME_CMatchResultRecord {
  uint32_t won = 0;
  uint32_t ahFinish = 0;
  uint32_t teamRoom = 0;
  uint64_t totalBefore = 0;
  uint32_t levelBefore = 0;
  uint64_t basePoints = 0;
  uint64_t pointsGained = 0;
  uint64_t totalAfter = 0;
  uint64_t pointsToNext = 0;
  uint32_t levelAfter = 0;
  char playerName[32] = {};
  uint32_t fighter = 0;
  uint32_t psrBefore = 0;
  uint32_t psrAfter = 0;
  uint32_t bestFighter = 0;
  uint32_t bestPsr = 0;
  uint16_t roundWins = 0;
  uint16_t perfects = 0;
  uint16_t firstAttacks = 0;
  uint16_t doubleDowns = 0;
  uint16_t comboOvers = 0;
  uint64_t moneyGained = 0;
};

// One row of the bonus table: what one counted event pays.
struct GAME_CResultBonus {
  uint32_t money;
  uint32_t points;
};
// Entries 11 (round wins), 12 (special finish), 13 (perfects), 14 (first attacks) and 15
// (combo overs); any other entry pays nothing.
GAME_CResultBonus GAME_GetResultBonus(int entry);

// The base award of a winner of `level` against a loser of `otherLevel` outside player
// rooms; the factors are single-precision constants, as the award has always used.
uint64_t GAME_GetWinnerBasePoints(int level, int otherLevel);
constexpr uint64_t GAME_kPlainBasePoints = 10;

// Match result as the replay header stores it.
enum : int { GAME_kMatchSide0Won = 0, GAME_kMatchSide1Won = 1, GAME_kMatchDraw = 2 };

// What the computation reads of the match and the room.
struct GAME_CMatchResultInput {
  int result = GAME_kMatchDraw;
  bool playerRoom = false;  // a player-match room: plain awards, no rating change
  int localSide = -1;       // -1 for a spectator
  uint32_t fighter[2] = {};
  uint32_t disconnectCount = 0;  // booked as incomplete games for the local side when below 6
  const char* name[2] = {};
  int64_t now = 0;
};

// Fills both records from the battle's counters and the profiles (null: no profile) and
// books the match into the profiles: points, match / win / player-match counters, the met
// opponent, both ratings outside player rooms, stamp and checksums.
void GAME_ComputeMatchResults(const GAME_CMatchResultInput& input, const GAME_CNetworkModeWork& battle,
                              GAME_CPlayerProfile* profiles[2], GAME_CMatchResultRecord records[2]);

// A fighting side's achievement statistics after the match, from its own profile: outside
// player rooms a win (25, goal 3) and the matches over all fighters (26, goal 100); always
// the level (24, goal 20) and a top rating of 200 or more (23, goal 1).
void GAME_BookResultAchievements(const GAME_CPlayerProfile& profile, bool playerRoom, bool localWon);
