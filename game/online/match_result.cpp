/*
 * Computes what both sides earn from a finished network match and books it into their profiles. A
 * first pass snapshots totals, levels, ratings and battle counters, then the ratings are updated,
 * and a second pass works out awards and changes the profiles. That order matters, because the
 * second pass needs levels from before the match and ratings from after it. A separate step feeds
 * the booked profile into the achievement statistics.
 */
#include "game/online/match_result.h"

#include <cstring>
#include <iterator>

#include "game/framework/save_data_manager.h"
#include "game/online/player_levels.h"
#include "game/online/player_profile.h"
#include "game/online/rating_record.h"

namespace {

constexpr int kBonusFirstEntry = 11;
constexpr GAME_CResultBonus kBonusTable[] = {{50, 5}, {100, 10}, {100, 10}, {50, 5}, {100, 10}};
constexpr uint32_t kDisconnectCountLimit = 6;
constexpr int kMaxLevel = 100;

struct CountedEvents {
  uint32_t roundWins, ahFinish, perfects, firstAttacks, comboOvers;
};

// Points and money of every counted event; double downs are shown only.
GAME_CResultBonus SumBonuses(const CountedEvents& e) {
  // The order must follow the bonus table from entry 11 on, since the index selects the row. Two
  // round wins and one perfect pay 2*50+100 = 200 money and 2*5+10 = 20 points.
  const uint32_t counts[] = {e.roundWins, e.ahFinish, e.perfects, e.firstAttacks, e.comboOvers};
  GAME_CResultBonus sum{0, 0};
  for (int i = 0; i < 5; ++i) {
    const GAME_CResultBonus bonus = GAME_GetResultBonus(kBonusFirstEntry + i);
    sum.money += bonus.money * counts[i];
    sum.points += bonus.points * counts[i];
  }
  return sum;
}

float ScoreOfSide0(int result) { return result == GAME_kMatchSide0Won ? 1.0f : result == GAME_kMatchSide1Won ? 0.0f : 0.5f; }

}  // namespace

GAME_CResultBonus GAME_GetResultBonus(int entry) {
  const int i = entry - kBonusFirstEntry;
  return i >= 0 && i < int(std::size(kBonusTable)) ? kBonusTable[i] : GAME_CResultBonus{0, 0};
}

// Level 10 beating level 20 gives n = 109, an award of 681 after truncating 681.5, a factor of
// about 0.56 and so 381 points. For levels 1 to 100 n never drops below 0.
uint64_t GAME_GetWinnerBasePoints(int level, int otherLevel) {
  const int n = otherLevel - level + 99;
  const auto award = static_cast<int32_t>(n * 0.5 * 7.0 + 300.0);
  // The float constants affect the truncated result: level 100 beating level 1 gives 300 *
  // 4.1599999, which becomes 1247 where exact decimals would give 1248.
  const double factor = (level - 1) * static_cast<double>(0.04f) + static_cast<double>(0.2f);
  return static_cast<uint64_t>(static_cast<int64_t>(award * factor));
}

void GAME_ComputeMatchResults(const GAME_CMatchResultInput& input, const GAME_CNetworkModeWork& battle,
                              GAME_CPlayerProfile* profiles[2], GAME_CMatchResultRecord records[2]) {
  const int winner = input.result == GAME_kMatchSide0Won ? 0 : input.result == GAME_kMatchSide1Won ? 1 : -1;
  // Kept for both sides up front, because side 0's points are already booked when side 1's award
  // is worked out.
  int levelBefore[2];
  for (int s = 0; s < 2; ++s) {
    GAME_CMatchResultRecord& r = records[s];
    r = {};
    const GAME_CPlayerProfile* profile = profiles[s];
    r.won = s == winner ? 1 : 0;
    r.teamRoom = input.playerRoom ? 1 : 0;
    r.fighter = input.fighter[s];
    r.totalBefore = profile ? profile->GetPoints() : 0;
    levelBefore[s] = profile ? GetLevelFromPoints(r.totalBefore) : 0;
    r.levelBefore = uint32_t(levelBefore[s]);
    // Must be read before UpdateRatings changes the rating, or before and after would match.
    r.psrBefore = profile ? uint32_t(profile->GetCharacterPSR(int(r.fighter))) : 0;
    // Copies at most 31 characters into a record just zeroed, so the name stays terminated.
    if (input.name[s]) std::strncpy(r.playerName, input.name[s], sizeof r.playerName - 1);
    const GAME_CNetworkSideResult::RoundRecord& round = battle.sideResults[s].roundRecord;
    r.ahFinish = round.astralMark ? 1 : 0;
    r.roundWins = round.rounds;
    r.perfects = round.perfects;
    r.doubleDowns = round.doubleKnockOuts;
    r.firstAttacks = uint16_t(battle.sideResults[s].firstHits);
    r.comboOvers = uint16_t(battle.sideResults[s].longCombos);
  }
  // Needs both profiles, as each rating moves against the other; with one missing, neither
  // changes. It runs before the second pass so that psrAfter and bestPsr show the new values.
  if (!input.playerRoom && profiles[0] && profiles[1]) {
    UpdateRatings(GAME_RatingGrowth{}, profiles[0]->RatingRecord(int(records[0].fighter)),
                  profiles[1]->RatingRecord(int(records[1].fighter)), ScoreOfSide0(input.result), input.now);
  }
  for (int s = 0; s < 2; ++s) {
    GAME_CMatchResultRecord& r = records[s];
    // Losers, draws and player rooms get the plain 10 points.
    r.basePoints = s == winner && !input.playerRoom ? GAME_GetWinnerBasePoints(levelBefore[s], levelBefore[s ^ 1])
                                                    : GAME_kPlainBasePoints;
    const GAME_CResultBonus bonus = SumBonuses({r.roundWins, r.ahFinish, r.perfects, r.firstAttacks, r.comboOvers});
    r.pointsGained = r.basePoints + bonus.points;
    r.moneyGained = bonus.money;
    r.totalAfter = r.totalBefore + r.pointsGained;
    const int levelAfter = GetLevelFromPoints(r.totalAfter);
    r.levelAfter = uint32_t(levelAfter);
    r.pointsToNext = levelAfter < kMaxLevel ? GetPointsForLevel(levelAfter + 1) - r.totalAfter : 0;
    GAME_CPlayerProfile* profile = profiles[s];
    // Without a profile the record still shows the gains, but psrAfter, bestPsr and bestFighter
    // stay zero.
    if (!profile) continue;
    const int fighter = int(r.fighter);
    profile->AddPoints(r.pointsGained);
    if (input.playerRoom) {
      profile->CountTeamMatch(fighter);
    } else {
      profile->CountMatch(fighter);
      if (r.won) profile->CountWin(fighter);
      // A count of 6 or more is skipped whole rather than capped.
      if (s == input.localSide && input.disconnectCount < kDisconnectCountLimit)
        profile->AddIncompleteGames(int32_t(input.disconnectCount));
    }
    profile->SetBit(input.fighter[s ^ 1]);
    profile->Stamp(input.now);
    r.psrAfter = uint32_t(profile->GetCharacterPSR(fighter));
    int best = 0;
    r.bestPsr = uint32_t(profile->GetBestCharacterPSR(&best));
    r.bestFighter = uint32_t(best);
  }
}

// Call it after the match has been booked, since matches, level and ratings are read from the
// profile.
void GAME_BookResultAchievements(const GAME_CPlayerProfile& profile, bool playerRoom, bool localWon) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  if (!playerRoom) {
    if (localWon) save->AddAchievementProgress(25, 1, 3);
    uint32_t matches = 0;
    for (int f = 0; f < GAME_CPlayerProfile::kFighters; ++f) matches += uint32_t(profile.GetRankedPlayed(f));
    // The sum is rebuilt from the profile on each call, so it is passed as a total, unlike the
    // single win added above.
    save->SetAchievementProgressMax(26, matches, 100);
  }
  save->SetAchievementProgressMax(24, uint32_t(profile.GetLevel()), 20);
  int best = 0;
  if (profile.GetBestCharacterPSR(&best) >= 200) save->AddAchievementProgress(23, 1, 1);
}
