// The world matrix of an object: pivot, mirror, scale, rotation about z, the 3-D
// rotations, position, the save data's HUD offsets and a followed parent.
#include "game/framework/save_data_manager.h"
#include "game/ui/test/etc_fixture.h"

namespace {

// Fixture for the matrix tests: the only script entry is "Still", so what an object's matrix shows
// comes from the fields a test sets by hand.
class EtcTransform : public EtcTest {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    Load({{{"Still", {Ui("Wait", {100})}}}, {}});
  }
  // Maps a point of the object's own space to the screen. It reads the stored matrix, so it is
  // meaningful only after a manager Update has built it. The point is passed by value, so the
  // caller's copy stays as it was.
  static VX_Vector2 Place(const GAME_CETCObjParam* o, VX_Vector2 local) {
    local.Transform(o->world);
    return local;
  }
};

struct TransformCase {
  const char* what;
  // A plain function pointer is enough because the lambdas of the table capture nothing.
  void (*set)(GAME_CETCObjParam*);
  VX_Vector2 local;
  VX_Vector2 expected;
};

// Each row changes a few fields and follows one point. In the rotation row the point (0, 0) lies
// at (-10, 0) from the pivot, 90 degrees turn that into (0, -10), and adding pivot (10, 0) and
// position (100, 100) gives (110, 90). In the pivot mirror row x = 0 becomes 2 * 10 - 0 = 20.
TEST_F(EtcTransform, TheStepsApplyInTheirOrder) {
  const TransformCase cases[] = {
      {"position and offset",
       [](GAME_CETCObjParam* o) { o->position = {100, 50}, o->offset = {1, 2}; }, {0, 0}, {101, 52}},
      {"rotation about the pivot",
       [](GAME_CETCObjParam* o) { o->position = {100, 100}, o->pivot = {10, 0}, o->rotationZ = 90; }, {0, 0}, {110, 90}},
      {"scale after the mirror",
       [](GAME_CETCObjParam* o) { o->mirror = 1, o->scale = {2, 3}; }, {5, 1}, {-10, 3}},
      {"mirror about the pivot",
       [](GAME_CETCObjParam* o) { o->mirror = 1, o->pivot = {10, 0}; }, {0, 0}, {20, 0}},
      {"3-D rotations only with their flag",
       [](GAME_CETCObjParam* o) { o->rotationY = 180; }, {4, 0}, {4, 0}},
      {"rotation about y mirrors x",
       [](GAME_CETCObjParam* o) { o->rotationY = 180, o->flags |= GAME_CETCObjParam::kRotate3D; }, {4, 0}, {-4, 0}},
      {"rotation about x mirrors y",
       [](GAME_CETCObjParam* o) { o->rotationX = 180, o->flags |= GAME_CETCObjParam::kRotate3D; }, {0, 4}, {0, -4}},
      {"save word 15 moves the object up",
       [](GAME_CETCObjParam* o) { o->position = {0, 700}, o->flags |= GAME_CETCObjParam::kSaveOffset15; }, {0, 0},
       {0, 680}},
      {"save word 16",
       [](GAME_CETCObjParam* o) { o->position = {0, 700}, o->flags |= GAME_CETCObjParam::kSaveOffset16; }, {0, 0},
       {0, 707}},
      {"word 15 wins over word 16",
       [](GAME_CETCObjParam* o) {
         // With both flags set the result is 700 - 20 = 680; adding both words would give 687.
         o->position = {0, 700}, o->flags |= GAME_CETCObjParam::kSaveOffset15 | GAME_CETCObjParam::kSaveOffset16;
       },
       {0, 0}, {0, 680}},
  };
  // SetU32 takes a byte offset, hence the word number times 4. The -20 is stored as its unsigned
  // bit pattern and must come back as signed to move the object up.
  CSaveDataManager::GetSaveData()->SetU32(15 * 4, uint32_t(-20));
  CSaveDataManager::GetSaveData()->SetU32(16 * 4, 7);
  for (const TransformCase& c : cases) {
    // A new object for each row keeps the fields and flags of one row out of the next.
    GAME_CETCObjParam* o = Create("Still");
    c.set(o);
    manager->Update(0);
    const VX_Vector2 at = Place(o, c.local);
    // A tolerance is needed because sine and cosine of 90 or 180 degrees are not exact in floating
    // point.
    EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.what;
    manager->ReleaseAllObjects();
  }
  // The save data is shared with other tests, so both words go back to 0.
  CSaveDataManager::GetSaveData()->SetU32(15 * 4, 0);
  CSaveDataManager::GetSaveData()->SetU32(16 * 4, 0);
}

TEST_F(EtcTransform, AFollowerTakesItsParentsMatrixVisibilityAndOnRequestItsAlpha) {
  GAME_CETCObjParam* parent = Create("Still");
  GAME_CETCObjParam* child = manager->CreateObjectByName("Still", parent->handle, 0);
  GAME_CETCObjParam* hard = manager->CreateObjectByName("Still", parent->handle, 0);
  parent->position = {100, 0};
  parent->scale = {2, 2};
  parent->alpha = 0.25f;
  parent->flags &= ~GAME_CETCObjParam::kVisible;
  child->position = {10, 0};
  child->flags |= GAME_CETCObjParam::kFollowParent | GAME_CETCObjParam::kParentAlpha;
  hard->flags |= GAME_CETCObjParam::kFollowParent | GAME_CETCObjParam::kHiddenHard;
  manager->Update(0);
  // The child's x of 10 is scaled by the parent's 2 and moved by its 100: 10 * 2 + 100 = 120.
  EXPECT_NEAR(Place(child, {0, 0}).x, 120.0f, 1e-3);
  EXPECT_FLOAT_EQ(child->alpha, 0.25f);
  EXPECT_FALSE(child->flags & GAME_CETCObjParam::kVisible) << "a hidden parent hides its follower";
  // Only the parent's flag is changed here; the next Update has to bring the child's own visible
  // flag back.
  parent->flags |= GAME_CETCObjParam::kVisible;
  manager->Update(0);
  EXPECT_TRUE(child->flags & GAME_CETCObjParam::kVisible);
  EXPECT_FALSE(hard->flags & GAME_CETCObjParam::kVisible) << "flag 0x40 hides even under a visible parent";

  // Without its parent a follower stands where it would alone.
  manager->DeleteObjectByHandle(parent->handle);
  // Deleting a parent marks its children too. Clearing the marks before the next Update lets both
  // followers outlive it.
  child->deleted = hard->deleted = 0;
  // The handle is copied before Update, which may give up the deleted parent's record.
  const uint32_t gone = parent->handle;
  manager->Update(0);
  ASSERT_FALSE(manager->IsObjectAlive(gone));
  manager->Update(0);
    EXPECT_NEAR(Place(child, {0, 0}).x, 10.0f, 1e-3);
}

TEST_F(EtcTransform, AParentLoopOfStaleHandlesEndsInsteadOfRecursing) {
  GAME_CETCObjParam* a = Create("Still");
  GAME_CETCObjParam* b = Create("Still");
  // The two objects name each other as parent, so following the handles upwards would never reach
  // a root.
  a->parentHandle = b->handle;
  b->parentHandle = a->handle;
  a->flags |= GAME_CETCObjParam::kFollowParent;
  b->flags |= GAME_CETCObjParam::kFollowParent;
  a->position = {1, 0};
  b->position = {2, 0};
  manager->Update(0);
  // Both matrices count as built after one Update, although each asks for the other's first.
  EXPECT_EQ(a->transformBuilt, 1u);
  EXPECT_EQ(b->transformBuilt, 1u);
  // Deletion goes from parent to children and has to end on the loop as well, with b marked
  // through a.
  EXPECT_EQ(manager->DeleteObjectByHandle(a->handle), 1);
  EXPECT_EQ(b->deleted, 1u);
}

}  // namespace
