// The object-link commands: the one-step attack set-up with its attack serial, the link of
// an object's hits to its owner's attack, signals to other objects (with two event
// arguments, or with a name and a word), the break record and the break itself.
#include <cstdint>

#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_SharedValues.h"
#include "Scene/Battle/battle_ObjectMngr.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kThreatensOpponent = 0x100;
constexpr int32_t kAttackRecordBits = 2;
constexpr int kEventSignal = 42;
constexpr int kEventExpired = 53;
constexpr int kEventNamedSignal = 57;

// Signals reach only objects that live (active, or created this frame).
bool TakesSignals(const OBJ_CBase* o) {
  // A null pointer counts as not living, so callers can pass the result of GetControlObject
  // straight in.
  return o && (o->poolState == OBJ_CBase::kPoolActive || o->poolState == OBJ_CBase::kPoolCreated);
}

}  // namespace

// The level is compared as a signed number and picks the extras on top of the common set-up. Level
// 1 gets only Command11033(1); level 2 adds Command9020(1); level 3 takes Command11044(1),
// Command11033(2), Command11091(20) and Command9020(1); level 4 swaps the 11091 call for the list
// below.
void OBJ_CBase::Command23028(uint32_t level, uint32_t newSerial) {
  const int32_t l = Signed(level);
  typeFlags |= kThreatensOpponent;
  Command9000();
  Command11056(0);
  Command9001(level);
  Command11063(1);
  Command11080(1);
  Command11034(0);
  if (l >= 3) {
    Command11044(1);
    Command11033(2);
  } else {
    Command11033(1);
  }
  if (l == 3) {
    Command11091(20);
    Command9020(1);
  } else if (l == 2 || l >= 4) {
    Command9020(1);
  }
  if (l == 4) {
    for (void (OBJ_CBase::*command)(uint32_t) :
         {&OBJ_CBase::Command11070, &OBJ_CBase::Command11068, &OBJ_CBase::Command11064, &OBJ_CBase::Command11066,
          &OBJ_CBase::Command11062, &OBJ_CBase::Command11086})
      (this->*command)(1);
    Command11095(0);
  }
  recordBits = kAttackRecordBits;
  if (newSerial != 0) {
    // The manager's counter is read and then advanced, so the next set-up that asks for a serial
    // gets a different one. With newSerial 0 the object keeps the serial it already has.
    actionSerial = BATTLE_CObjectManager::GetInstance()->actionCounter++;
    Command23042();
  }
}

// The two arguments travel in values shared by all objects, so they hold only while RaiseEvent
// runs. The old pair is put back afterwards, which keeps an outer signal's arguments intact when
// its handler sends another one.
void OBJ_CBase::Command23029(uint32_t selector, uint32_t a, uint32_t b) {
  int32_t(&args)[2] = OBJ_GetSharedValues().eventArgs;
  const int32_t saved[2] = {args[0], args[1]};
  args[0] = Signed(a);
  args[1] = Signed(b);
  if (OBJ_CBase* target = GetControlObject(selector); TakesSignals(target)) target->RaiseEvent(kEventSignal);
  args[0] = saved[0];
  args[1] = saved[1];
}

// Takes the owner's serial as it stands now; a later change in the owner is not followed. Without
// an owner the earlier value stays.
void OBJ_CBase::Command23042() {
  if (const OBJ_CBase* o = owner.Get()) inheritedActionSerial = o->actionSerial;
}

// Clearing breakDone arms the record again, so an object that was already broken can be broken
// once more after this call.
void OBJ_CBase::Command23089(uint32_t limit, uint32_t onHit, uint32_t onGuard, uint32_t onObject, uint32_t onCollision,
                             uint32_t perFrame, uint32_t onOwnerStun, uint32_t onOwnerFlag) {
  BreakRecord& r = breakRecord;
  r.breakDone = 0;
  r.breakValue = 0;
  r.breakLimit = Signed(limit);
  r.breakOnHit = Signed(onHit);
  r.breakOnGuard = Signed(onGuard);
  r.breakOnObject = Signed(onObject);
  r.breakOnCollision = Signed(onCollision);
  r.breakPerFrame = Signed(perFrame);
  r.breakOnOwnerStun = Signed(onOwnerStun);
  r.breakOnOwnerFlag = Signed(onOwnerFlag);
}

void OBJ_CBase::Command23090(uint32_t selector) {
  OBJ_CBase* target = GetControlObject(selector);
  if (!target || target->breakRecord.breakDone) return;
  // Marked first, so that a handler of event 53 cannot break the object again.
  target->breakRecord.breakDone = 1;
  target->Command2001();
  target->RaiseEvent(kEventExpired);
  target->Command17(kEventExpired);
}

void OBJ_CBase::Command23155(uint32_t selector, VX_String32 name, uint32_t word) {
  OBJ_CBase* target = GetControlObject(selector);
  if (!TakesSignals(target)) return;
  // Name and word live in the target itself, not in the shared values, and are restored so that
  // nested named signals to one target do not overwrite each other.
  const VX_String32 savedName = target->signalName;
  const int32_t savedWord = target->signalWord;
  target->signalName = name;
  target->signalWord = Signed(word);
  target->RaiseEvent(kEventNamedSignal);
  target->signalName = savedName;
  target->signalWord = savedWord;
}

// Compares against this object's own signalName, which Command23155 sets only for the duration of
// event 57, so the test belongs in that event's handler.
void OBJ_CBase::Command23156(VX_String32 name) { resultValue = signalName == name ? 1 : 0; }

void OBJ_CBase::Command23182(uint32_t selector) { prorationHolder = selector; }
