// The lock-partner commands: placing the held partner between two of its points, the
// points the specs name, and the commands that need no hold.
#include <gtest/gtest.h>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/test/object_fixture.h"

namespace {

// Links two fighters in a hold for each test, then sets their positions, runs a command on the
// holder and reads where both stand and how the partner is left. SetUp makes the hold complete on
// both sides, and the last test takes parts of it away again.
constexpr uint32_t kHolderPoint = 100;  // the holder's world position
constexpr uint32_t kSpecPosition = 4, kSpecCentre = 5;

class LockPartnerTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    h = Fighter(0);
    p = Fighter(1);
    Hold();
  }
  void Hold() {
    h->stateFlags |= OBJ_CBase::kStateHoldingLink;
    p->stateFlags |= OBJ_CBase::kStateHeldByLink;
    AssignObjectRef(h->lockPartner, p);
    AssignObjectRef(p->lockPartner, h);
  }
  void Place(int32_t hx, int32_t hy, int32_t px, int32_t py) {
    h->SetWorldPosX(hx);
    h->SetWorldPosY(hy);
    p->SetWorldPosX(px);
    p->SetWorldPosY(py);
  }
  OBJ_CCharBase* h = nullptr;
  OBJ_CCharBase* p = nullptr;
};

TEST_F(LockPartnerTest, PercentMovesTheGrabPointFromSpecAToSpecB) {
  // The expected heights come from this: with the centre as the grabbed point, the partner's own
  // position ends that far below the holder's 10000.
  const int32_t centre = p->GetBodyCenterHeight();
  struct Case {
    uint32_t percent;
    int32_t x, y;  // the partner afterwards
  } cases[] = {
      {0, 50000, 10000},                     // spec A, the partner's position, meets the holder
      {100, 50000, 10000 - centre},          // spec B, its centre
      {50, 50000, 10000 - centre / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    // The case before moved the partner, so both are put back first.
    Place(50000, 10000, 80000, 30000);
    h->Command5001(kHolderPoint, kSpecPosition, kSpecCentre, c.percent, 0);
    EXPECT_EQ(p->GetWorldPosX(), c.x);
    EXPECT_EQ(p->GetWorldPosY(), c.y);
    EXPECT_EQ(h->GetWorldPosX(), 50000);
  }
  // Flag 0x4 moves the holder instead.
  Place(50000, 10000, 80000, 30000);
  // Both specs name the partner's position, so the holder lands exactly on 80000, 30000.
  h->Command5001(kHolderPoint, kSpecPosition, kSpecPosition, 0, 0x4);
  EXPECT_EQ(h->GetWorldPosX(), 80000);
  EXPECT_EQ(h->GetWorldPosY(), 30000);
  EXPECT_EQ(p->GetWorldPosX(), 80000);
}

TEST_F(LockPartnerTest, ASpecAbove5IsTheOrigin) {
  Place(50000, 10000, 80000, 30000);
  // The origin is brought to the holder's point, so the partner shifts by 50000, 10000 and ends at
  // 130000, 40000.
  h->Command5001(kHolderPoint, 6, 6, 0, 0);
  EXPECT_EQ(p->GetWorldPosX(), 80000 + 50000);
  EXPECT_EQ(p->GetWorldPosY(), 30000 + 10000);
}

TEST_F(LockPartnerTest, FlagsTurnAndGroundThePartner) {
  h->facing = 1;
  p->facing = 1;
  Place(0, 0, 1000, 5000);
  h->Command5001(kHolderPoint, kSpecPosition, kSpecPosition, 0, 0x8 | 0x2 | 0x20);
  EXPECT_EQ(p->facing, 0u);
  EXPECT_EQ(p->GetWorldPosY(), 0);
  EXPECT_TRUE(p->behaviourFlags & 0x4);
  // Starts from what the first call left, facing 0 with bit 0x4 set, so both must change back.
  h->Command5001(kHolderPoint, kSpecPosition, kSpecPosition, 0, 0x1 | 0x10);
  EXPECT_EQ(p->facing, 1u);
  EXPECT_FALSE(p->behaviourFlags & 0x4);
}

TEST_F(LockPartnerTest, WithoutAHoldNothingMovesAndWithoutAPartnerNothingHappens) {
  Place(50000, 10000, 80000, 30000);
  // Only the partner's flag goes; the holder keeps its flag and reference, yet the placing must
  // stop.
  p->stateFlags &= ~OBJ_CBase::kStateHeldByLink;
  h->Command5001(kHolderPoint, kSpecPosition, kSpecPosition, 0, 0);
  EXPECT_EQ(p->GetWorldPosX(), 80000);
  // 5005 needs only a partner.
  p->behaviourFlags &= ~0x4u;
  h->Command5005(0);
  EXPECT_TRUE(p->behaviourFlags & 0x4);
  h->Command5005(1);
  EXPECT_FALSE(p->behaviourFlags & 0x4);
  AssignObjectRef(h->lockPartner, nullptr);
  h->Command5004();
  // Argument 0 would set bit 0x4 if the partner were still reached.
  h->Command5005(0);
  EXPECT_FALSE(p->behaviourFlags & 0x4);
}

}  // namespace
