// Leaderboard access for the result screens and the leaderboard menus: GAME_CreateRanking
// makes a ranking object that builds score-upload requests, hands out the board reader and
// writer (ranking_records.h) and keeps the board cache (ranking_board_cache.h).
#pragma once
#include "game/online/ranking_board_cache.h"
#include "game/online/ranking_records.h"

class GAMESTEAM_CRanking : public GAME_CRanking {
 public:
  VX_CRankingReader* GetReader() const { return VX_CRankingReader::Get(); }
  VX_CRankingWriter* GetWriter() const { return VX_CRankingWriter::Get(); }
  // Writes the board number into the request and answers it.
  RankingReadRequest* SetBoard(RankingReadRequest* request, int32_t board) const;
  // The score upload of the score mode (boards 23 and 24 + fighter) or of its variant
  // (64 and 65 + fighter) into the 4,096-byte buffer: for each board the total / 100,000,
  // detail 0 the fighter, detail 1 the settings index, both replaced. The pad and the
  // flag are carried for the platform; a fighter outside 0..18 uploads nothing (null).
  RankingUploadRequest* BuildScoreRequest(void* buffer, int32_t pad, uint32_t totalLow, uint32_t totalHigh,
                                          int32_t fighter, int32_t settingsIndex, uint32_t flag) const;
  RankingUploadRequest* BuildVariantRequest(void* buffer, int32_t pad, uint32_t totalLow, uint32_t totalHigh,
                                            int32_t fighter, int32_t settingsIndex, uint32_t flag) const;
  // The match upload for the player's own record (`own`; any other gives null): "POINT"
  // (43) the point total, "PSRALL" (44) the overall rating score with the rating value in
  // detail 0, the fighter's rating board (45 + fighter), then "WINALL" (1), the fighter's
  // win board (2 + fighter), the monthly (21) and weekly (22) win boards, each 1 for a win
  // and adding detail 0 = 1 for a loss. A fighter outside 0..18 counts as fighter 0.
  RankingUploadRequest* BuildMatchRequest(void* buffer, bool own, int32_t fighter, bool won, uint64_t pointTotal,
                                          int64_t ratingValue, int64_t overallScore, int64_t fighterScore) const;
  // The monthly win board (21) with score 0 and detail 2 replaced by the value (0 in mode 1);
  // for the own record only.
  RankingUploadRequest* BuildMonthlyDetailRequest(void* buffer, bool own, int32_t mode, int64_t value) const;
  // "POINT" (43) with the 64-bit score.
  RankingUploadRequest* BuildPointRequest(void* buffer, int64_t score) const;

 private:
  RankingUploadRequest* Build(void* buffer, int32_t mainBoard, uint32_t totalLow, uint32_t totalHigh, int32_t fighter,
                              int32_t settingsIndex) const;
};

GAMESTEAM_CRanking* GAME_CreateRanking();
// Board 24 + category (23 for a negative category); the Ex form 65 + category (64).
int32_t GAME_GetRankingCategoryBoard(int32_t category);
int32_t GAME_GetRankingCategoryBoardEx(int32_t category);
