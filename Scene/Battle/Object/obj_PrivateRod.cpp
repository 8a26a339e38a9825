// The remote staff of the "sm" fighter: its own object that hovers at two marker boxes of
// the fighter's sprite, flies a short recorded sequence of numpad directions when sent out
// and then comes back. The fighter's private functions make it jump onto the hovering staff
// and ride it. Everything goes through the command handlers by id.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_PrivateRoutines.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "engine/core/angle.h"

namespace {

using namespace ks_cmd_math;

// The staff's built-in work values.
constexpr int32_t kSteer = 47, kDirection = 48, kLaunchSpeed = 53, kStepFrames = 54, kStepCount = 55,
                  kNextStep = 56, kStaffMode = 60;
constexpr int32_t kSteering = 0x1;
// Bits of the mode value.
constexpr int32_t kHover = 0x1, kSnap = 0x2, kSlowFollow = 0x10, kDownOnHit = 0x20, kDownOnGuard = 0x40;
constexpr int32_t kFloorY = 200000;
constexpr int32_t kTurnLimit = 7000;
constexpr int32_t kNearFighter = 80000;
constexpr int kEntryRecord = 29;

void RequestStaffAction(OBJ_CBase& o, const char* name, int32_t priority) {
  o.Command24(KS_Name32(name), static_cast<uint32_t>(priority));
}
bool StaffInAction(const OBJ_CBase& o, const char* name) { return o.actionName == KS_Name32(name); }

int32_t RecordWord(const uint8_t* record, int32_t i) {
  int32_t v;
  std::memcpy(&v, record + 4 * i, 4);
  return v;
}
void SetRecordWord(uint8_t* record, int32_t i, int32_t v) { std::memcpy(record + 4 * i, &v, 4); }

// The computer's patterns; pattern 6 is drawn at random.
constexpr int kPatternSteps = 7;
constexpr int32_t kPatterns[6][kPatternSteps] = {{9, 3, 8, 1, 6, 2, 6}, {2, 2, 6, 6, 8, 8, 1}, {3, 9, 3, 9, 3, 9, 3},
                                                 {6, 6, 6, 1, 6, 6, 6}, {6, 8, 8, 8, 8, 8, 8}, {2, 6, 6, 4, 4, 6, 6}};

// The entries that record a direction, with their codes.
constexpr struct {
  int entry;
  int32_t code;
} kDirectionEntries[] = {{55, 1}, {68, 2}, {81, 3}, {94, 4}, {120, 6}, {133, 7}, {146, 8}, {159, 9}};

}  // namespace

void WriteRodPattern(uint8_t* record, uint32_t pattern) {
  // Patterns 0 to 5 come from the table; any higher number takes the random branch. Either way
  // seven words are written, so the record needs 28 bytes.
  if (pattern < 6) {
    for (int i = 0; i < kPatternSteps; ++i) SetRecordWord(record, i, kPatterns[pattern][i]);
    return;
  }
  // Seven draws, each a direction other than 5; only the first becomes a step.
  for (int i = 0; i < kPatternSteps; ++i) {
    // A draw of 0 to 7 becomes 1 to 8, and codes from 5 up move one further to leave out 5: a draw
    // of 3 gives 4, 4 gives 6, 7 gives 9.
    int32_t code = static_cast<int32_t>(DrawBattle() % 8) + 1;
    if (code >= 5) ++code;
    SetRecordWord(record, i, i == 0 ? code : 0);
  }
}

namespace {

// A step of the remote flight: turns toward its direction and launches, or lasts its frames.
void StepRemoteFlight(OBJ_CBase& staff) {
  if (staff.GetWorldPosY() <= kFloorY) staff.Command1006(kFloorY);
  if (staff.actionFrame == 1) {
    const int32_t next = PrivateValue(staff, kNextStep), count = PrivateValue(staff, kStepCount);
    const uint8_t* record = staff.extraWork;
    // With nothing recorded the flight gets a single forward step. This test has to come before
    // the end test, since 0 >= 0 would end the flight at once; next is then 1, so the following
    // step requests the last attack.
    if (next == 0 && count == 0) {
      SetPrivateValue(staff, kDirection, 6);
      SetPrivateValue(staff, kNextStep, 1);
    } else if (next < count && record && next >= 0 && next < kPatternSteps) {
      SetPrivateValue(staff, kDirection, RecordWord(record, next));
      SetPrivateValue(staff, kNextStep, next + 1);
    } else if (next >= count) {
      RequestStaffAction(staff, "RodEnkakuSousaLastAttack", 200);
    }
    return;
  }
  if (PrivateValue(staff, kSteer) & kSteering) {
    const int32_t offset = RodDirectionOffset(PrivateValue(staff, kDirection));
    const int32_t target = offset - 90000;
    // Two turns per frame: first up to 7000, then 32 percent of what is left, so the difference is
    // read again in between. From 20000 the first leaves 13000 and the second, 4160, leaves 8840.
    int32_t d = VX_AngleDiff(staff.rotation, target);
    staff.Command1073(Word(d < -kTurnLimit ? -kTurnLimit : d > kTurnLimit ? kTurnLimit : d));
    d = VX_AngleDiff(staff.rotation, target);
    staff.Command1073(Word(int64_t(d) * 32 / 100));
    // The launch happens once per step, on frame 10. The offset is negated into the launch angle:
    // code 8 has -90000 and flies at 90000.
    if (staff.actionFrame == 10) staff.Command1109(Word(PrivateValue(staff, kLaunchSpeed)), Word(-int64_t(offset)));
  } else if (staff.actionFrame >= static_cast<uint32_t>(PrivateValue(staff, kStepFrames))) {
    // Requests the action that is already running, so that its frame 1 loads the next recorded
    // step.
    RequestStaffAction(staff, "RodEnkakuSousaAttack", 200);
  }
}

// The fighter's recording of the flight: directions from its inputs, or the computer's
// pattern one step at a time.
void StepRecording(OBJ_CBase& staff, const OBJ_CCharBase& f) {
  // The number of steps allowed: below 1 means 6, above 7 means 7, so a new step never lands past
  // the seven-word record.
  int32_t n = f.fighterCounters[3];
  n = n < 1 ? 6 : n > 7 ? 7 : n;
  if (staff.actionFrame <= 1) {
    SetPrivateValue(staff, kNextStep, 0);
    SetPrivateValue(staff, kStepCount, 0);
    return;
  }
  uint8_t* record = staff.GetExtraWork();
  if (!record) return;
  const int32_t count = PrivateValue(staff, kStepCount);
  if (!staff.IsCPU() && !f.IsHumanControlStyle2()) {
    const uint8_t* half = f.inputTable[f.inputSide & 1];
    if (!half[kEntryRecord]) return;
    if (count == 0) {
      SetPrivateValue(staff, kNextStep, 0);
      for (int i = 0; i < kPatternSteps; ++i) SetRecordWord(record, i, 0);
    }
    if (count >= n) return;
    // One direction per frame, the first in table order: with 1 and 2 both set, 1 is recorded.
    for (const auto& d : kDirectionEntries)
      if (half[d.entry]) {
        SetRecordWord(record, count, d.code);
        staff.Command7000(KS_Name32("ice_fast"));
        SetPrivateValue(staff, kStepCount, count + 1);
        return;
      }
    return;
  }
  // The draw is made only while steps are left; swapping the tests would use up more battle draws.
  // The whole pattern is written at the first hit, and later hits, about one frame in 15, only
  // raise the count and so release one more step.
  if (count < n && DrawBattle() % 15 == 0) {
    if (count == 0) {
      SetPrivateValue(staff, kNextStep, 0);
      WriteRodPattern(record, DrawBattle() % 7);
    }
    staff.Command7000(KS_Name32("ice_fast"));
    SetPrivateValue(staff, kStepCount, count + 1);
  }
}

int32_t Clamp(int64_t v, int32_t limit) { return static_cast<int32_t>(v < -limit ? -limit : v > limit ? limit : v); }

// The hover points: A where the staff is held, B where it points.
void HoverPoints(const OBJ_CCharBase& f, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by) {
  const int32_t x = f.GetWorldPosX(), cy = f.GetCenterPosY();
  if (!f.GetBoxPosition(13, 0, ax, ay)) *ax = x, *ay = cy;
  if (f.GetBoxPosition(14, 0, bx, by)) return;
  const int64_t s = f.GetFacingSign();
  // Without box 14, B lies behind the fighter, opposite its facing. Bit 0x4 wins over 0x1; with
  // neither, B also leads the movement by ten times the velocity, up to 140000: a velocity of
  // 20000 gives 200000 and is cut to 140000.
  if (f.charStateFlags & 0x4) {
    *bx = Wrap(x - 200000 * s), *by = cy;
  } else if (f.charStateFlags & 0x1) {
    *bx = Wrap(x - 200000 * s), *by = Wrap(int64_t(cy) + 100000);
  } else {
    *bx = Wrap(x - 100000 * s + Clamp(int64_t(10) * f.velocityX, 140000));
    *by = Wrap(int64_t(cy) + 200000 + Clamp(int64_t(10) * f.velocityY, 140000));
  }
}

int32_t DistanceToFighter(OBJ_CBase& staff) { return staff.GetOperandValue(2, 46); }

void StepHover(OBJ_CBase& staff, const OBJ_CCharBase& f) {
  staff.Command23023();
  int32_t ax, ay, bx, by;
  HoverPoints(f, &ax, &ay, &bx, &by);
  const int32_t theta = VX_AngleFromRadians(Wrap(int64_t(bx) - ax), Wrap(int64_t(by) - ay));
  // The rotation lies a quarter turn from the direction A to B and is mirrored by the staff's
  // facing: theta 45000 gives -135000 with sign 1 and 135000 with sign -1.
  const int32_t target = Wrap(-int64_t(staff.GetFacingSign()) * (int64_t(theta) + 90000));
  staff.Command1073(Word(int64_t(VX_AngleDiff(VX_AngleNormalize(staff.rotation), target)) * 40 / 100));
  const int32_t mode = PrivateValue(staff, kStaffMode);
  const int64_t percent = (mode & kSlowFollow) ? 7 : 40;
  staff.Command1003(Word((int64_t(ax) - staff.GetWorldPosX()) * percent / 100));
  staff.Command1007(Word((int64_t(ay) - staff.GetWorldPosY()) * percent / 100));
  if ((mode & kSlowFollow) && DistanceToFighter(staff) < kNearFighter) RequestStaffAction(staff, "RodNeutral", 100);
  // A one-time jump to the exact angle and position, replacing the eased values set above. The bit
  // is cleared in the freshly read mode, so other bits changed in the meantime survive.
  if (mode & kSnap) {
    staff.Command1072(Word(target));
    staff.Command1001(Word(ax));
    staff.Command1006(Word(ay));
    SetPrivateValue(staff, kStaffMode, PrivateValue(staff, kStaffMode) & ~kSnap);
  }
}

void StepStaffFrame(OBJ_CBase& staff, const OBJ_CCharBase& f) {
  if ((f.stateFlags & 0x4) && f.receivedAttack.words[0] == 4) staff.Command3038(1);
  if (StaffInAction(staff, "RodEnkakuSousaAttack")) {
    if (staff.IsStopped()) return;
    StepRemoteFlight(staff);
  } else if (StaffInAction(staff, "RodEnkakuSousa")) {
    // Recording runs before the stop test below, so directions are still taken while the staff is
    // stopped; flight and hovering wait.
    StepRecording(staff, f);
  }
  if (staff.IsStopped()) return;
  if (PrivateValue(staff, kStaffMode) & kHover) StepHover(staff, f);
  if (StaffInAction(staff, "RodReturn") && PrivateValue(staff, kDirection) != 0) {
    staff.Command2072(3, 0, 0, 20000, 1);
    staff.Command1019(90);
    staff.Command1024(90);
    if (DistanceToFighter(staff) < kNearFighter) RequestStaffAction(staff, "RodNeutral", 100);
  }
}

}  // namespace

// Thousandths of a degree, from 0 for forward (6) down by 45000 per numpad neighbour through 9, 8,
// 7, 4, 1 and 2 to 3. The flight subtracts 90000 to get the rotation and negates the offset for
// the launch.
int32_t RodDirectionOffset(int32_t code) {
  switch (code) {
    case 1: return -225000;
    case 2: return -270000;
    case 3: return -315000;
    case 4: return -180000;
    case 6: return 0;
    case 7: return -135000;
    case 8: return -90000;
    case 9: return -45000;
    default: return 6;  // six thousandths, not 0
  }
}

void SM_Rod(OBJ_CBase& self, int eventId) {
  const OBJ_CCharBase* f = PrivateOwnerFighter(self);
  if (eventId == 44) {
    if (f) StepStaffFrame(self, *f);
    return;
  }
  if (eventId != 43 && eventId != 46) return;
  // The down bit for the event outranks hovering: mode 0x21 goes down on event 43 but back to
  // RodNeutral on 46. A mode with neither bit leaves the staff's action alone.
  const int32_t mode = PrivateValue(self, kStaffMode);
  if (mode & (eventId == 43 ? kDownOnHit : kDownOnGuard))
    RequestStaffAction(self, "RodDamageDown", 300);
  else if (mode & kHover)
    RequestStaffAction(self, "RodNeutral", 300);
}

void SM_JumpToRodSpeed(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* staff = self.GetControlObject(11);
  if (!staff) return;
  self.Command1084(1);
  self.Command1020(50000);
  self.Command1035(2800);
  const int64_t dx = (int64_t(staff->GetWorldPosX()) - self.GetWorldPosX()) / 1000;
  // The gap in thousands times 36, capped: a gap of 500000 gives 18000, and from 639000 on the cap
  // of 23000 applies.
  self.Command1014(Word(Clamp(36 * dx, 23000)));
}

void SM_JumpToRodNearCheck1(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* staff = self.GetControlObject(11);
  if (!staff) return;
  const int32_t x = self.GetWorldPosX(), y = self.GetWorldPosY(), sx = staff->GetWorldPosX();
  // Goes on only while the fighter is falling, within 60000 sideways and between heights 400000
  // and 450000; the staff's own height is not looked at.
  if (std::llabs(int64_t(x) - sx) >= 60000 || y < 400000 || y > 450000 || self.velocityY >= 0) return;
  self.Command1084(1);
  self.Command21(KS_Name32("Ride"));
  self.Command1006(400000);
  self.Command1001(Word(sx));
  self.Command2017(0);
  self.Command23001(0, 0);
}

void SM_JumpToRodNearCheck2(OBJ_CBase& self, OBJ_PrivateArgs) {
  const OBJ_CBase* staff = self.GetControlObject(11);
  if (!staff) return;
  const int64_t gap = std::llabs(int64_t(self.GetWorldPosX()) - staff->GetWorldPosX());
  const int32_t y = self.GetWorldPosY();
  // This zone encloses the narrower one below: whenever the second test passes, this one has
  // passed too, so both sets of commands run in that frame.
  if (gap < 180000 && self.velocityY < 0 && y >= 100000) self.Command1019(94);
  if (gap < 70000 && y >= 100000 && y <= 180000 && self.velocityY < 0) {
    self.Command1084(1);
    self.Command11(3);
  }
}
