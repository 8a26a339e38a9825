// The chain fighter's own private functions: the flight along the chain to its head (sprite
// labels by the flight's slope, steering, a straight flight), the chain attack's pull, and
// the boss field that drains the opponent.
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/battle_ObjectMngr.h"

using namespace ks_cmd_math;

namespace {

constexpr int32_t kValueLabel = 47;
constexpr int32_t kValueCancelFrame = 48;
constexpr int32_t kValueEndFrame = 49;
constexpr uint32_t kSelectorHead = 4;  // link register 4: the chain head
constexpr uint32_t kEventHeadReached = 31;
constexpr int32_t kHeadAbove = 100000;
constexpr int32_t kBesideHeadX = 240000, kBesideHeadY = 50000;
constexpr int32_t kCurveGravity = 2400;

constexpr int32_t kDrainReach = 400000;
constexpr uint32_t kDrainPeriod = 10;
constexpr int32_t kDrainGain = 25, kDrainLoss = 20;
constexpr uint8_t kDrainGlowFrames = 20;
constexpr uint32_t kOwnPoint = 0xFFFF;  // point -1: the object's own position


// The flight's sprite label from its slope: s the forward speed (0 counts as 1), vy upward.
int32_t FlightLabel(int64_t s, int64_t vy) {
  if (vy >= 0) return vy > 2 * s ? 108 : vy >= s / 2 ? 109 : 106;
  return vy > -(30 * s) / 100 ? 106 : vy >= -2 * s ? 103 : 102;
}

VX_String32 NameOf(const char* text) {
  VX_String32 name;
  name.Assign(text);
  return name;
}

}  // namespace

void KusariJumpIdling(OBJ_CBase& self, OBJ_PrivateArgs) {
  if (self.actionFrame >= uint32_t(PrivateValue(self, kValueCancelFrame))) {
    self.Command13014(1);
    self.Command13015(1);
    self.Command21007(kSelectorHead, kEventHeadReached);
  }
  if (self.userFlags == 0) return;
  int64_t s = self.facing == 1 ? -int64_t(self.velocityX) : int64_t(self.velocityX);
  if (s == 0) s = 1;
  const int32_t label = FlightLabel(s, self.velocityY);
  if (self.actionFrame >= uint32_t(PrivateValue(self, kValueEndFrame))) {
    self.Command11(Word(label + 100));
    self.Command2037(0);
    SetPrivateValue(self, kValueLabel, label);
  } else if (label != PrivateValue(self, kValueLabel)) {
    self.Command11(Word(label));
    SetPrivateValue(self, kValueLabel, label);
  }
}

// Standing on the point above the head leaves the flight as it is: there is no direction.
void KusariJumpSpeed6(OBJ_CBase& self, OBJ_PrivateArgs args) {
  const OBJ_CBase* head = self.linkRegisters[kSelectorHead - 4].Get();
  if (!head) return;
  const int64_t speed = PrivateOperand(self, args, 1);
  const int64_t share = PrivateOperand(self, args, 2);
  const int32_t curve = PrivateOperand(self, args, 4);
  const int32_t dx = Wrap((int64_t(head->GetWorldPosX()) - self.GetWorldPosX()) / 100);
  const int32_t dy = Wrap((int64_t(head->GetWorldPosY()) - kHeadAbove - self.GetWorldPosY()) / 100);
  const uint32_t squares = Word(int64_t(dx) * dx) + Word(int64_t(dy) * dy);  // 32-bit, as the flight was tuned
  const int64_t len = ISqrt(squares);
  if (len == 0) return;
  const int64_t vx = Wrap(int64_t(dx) * 100 * speed / len) * share / 100 + int64_t(self.velocityX) * (100 - share) / 100;
  const int64_t vy = Wrap(int64_t(dy) * speed * 100 / len) * share / 100 + int64_t(self.velocityY) * (100 - share) / 100;
  self.Command1014(Word(vx));
  self.Command1020(Word(vy));
  if (curve == 0) return;
  const int64_t divisor = self.velocityX == 0 ? 1 : self.velocityX;
  int64_t t = int64_t(dx) * 100 / divisor;
  if (t < 0) t = -t;
  self.Command1035(kCurveGravity);
  self.Command1021(Word(t * kCurveGravity / 2));
}

// A flight of 0 frames has no speed: nothing changes.
void KusariJumpSpeed4(OBJ_CBase& self, OBJ_PrivateArgs args) {
  const OBJ_CBase* head = self.linkRegisters[kSelectorHead - 4].Get();
  const int64_t frames = PrivateOperand(self, args, 1);
  if (!head || frames == 0) return;
  const int64_t tx = int64_t(head->GetWorldPosX()) + int64_t(self.GetFacingSign()) * kBesideHeadX;
  const int64_t ty = int64_t(head->GetWorldPosY()) - kBesideHeadY;
  self.Command1014(Word((tx - self.GetWorldPosX()) / frames));
  self.Command1020(Word((ty - self.GetWorldPosY()) / frames));
}

// A divisor of 0 leaves the attack's launch velocity as it is.
void UltimateKusariAtkVectorX(OBJ_CBase& self, OBJ_PrivateArgs args) {
  const int64_t n = PrivateOperand(self, args, 1);
  const OBJ_CBase* opponent = self.opponent.Get();
  const OBJ_CBase* owner = self.owner.Get();
  if (n == 0 || !opponent || !owner) return;
  const int64_t dx = int64_t(opponent->GetWorldPosX()) - owner->GetWorldPosX();
  self.Command9070(Word(-(int64_t(self.GetFacingSign()) * (dx / n))));
}

void BossVelgorDrainField(OBJ_CBase& self, OBJ_PrivateArgs) {
  OBJ_CBase* opponent = self.opponent.Get();
  const BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  if (!opponent || self.GetDistanceToObject(opponent) > kDrainReach || self.frameCount % kDrainPeriod != 0 ||
      manager->sequence.phase != BATTLE_CSequence::kFight || self.IsHealthDepleted() ||
      opponent->IsHealthDepleted() || opponent->health < 2)
    return;
  self.Command21000(kDrainGain);
  opponent->AddHealth(-kDrainLoss);
  if (opponent->health <= 0) opponent->Command23021(1);  // the field never finishes an opponent
  self.Command4000(NameOf("VGEF_DrainLoop"), kOwnPoint);
  self.Command4000(NameOf("VGEF_DrainEnemy"), kOwnPoint);
  if (OBJ_CBase* owner = self.owner.Get()) owner->pulseGreen = kDrainGlowFrames;
  opponent->pulseRed = kDrainGlowFrames;
}
