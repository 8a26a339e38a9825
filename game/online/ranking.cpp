/*
 * Fills leaderboard upload requests in a buffer the caller provides, holds the installed board
 * reader and writer, and maps categories to board numbers. The request builders zero the buffer
 * first and then fill `boards` and `blocks` in parallel, so index i means the same board in both.
 * The pointer they return is the caller's own buffer, or null when the upload is refused, in which
 * case the buffer was not touched. The `add` and `replace` marks set here decide how
 * RankingBoardFile::MergeInto joins a detail with the stored one.
 */
#include "game/online/ranking.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int32_t kRankingFighters = 19;

VX_CRankingReader* installedReader = nullptr;
VX_CRankingWriter* installedWriter = nullptr;

}  // namespace

// Falls back to a plain base object until a reader is installed, so callers never get null.
// Installing null returns to that fallback. The installed pointer is borrowed, so it must outlive
// its use here.
VX_CRankingReader* VX_CRankingReader::Get() {
  static VX_CRankingReader offline;
  return installedReader ? installedReader : &offline;
}

void VX_CRankingReader::Install(VX_CRankingReader* reader) { installedReader = reader; }

VX_CRankingWriter* VX_CRankingWriter::Get() {
  static VX_CRankingWriter offline;
  return installedWriter ? installedWriter : &offline;
}

void VX_CRankingWriter::Install(VX_CRankingWriter* writer) { installedWriter = writer; }

RankingReadRequest* GAMESTEAM_CRanking::SetBoard(RankingReadRequest* request, int32_t board) const {
  request->board = board;
  return request;
}

RankingUploadRequest* GAMESTEAM_CRanking::Build(void* buffer, int32_t mainBoard, uint32_t totalLow,
                                                uint32_t totalHigh, int32_t fighter, int32_t settingsIndex) const {
  // The limit also protects the numbering: from main board 23, fighter 18 lands on 42, and a
  // fighter 19 would land on 43, the point board.
  if (fighter < 0 || fighter >= kRankingFighters) return nullptr;
  auto* request = static_cast<RankingUploadRequest*>(std::memset(buffer, 0, sizeof(RankingUploadRequest)));
  // The platform's boards keep signed scores; the total is capped far below the sign bit.
  const int64_t total = int64_t(uint64_t(totalHigh) << 32 | totalLow);
  // Fighter 5 in the score mode uploads to 23 and 29, with the same score on both.
  const int32_t boards[2] = {mainBoard, mainBoard + 1 + fighter};
  request->boardCount = 2;
  for (uint32_t i = 0; i < 2; ++i) {
    request->boards[i].number = boards[i];
    RankingUploadRequest::Block& block = request->blocks[i];
    // Whole units only: a total of 1,234,567 is sent as 12 and the remainder is dropped.
    block.score = total / int64_t(ranking::kScoreUnit);
    block.details[0] = fighter;
    block.details[1] = settingsIndex;
    // Marks both details as replacing the stored ones; without the marks a merge would put the old
    // fighter and settings back.
    block.replace[0] = block.replace[1] = 1;
  }
  return request;
}

RankingUploadRequest* GAMESTEAM_CRanking::BuildScoreRequest(void* buffer, int32_t, uint32_t totalLow,
                                                            uint32_t totalHigh, int32_t fighter, int32_t settingsIndex,
                                                            uint32_t) const {
  return Build(buffer, ranking::kMainScoreBoard, totalLow, totalHigh, fighter, settingsIndex);
}

RankingUploadRequest* GAMESTEAM_CRanking::BuildVariantRequest(void* buffer, int32_t, uint32_t totalLow,
                                                              uint32_t totalHigh, int32_t fighter,
                                                              int32_t settingsIndex, uint32_t) const {
  return Build(buffer, ranking::kMainVariantBoard, totalLow, totalHigh, fighter, settingsIndex);
}

RankingUploadRequest* GAMESTEAM_CRanking::BuildMatchRequest(void* buffer, bool own, int32_t fighter, bool won,
                                                            uint64_t pointTotal, int64_t ratingValue,
                                                            int64_t overallScore, int64_t fighterScore) const {
  if (!own) return nullptr;
  // Unlike Build, a bad fighter does not stop the upload, because the overall boards still need
  // the match.
  if (fighter < 0 || fighter >= kRankingFighters) fighter = 0;
  auto* request = static_cast<RankingUploadRequest*>(std::memset(buffer, 0, sizeof(RankingUploadRequest)));
  // Appends one board and its block under the same index. It relies on the memset above having set
  // boardCount to 0.
  const auto add = [request](int32_t board, int64_t score) -> RankingUploadRequest::Block& {
    const uint32_t i = request->boardCount++;
    request->boards[i].number = board;
    request->blocks[i].score = score;
    return request->blocks[i];
  };
  add(43, int64_t(pointTotal));
  RankingUploadRequest::Block& overall = add(44, overallScore);
  overall.details[0] = ratingValue;
  overall.replace[0] = 1;
  add(45 + fighter, fighterScore);
  // A win sends score 1 and detail 0, a loss score 0 and detail 1; with `add` set, merging turns
  // the two into running win and loss counts. Fighter 18 reaches board 20, just below the monthly
  // board.
  for (int32_t board : {1, 2 + fighter, 21, 22}) {
    RankingUploadRequest::Block& wins = add(board, won ? 1 : 0);
    wins.details[0] = won ? 0 : 1;
    wins.add[0] = 1;
  }
  return request;
}

RankingUploadRequest* GAMESTEAM_CRanking::BuildMonthlyDetailRequest(void* buffer, bool own, int32_t mode,
                                                                    int64_t value) const {
  if (!own) return nullptr;
  auto* request = static_cast<RankingUploadRequest*>(std::memset(buffer, 0, sizeof(RankingUploadRequest)));
  request->boardCount = 1;
  request->boards[0].number = 21;
  // Mode 1 sends 0 with `replace` still set, so it overwrites the stored detail with zero instead
  // of keeping it. The score stays 0, so merging leaves the win count as it was.
  request->blocks[0].details[2] = mode == 1 ? 0 : value;
  request->blocks[0].replace[2] = 1;
  return request;
}

RankingUploadRequest* GAMESTEAM_CRanking::BuildPointRequest(void* buffer, int64_t score) const {
  auto* request = static_cast<RankingUploadRequest*>(std::memset(buffer, 0, sizeof(RankingUploadRequest)));
  request->boardCount = 1;
  request->boards[0].number = 43;
  request->blocks[0].score = score;
  return request;
}

// The object comes from new and belongs to the caller.
GAMESTEAM_CRanking* GAME_CreateRanking() { return new GAMESTEAM_CRanking(); }

int32_t GAME_GetRankingCategoryBoard(int32_t category) {
  return category < 0 ? ranking::kMainScoreBoard : ranking::kMainScoreBoard + 1 + category;
}

int32_t GAME_GetRankingCategoryBoardEx(int32_t category) {
  return category < 0 ? ranking::kMainVariantBoard : ranking::kMainVariantBoard + 1 + category;
}
