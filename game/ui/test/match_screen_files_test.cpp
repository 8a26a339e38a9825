// The match screens' unpack step: a plain archive stays as it was read, a compressed one is
// inflated, and a damaged one leaves an empty slot with no file error behind.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "game/ui/match_screen_files.h"
#include "tools/kit/pac.h"

namespace {

constexpr uint32_t kSlot = 186;

void Store(const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(kSlot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(kSlot), bytes.data(), bytes.size());
}

TEST(MatchScreenFiles, PlainAndCompressedPacksReadAndADamagedOneIsDropped) {
  const kit::Bytes archive = kit::WritePac({{"a.hip", kit::Bytes(8, 1)}, {"b.hip", kit::Bytes(8, 2)}});
  kit::Bytes damaged = kit::WriteCompressedPac(archive);
  damaged.resize(damaged.size() - 4);
  struct Case {
    const char* what;
    kit::Bytes bytes;
    uint32_t entries;
  } cases[] = {{"plain", archive, 2}, {"compressed", kit::WriteCompressedPac(archive), 2}, {"damaged", damaged, 0}};
  for (const Case& c : cases) {
    Store(c.bytes);
    match_files::UnpackSlot(kSlot);
    EXPECT_EQ(match_files::SlotArchive(kSlot).GetCount(), c.entries) << c.what;
    EXPECT_EQ(VX_FileRequestQueue::Get()->ErrorCode, 0u) << c.what;
    GAME_GetFileSlotTable()->Free(kSlot);
  }
}

}  // namespace
