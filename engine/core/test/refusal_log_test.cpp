#include "engine/core/refusal_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/fatal_error.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"

namespace {

std::string ReadLog() {
  std::ifstream in("assert.txt");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RefusalLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_SetMainThread();
    VX_ResetErrorLog();
    std::remove("assert.txt");
  }
  void TearDown() override { GAME_GetFileSlotTable()->Free(kSlot); }
  static constexpr uint32_t kSlot = 200;
};

TEST_F(RefusalLogTest, EachPathIsLoggedOnceWithForwardSlashesAndCountedAfter) {
  EXPECT_EQ(VX_LogRefusal("data\\char\\char_pk_scr.pac", "cannot be found"), 1);
  EXPECT_EQ(VX_LogRefusal("data/char/char_pk_scr.pac", "a reason of %s", "another kind"), 0);
  EXPECT_EQ(VX_LogRefusal("Save/kssave.dat", "not a save: %s", "its tag is not \"Save\""), 1);
  EXPECT_EQ(ReadLog(),
            "data/char/char_pk_scr.pac: cannot be found\n"
            "Save/kssave.dat: not a save: its tag is not \"Save\"\n");
  EXPECT_EQ(VX_RefusalCount("data/char/char_pk_scr.pac"), 2u);
  EXPECT_EQ(VX_RefusalCount("data/char/other.pac"), 0u);
  // A new run of the log logs afresh.
  VX_ResetErrorLog();
  EXPECT_EQ(VX_RefusalCount("data/char/char_pk_scr.pac"), 0u);
  EXPECT_EQ(VX_LogRefusal("data/char/char_pk_scr.pac", "cannot be found"), 1);
  EXPECT_EQ(ReadLog(), "data/char/char_pk_scr.pac: cannot be found\n");
}

// A reader that only sees bytes is named by the slot that holds them, also for bytes deep
// inside the slot's buffer; bytes of no slot are logged by the reason alone, once per text.
TEST_F(RefusalLogTest, BytesAreNamedByTheirSlot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(kSlot, 64), 1);
  slots->SetName(kSlot, "data/etc/cockpit.pac");
  const VX_PacArchive zeros(slots->GetBuffer(kSlot), 64);
  EXPECT_FALSE(zeros.IsOpen()) << "a pack of zeros is refused, not taken as empty";
  VX_LogDataRefusal(slots->GetBuffer(kSlot) + 63, "its last byte");
  const uint8_t loose[40] = {};
  const VX_PacArchive unnamed(loose, sizeof(loose));
  const VX_PacArchive again(loose, sizeof(loose));
  EXPECT_EQ(ReadLog(),
            "data/etc/cockpit.pac: not a packed archive: it does not begin with FPAC\n"
            "not a packed archive: it does not begin with FPAC\n");
  EXPECT_EQ(VX_RefusalCount("data/etc/cockpit.pac"), 2u);
  // Storing a new file in the slot forgets the old name.
  ASSERT_EQ(slots->Store(kSlot, 64), 1);
  EXPECT_STREQ(slots->NameOf(slots->GetBuffer(kSlot)), "");
}

}  // namespace
