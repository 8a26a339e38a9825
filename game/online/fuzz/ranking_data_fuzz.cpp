// Arbitrary bytes as the board data file "ksrd.dat" (first byte even) or as downloaded
// board entries in the hub's wire form (first byte odd): a file is taken only at its exact
// size and then merges any request without leaving the table; an entry becomes a result
// record whose name always ends inside the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/online/ranking_board_file.h"
#include "game/online/ranking_boards.h"
#include "game/online/ranking_platform.h"
#include "host/online/protocol.h"
#include "host/online/wire.h"

namespace {

void FuzzBoardFile(const uint8_t* data, size_t size) {
  RankingBoardFile file;
  if (RankingBoardFile::Parse(data, size, &file)) return;
  if (size != RankingBoardFile::kSize) abort();
  std::vector<uint8_t> back(RankingBoardFile::kSize);
  file.Serialize(back.data());
  if (std::memcmp(back.data(), data, size) != 0) abort();
  // A request built from the file's own bytes: every board number the writer accepts.
  RankingUploadRequest request{};
  request.boardCount = RankingUploadRequest::kMaxBoards;
  for (uint32_t i = 0; i < request.boardCount; ++i) {
    request.boards[i].number = 1 + data[8 + i] % (GAME_CRankingBoard::kCount - 1);
    std::memcpy(&request.blocks[i], data + 64 + i * sizeof request.blocks[i], sizeof request.blocks[i]);
  }
  file.StartPeriods(uint32_t(data[0]) << 24 | data[1]);
  file.MergeInto(&request);
  file.Store(request);
}

void FuzzEntries(const uint8_t* data, size_t size) {
  host::online::WireReader r(data, size);
  host::online::BoardEntry entry;
  while (host::online::ReadBoardEntry(r, &entry)) {
    RankingEntry record;
    ranking::ToResultRecord(entry, &record);
    if (record.name[std::size(record.name) - 1] != 0) abort();
    if (record.userId != entry.user || record.fileHandle != entry.file) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool defined = (GAME_CRankingBoard::SetDefinitions(), true);
  (void)defined;
  if (size == 0) return 0;
  if (data[0] & 1) FuzzEntries(data + 1, size - 1);
  else FuzzBoardFile(data + 1, size - 1);
  return 0;
}
