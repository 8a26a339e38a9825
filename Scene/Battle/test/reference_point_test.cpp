// Reference points on a hand-written collision file: marker boxes, the fixed points, and
// the random points drawn from generator 1 in the documented order (checked against a
// model generator seeded the same way).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/random.h"

namespace {

// A collision file with no images and no chunks, boxes of kinds 0 to 13. Box values are
// pixels with y downward; the object faces -x, so x is not mirrored.
std::vector<uint8_t> CollisionFile() {
  std::vector<uint8_t> b = {'J', 'O', 'N', 'B', 0, 0};  // no image names
  b.push_back(3 + 14);                                  // count fields: 14 box kinds
  for (int i = 0; i < 6; ++i) b.push_back(0);           // no skipped records, no chunks
  const uint16_t counts[14] = {1, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (uint16_t c : counts) b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 8));
  auto box = [&b](float x, float y, float w, float h) {
    for (int i = 0; i < 4; ++i) b.push_back(0);
    for (float f : {x, y, w, h}) {
      uint8_t raw[4];
      std::memcpy(raw, &f, 4);
      b.insert(b.end(), raw, raw + 4);
    }
  };
  box(-50, -300, 100, 300);  // kind 0, the hurt box
  box(10, -20, 0, 0);        // kind 2, marker 0
  box(0, -100, 20, 10);      // kind 3, area 20 x 10 pixels
  box(-40, -50, 10, 40);     // kind 3, area 10 x 40 pixels
  box(5, -7, 0, 0);          // kind 13
  return b;
}

constexpr int32_t kX = 100000, kY = 50000;

class ReferencePointTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    file = CollisionFile();
    o = Spawn(nullptr);
    o->facing = 1;
    o->posX = kX;
    o->posY = kY;
    ASSERT_EQ(o->collision.Attach(file.data(), file.size()), 1);
    model.Seed(2);  // generator 1's seed
  }

  int64_t Draw(int64_t m) { return int64_t(model.Next32() >> 1) % m; }

  // Kinds 105 and 107 as the algorithm states them, on the model generator.
  void ModelBodyPoint(bool upper, int32_t* x, int32_t* y) {
    int64_t fx = 0, fy = 0;
    for (int t = 1; t <= (upper ? 40 : 6); ++t) {
      int64_t dx = 2 * Draw(280000) - 280000;
      int64_t dy = upper ? 2 * Draw(200000) : 2 * Draw(280000) - 280000;
      if (upper && t >= 21) dx /= 2, dy /= 2;
      const int64_t px = kX + dx, py = kY + dy;
      if (px >= kX - 50000 && px <= kX + 50000 && py >= kY && py <= kY + 300000) {
        *x = int32_t(px), *y = int32_t(py);
        return;
      }
      fx = kX + Draw(280000) - 140000;
      fy = Draw(280000) - 140000 + kY;
    }
    *x = int32_t(fx), *y = int32_t(fy);
  }

  std::vector<uint8_t> file;
  OBJ_CBase* o = nullptr;
  VX_MTRandom model;
};

TEST_F(ReferencePointTest, FixedAndMarkerKinds) {
  o->contactPointX = -12.7f;
  o->contactPointY = 33.9f;
  o->prevWorldX = kX + 11;
  o->prevWorldY = kY - 11;
  struct Row {
    int32_t kind;
    uint32_t result;
    int32_t x, y;
  } rows[] = {
      {-1, 1, kX, kY},
      {100, 1, kX, kY},
      {0, 1, kX + 10000, kY + 20000},  // the kind-2 marker
      {1, 1, kX - 40000, kY + 10000},  // no kind-2 box 1: the kind-3 box 1's lower-left corner
      {2, 1, kX, kY},                  // neither: the world position
      {0x100, 1, kX + 10000, kY + 20000},  // only the low byte counts
      {101, 1, -12, 33},
      {102, 1, -12, 33},
      {103, 1, kX, kY},  // not a fighter: no body-centre height
      {104, 1, kX, 0},
      {108, 1, kX + 5000, kY + 7000},
      {109, 0, kX, kY},
      {112, 0, kX + 5, kY - 6},  // (2 kY - 11) / 2 truncated
      {-5, 1, kX, kY},
      {113, 1, kX, kY},
  };
  for (const Row& row : rows) {
    int32_t x = -1, y = -1;
    EXPECT_EQ(o->GetReferencePoint(row.kind, &x, &y), row.result) << row.kind;
    EXPECT_EQ(x, row.x) << row.kind;
    EXPECT_EQ(y, row.y) << row.kind;
  }
}

TEST_F(ReferencePointTest, RandomBodyPointsDrawInOrder) {
  for (int round = 0; round < 30; ++round) {
    for (int32_t kind : {105, 107}) {
      int32_t x = 0, y = 0, wantX = 0, wantY = 0;
      EXPECT_EQ(o->GetReferencePoint(kind, &x, &y), 1u);
      ModelBodyPoint(kind == 107, &wantX, &wantY);
      ASSERT_EQ(x, wantX) << "round " << round << " kind " << kind;
      ASSERT_EQ(y, wantY) << "round " << round << " kind " << kind;
    }
  }
  // Golden points for the fixed seed: the first kind-105 and kind-107 points again.
  VX_Random::GetTable()[1].Seed(2);
  int32_t x = 0, y = 0;
  o->GetReferencePoint(105, &x, &y);
  EXPECT_EQ(x, 139198);
  EXPECT_EQ(y, 322394);
  o->GetReferencePoint(107, &x, &y);
  EXPECT_EQ(x, 88398);
  EXPECT_EQ(y, 169164);
}

TEST_F(ReferencePointTest, RandomAreaPointsAreWeightedByArea) {
  int inFirst = 0;
  for (int round = 0; round < 400; ++round) {
    int32_t x = 0, y = 0;
    ASSERT_EQ(o->GetReferencePoint(106, &x, &y), 1u);
    const int64_t t = Draw(600000) + 1;
    const bool first = t <= 200000;
    const int32_t left = first ? kX : kX - 40000, width = first ? 20000 : 10000;
    const int32_t bottom = first ? kY + 90000 : kY + 10000, height = first ? 10000 : 40000;
    const int32_t wantX = int32_t(Draw(width) + left);
    const int32_t wantY = int32_t(Draw(height) + bottom);
    ASSERT_EQ(x, wantX) << round;
    ASSERT_EQ(y, wantY) << round;
    inFirst += first;
  }
  EXPECT_GT(inFirst, 90);  // a third of the area, so about a third of the points
  EXPECT_LT(inFirst, 180);
}

TEST_F(ReferencePointTest, AreaPointWithoutAreaLeavesThePointAndDrawsNothing) {
  o->collision.Attach(nullptr, 0);
  int32_t x = 7, y = 8;
  EXPECT_EQ(o->GetReferencePoint(106, &x, &y), 0u);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(VX_Random::Next(1), model.Next32() >> 1);
}

TEST_F(ReferencePointTest, FighterCentrePointRisesWithPosture) {
  OBJ_CCharBase* f = Fighter(0);
  f->posX = 3;
  struct {
    uint32_t posture;
    int32_t y;
  } rows[] = {{0, 200000}, {OBJ_CCharBase::kPostureCrouching, 90000}, {OBJ_CCharBase::kPostureLying, 40000},
              {OBJ_CCharBase::kPostureCrouching | OBJ_CCharBase::kPostureLying, 90000}};
  for (const auto& row : rows) {
    f->charStateFlags = row.posture;
    int32_t x = 0, y = 0;
    f->GetReferencePoint(103, &x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, row.y) << row.posture;
  }
}

}  // namespace
