// The play record: times, the fourteen-day log, game counters, the high-score tables and
// the fighter-against-fighter matchup ratings. It is copied whole into the save block, so
// its byte layout is part of the save file format and must never change.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kRosterSize = 19;

struct GAME_CRankingEntry {
  uint64_t score;  // value tables keep the value in the low 32 bits
  int32_t fighter;
  char initials[4];
};

struct GAME_CDailyLogEntry {
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint32_t countA;
  uint32_t countB;
  uint32_t extra;  // stays in its slot when the log rolls
};

struct GAME_CMatchupRow {
  uint8_t rating[kRosterSize];  // 1 to 99
  uint8_t pad0[13];
  int8_t streak[kRosterSize];
  uint8_t pad1[13];
};

struct GAME_CPlayRecord {
  uint64_t TotalTime;
  uint64_t PlayerTime;
  uint32_t GamesStarted;
  uint32_t Continues;
  uint32_t ResultsKind1[2];  // variant 0, variant 1
  GAME_CDailyLogEntry DailyLog[14];
  GAME_CRankingEntry TableA[10];
  GAME_CRankingEntry TableB[10];
  GAME_CRankingEntry TableC[10];
  uint32_t ResultsByFighter[kRosterSize];
  uint32_t reserved0[3];
  GAME_CRankingEntry TableE[kRosterSize * 3];
  GAME_CRankingEntry TableF[kRosterSize * 3];
  GAME_CRankingEntry TableG[kRosterSize * 3];
  GAME_CRankingEntry TableD[10];
  GAME_CRankingEntry TableH[kRosterSize * 3];
  GAME_CMatchupRow Matchup[kRosterSize];
  uint32_t reserved1[2];

  // The defaults of a new save.
  void Reset();
};

static_assert(sizeof(GAME_CPlayRecord) == 5856);
static_assert(offsetof(GAME_CPlayRecord, DailyLog) == 32 && offsetof(GAME_CPlayRecord, TableA) == 256);
static_assert(offsetof(GAME_CPlayRecord, ResultsByFighter) == 736 && offsetof(GAME_CPlayRecord, TableE) == 824);
static_assert(offsetof(GAME_CPlayRecord, TableD) == 3560 && offsetof(GAME_CPlayRecord, TableH) == 3720);
static_assert(offsetof(GAME_CPlayRecord, Matchup) == 4632 && offsetof(GAME_CPlayRecord, reserved1) == 5848);

// Codes InsertRanking answers, ORed with the position.
enum : uint32_t {
  kRankTableA = 0x10000000u,
  kRankTableB = 0x20000000u,
  kRankTableC = 0x30000000u,
  kRankTableE = 0x40000000u,
  kRankTableF = 0x50000000u,
  kRankTableG = 0x60000000u,
  kRankTableD = 0x70000000u,
  kRankTableH = 0x80000000u,
};
