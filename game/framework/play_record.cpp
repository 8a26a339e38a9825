/*
 * Keeps the play record's counters, daily log, rankings and matchup ratings, all inside one
 * PlayRecord that these methods change in place. A ranking kind selects a pair of score tables,
 * one overall and one per fighter, while the value tables C and G are shared by every kind.
 * IsRankIn asks whether a result would enter and InsertRanking enters it, both with the same
 * strict comparison, so a tie never displaces an older entry.
 */
#include "game/framework/play_record.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/timer.h"
#include "game/framework/game_work.h"

namespace {

void SetEntry(GAME_CRankingEntry* e, uint64_t score, int fighter, const char* initials) {
  e->score = score;
  e->fighter = fighter;
  std::memcpy(e->initials, initials, 3);
  e->initials[3] = 0;
}

bool ValidFighter(int fighter) { return fighter >= 0 && fighter < kRosterSize; }

// The pair of score tables for one kind, with the codes InsertRanking reports for them. Fighter n
// owns perFighter entries 3n to 3n + 2.
struct Family {
  GAME_CRankingEntry* top;      // ten entries
  GAME_CRankingEntry* perFighter;  // three entries per fighter
  uint32_t topCode;
  uint32_t fighterCode;
};

Family FamilyOf(GAME_CPlayRecord& r, uint32_t kind) {
  // The low 24 bits hold the kind and the top byte its variant: 0x00000001 selects B and F,
  // 0x01000001 selects D and H, and any other kind A and E.
  if ((kind & 0xFFFFFF) == 1) {
    if (kind >> 24) return {r.TableD, r.TableH, kRankTableD, kRankTableH};
    return {r.TableB, r.TableF, kRankTableB, kRankTableF};
  }
  return {r.TableA, r.TableE, kRankTableA, kRankTableE};
}

// Inserts into one table; answers the position taken or -1. Value tables compare the low
// 32 bits only and keep each entry's high word where it is.
int InsertInto(GAME_CRankingEntry* table, int count, uint64_t score, int fighter, const char* initials, bool valueTable) {
  GAME_CRankingEntry carried;
  SetEntry(&carried, score, fighter, initials);
  auto key = [valueTable](const GAME_CRankingEntry& e) { return valueTable ? e.score & 0xFFFFFFFFu : e.score; };
  int taken = -1;
  for (int i = 0; i < count; ++i) {
    // The new entry needs a strictly higher key to get in. Once it is in, equal keys must move
    // too, so that the displaced entries shift down in their old order and the last one drops out.
    // With keys 9, 5, 5 a new 7 gives 9, 7, 5 and answers 1; a new 5 answers -1.
    bool move = taken < 0 ? key(table[i]) < key(carried) : key(table[i]) <= key(carried);
    if (!move) continue;
    if (taken < 0) taken = i;
    GAME_CRankingEntry displaced = table[i];
    if (valueTable) {
      // The high word belongs to the position, not to the entry passing through, so only the low
      // half is replaced.
      uint64_t high = table[i].score & ~uint64_t(0xFFFFFFFFu);
      table[i] = carried;
      table[i].score = high | (carried.score & 0xFFFFFFFFu);
    } else {
      table[i] = carried;
    }
    carried = displaced;
  }
  return taken;
}

bool RanksIn(const GAME_CRankingEntry* scores, const GAME_CRankingEntry* values, int count, uint64_t score, uint32_t value) {
  for (int i = 0; i < count; ++i)
    if (scores[i].score < score || (values[i].score & 0xFFFFFFFFu) < value) return true;
  return false;
}

}  // namespace

void GAME_CPlayRecord::Reset() {
  // Clears the padding, reserved words, counters and log as well, since the whole record is saved
  // byte for byte.
  std::memset(this, 0, sizeof *this);
  for (int i = 0; i < 10; ++i) {
    SetEntry(&TableA[i], 100000, i, "KSN");
    SetEntry(&TableB[i], 100000, i, "KSN");
    SetEntry(&TableD[i], 100000, i, "KSN");
    SetEntry(&TableC[i], 5, i, "KSN");
  }
  static constexpr uint64_t kScores[3] = {100000, 10000, 1000};
  static constexpr uint64_t kValues[3] = {5, 4, 3};
  for (int c = 0; c < kRosterSize; ++c)
    for (int k = 0; k < 3; ++k) {
      SetEntry(&TableE[c * 3 + k], kScores[k], c, "KSN");
      SetEntry(&TableF[c * 3 + k], kScores[k], c, "KSN");
      SetEntry(&TableH[c * 3 + k], kScores[k], c, "KSN");
      SetEntry(&TableG[c * 3 + k], kValues[k], c, "KSN");
    }
  // Ratings are single bytes, so a byte fill sets each to 50; the streaks stay at 0.
  for (GAME_CMatchupRow& row : Matchup) std::memset(row.rating, 50, sizeof row.rating);
}

void GAME_CGameWork::ResetPlayRecord() { PlayRecord.Reset(); }

void GAME_CGameWork::CountGame(int continued) {
  ++PlayRecord.GamesStarted;
  if (continued) ++PlayRecord.Continues;
}

void GAME_CGameWork::CountResult(uint32_t kind, int fighter) {
  // Kind 15 is left out of both result counters.
  if (kind == 15) return;
  if ((kind & 0xFFFFFF) == 1) ++PlayRecord.ResultsKind1[(kind >> 24) ? 1 : 0];
  if (ValidFighter(fighter)) ++PlayRecord.ResultsByFighter[fighter];
}

void GAME_CGameWork::CountGameStart(int side) {
  GAME_CPlayerRecord& p = PlayerRecord[side & 1];
  // Must run before Continued is set below, or a first game would count as a continue.
  CountGame(p.Continued);
  uint32_t kind = p.RankingKind;
  // Packs the variant into the top byte, the form CountResult and FamilyOf split again.
  if (kind == 1 && p.Variant) kind |= 0x01000000u;
  CountResult(kind, p.Fighter);
  p.Continued = 1;
  p.RunCounter = 0;
  p.RunFlag = 0;
  p.Score.CountCredit();
}

void GAME_CGameWork::EndBattleRecord(int side) {
  GAME_CPlayerRecord& record = PlayerRecord[side & 1];
  ++record.Battles;
  record.BattleResult = 0;
}

int GAME_CGameWork::IsRankIn(uint32_t kind, int fighter, uint64_t score, uint32_t value) const {
  // FamilyOf takes a mutable record; the tables are only read here.
  GAME_CPlayRecord& r = const_cast<GAME_CPlayRecord&>(PlayRecord);
  Family f = FamilyOf(r, kind);
  if (RanksIn(f.top, r.TableC, 10, score, value)) return 1;
  if (!ValidFighter(fighter)) return 0;
  return RanksIn(f.perFighter + fighter * 3, r.TableG + fighter * 3, 3, score, value) ? 1 : 0;
}

uint32_t GAME_CGameWork::InsertRanking(uint32_t kind, int fighter, uint64_t score, uint32_t value, const char* initials) {
  // Short or absent initials are padded with spaces: "AB" is stored as "AB ".
  char name[4] = {' ', ' ', ' ', 0};
  if (initials)
    for (int i = 0; i < 3 && initials[i]; ++i) name[i] = initials[i];
  Family f = FamilyOf(PlayRecord, kind);
  uint32_t answer = 0;
  auto take = [&answer](int position, uint32_t code) {
    // Only the first table entered is reported, in the order of the calls below, though all
    // inserts still run. Fourth place in table B answers 0x20000003. As no code is 0, an answer of
    // 0 means no rank.
    if (position >= 0 && answer == 0) answer = code | static_cast<uint32_t>(position);
  };
  take(InsertInto(f.top, 10, score, fighter, name, false), f.topCode);
  if (ValidFighter(fighter)) take(InsertInto(f.perFighter + fighter * 3, 3, score, fighter, name, false), f.fighterCode);
  take(InsertInto(PlayRecord.TableC, 10, value, fighter, name, true), kRankTableC);
  if (ValidFighter(fighter)) take(InsertInto(PlayRecord.TableG + fighter * 3, 3, value, fighter, name, true), kRankTableG);
  return answer;
}

// Records a win of a over b. The two streaks mirror each other, so a win by b takes back one by a.
// A fighter against itself adds and subtracts on the same cell and changes nothing.
void GAME_CGameWork::UpdateMatchup(int a, int b) {
  if (!ValidFighter(a) || !ValidFighter(b)) return;
  GAME_CMatchupRow& ra = PlayRecord.Matchup[a];
  GAME_CMatchupRow& rb = PlayRecord.Matchup[b];
  if (ra.rating[b] >= 99) return;
  ra.streak[b] = static_cast<int8_t>(ra.streak[b] + 1);
  rb.streak[a] = static_cast<int8_t>(rb.streak[a] - 1);
  // The wider the gap, the longer the run needed: ratings 50 and 50 need a net lead of 2, 70 and
  // 30 need 4. Reaching it moves each rating by one point and restarts both streaks.
  int threshold = std::abs(int(ra.rating[b]) - int(rb.rating[a])) / 20 + 2;
  if (ra.streak[b] != threshold) return;
  if (ra.rating[b] < 99) ++ra.rating[b];
  if (rb.rating[a] > 1) --rb.rating[a];
  ra.streak[b] = rb.streak[a] = 0;
}

void GAME_CGameWork::RollDailyLog(const VX_DateTime& date) {
  GAME_CDailyLogEntry* log = PlayRecord.DailyLog;
  // Any other date, even an earlier one, opens a new entry; days without play leave no gap.
  if (log[0].year == date.year && log[0].month == date.month && log[0].day == date.day) return;
  // Runs from the oldest slot down so that no entry is overwritten before it is copied; the
  // fourteenth falls out.
  for (int i = 13; i > 0; --i) {
    uint32_t extra = log[i].extra;
    log[i] = log[i - 1];
    log[i].extra = extra;
  }
  log[0].year = static_cast<uint16_t>(date.year);
  log[0].month = static_cast<uint8_t>(date.month);
  log[0].day = static_cast<uint8_t>(date.day);
  log[0].countA = log[0].countB = 0;
}

void GAME_CGameWork::AddDailyCountA(uint32_t n) {
  VX_DateTime now;
  GAME_GetNow(&now);
  // Rolling first makes slot 0 today's entry, so the count cannot land on a previous day.
  RollDailyLog(now);
  PlayRecord.DailyLog[0].countA += n;
}

void GAME_CGameWork::AddDailyCountB(uint32_t n) {
  VX_DateTime now;
  GAME_GetNow(&now);
  RollDailyLog(now);
  PlayRecord.DailyLog[0].countB += n;
}
