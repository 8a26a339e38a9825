// Cell boxes as world rectangles, box overlap and the contact point, push boxes and
// pushing, and the attack predicates, on objects placed by hand.
#include <gtest/gtest.h>

#include <memory>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "tools/kit/jonbin.h"

namespace {

struct Rect {
  int32_t left, right, bottom, top;
  bool operator==(const Rect& o) const {
    return left == o.left && right == o.right && bottom == o.bottom && top == o.top;
  }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
}

Rect Transform(const OBJ_CBase& o, float x, float y, float w, float h) {
  Rect r{};
  o.TransformBox(x, y, w, h, &r.left, &r.right, &r.bottom, &r.top);
  return r;
}

Rect PushBox(const OBJ_CBase& o) {
  Rect r{};
  o.GetPushExtents(&r.left, &r.top, &r.right, &r.bottom);
  return r;
}

// A collision file with the boxes given per kind (x, y, w, h in image pixels).
kit::Bytes Cell(const std::vector<std::vector<kit::JonRect>>& kinds) {
  kit::JonFile file;
  for (const auto& kind : kinds) {
    file.boxes.emplace_back();
    for (const kit::JonRect& r : kind) file.boxes.back().push_back(kit::JonBox{0, r});
  }
  return kit::WriteJonbin(file);
}

TEST(Boxes, ACellBoxBecomesAWorldRectangleMirroredByFacing) {
  OBJ_CBase o;
  o.facing = 0;
  EXPECT_EQ(Transform(o, 10, -50, 20, 30), (Rect{-30000, -10000, 20000, 50000}));
  o.facing = 1;
  EXPECT_EQ(Transform(o, 10, -50, 20, 30), (Rect{10000, 30000, 20000, 50000}));
  // Box values are truncated toward zero before anything else.
  EXPECT_EQ(Transform(o, 10.9f, -50.9f, 20.9f, 30.9f), (Rect{10000, 30000, 20000, 50000}));
}

TEST(Boxes, RotationSwapsWidthAndHeightInTheBandsAround90And270Degrees) {
  struct {
    int32_t rotation;
    bool swapped;
  } cases[] = {{350000, true}, {30000, false}, {90000, true}, {180000, false}, {44999, false}, {45000, true},
               {135000, false}, {225000, true}, {314999, true}};
  for (const auto& c : cases) {
    OBJ_CBase o;
    o.facing = 0;
    o.rotation = c.rotation;
    const Rect r = Transform(o, 0, -40, 100, 40);  // 100 wide, 40 high
    const int32_t width = r.right - r.left, height = r.top - r.bottom;
    EXPECT_EQ(width, c.swapped ? 40000 : 100000) << c.rotation;
    EXPECT_EQ(height, c.swapped ? 100000 : 40000) << c.rotation;
  }
}

TEST(Boxes, OverlapsIncludeTouchingEdgesAndTheContactPointIsTheOverlapsCentre) {
  OBJ_CBase a, b;
  const kit::Bytes cellA = Cell({{}, {{0, -100, 100, 100}}});   // an attack box (0,0)-(100,100) px
  const kit::Bytes cellB = Cell({{{-200, -40, 150, 60}}});       // a hurt box (50,-20)-(200,40) px
  a.facing = 1;  // cell images face -x: facing -x keeps the attack box at 0..100
  b.facing = 0;
  a.collision.Attach(cellA.data(), cellA.size());
  b.collision.Attach(cellB.data(), cellB.size());
  ASSERT_TRUE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0));
  EXPECT_EQ(a.contactPointX, 75000.0f);
  EXPECT_EQ(a.contactPointY, 20000.0f);
  EXPECT_EQ(b.contactPointX, 75000.0f);
  EXPECT_EQ(b.contactPointY, 20000.0f);

  // Sharing only the edge x = 100,000: the point lies on it.
  b.posX = 50000;
  ASSERT_TRUE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0));
  EXPECT_EQ(a.contactPointX, 100000.0f);
  b.posX = 50001;
  a.contactPointX = -1.0f;
  EXPECT_FALSE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0));
  EXPECT_EQ(a.contactPointX, -1.0f);  // untouched without a pair

  // Full contact reaches anywhere, but only objects with boxes of the other kind.
  b.posX = 5000000;
  EXPECT_FALSE(OBJ_CBase::TestBoxOverlap(&a, &b, 1, 0));
  a.attackData.words[9] = 1;
  EXPECT_TRUE(OBJ_CBase::TestBoxOverlap(&a, &b, 1, 0));
  b.collision.Attach(nullptr, 0);
  EXPECT_FALSE(OBJ_CBase::TestBoxOverlap(&a, &b, 1, 0));
}

TEST(Boxes, ALowProfileClipsTheHurtBoxesAt160Pixels) {
  OBJ_CBase a, b;
  const kit::Bytes cellA = Cell({{}, {{0, -220, 100, 20}}});  // an attack box 200 to 220 px high
  // Hurt boxes 100 to 250 and 300 to 400 px high.
  const kit::Bytes cellB = Cell({{{-100, -250, 200, 150}, {-100, -400, 200, 100}}});
  a.facing = 1;
  b.facing = 0;
  a.collision.Attach(cellA.data(), cellA.size());
  b.collision.Attach(cellB.data(), cellB.size());
  EXPECT_TRUE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0));
  b.featureFlags |= 0x20;
  EXPECT_EQ(b.GetClipTop(), 160000);
  EXPECT_FALSE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0)) << "the first box is lowered to 160 px";
  Rect r{};
  uint32_t valid = 9;
  EXPECT_EQ(b.GetBox(0, 0, &r.left, &r.right, &r.bottom, &r.top, &valid, b.GetClipTop()), 1u);
  EXPECT_EQ(valid, 1u);
  EXPECT_EQ(r, (Rect{-100000, 100000, 100000, 160000}));
  EXPECT_EQ(b.GetBox(0, 1, &r.left, &r.right, &r.bottom, &r.top, &valid, b.GetClipTop()), 1u);
  EXPECT_EQ(valid, 0u) << "nothing is left of a box above the clip height";
  // An attack below the clip height still reaches; attack boxes are never clipped.
  a.posY = -80000;
  EXPECT_TRUE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0));
  a.featureFlags |= 0x20;
  a.posY = 0;
  b.featureFlags = 0;
  EXPECT_TRUE(OBJ_CBase::FindBoxOverlap(&a, 1, &b, 0));
}

TEST(Boxes, AnExtraBoxObjectsBoxesFollowTheOwnOnesPlacedWithItsOwnFacing) {
  OBJ_CBase o, extra;
  const kit::Bytes own = Cell({{{0, -10, 10, 10}, {0, -20, 10, 10}}});
  const kit::Bytes more = Cell({{{0, -10, 10, 10}, {20, -10, 10, 10}, {40, -10, 10, 10}}});
  o.collision.Attach(own.data(), own.size());
  extra.collision.Attach(more.data(), more.size());
  o.facing = 1;
  extra.facing = 0;
  extra.posX = 1000000;
  AssignObjectRef(o.links[OBJ_CBase::kBoxParent], &extra);
  EXPECT_EQ(o.GetBoxCount(0), 5);
  Rect r{};
  uint32_t valid = 0;
  ASSERT_EQ(o.GetBox(0, 3, &r.left, &r.right, &r.bottom, &r.top, &valid), 1u);
  EXPECT_EQ(valid, 1u);
  EXPECT_EQ(r, Transform(extra, 20, -10, 10, 10));  // the extra object's box 1, facing +x
  EXPECT_EQ(o.GetBox(0, 5, &r.left, &r.right, &r.bottom, &r.top, &valid), 0u);
  // Positions of boxes are the own boxes only.
  int32_t x = 0, y = 0;
  EXPECT_EQ(o.GetBoxPosition(0, 2, &x, &y), 0u);
  EXPECT_EQ(o.GetBoxPosition(13, 0, &x, &y), 0u);
  EXPECT_EQ(x, o.GetWorldPosX());
  ReleaseObjectRef(o.links[OBJ_CBase::kBoxParent]);
}

TEST(Boxes, PushBoxOfAFighterByPosture) {
  OBJ_CCharBase f;
  f.isFighter = 1;
  f.facing = 0;
  f.pushWidth = 110;  // the plain object's box, so the posture's shares read plainly
  f.pushHeight = 188;
  f.pushFrontExtent = 20;
  EXPECT_EQ(PushBox(f), (Rect{-55000, 75000, 0, 188000}));
  f.charStateFlags = 0x4;
  EXPECT_EQ(PushBox(f), (Rect{-55000, 75000, 0, 47000}));
  f.charStateFlags = 0x1;
  EXPECT_EQ(PushBox(f), (Rect{-55000, 75000, 0, 131600}));
  f.charStateFlags = 0x80;
  EXPECT_EQ(PushBox(f), (Rect{-110000, 150000, 0, 188000}));
  f.charStateFlags = 0;
  f.facing = 1;
  f.pushBottomOffset = 3000;
  EXPECT_EQ(PushBox(f), (Rect{-75000, 55000, -3000, 188000}));
}

TEST(Boxes, PushApartMovesEachSideByHalfTheOverlapAndTiesGoByUpdateOrder) {
  OBJ_CBase a, b;
  a.facing = b.facing = 0;
  a.posX = 0;
  b.posX = 100000;  // boxes -55..55 and 45..155 px: 10,000 overlap
  EXPECT_EQ(a.PushApart(&b), 1u);
  EXPECT_EQ(b.PushApart(&a), 1u);
  EXPECT_EQ(a.pushCorrectionX, -5000);
  EXPECT_EQ(b.pushCorrectionX, 5000);
  EXPECT_EQ(a.frameFlags & 0x20, 0x20u);

  // Same place and same previous place, never at a wall: the one earlier in update order
  // is the left one.
  a.pushCorrectionX = b.pushCorrectionX = 0;
  b.posX = 0;
  a.serialId = 2;
  b.serialId = 1;  // newer objects run first: a before b
  ASSERT_TRUE(BATTLE_CObjectManager::UpdatesBefore(&a, &b));
  a.PushApart(&b);
  b.PushApart(&a);
  EXPECT_EQ(a.pushCorrectionX, -55000);
  EXPECT_EQ(b.pushCorrectionX, 55000);

  // Touching counts as contact, a gap does not; flag 0x100 keeps an object where it is.
  a.pushCorrectionX = 0;
  b.posX = 110000;
  EXPECT_EQ(a.PushApart(&b), 1u);
  EXPECT_EQ(a.pushCorrectionX, 0);
  b.posX = 110001;
  EXPECT_EQ(a.PushApart(&b), 0u);
  b.posX = 0;
  a.behaviourFlags |= 0x100;
  EXPECT_EQ(a.PushApart(&b), 0u);
}

TEST(Boxes, AtAWallTheObjectLongerThereStaysAtIt) {
  OBJ_CBase a, b;
  a.posX = b.posX = 1800000;
  a.wallContactFrames = 10;
  b.wallContactFrames = 3;
  a.PushApart(&b);  // right of 0: a, longer at the wall, is the right one
  EXPECT_GT(a.pushCorrectionX, 0);
  a.pushCorrectionX = 0;
  a.posX = b.posX = -1800000;
  a.PushApart(&b);
  EXPECT_LT(a.pushCorrectionX, 0);
}

TEST(Boxes, AttackRangeWordsAndRemainingHits) {
  OBJ_CBase a, b;
  a.team = 0;
  b.team = 1;
  a.facing = b.facing = 0;
  b.posX = 110000;
  for (int w = 15; w <= 19; ++w) a.attackData.words[w] = -1;
  EXPECT_TRUE(a.CanAttack(&b));
  a.attackData.words[19] = 0;  // only where the nearest push-box edges coincide
  EXPECT_TRUE(a.CanAttack(&b));
  b.posX = 110001;
  EXPECT_FALSE(a.CanAttack(&b));
  b.team = 0;
  a.attackData.words[19] = -1;
  EXPECT_FALSE(a.CanAttack(&b));

  a.typeFlags |= 0x100;
  a.maxHits = 3;
  a.hitsDone = 2;
  EXPECT_EQ(a.GetRemainingHits(), 1);
  a.hitsDone = 3;
  EXPECT_EQ(a.GetRemainingHits(), 0);
  a.hitsDone = 0;
  a.attackData.words[0] = 4;
  BATTLE_CObjectManager::GetInstance()->flags |= 0x8;
  EXPECT_EQ(a.GetRemainingHits(), 0);
  BATTLE_CObjectManager::GetInstance()->flags &= ~0x8u;
  EXPECT_EQ(a.GetRemainingHits(), 3);
}

TEST(Boxes, ClashPushIsFormedIn64BitsAndACoincidingEdgeGivesTheLargestPush) {
  OBJ_CBase a, b;
  a.facing = 0;
  b.facing = 1;
  a.attackData.words[3] = b.attackData.words[3] = 0x100000;
  b.posX = 110000 + 7500;  // nearest edges 7,500 apart
  a.ApplyClashPush(&b);
  EXPECT_EQ(b.extraSpeedX, 1000 * 500);
  EXPECT_EQ(a.extraSpeedX, -1000 * 500);
  a.extraSpeedX = b.extraSpeedX = 0;
  b.posX = 110001;  // gap 1: 3,750,000,000 does not fit 32 bits
  a.ApplyClashPush(&b);
  EXPECT_EQ(b.extraSpeedX, INT32_MAX);
  a.extraSpeedX = b.extraSpeedX = 0;
  b.posX = 110000;  // gap 0
  a.ApplyClashPush(&b);
  EXPECT_EQ(b.extraSpeedX, INT32_MAX);
  EXPECT_EQ(a.extraSpeedX, -INT32_MAX);
}

}  // namespace
