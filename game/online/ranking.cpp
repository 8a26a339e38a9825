#include "game/online/ranking.h"

#include <cstring>

namespace {

constexpr int32_t kRankingFighters = 19;

VXSTEAM_CRankingReader* installedReader = nullptr;
VXSTEAM_CRankingWriter* installedWriter = nullptr;

}  // namespace

VXSTEAM_CRankingReader* VXSTEAM_CRankingReader::Get() {
  static VXSTEAM_CRankingReader offline;
  return installedReader ? installedReader : &offline;
}

void VXSTEAM_CRankingReader::Install(VXSTEAM_CRankingReader* reader) { installedReader = reader; }

VXSTEAM_CRankingWriter* VXSTEAM_CRankingWriter::Get() {
  static VXSTEAM_CRankingWriter offline;
  return installedWriter ? installedWriter : &offline;
}

void VXSTEAM_CRankingWriter::Install(VXSTEAM_CRankingWriter* writer) { installedWriter = writer; }

RankingReadRequest* GAMESTEAM_CRanking::SetBoard(RankingReadRequest* request, int32_t board) const {
  request->board = board;
  return request;
}

RankingUploadRequest* GAMESTEAM_CRanking::Build(void* buffer, int32_t mainBoard, uint32_t totalLow,
                                                uint32_t totalHigh, int32_t fighter, int32_t settingsIndex) const {
  if (fighter < 0 || fighter >= kRankingFighters) return nullptr;
  auto* request = static_cast<RankingUploadRequest*>(std::memset(buffer, 0, sizeof(RankingUploadRequest)));
  // The platform's boards keep signed scores; the total is capped far below the sign bit.
  const int64_t total = int64_t(uint64_t(totalHigh) << 32 | totalLow);
  const int32_t boards[2] = {mainBoard, mainBoard + 1 + fighter};
  request->boardCount = 2;
  for (uint32_t i = 0; i < 2; ++i) {
    request->boards[i].number = boards[i];
    RankingUploadRequest::Block& block = request->blocks[i];
    block.score = total / int64_t(ranking::kScoreUnit);
    block.details[0] = fighter;
    block.details[1] = settingsIndex;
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

GAMESTEAM_CRanking* GAME_CreateRanking() { return new GAMESTEAM_CRanking(); }

int32_t GAME_GetRankingCategoryBoard(int32_t category) {
  return category < 0 ? ranking::kMainScoreBoard : ranking::kMainScoreBoard + 1 + category;
}

int32_t GAME_GetRankingCategoryBoardEx(int32_t category) {
  return category < 0 ? ranking::kMainVariantBoard : ranking::kMainVariantBoard + 1 + category;
}
