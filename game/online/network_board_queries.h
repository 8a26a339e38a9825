// One leaderboard entry as the leaderboards menu reads it through
// GAME_CNetworkModeWork::GetBoardEntry, and the board number a menu board and filter name.
#pragma once
#include <cstdint>

struct GAME_CBoardEntry {
  enum : int32_t { kReady = 0, kLoading = 1, kError = 2 };
  int32_t state = kLoading;
  int32_t position = 0;  // rank - 1 (a friends list: its order)
  char name[32] = {};
  uint64_t value = 0;    // wins, score, points or rating
  int32_t losses = 0;
  float winRatio = 0.0f;  // percent
  int32_t fighter = -1;   // -1: none
  int32_t incompleter = 0;
  uint64_t replayHandle = 0;
  uint64_t userId = 0;
};

// Kind 0 wins (filter 0 all, n fighter n - 1), 1 monthly wins, 2 score mode, 3 its variant,
// 4 points, 5 rating (2, 3 and 5 filtered as 0); any other kind names the board by its
// index. 0 when the filter or index names no board.
int32_t GAME_BoardOfKind(int32_t kind, int32_t index);
