// The object manager's pool: creation, recycling by the documented rule, slot states,
// serial ids, lookup, update order, freeze marks and super-flash start, and a random
// stress that must leave every slot free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"

namespace {

// Adds a full, running pool to the battle fixture, which is the state in which creating one more
// object has to recycle. Both conditions matter: with a free slot nothing is recycled, and objects
// that are created but not yet active are no candidates.
class ObjectPoolTest : public ObjectTest {
 protected:
  // The whole pool, active, oldest first; each object runs its own action.
  std::vector<OBJ_CBase*> FillPool() {
    // The index is the creation order, so all[0] is the oldest and all[399] the newest; the cases
    // below name their victims by it.
    std::vector<OBJ_CBase*> all;
    for (int i = 0; i < BATTLE_CObjectManager::kPoolSize; ++i) {
      all.push_back(Spawn(nullptr));
      // Distinct names keep the repeated-action rule out of play until a case asks for it.
      all.back()->actionName.Assign(("act" + std::to_string(i)).c_str());
    }
    // Turns the created objects active. Without this step the next Spawn would find nothing to
    // recycle.
    manager->AllActiveCheck();
    return all;
  }
  // The slot index also covers the fighters (fighter 0 has slot 0, and the 400 pool objects reach
  // up to slot 401), so it is not the index into FillPool's result.
  int SlotOf(const OBJ_CBase* o) const { return o->slotIndex; }
};

// The plain pool recycles its oldest object although each one has a reference count of 3:
// references an object holds on itself do not protect it, one from another object does. Each case
// changes one property of the equal pool and names the object that must go.
TEST_F(ObjectPoolTest, TheFourHundredAndFirstRecyclesWhatTheRulePicks) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*shape)(std::vector<OBJ_CBase*>& all);
    int expected;  // index into the pool, oldest first
  };
  const Case cases[] = {
      {"all equal: the last in update order, the oldest", [](std::vector<OBJ_CBase*>&) {}, 0},
      {"a kept oldest object is passed over", [](std::vector<OBJ_CBase*>& all) { all[0]->recordBits = 2; }, 1},
      {"a referenced oldest object is passed over",
       [](std::vector<OBJ_CBase*>& all) { AssignObjectRef(all[399]->linkRegisters[0], all[0]); }, 1},
      {"the deepest object goes first", [](std::vector<OBJ_CBase*>& all) { all[200]->creationDepth = 3; }, 200},
      {"the most repeated action goes first",
       [](std::vector<OBJ_CBase*>& all) {
         // Three objects share a name while the others have one each, so the choice is among 50,
         // 60 and 70, and the oldest of them goes.
         for (int i : {50, 60, 70}) all[i]->actionName.Assign("dup");
       },
       50},
      {"repeats count within a player slot only",
       [](std::vector<OBJ_CBase*>& all) {
         for (int i : {50, 60, 70}) all[i]->actionName.Assign("dup");
         // Now player 1 has the name twice, at 50 and 60, and player 2 has it once, at 70. The
         // pair has the higher count, and 50 is its older half.
         all[50]->player = all[60]->player = 1;
         all[70]->player = 2;
       },
       50},
      {"an object keeping all others out survives",
       [](std::vector<OBJ_CBase*>& all) {
         // Objects 0 and 1 are kept by their recordBits and 2 by the reference from 399, which
         // leaves 3 as the oldest candidate.
         all[0]->recordBits = 5;
         all[1]->recordBits = 5;
         AssignObjectRef(all[399]->linkRegisters[0], all[2]);
       },
       3},
  };
  // A new battle for each case, so that no changed name, depth or reference reaches the next one.
  for (const Case& c : cases) {
    StartBattle();
    std::vector<OBJ_CBase*> all = FillPool();
    c.shape(all);
    const OBJ_CBase* want = all[c.expected];
    const int32_t recycled = manager->recycleCount;
    // The pool is full, so this must reuse memory: got equals want as an address, but it is
    // already the new object, in state kPoolCreated.
    OBJ_CBase* got = Spawn(nullptr);
    EXPECT_EQ(got, want) << c.name << ": got slot " << SlotOf(got) << ", wanted " << SlotOf(want);
    EXPECT_EQ(manager->recycleCount, recycled + 1) << c.name;
    EXPECT_EQ(got->poolState, OBJ_CBase::kPoolCreated) << c.name;
  }
}

TEST_F(ObjectPoolTest, NothingRecyclableIsReportedWithTheRecycleCount) {
  for (int i = 0; i < BATTLE_CObjectManager::kPoolSize; ++i) ASSERT_NE(Spawn(nullptr), nullptr);
  // None of them is active yet: only the fighters are in the active list.
  manager->recycleCount = 6;
  // The fighters are active but are not given up for recycling, so creation fails with null and
  // one report instead of breaking a running object. Callers of CreateObject must expect null.
  EXPECT_EQ(Spawn(nullptr), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("LowPrioirtyObject not found 6"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("Scene/Battle/battle_ObjectMngr"), std::string::npos) << reports[0];
}

// The cycle is free, created, active, removing, finalized, free. AllActiveCheck does the steps
// into active and into finalized, and ReleaseStep the last one, which it refuses while references
// remain.
TEST_F(ObjectPoolTest, SlotStatesRunThroughTheirCycle) {
  OBJ_CBase* holder = Spawn(nullptr);
  OBJ_CBase* o = Spawn(nullptr);
  manager->SetObjectState(manager->slots[401], 0);  // a removal request on a free slot does nothing
  EXPECT_EQ(manager->slots[401]->poolState, OBJ_CBase::kPoolFree);
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolCreated);
  manager->AllActiveCheck();
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolActive);
  // The two fighters, holder and o are active; the fighters lie outside the pool, so 400 - 2 = 398
  // slots are free.
  EXPECT_EQ(manager->activeCount, 4);
  EXPECT_EQ(manager->freeCount, 398);
  AssignObjectRef(holder->linkRegisters[1], o);
  manager->SetObjectState(o, 0);
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolRemoving);
  manager->AllActiveCheck();
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolFinalized);
  // A finalized object is in neither the active nor the free count until it is released.
  EXPECT_EQ(manager->otherCount, 1);
  manager->ReleaseStep();
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolFinalized);  // still held
  // As long as holder points at o, its memory must not be handed out, or the link would silently
  // lead to a different object.
  EXPECT_NE(Spawn(nullptr), o);
  ReleaseObjectRef(holder->linkRegisters[1]);
  manager->ReleaseStep();
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolFree);

  // A removal before the object ever ran finalizes it at the next rebuild.
  OBJ_CBase* early = Spawn(nullptr);
  // This object goes from created to finalized and is never active in between.
  manager->SetObjectState(early, 0);
  manager->AllActiveCheck();
  EXPECT_EQ(early->poolState, OBJ_CBase::kPoolFinalized);
}

TEST_F(ObjectPoolTest, SerialIdsAfterAWrapSkipLiveOnes) {
  OBJ_CBase* three = Spawn(nullptr);
  EXPECT_EQ(three->serialId, 3u);
  EXPECT_EQ(Spawn(nullptr)->serialId, 4u);  // consecutive before a wrap
  // Put at the last id so that the next call returns it and sets serialWrapped; from then on ids
  // that live objects hold have to be stepped over.
  manager->nextSerial = 0xFFFFFFFF;
  EXPECT_EQ(manager->NewObjectId(), 0xFFFFFFFFu);
  EXPECT_EQ(manager->serialWrapped, 1u);
  // 1 and 2 are the fighters, 3 and 4 live pool objects.
  EXPECT_EQ(manager->NewObjectId(), 5u);
  // The id is usable again after the whole removal: request, finalize in AllActiveCheck, release
  // in ReleaseStep.
  manager->SetObjectState(three, 0);
  manager->AllActiveCheck();
  manager->ReleaseStep();
  manager->nextSerial = 3;
  EXPECT_EQ(manager->NewObjectId(), 3u);  // free again
  manager->ResetObjectIds();
  // Counting starts over at 1, not 0; the wrap above did not hand out 0 either, and a free slot
  // carries that number.
  EXPECT_EQ(manager->NewObjectId(), 1u);
  EXPECT_EQ(manager->serialWrapped, 0u);
}

// A filter of -1 or a null name matches everything. With a cursor, a call resumes after the
// previous match and the walk ends with null; without one, it answers the first match in active
// list order.
TEST_F(ObjectPoolTest, FindObjectWalksEveryMatch) {
  std::vector<OBJ_CBase*> made;
  for (int i = 0; i < 6; ++i) {
    // Even indices belong to player 0 and odd ones to player 1, so kind 19 with player 0 leaves
    // made[0] and made[2].
    made.push_back(Spawn(nullptr, i % 2));
    made.back()->kind = i < 4 ? 19 : 20;
    made.back()->actionName.Assign(i == 2 ? "Beam" : "Spark");
  }
  manager->AllActiveCheck();
  EXPECT_EQ(manager->FindObject(-1, nullptr, -1, -1, nullptr), manager->activeList[0]);
  int32_t cursor = 0;
  std::vector<OBJ_CBase*> found;
  while (OBJ_CBase* o = manager->FindObject(19, nullptr, 0, -1, &cursor)) found.push_back(o);
  EXPECT_EQ(found, (std::vector<OBJ_CBase*>{made[2], made[0]}));  // newest first
  // After the last match the cursor stands at the end of the list, so it must be set to 0 before
  // another walk.
  EXPECT_EQ(cursor, manager->activeCount);
  const VX_String32 beam = Name("Beam");
  EXPECT_EQ(manager->FindObject(-1, &beam, -1, -1, nullptr), made[2]);
  EXPECT_EQ(manager->FindObject(-1, nullptr, -1, 1, nullptr), manager->GetPlayer(1));
  cursor = 0;
  int all = 0;
  while (manager->FindObject(-1, nullptr, -1, -1, &cursor)) ++all;
  EXPECT_EQ(all, 8);

  // Find-existing answers the running object without initialising it again.
  ObjectCreateParam param;
  param.player = 0;
  param.findExisting = 1;
  param.kindFilter = 20;
  // A marker: initialising the object again would overwrite it.
  made[5]->posX = 99;
  // The request names player 0, yet the answer is player 1's made[5] and not made[4]: the kind
  // filter decides here, and the newest match wins.
  EXPECT_EQ(manager->CreateObject(param), made[5]);
  EXPECT_EQ(made[5]->posX, 99);
  // No object has kind 21, so the same request falls through to an ordinary creation.
  param.kindFilter = 21;
  OBJ_CBase* fresh = manager->CreateObject(param);
  EXPECT_EQ(fresh->poolState, OBJ_CBase::kPoolCreated);
}

// A higher updatePriority goes first, then a higher serial id, and the slot index settles a tie.
// That is why made[1] with priority 7 comes before the two with serial 50, and these before
// made[2] with serial 5. A tie left open would let the order depend on the previous list.
TEST_F(ObjectPoolTest, UpdateOrderIsTotal) {
  std::vector<OBJ_CBase*> made;
  for (int i = 0; i < 5; ++i) made.push_back(Spawn(nullptr));
  made[1]->updatePriority = 7;
  made[3]->serialId = made[4]->serialId = 50;  // equal up to the slot index
  manager->AllActiveCheck();
  const std::vector<OBJ_CBase*> want = {manager->GetPlayer(1), manager->GetPlayer(0), made[1], made[4],
                                        made[3], made[2], made[0]};
  // An assertion that stops the test, because the loop below reads seven entries.
  ASSERT_EQ(manager->activeCount, 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(manager->activeList[i], want[i]) << i;
  // The same list whatever order the entries come in.
  std::swap(manager->activeList[0], manager->activeList[6]);
  std::swap(manager->activeList[2], manager->activeList[3]);
  manager->AllActiveCheck();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(manager->activeList[i], want[i]) << i;
}

TEST_F(ObjectPoolTest, SuperFlashFreezesEveryoneButItsOwnerAndItsSidesMovers) {
  OBJ_CCharBase* f0 = Fighter(0);
  OBJ_CCharBase* f1 = Fighter(1);
  OBJ_CBase* ally = Spawn(f0);
  OBJ_CBase* allyMover = Spawn(f0);
  allyMover->behaviourFlags |= OBJ_CBase::kBehaviourMovesInOwnFlash;
  OBJ_CBase* enemyMover = Spawn(f1, 1);
  enemyMover->behaviourFlags |= OBJ_CBase::kBehaviourMovesInOwnFlash;
  f0->flashLength = 30;
  // Bit 28 is the request itself and is cleared when the flash starts. The 0x2 stays and shows up
  // in backdropRequest, which is 1 for f1 below, whose request has no such bit.
  f0->flashRequestFlags = (1u << 28) | 0x2;
  f0->attackData.words[AttackData::kKind] = 3;
  manager->AllActiveCheck();
  EXPECT_EQ(manager->superFlashOwner.Get(), f0);
  EXPECT_EQ(f0->flashRequestFlags, 0x2u);
  EXPECT_EQ(f0->freezeFrames, 30);
  EXPECT_EQ(f0->backdropRequest, 2);
  EXPECT_TRUE(manager->sequence.flags & BATTLE_CSequence::kSuperFlash);
  EXPECT_TRUE(manager->flags & BATTLE_CObjectManager::kFlagStrongAttack);
  const uint32_t frozen = OBJ_CBase::kBehaviourFrozen;
  EXPECT_FALSE(f0->behaviourFlags & frozen);
  EXPECT_TRUE(f1->behaviourFlags & frozen);
  // Being on the owner's side is not enough, the object also needs the flag; enemyMover has the
  // flag but belongs to the other side.
  EXPECT_TRUE(ally->behaviourFlags & frozen);
  EXPECT_FALSE(allyMover->behaviourFlags & frozen);
  EXPECT_TRUE(enemyMover->behaviourFlags & frozen);

  // A frozen object's request waits; the owner changes hands and the marks follow.
  f1->flashRequestFlags = 1u << 28;
  manager->AllActiveCheck();
  EXPECT_EQ(manager->superFlashOwner.Get(), f0);
  f0->behaviourFlags |= frozen;  // frozen marks are recomputed: the owner is never frozen
  ReleaseObjectRef(manager->superFlashOwner);
  // Two checks are needed for the change. The first looks at requests while f1 still bears its old
  // mark, finds no owner and clears the mark; the second then accepts f1.
  manager->AllActiveCheck();  // f1 was still frozen when the requests were looked at
  EXPECT_FALSE(manager->superFlashOwner);
  EXPECT_FALSE(f1->behaviourFlags & frozen);
  manager->AllActiveCheck();
  EXPECT_EQ(manager->superFlashOwner.Get(), f1);
  EXPECT_EQ(f1->backdropRequest, 1);
  EXPECT_TRUE(f0->behaviourFlags & frozen);
  EXPECT_FALSE(f1->behaviourFlags & frozen);
}

// The slow motion covers counters 151 to 178, both included. The four values sit on either side of
// each end, and 179 also shows that the mark is taken off again.
TEST_F(ObjectPoolTest, DoubleKnockOutSlowMotionFreezesAllButTheNeverFrozen) {
  OBJ_CBase* o = Spawn(nullptr);
  OBJ_CBase* free = Spawn(nullptr);
  free->behaviourFlags |= OBJ_CBase::kBehaviourNeverFrozen;
  for (int32_t counter : {150, 151, 178, 179}) {
    manager->koSlowCounter = counter;
    manager->AllActiveCheck();
    const bool inside = counter >= 151 && counter <= 178;
    EXPECT_EQ((o->behaviourFlags & OBJ_CBase::kBehaviourFrozen) != 0, inside) << counter;
    EXPECT_FALSE(free->behaviourFlags & OBJ_CBase::kBehaviourFrozen) << counter;
  }
}

// Mixes creation (5 in 10), references between random objects (3 in 10) and removal (2 in 10).
// Creation outruns removal, so the pool overflows and recycling takes part. Whatever web of
// references results, removing everything must bring all counts to 0.
TEST_F(ObjectPoolTest, AfterARandomStressEverySlotComesBackFree) {
  VX_MTRandom random;
  // A fixed seed makes a failure repeatable.
  random.Seed(16);
  std::vector<OBJ_CBase*> live;
  for (int step = 0; step < 4000; ++step) {
    const uint32_t choice = random.Next32() % 10;
    if (choice < 5 || live.empty()) {
      OBJ_CBase* parent = live.empty() || random.Next32() % 3 == 0 ? nullptr : live[random.Next32() % live.size()];
      OBJ_CBase* o = Spawn(parent, int(random.Next32() % 3));
      // With seven names, repeats are common and the recycling rule has something to weigh.
      if (o) o->actionName.Assign(("a" + std::to_string(random.Next32() % 7)).c_str());
      // A recycled object comes back under an address that may already be in live, so the list can
      // hold duplicates; the addresses stay usable because the pool's memory stays in place.
      if (o) live.push_back(o);
    } else if (choice < 8) {
      OBJ_CBase* a = live[random.Next32() % live.size()];
      OBJ_CBase* b = live[random.Next32() % live.size()];
      const uint32_t slot = random.Next32() % 4;
      if (slot == 0) a->SetLink(OBJ_CBase::LinkIndex(random.Next32() % OBJ_CBase::kLinkCount), b);
      if (slot == 1) AssignObjectRef(a->hitTargets[random.Next32() % 10], b);
      if (slot == 2) AssignObjectRef(a->linkRegisters[random.Next32() % 9], b);
      if (slot == 3) AssignObjectRef(a->lastCreated, b);
    } else {
      const size_t i = random.Next32() % live.size();
      manager->SetObjectState(live[i], 0);
      live.erase(live.begin() + long(i));
    }
    // Running the manager on one step in five lets created, removing and finalized objects pile up
    // in between.
    if (step % 5 == 0) {
      manager->ReleaseStep();
      manager->AllActiveCheck();
    }
  }
  // Guards the test itself: without a recycle the run would not have covered that path.
  EXPECT_GT(manager->recycleCount, 0);
  manager->RequestRemoveAllObjects();
  manager->AllActiveCheck();
  manager->ReleaseStep();
  for (int i = 0; i < BATTLE_CObjectManager::kPoolSize; ++i) {
    EXPECT_EQ(manager->pool[i].poolState, OBJ_CBase::kPoolFree) << i;
    EXPECT_EQ(manager->pool[i].referenceCount, 0u) << i;
  }
  // Removing all objects spares the fighters, and no reference from a pool object to this one is
  // left over.
  EXPECT_EQ(Fighter(0)->referenceCount, 3u);  // only its own three
  EXPECT_EQ(Fighter(0)->poolState, OBJ_CBase::kPoolActive);
}

TEST_F(ObjectPoolTest, ReleaseAllDropsEveryReferenceAndThePools) {
  OBJ_CBase* o = Spawn(Fighter(0));
  AssignObjectRef(manager->superFlashOwner, o);
  manager->flags = 0x1F;
  manager->ReleaseAll();
  EXPECT_FALSE(manager->HasPools());
  EXPECT_FALSE(manager->superFlashOwner);
  // Just 0x10 is cleared; the four lower flags survive ReleaseAll.
  EXPECT_EQ(manager->flags, 0x0Fu);
  // Creation without pools answers null.
  EXPECT_EQ(manager->CreateObject(ObjectCreateParam()), nullptr);
  manager->CreatePools();
  EXPECT_EQ(manager->burstMarks[1][0], 1);
  EXPECT_EQ(manager->burstMarks[1][1], 0);
}

// CreatePools on existing pools builds the objects anew in place. Addresses stay valid but
// contents do not, so a pointer kept across the call leads to a blank object.
TEST_F(ObjectPoolTest, PoolsMadeAgainKeepTheirMemoryAndHoldNewObjects) {
  OBJ_CCharBase* f = Fighter(0);
  OBJ_CBase* o = Spawn(f);
  o->posX = 5000;
  f->comboDamage = 700;
  AssignObjectRef(manager->superFlashOwner, o);
  manager->CreatePools();
  EXPECT_EQ(Fighter(0), f);  // the same memory
  // Must be let go as well, since a count taken on the old object would mean nothing to the new
  // one.
  EXPECT_FALSE(manager->superFlashOwner);
  EXPECT_EQ(o->poolState, OBJ_CBase::kPoolFree);
  EXPECT_EQ(o->posX, 0);
  EXPECT_EQ(o->serialId, 0u);
  EXPECT_EQ(o->referenceCount, 0u);
  EXPECT_EQ(f->comboDamage, 0);
  EXPECT_EQ(f->slotIndex, 0);
  EXPECT_EQ(manager->slots[o->slotIndex], o);
}

}  // namespace
