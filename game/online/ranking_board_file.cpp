/*
 * Keeps running totals for the boards in a fixed-size little-endian image and joins them with
 * uploads. StartPeriods comes first, so that last month's or last week's totals are not carried
 * on; MergeInto then turns an upload's increments into new totals, and Store keeps those. A
 * request must be merged exactly once before it is stored: a second merge would count the stored
 * totals twice, and none would overwrite them with the bare increments.
 */
#include "game/online/ranking_board_file.h"

#include <cstring>

#include "game/online/ranking_boards.h"
#include "game/online/ranking_calendar.h"

namespace {

uint32_t LoadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t LoadU64(const uint8_t* p) { return LoadU32(p) | uint64_t(LoadU32(p + 4)) << 32; }
void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void StoreU64(uint8_t* p, uint64_t v) {
  StoreU32(p, uint32_t(v));
  StoreU32(p + 4, uint32_t(v >> 32));
}

// Whether a board's uploads add to the running totals.
bool AddsUp(int32_t number) {
  // A number without a board counts as not adding up, so callers skip it before they index
  // `records` with it.
  const GAME_CRankingBoard* board = GAME_CRankingBoard::Get(number);
  return board && !(board->kind & GAME_CRankingBoard::kAbsolute);
}

}  // namespace

const char* RankingBoardFile::Parse(const uint8_t* data, size_t size, RankingBoardFile* out) {
  // This one check covers the reads below: 8 bytes of stamps and 128 records of 72 bytes make
  // 9,224. On a mismatch `out` is left unchanged; success answers null.
  if (!data || size != kSize) return "ksrd.dat is not 9,224 bytes long";
  out->weeklyStamp = LoadU32(data);
  out->monthlyStamp = LoadU32(data + 4);
  const uint8_t* p = data + 8;
  for (Record& r : out->records) {
    r.score = LoadU64(p);
    // p moves before each load, so it ends on the last detail, and the step after the loop takes
    // it to the next record. Serialize has to walk the same way.
    for (uint64_t& d : r.details) d = LoadU64(p += 8);
    p += 8;
  }
  return nullptr;
}

void RankingBoardFile::Serialize(uint8_t* out) const {
  StoreU32(out, weeklyStamp);
  StoreU32(out + 4, monthlyStamp);
  uint8_t* p = out + 8;
  for (const Record& r : records) {
    StoreU64(p, r.score);
    for (uint64_t d : r.details) StoreU64(p += 8, d);
    p += 8;
  }
}

bool RankingBoardFile::StartPeriods(uint32_t now) {
  // Both answers are taken before either stamp moves. The result tells the caller whether the
  // stamps, and with them the data to save, have changed.
  const bool month = ranking_calendar::IsNewMonth(monthlyStamp, now);
  const bool week = ranking_calendar::IsNewWeek(weeklyStamp, now);
  for (int32_t n = 0; n < GAME_CRankingBoard::kCount; ++n) {
    const GAME_CRankingBoard* board = GAME_CRankingBoard::Get(n);
    const uint32_t kind = board ? board->kind : 0;
    if ((month && (kind & GAME_CRankingBoard::kMonthly)) || (week && (kind & GAME_CRankingBoard::kWeekly)))
      records[n] = Record{};
  }
  if (month) monthlyStamp = now;
  if (week) weeklyStamp = now;
  return month || week;
}

void RankingBoardFile::MergeInto(RankingUploadRequest* request) const {
  for (uint32_t i = 0; i < request->boardCount; ++i) {
    const int32_t number = request->boards[i].number;
    if (!AddsUp(number)) continue;
    RankingUploadRequest::Block& block = request->blocks[i];
    const Record& stored = records[number];
    // Added as unsigned values, which cannot overflow in the signed sense. Ten stored wins and an
    // upload of 1 send 11.
    block.score = int64_t(stored.score + uint64_t(block.score));
    for (int k = 0; k < 8; ++k) {
      // Three cases: an added detail sums (4 stored losses and 1 give 5), a replaced one goes out
      // as uploaded, and an unmarked one takes the stored value so that the upload does not wipe
      // it.
      if (block.add[k]) block.details[k] = int64_t(stored.details[k] + uint64_t(block.details[k]));
      else if (!block.replace[k]) block.details[k] = int64_t(stored.details[k]);
    }
  }
}

void RankingBoardFile::Store(const RankingUploadRequest& request) {
  for (uint32_t i = 0; i < request.boardCount; ++i) {
    const int32_t number = request.boards[i].number;
    if (!AddsUp(number)) continue;
    Record& r = records[number];
    // Overwrites instead of adding, since a merged block already holds the full total.
    r.score = uint64_t(request.blocks[i].score);
    for (int k = 0; k < 8; ++k) r.details[k] = uint64_t(request.blocks[i].details[k]);
  }
}
