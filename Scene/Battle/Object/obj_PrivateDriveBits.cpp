// The drive-bit fighter's private functions: bits that turn toward the opponent, the
// extended laser whose beam trails through the emitter's last 14 positions, and the
// reflection shot that flies to a bit and bounces off it.
#include <cstring>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_Geometry.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_PrivateStrip.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/angle.h"
#include "engine/core/color.h"
#include "engine/render/draw_commands.h"

using namespace ks_cmd_math;

namespace {

constexpr int32_t kValueHoming = 57;
constexpr int32_t kValueReserved = 60;
constexpr int32_t kValueReflectable = 61;
constexpr int32_t kValueShotState = 55;
constexpr int32_t kResultValue = 0;
constexpr uint32_t kSelectorTarget = 4;  // link register 4
constexpr uint32_t kDriveSelectorSelf = 23;
constexpr int32_t kHalfTurn = 180000;
constexpr int32_t kShotSpeed = 60000;
constexpr int32_t kTargetOpponent = 2;

constexpr int kLaserPoints = 14;
constexpr int kLaserRampEnd = 5;  // the alpha and width ramp ends at this point
constexpr float kLaserWidth = 12.0f;
constexpr float kLaserUScale = 0.06f;
constexpr float kGrainBaseU = 200.0f;
constexpr float kGrainSpeeds[3] = {0.08f, 0.04f, 0.12f};

// Shot states (value 55).
constexpr int32_t kShotFlying = 0, kShotArrived = 1, kShotReflected = 2;

// A drive bit can serve as a reflection point.
bool IsReflectionPoint(const OBJ_CBase* bit) {
  // The work value array starts at id 47, so a direct read subtracts 47, while PrivateValue takes
  // the id as it is.
  return bit->poolState == OBJ_CBase::kPoolActive && bit->workValues[kValueReserved - 47] != 1 &&
         bit->workValues[kValueReflectable - 47] != 0;
}

// The first drive bit of the caller's player, walking the manager's list from the start,
// for which accept answers true; null when none does.
template <class Accept>
OBJ_CBase* FindBit(const OBJ_CBase& self, Accept accept) {
  VX_String32 name;
  name.Assign("DriveBit");
  // The cursor keeps the place in the list between calls. It must live outside the loop, or the
  // search would find the same first bit again and again.
  int32_t cursor = 0;
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  while (OBJ_CBase* bit = manager->FindObject(-1, &name, self.player, -1, &cursor))
    if (accept(bit)) return bit;
  return nullptr;
}

bool IsDriveBit(const OBJ_CBase* o) { return std::strcmp(o->actionName.c_str(), "DriveBit") == 0; }

// The rotation that points an object's sprite at a target: aim mirrored for a left-facing root.
int32_t RotationToward(const OBJ_CBase& self, const OBJ_CBase* target) {
  // The differences are taken in 64 bits before they are wrapped. The aim runs from the object's
  // own position to the target's centre height, not to its feet.
  const int32_t aim = VX_AngleFromRadians(Wrap(int64_t(target->GetWorldPosX()) - self.GetWorldPosX()),
                                          Wrap(int64_t(target->GetCenterPosY()) - self.GetWorldPosY()));
  // An aim of 30000 becomes -30000 for a root facing of 0 and 210000 for the other facing.
  return self.GetRootFacing() == 0 ? -aim : aim + kHalfTurn;
}

// The laser's point history: 14 (x, y) pairs in the large work record, oldest first.
int32_t* LaserHistory(OBJ_CBase& self) { return reinterpret_cast<int32_t*>(self.GetLargeExtraWork()); }

void CurrentPoint(const OBJ_CBase& self, int32_t* point) {
  point[0] = self.GetWorldPosX();
  point[1] = self.GetCenterPosY();
}

}  // namespace

// This only answers whether a reflection point exists. It reserves nothing, so ReflectionShotInit
// searches again and may still fall back to the opponent.
void CheckCreateRefrectionShot(OBJ_CBase& self, OBJ_PrivateArgs) {
  if (!self.isFighter) return;
  SetPrivateValue(self, kResultValue, 0);
  if (FindBit(self, IsReflectionPoint)) SetPrivateValue(self, kResultValue, 1);
}

void DriveBitAngleHoming(OBJ_CBase& self, OBJ_PrivateArgs args) {
  if (!IsDriveBit(&self) || PrivateValue(self, kValueHoming) == 0) return;
  const OBJ_CBase* target = self.opponent.Get();
  if (!target) return;
  const int32_t world = self.GetWorldRotation();
  int64_t d = VX_AngleDiff(world, RotationToward(self, target));
  // The turn is held to the limit on both sides. With a limit of 3000, a difference of 50000 turns
  // the bit by 3000 in this call and -1200 is taken in full, so the bit settles on the target
  // without swinging past it.
  const int64_t limit = PrivateOperand(self, args, 1);
  if (d > 0 && d > limit) d = limit;
  if (d <= 0 && d < -limit) d = -limit;
  self.Command1072(Word(int64_t(world) + d));
}

void DriveLaserExInit(OBJ_CBase& self, OBJ_PrivateArgs) {
  if (IsDriveBit(&self)) return;
  int32_t* history = LaserHistory(self);
  if (!history) return;
  // All 14 points start at the current position, so the beam has no length at first and grows as
  // the idling routine adds points. Without this, the first draws would trail through whatever the
  // work record held before.
  for (int k = 0; k < kLaserPoints; ++k) CurrentPoint(self, history + 2 * k);
}

void DriveLaserExIdling(OBJ_CBase& self, OBJ_PrivateArgs) {
  if (IsDriveBit(&self)) return;
  int32_t* history = LaserHistory(self);
  if (!history) return;
  // Source and destination overlap, which is why this is memmove. The oldest pair drops out, the
  // other 13 move down one place, and the newest point goes in at index 13.
  std::memmove(history, history + 2, sizeof(int32_t) * 2 * (kLaserPoints - 1));
  CurrentPoint(self, history + 2 * (kLaserPoints - 1));
}

void DriveLaserExDraw(OBJ_CBase& self, OBJ_PrivateArgs args) {
  if (IsDriveBit(&self)) return;
  const int32_t* history = LaserHistory(self);
  if (!history) return;
  const float s = CameraZoom();
  VX_Vector3 vertices[kLaserPoints];
  uint32_t colours[kLaserPoints];
  float widths[kLaserPoints];
  for (int k = 0; k < kLaserPoints; ++k) {
    // The history is in thousandths of a pixel; the camera zoom is applied here, at draw time, so
    // the stored points stay independent of it.
    vertices[k].Set(float(history[2 * k]) * s / 1000.0f, float(history[2 * k + 1]) * s / 1000.0f, 0.0f);
    if (k <= kLaserRampEnd) {
      // The tail fades in over points 0 to 5. Point 2 has a ramp of 0.4, which gives a width
      // factor of 0.7 + 0.12 = 0.82 and an alpha of 0.4; point 5 reaches 1.0 in both and joins the
      // constant part without a step.
      const float ramp = float(k) / float(kLaserRampEnd);
      widths[k] = 0.7f + 0.3f * ramp;
      colours[k] = VX_MakeColorARGB(ramp, 1.0f, 1.0f, 1.0f);
    } else {
      widths[k] = 1.0f;
      colours[k] = 0xFFFFFFFF;
    }
  }
  // The ramp already gives point 0 an alpha of zero; this clears its red, green and blue as well.
  colours[0] = 0;
  StripStyle style;
  style.flags = StripFlags(kRibbonStripFlags);
  style.layer = ScriptLayerToDrawLayer(self.drawLayer);
  style.width = kLaserWidth;
  style.uScale = kLaserUScale;
  style.widthFactors = widths;
  // The strips share one style, and only blend and texture offset change between them. The style
  // points at the local widths array, so it must not outlive this call.
  auto strip = [&](const char* texture, uint32_t blend, float uOffset) {
    style.blend = blend;
    style.uOffset = uOffset;
    DrawStrip(&self, texture, style, kLaserPoints, vertices, colours);
  };
  if (PrivateOperand(self, args, 1) == 0) {
    strip("vr_lasertex.hip", 1, 0.0f);
    return;
  }
  strip("vr_laser_base.hip", 1, 0.0f);
  strip("vr_laser_waki.hip", 2, 0.0f);
  // Three passes of one texture scroll at different speeds. After 100 ticks the offsets are 196,
  // 198 and 194, so the layers drift apart instead of moving as one.
  for (float c : kGrainSpeeds) strip("vr_laser_tsubu.hip", 2, kGrainBaseU - float(self.actionTicks) * c * 0.5f);
}

void ReflectionShotInit(OBJ_CBase& self, OBJ_PrivateArgs args) {
  if (IsDriveBit(&self)) return;
  // The bit the shot is leaving is still in the link register. It is read before the register is
  // overwritten and kept out of the search, so the shot cannot choose the same bit twice in a row.
  const OBJ_CBase* current = self.linkRegisters[kSelectorTarget - 4].Get();
  OBJ_CBase* bit = nullptr;
  if (PrivateOperand(self, args, 1) != kTargetOpponent)
    bit = FindBit(self, [current](const OBJ_CBase* b) { return IsReflectionPoint(b) && b != current; });
  OBJ_CBase* target = bit ? bit : self.opponent.Get();
  if (bit) {
    VX_String32 disable;
    disable.Assign("DriveBitAllDisable");
    bit->Command10(disable);
    bit->Command1084(1);
  }
  // The register is written even when there is no target, which clears an old link; the idling
  // routine then returns at its own null test. Value 55 is not touched here and must be 0 for the
  // flight to be tracked.
  AssignObjectRef(self.linkRegisters[kSelectorTarget - 4], target);
  if (!target) return;
  self.Command1072(Word(RotationToward(self, target)));
  self.Command1110(Word(kShotSpeed), 0);
  self.Command1017();
  self.Command1022();
  self.Command1084(1);
}

void ReflectionShotIdling(OBJ_CBase& self, OBJ_PrivateArgs args) {
  if (IsDriveBit(&self)) return;
  OBJ_CBase* target = self.linkRegisters[kSelectorTarget - 4].Get();
  if (!target) return;
  const int32_t state = PrivateValue(self, kValueShotState);
  if (state == kShotFlying) {
    const int32_t dist = Distance1000(self.GetWorldPosX(), self.GetCenterPosY(), target->GetWorldPosX(),
                                      target->GetCenterPosY());
    // The speed is the length of the velocity vector, measured as a distance from the origin.
    const int32_t speed = Distance1000(0, 0, self.velocityX, self.velocityY);
    int32_t r = 0;
    if (!target->isFighter) {
      // A fighter has no reflect value, so r stays 0 for it and the shot never counts as arrived
      // at the opponent.
      r = target->workValues[kValueReflectable - 47];
      target->Command1084(1);
    }
    // Arrival means being nearer than one and a half times the speed: at 60000 that is any
    // distance below 90000. A test for an exact hit could be stepped over between two calls. The
    // bounce itself waits for the next call.
    if (target->poolState == OBJ_CBase::kPoolActive && r == 1 && int64_t(dist) < int64_t(speed) * 15 / 10)
      SetPrivateValue(self, kValueShotState, kShotArrived);
    return;
  }
  // The bounce runs once. It ends by setting the reflected state, and from then on calls return
  // here until value 55 is changed.
  if (state != kShotArrived || target->isFighter) return;
  self.Command1013(0);
  self.Command1020(0);
  self.Command1086(kSelectorTarget);
  VX_String32 mode;
  mode.Assign(PrivateOperand(self, args, 1) != 0 ? "ModeUltimateReflection" : "ModeReflection");
  // The shot signals itself: its own script switches it into the reflection action.
  self.Command23155(kDriveSelectorSelf, mode, 4);
  SetPrivateValue(self, kValueShotState, kShotReflected);
  self.Command23090(kDriveSelectorSelf);
}
