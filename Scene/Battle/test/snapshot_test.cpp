// A battle snapshot's refusals on a live object manager: a restore into a later battle,
// even one whose pools stand where the saved battle's stood.
#include "Scene/Battle/test/snapshot_fixture.h"

#include <gtest/gtest.h>

#include "Scene/Battle/test/object_fixture.h"

namespace {

using SnapshotTest = ObjectTest;

// Battle 2 starts over battle 1's pools (the same addresses) or after battle 1 was torn
// down (new pools, wherever they land): either way the snapshot of battle 1 is refused, and
// the running battle is left as it is.
TEST_F(SnapshotTest, ARestoreIntoALaterBattleIsRefused) {
  for (const bool tornDown : {false, true}) {
    SCOPED_TRACE(tornDown ? "torn down" : "same pools");
    BattleSnapshot snapshot;
    ASSERT_TRUE(snapshot.Save()) << snapshot.Error();
    ASSERT_TRUE(snapshot.Restore()) << snapshot.Error();
    const OBJ_CBase* pool = manager->pool.get();
    const uint32_t battle = manager->BattleNumber();
    if (tornDown) manager->ReleaseAll();
    StartBattle();
    EXPECT_EQ(manager->BattleNumber(), battle + 1);
    if (!tornDown) {
      EXPECT_EQ(manager->pool.get(), pool);
    }
    OBJ_CBase* effect = Spawn(Fighter(0));
    ASSERT_NE(effect, nullptr);
    const auto state = effect->poolState;
    const uint32_t serial = manager->nextSerial;
    ASSERT_FALSE(snapshot.Restore());
    EXPECT_EQ(snapshot.Error(), "another battle runs");
    EXPECT_EQ(effect->poolState, state);
    EXPECT_EQ(manager->nextSerial, serial);
  }
}

}  // namespace
