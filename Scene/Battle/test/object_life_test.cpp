// The battle object's default state, initialisation from a creation request, colour
// records, finalize and release, and its assertion report.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/color.h"
#include "engine/core/file_slot_table.h"

namespace {

using ObjectLifeTest = ObjectTest;

// The rows cover what ResetState leaves behind; parent and owner are still empty here because they
// are first filled by Init.
TEST_F(ObjectLifeTest, DefaultStateIsInertWithItsDocumentedValues) {
  OBJ_CBase o;
  // Set to something other than the default so that the posX row proves ResetState writes the
  // field, not just that a new object happens to hold 0.
  o.posX = 5;
  o.ResetState();
  struct {
    const char* name;
    // 64 bits keep an unsigned 0xFFFFFFFF (4294967295) apart from a signed -1, so the rows also
    // pin the signedness of fields such as shadowColor and layerWord.
    int64_t got, want;
  } cases[] = {
      {"health", o.health, 10000},           {"maxHealth", o.maxHealth, 10000},
      {"facing", o.facing, 1},               {"xScale", o.xScale, 1000},
      {"yScale", o.yScale, 1000},            {"zScale", o.zScale, 1000},
      {"mainColor", o.mainColor.GetColor(), 0xFFFFFFFF},
      {"subColor", o.subColor.GetColor(), 0}, {"shadowColor", o.shadowColor, 0xFFFFFFFF},
      {"poolState", o.poolState, 0},         {"referenceCount", o.referenceCount, 0},
      {"recordBits", o.recordBits, 1},   {"pushWidth", o.pushWidth, 110},
      {"pushHeight", o.pushHeight, 188},     {"pushWidthOverride", o.pushWidthOverride, -1},
      {"landingBounce", o.landingBounce, -1},      {"layerWord", o.layerWord, -1},
      {"paletteColor", o.paletteColor, -1},  {"paletteSlot", o.paletteSlot, -1},
      {"maxHits", o.maxHits, 10},            {"homingPoint", o.homingPoint, 100},
      {"slowDivisor", o.slowDivisor, 100},   {"scaleFactor", o.scaleFactor, 1000},
      {"projectileDamageRate", o.projectileDamageRate, 100},
      {"armorDamageLimit", o.armorDamageLimit, 0x7fffffff},
      {"defenseRates[2]", o.defenseRates[2], 100}, {"defensePair[1]", o.defensePair[1], -1},
      {"posX", o.posX, 0},                   {"commandPairs[0].byte", o.commandPairs[0].byte, 0xFF},
      {"extraTextures[2].scaleX", o.extraTextures[2].scaleX, 1000},
      {"extraTextures[2].word", o.extraTextures[2].word, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_FALSE(o.parent);
  EXPECT_FALSE(o.owner);
}

// With no parent in the request, Init points parent, owner and paletteSource back at the object
// itself. These counted self-references explain the 3, and they must be dropped before the slot
// can be reused.
TEST_F(ObjectLifeTest, AnObjectWithoutParentIsItsOwnParentOwnerAndPaletteSource) {
  OBJ_CBase* o = Spawn(nullptr);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->referenceCount, 3u);
  EXPECT_EQ(o->parent.Get(), o);
  EXPECT_EQ(o->owner.Get(), o);
  EXPECT_EQ(o->paletteSource.Get(), o);
  EXPECT_FALSE(o->opponent);
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolCreated);
  EXPECT_EQ(o->serialId, 3u);  // after the two fighters'
  EXPECT_EQ(o->creationDepth, 0);
  EXPECT_EQ(o->team, 0);

  // Finalize drops all three: the count falls by 3.
  o->Finalize();
  EXPECT_EQ(o->referenceCount, 0u);
  // Finalized is not yet free: the slot becomes kPoolFree in the manager's ReleaseStep, and there
  // only once the count is 0.
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolFinalized);
}

// A child copies its fighter's actionSerial at creation, and a grandchild copies the child's
// inherited value instead of asking the fighter again. With 7 at the child's creation and 9 at the
// grandchild's, both hold 7, while owner still leads straight to the fighter.
TEST_F(ObjectLifeTest, ChildrenInheritTheFightersActionSerialThroughEveryGeneration) {
  OBJ_CCharBase* fighter = Fighter(0);
  fighter->actionSerial = 7;
  OBJ_CBase* child = Spawn(fighter);
  fighter->actionSerial = 9;  // the grandchild still compares against the child's serial
  OBJ_CBase* grandchild = Spawn(child);
  EXPECT_EQ(child->inheritedActionSerial, 7u);
  EXPECT_EQ(grandchild->inheritedActionSerial, 7u);
  EXPECT_EQ(child->owner.Get(), fighter);
  EXPECT_EQ(grandchild->owner.Get(), fighter);
  EXPECT_EQ(grandchild->parent.Get(), child);
  EXPECT_EQ(grandchild->creationDepth, 2);
}

// Each source of a value gets a different number here, so the results show which one Init took:
// the request, the parent, or an object the parent is linked to.
TEST_F(ObjectLifeTest, InitAppliesTheRequestInOrder) {
  OBJ_CCharBase* fighter = Fighter(0);
  OBJ_CCharBase* rival = Fighter(1);
  AssignObjectRef(fighter->opponent, rival);
  fighter->posX = 40000;
  fighter->posY = 3000;
  fighter->drawPriority = 5;
  fighter->drawDepth = 0.5f;
  OBJ_CBase* holder = Spawn(nullptr);
  holder->drawPriority = 100;
  holder->drawPriority2 = 7;
  holder->drawDepth = 0.25f;
  AssignObjectRef(fighter->links[OBJ_CBase::kDrawParent], holder);
  OBJ_CBase* facingRoot = Spawn(nullptr);
  facingRoot->facing = 0;
  fighter->facing = 1;
  AssignObjectRef(fighter->links[OBJ_CBase::kFacingParent], facingRoot);

  ObjectCreateParam param;
  param.player = 0;
  param.team = 1;
  param.kind = 19;
  param.parent = fighter;
  // With a reference point given, x and y play no part in the result: posX is the fighter's 40000,
  // not 40001, and posY is 0 although the fighter stands at 3000.
  param.x = 1;
  param.y = 2;
  param.referencePoint = 0x100 + 104;  // only the low byte counts: the foot on the ground
  OBJ_CBase* o = manager->CreateObject(param);
  EXPECT_EQ(o->posX, 40000);
  EXPECT_EQ(o->posY, 0);
  EXPECT_EQ(o->kind, 19);
  EXPECT_EQ(o->team, 1);
  EXPECT_EQ(o->opponent.Get(), rival);
  EXPECT_EQ(o->owner.Get(), fighter);
  EXPECT_EQ(o->paletteSource.Get(), o);
  // Draw values add up along the draw parent link: 5 from the fighter plus 100 from holder gives
  // 105, and the depth is 0.5 + 0.25 = 0.75.
  EXPECT_EQ(o->drawPriority, 105);
  EXPECT_EQ(o->drawPriority2, 7);
  EXPECT_FLOAT_EQ(o->drawDepth, 0.75f);
  // The fighter's own facing is 1; the 0 comes from facingRoot through the facing parent link.
  EXPECT_EQ(o->facing, 0u);  // the parent's root facing
  // Parent and owner count on the fighter this time, so just one self-reference is left, against 3
  // for an object without parent.
  EXPECT_EQ(o->referenceCount, 1u);  // its own palette source

  // With -1 there is no reference point and x and y are taken as they stand. The explicit facing 1
  // then wins over the root's 0.
  param.referencePoint = -1;
  param.facing = 1;
  OBJ_CBase* placed = manager->CreateObject(param);
  EXPECT_EQ(placed->posX, 1);
  EXPECT_EQ(placed->posY, 2);
  EXPECT_EQ(placed->facing, 1u);
}

TEST_F(ObjectLifeTest, TheCollisionPackComesFromTheScriptSetsSlot) {
  // An empty pack: the header alone, entry count 0, data area right after it.
  const uint8_t header[32] = {'F', 'P', 'A', 'C', 32};
  GAME_CFileSlotTable* files = GAME_GetFileSlotTable();
  // The buffer comes from the table's own allocator and is handed over by Adopt; from then on the
  // test gives it up only through Free(91).
  uint8_t* buffer = GAME_CFileSlotTable::AllocateBuffer(sizeof header);
  std::copy(std::begin(header), std::end(header), buffer);
  ASSERT_EQ(files->Adopt(91, buffer, sizeof header), 1);
  EXPECT_TRUE(Spawn(nullptr, 1)->collisionPack.IsOpen());  // player 1 runs script set 1
  EXPECT_FALSE(Spawn(nullptr, 0)->collisionPack.IsOpen());  // slot 83 is empty
  // Sends player 0 to script set 1 and so to slot 91, which shows that the pack is looked up
  // through scriptSetIndex and not by the player number.
  manager->scriptSetIndex[0] = 1;
  EXPECT_TRUE(Spawn(nullptr, 0)->collisionPack.IsOpen());
  // The lookup is made anew for an object created later, so an emptied slot shows at once. Freeing
  // it also leaves the table as the test found it.
  files->Free(91);
  EXPECT_FALSE(Spawn(nullptr, 1)->collisionPack.IsOpen());
}

TEST_F(ObjectLifeTest, FinalizeRunsItsHooksBeforeTheReferencesGo) {
  // A local object outside the pool: Init and Finalize are called by hand, while the work buffers
  // are still counted by the manager.
  struct Watcher : OBJ_CBase {
    int RaiseEvent(int id) override {
      // The parent has to be sampled inside the hook, since it is already null when Finalize
      // returns.
      if (id == 29) parentAtEvent = parent.Get();
      return OBJ_CBase::RaiseEvent(id);
    }
    // Stays null if event 29 does not arrive, which makes the comparison with &watcher fail.
    OBJ_CBase* parentAtEvent = nullptr;
  } watcher;
  ObjectCreateParam param;
  param.player = 0;
  watcher.Init(param);
  uint8_t* small = watcher.GetExtraWork();
  uint8_t* large = watcher.GetLargeExtraWork();
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // The two kinds of work buffer are counted separately, by player. Finalize must bring both
  // counters back to 0, or the buffers would stay taken after their object is gone.
  EXPECT_EQ(manager->extraWorkInUse[0], 1);
  EXPECT_EQ(manager->largeExtraWorkInUse[0], 1);
  watcher.Finalize();
  EXPECT_EQ(watcher.parentAtEvent, &watcher);
  EXPECT_FALSE(watcher.parent);
  EXPECT_EQ(watcher.extraWork, nullptr);
  EXPECT_EQ(manager->extraWorkInUse[0], 0);
  EXPECT_EQ(manager->largeExtraWorkInUse[0], 0);
  watcher.ReleaseReferences();  // a second release is harmless
  EXPECT_EQ(watcher.referenceCount, 0u);
}

// Counted references in a ring would keep both counts above 0 for good. It works because
// finalizing an object drops the references it holds, whatever its own count is; once
// AllActiveCheck has finalized both, ReleaseStep finds two zero counts.
TEST_F(ObjectLifeTest, TwoObjectsThatReferenceEachOtherBothBecomeFree) {
  OBJ_CBase* a = Spawn(nullptr);
  OBJ_CBase* b = Spawn(nullptr);
  AssignObjectRef(a->hitTargets[3], b);
  AssignObjectRef(b->linkRegisters[2], a);
  manager->SetObjectState(a, 0);
  manager->SetObjectState(b, 0);
  manager->AllActiveCheck();
  manager->ReleaseStep();
  EXPECT_EQ(a->poolState, OBJ_CBase::kPoolFree);
  EXPECT_EQ(b->poolState, OBJ_CBase::kPoolFree);
}

TEST_F(ObjectLifeTest, ColorPulseRunsABBAAAndEnds) {
  ColorFade fade;
  fade.Clear();
  fade.SetColor(0x80000000);
  fade.pulseStart = 0xFF102030;
  fade.pulseTarget = 0xFF405060;
  fade.pulsePeriod = 2;
  fade.pulseOn = 2;
  // Red, green and blue come from the pulse colours, but the alpha is the 0x80 of the base colour
  // and not their 0xFF.
  const uint32_t a = 0x80102030, b = 0x80405060;
  const uint32_t want[] = {a, b, b, a, a};
  for (int frame = 0; frame < 5; ++frame) {
    fade.Step();
    EXPECT_EQ(fade.GetColor(), want[frame]) << "frame " << frame;
    // The fifth step still shows a colour of the pulse and switches it off in the same call.
    EXPECT_EQ(fade.pulseOn, frame < 4 ? 2 : 0) << "frame " << frame;
  }
  // A period below 2 runs as 2 instead of dividing by zero.
  fade.pulseCounter = 0;
  fade.pulsePeriod = 1;
  fade.pulseOn = -1;
  fade.Step();
  fade.Step();
  // Two steps from counter 0 reach the second colour of the sequence, just as with period 2.
  EXPECT_EQ(fade.GetColor(), b);
}

TEST_F(ObjectLifeTest, ColorDeltasSaturateAndClearKeepsThePeriod) {
  ColorFade fade;
  fade.SetColor(0x10F00080);
  fade.alphaStep = -32;
  fade.redStep = 32;
  fade.blueStep = 1;
  fade.pulsePeriod = 9;
  fade.Step();
  // By channel: alpha 0x10 - 0x20 stops at 0, red 0xF0 + 0x20 stops at 0xFF, green has no step,
  // and blue 0x80 + 1 is 0x81. Nothing carries over into a neighbouring channel.
  EXPECT_EQ(fade.GetColor(), 0x00FF0081u);
  fade.Clear();
  EXPECT_EQ(fade.GetColor(), 0u);
  EXPECT_EQ(fade.redStep, 0);
  EXPECT_EQ(fade.pulsePeriod, 9);
}

TEST_F(ObjectLifeTest, AssertWritesTheReportWithTheObjectsContext) {
  OBJ_CBase o;
  o.actionName.Assign("NmlAtk5A");
  o.frameCount = 12;
  o.actionFrame = 3;
  o.player = 1;
  manager->fightFrame = 99;
  // The object is a local one, yet the report also shows the manager's fightFrame, 99. Assert
  // formats the message like printf and returns 0 to its caller.
  EXPECT_EQ(o.Assert("Scene/Battle/Object/obj_Command", 42, "bad value %d", 7), 0u);
  ASSERT_EQ(reports.size(), 1u);
  // The context line holds actionName, frameCount, actionFrame and player, then the fight frame
  // after FD. It is searched for and not compared whole, so text around it does not matter.
  EXPECT_NE(reports[0].find("KS_Assert\n file - Scene/Battle/Object/obj_Command\n line - 42\n NmlAtk5A 12 3 1 FD 99\n"
                            "bad value 7\n"),
            std::string::npos)
      << reports[0];
}

}  // namespace
