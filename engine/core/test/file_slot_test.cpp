/*
 * Checks three holders of engine state: numbered slots that own file bytes, a pool that finds
 * unused handles, and the manager's two name tables. The slot and pool tests build local objects,
 * while the name test uses the manager that GAME_GetHandleListManager returns. Names have to pass
 * through Rehash before a lookup can find them, and a pool slot stays free until MarkUsed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/file_slot_table.h"
#include "engine/core/handle_pool.h"

namespace {

TEST(FileSlotTable, SlotsHoldZeroedBuffersAndRefuseNumbersPastTheTable) {
  GAME_CFileSlotTable table;
  // The table takes slots 0 to 299, so 300 is the first number refused.
  EXPECT_EQ(table.Store(300, 10), 0);
  EXPECT_EQ(table.GetBuffer(300), nullptr);
  EXPECT_EQ(table.GetSize(300), 0u);
  EXPECT_EQ(table.Free(300), 0);
  EXPECT_EQ(table.FindByBuffer(nullptr), GAME_CFileSlotTable::kNoSlot);  // though every slot is empty

  ASSERT_EQ(table.Store(7, 64), 1);
  EXPECT_EQ(table.GetSize(7), 64u);
  EXPECT_EQ(std::vector<uint8_t>(table.GetBuffer(7), table.GetBuffer(7) + 64), std::vector<uint8_t>(64, 0));
  EXPECT_EQ(table.FindByBuffer(table.GetBuffer(7)), 7u);
  int local = 0;
  EXPECT_EQ(table.FindByBuffer(&local), GAME_CFileSlotTable::kNoSlot);

  ASSERT_EQ(table.Store(8, 0), 1);  // an empty file still has its slot
  EXPECT_NE(table.GetBuffer(8), nullptr);
  EXPECT_EQ(table.GetSize(8), 0u);
}

TEST(FileSlotTable, ASlotKeepsItsBufferForAFileThatFitsAndZeroesIt) {
  GAME_CFileSlotTable table;
  ASSERT_EQ(table.Store(9, 64), 1);
  uint8_t* first = table.GetBuffer(9);
  // Filling with 0xAB first means the zeros read later can come only from the second Store.
  std::memset(first, 0xAB, 64);
  ASSERT_EQ(table.Store(9, 32), 1);
  EXPECT_EQ(table.GetBuffer(9), first);
  EXPECT_EQ(table.GetSize(9), 32u);
  EXPECT_EQ(table.GetCapacity(9), 64u);
  EXPECT_EQ(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(32, 0));
  // Resize is limited by the capacity of 64, not by the current size of 32.
  EXPECT_EQ(table.Resize(9, 65), 0);
  EXPECT_EQ(table.Resize(9, 64), 1);
  ASSERT_EQ(table.Store(9, 65), 1);  // too large: a new buffer
  EXPECT_EQ(table.GetSize(9), 65u);
  EXPECT_EQ(std::vector<uint8_t>(table.GetBuffer(9), table.GetBuffer(9) + 65), std::vector<uint8_t>(65, 0));
  table.Free(9);
  EXPECT_EQ(table.GetCapacity(9), 0u);
  // Size 0 would fit a capacity of 0, so the refusal comes from the slot having no buffer.
  EXPECT_EQ(table.Resize(9, 0), 0);
}

TEST(FileSlotTable, FreeingSceneSlotsKeepsTheLowSlots) {
  GAME_CFileSlotTable table;
  // 121 and 122 sit on either side of the boundary: scene slots begin at 122.
  for (uint32_t n : {0u, 121u, 122u, 299u}) ASSERT_EQ(table.Store(n, 4), 1);
  EXPECT_EQ(table.FreeSceneSlots(), 1);
  EXPECT_NE(table.GetBuffer(0), nullptr);
  EXPECT_NE(table.GetBuffer(121), nullptr);
  EXPECT_EQ(table.GetBuffer(122), nullptr);
  EXPECT_EQ(table.GetBuffer(299), nullptr);
  EXPECT_EQ(table.GetSize(122), 0u);
}

// The release hook below captures nothing, so it records through this namespace-level vector.
std::vector<uint32_t> released;

TEST(HandlePool, AllocFindsFreeSlotsRoundRobinAndReleaseResetsTheInstance) {
  GAME_CHandlePool pool;
  EXPECT_EQ(pool.Init(0), 0);
  ASSERT_EQ(pool.Init(3), 1);
  pool.MarkUsed(0);
  pool.MarkUsed(1);
  EXPECT_EQ(pool.Alloc(), 2);
  EXPECT_EQ(pool.Alloc(), 2);  // the cursor wrapped to 0 and slot 2 is still unmarked
  uint32_t index = 41;
  EXPECT_EQ(pool.Set(2, &index), 1);
  EXPECT_EQ(pool.Set(3, &index), 0);
  pool.MarkUsed(2);
  EXPECT_EQ(pool.Alloc(), -1);
  EXPECT_EQ(*pool.Get(2), 41u);
  // An index past the pool answers slot 0's entry rather than null, so the result cannot reveal a
  // bad index.
  EXPECT_EQ(pool.Get(99), pool.Get(0));

  pool.SetReleaseHook([](uint32_t tableIndex) { released.push_back(tableIndex); });
  EXPECT_EQ(pool.Release(2), 1);
  EXPECT_EQ(pool.Release(3), 0);
  // The hook receives the stored value 41, not slot number 2, and the refused Release(3) adds
  // nothing.
  EXPECT_EQ(released, std::vector<uint32_t>{41});
  EXPECT_EQ(pool.Alloc(), 2);
}

TEST(HandleListManager, ClearNamesEmptiesBothNameTables) {
  GAME_HandleListManager* manager = GAME_GetHandleListManager();
  manager->GetModelNames()->InsertName("stage.mua", 1);
  manager->GetEffectNames()->InsertName("spark.mua", 2);
  manager->GetModelNames()->Rehash();
  manager->GetEffectNames()->Rehash();
  EXPECT_EQ(manager->GetModelNames()->FindValue("stage.mua"), 1);
  manager->ClearNames();
  EXPECT_EQ(manager->GetModelNames()->FindValue("stage.mua"), -1);
  EXPECT_EQ(manager->GetEffectNames()->FindValue("spark.mua"), -1);
}

}  // namespace
