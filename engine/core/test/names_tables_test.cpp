/*
 * Checks fixed-size name buffers and a table that owns objects made by a factory. Each Item logs
 * its id when destroyed, and ids follow creation order, so the log shows what the table deleted
 * and in what order. Marks record a fill level that FreeToMark later returns to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/name_buffer.h"
#include "engine/core/ptr_table.h"

namespace {

TEST(NameBuffer, TruncatesAndZeroFills) {
  VX_String32 s;
  s.Assign("0123456789012345678901234567890123456789");
  EXPECT_EQ(std::strlen(s.c_str()), 31u);
  EXPECT_EQ(s.text[31], 0);
  s.Assign("ab");
  // The old text past the new end is zeroed too, which lets whole buffers be compared with memcmp
  // as below.
  for (size_t i = 2; i < sizeof(s.text); ++i) ASSERT_EQ(s.text[i], 0) << i;
  VX_String32 t;
  t.Copy("ab");
  EXPECT_EQ(std::memcmp(&s, &t, sizeof(s)), 0);
  s.Assign(nullptr);
  EXPECT_EQ(s.text[0], 0);
}

TEST(NameBuffer, AppendCutsAt63) {
  VX_String64 s;
  s.Assign(std::string(60, 'x').c_str());
  s.Append("abcdef");
  // 60 characters leave room for three more before the closing zero at index 63.
  EXPECT_EQ(std::string(s.c_str()), std::string(60, 'x') + "abc");
  EXPECT_EQ(s.text[63], 0);
}

// Shared between tests, so a test that reads it clears it first.
std::vector<int> g_deleted;

struct Item {
  explicit Item(int i) : id(i) {}
  virtual ~Item() { g_deleted.push_back(id); }
  int id;
};

struct ItemFactory : VX_Factory<Item> {
  int next = 0;
  int calls = 0;
  Item* Create() override {
    ++calls;
    return new Item(next++);
  }
};

TEST(PtrTable, CapacityIsCheckedBeforeTheFactoryIsCalled) {
  VX_PtrTable<Item> table;
  table.Create(2);
  ItemFactory f;
  uint32_t index = 99;
  EXPECT_EQ(table.Add(&f, &index), 1);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(table.Add(&f, &index), 1);
  EXPECT_EQ(table.Add(&f, &index), 0);
  // The full table refused before calling Create, so no object is left without an owner.
  EXPECT_EQ(f.calls, 2);
  EXPECT_EQ(table.Put(nullptr, &index), 0);
  EXPECT_EQ(table.Get(2), nullptr);
  EXPECT_EQ(table.Get(1)->id, 1);
}

TEST(PtrTable, FreeToMarkDeletesNewestFirst) {
  g_deleted.clear();
  VX_PtrTable<Item> table;
  table.Create(10);
  ItemFactory f;
  uint32_t index;
  for (int i = 0; i < 5; ++i) table.Add(&f, &index);
  // The mark is taken at five entries, so the three added next, items 5 to 7, are the ones freed.
  table.SetMark(0);
  for (int i = 0; i < 3; ++i) table.Add(&f, &index);
  table.FreeToMark(0);
  EXPECT_EQ(g_deleted, (std::vector<int>{7, 6, 5}));
  EXPECT_EQ(table.Count(), 5u);
  table.FreeToMark(0);
  EXPECT_EQ(g_deleted.size(), 3u);
  EXPECT_EQ(table.Replace(&f, 4), 1);
  EXPECT_EQ(table.Get(4)->id, 8);
  // With five entries the last index is 4; Replace swaps an existing entry and does not append.
  EXPECT_EQ(table.Replace(&f, 5), 0);
  g_deleted.clear();
  table.Clear();
  EXPECT_EQ(g_deleted, (std::vector<int>{8, 3, 2, 1, 0}));
}

TEST(PtrTable, CreatedAgainAtItsCapacityDeletesEveryEntryNewestFirstAndFillsFromZero) {
  g_deleted.clear();
  VX_PtrTable<Item> table;
  table.Create(10);
  ItemFactory f;
  uint32_t index;
  for (int i = 0; i < 6; ++i) table.Add(&f, &index);
  table.SetMark(1);
  table.FreeToMark(1);
  EXPECT_EQ(table.Replace(&f, 2), 1);  // entry 2 becomes item 6
  for (int i = 0; i < 2; ++i) table.Add(&f, &index);
  g_deleted.clear();
  table.Create(10);
  // Deletion goes by position, not by age: item 6 replaced entry 2, so it goes between items 3 and
  // 1.
  EXPECT_EQ(g_deleted, (std::vector<int>{8, 7, 5, 4, 3, 6, 1, 0}));
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.GetMark(1), 0u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(table.Get(i), nullptr) << i;
  EXPECT_EQ(table.Add(&f, &index), 1);
  EXPECT_EQ(index, 0u);
  table.Create(10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(table.Add(&f, &index), 1) << i;
  EXPECT_EQ(table.Add(&f, &index), 0);
}

}  // namespace
