// The 84 leaderboards by board number (the row of the definition table): platform names,
// the alternate names of the monthly and weekly boards, their kind and the global rank the
// last upload brought back. SetDefinitions fills the records at start-up.
#pragma once
#include <cstdint>

struct GAME_CRankingBoard {
  static constexpr int32_t kCount = 84;
  static constexpr uint32_t kMonthly = 1, kWeekly = 2, kAbsolute = 4;

  int32_t id = 0;
  char name[16] = {};
  int32_t linkedId = 0;
  char linkedName[16] = {};
  uint32_t kind = 0;
  int32_t lastRank = 0;

  static void SetDefinitions();
  // Board `number`'s record; null outside 0..83 or before SetDefinitions.
  static GAME_CRankingBoard* Get(int32_t number);
  // The name to use in a period: a monthly board its own name in month parity 1 and the
  // linked one in parity 2, a weekly board likewise by week parity; null for parity 0.
  const char* NameFor(int32_t monthParity, int32_t weekParity) const;
};
