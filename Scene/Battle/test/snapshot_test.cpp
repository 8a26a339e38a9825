// A battle snapshot's refusals on a live object manager: a restore into a later battle,
// even one whose pools stand where the saved battle's stood, and a restore that would hand
// an object back a particle group, model or palette it no longer holds.
#include "Scene/Battle/test/snapshot_fixture.h"

#include <gtest/gtest.h>

#include <string>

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

// After the save an object's particle group, model or palette changed: the restore is
// refused, naming the slot, and puts nothing back; with the handle as it was saved, the same
// snapshot is taken again.
TEST_F(SnapshotTest, ARestoreIsRefusedWhenAnObjectsPresentationHandlesChanged) {
  struct Case {
    const char* name;
    bool fighter;  // fighter 0, or an effect it made
    void (*shift)(OBJ_CBase& o, int by);
  };
  const Case cases[] = {
      {"particle group", false, [](OBJ_CBase& o, int by) { o.attachedParticle += by; }},
      {"model", false, [](OBJ_CBase& o, int by) { o.attachedModel += by; }},
      {"model instance", false, [](OBJ_CBase& o, int by) { o.attachedModelInstance += by; }},
      {"palette", false, [](OBJ_CBase& o, int by) { o.paletteSlot += by; }},
      {"second palette", false, [](OBJ_CBase& o, int by) { o.paletteSlot2 += by; }},
      {"particle ownership", false, [](OBJ_CBase& o, int) { o.featureFlags ^= OBJ_CBase::kFeatureOwnsParticle; }},
      {"fighter's palette", true, [](OBJ_CBase& o, int by) { o.paletteSlot += by; }},
  };
  OBJ_CBase* effect = Spawn(Fighter(0));
  ASSERT_NE(effect, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OBJ_CBase& o = c.fighter ? *Fighter(0) : *effect;
    BattleSnapshot snapshot;
    ASSERT_TRUE(snapshot.Save()) << snapshot.Error();
    manager->nextSerial += 5;
    const uint32_t serial = manager->nextSerial;
    c.shift(o, 1);
    EXPECT_FALSE(snapshot.Restore());
    EXPECT_EQ(snapshot.Error(),
              "object slot " + std::to_string(o.slotIndex) + "'s particles, model or palettes changed since the save");
    EXPECT_EQ(manager->nextSerial, serial);
    c.shift(o, -1);
    EXPECT_TRUE(snapshot.Restore()) << snapshot.Error();
    EXPECT_EQ(manager->nextSerial, serial - 5);
  }
}

}  // namespace
