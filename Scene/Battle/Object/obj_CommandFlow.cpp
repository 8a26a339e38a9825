// The battle object's flow commands: action and cell markers, conditions, jumps, function
// calls, stops, event bindings, action requests and the redirect object. The commands of
// the group that do nothing have empty handlers from the table.
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/battle_ObjectMngr.h"

using ks_cmd_math::kCommandSourcePath;

// Ending an action puts a non-fighter into state 0 through the manager. A fighter is left as it
// is.
void OBJ_CBase::EndAction() {
  if (!isFighter) BATTLE_CObjectManager::GetInstance()->SetObjectState(this, 0);
}

void OBJ_CBase::Command0(VX_String32 name) { ActionBegin(name); }

void OBJ_CBase::Command1() { EndAction(); }

void OBJ_CBase::Command2(VX_String32 name, uint32_t frames) {
  // During the lock wait action a cell marker holds the frame and starts no cell, so the name and
  // frame count are ignored.
  if (actionName == script_name::CmnActLockWait)
    Command51(1);
  else
    CellBegin(name, static_cast<int32_t>(frames));
}

void OBJ_CBase::Command4(KS_ValueOperand v) { condition = ReadOperand(v.kind, v.value); }

// Stores the logical opposite as 0 or 1: a value of 5 gives 0, and 0 gives 1. Command4 keeps the
// value itself.
void OBJ_CBase::Command54(KS_ValueOperand v) { condition = ReadOperand(v.kind, v.value) == 0 ? 1 : 0; }

void OBJ_CBase::Command7(uint32_t label) {
  // The jump is recorded as a flag and a target, and the label is searched from the start of the
  // action. Code that jumps should set both, which is why Command18 and Command19 go through this
  // handler.
  scriptFlags |= kJumpTaken;
  jumpTarget = FindLabel(actionStart, label);
}

void OBJ_CBase::Command18(uint32_t label, KS_ValueOperand v) {
  if (GetOperandValue(v) != 0) Command7(label);
}

void OBJ_CBase::Command19(uint32_t label, KS_ValueOperand v) {
  if (GetOperandValue(v) == 0) Command7(label);
}

void OBJ_CBase::Command20(uint32_t frames, KS_ValueOperand v) {
  // A condition of zero leaves the current duration untouched.
  if (GetOperandValue(v) != 0) spriteDuration = static_cast<int32_t>(frames);
}

void OBJ_CBase::Command10(VX_String32 name) { CallFunction(name); }

// The label is cut to 16 bits and read as signed, so 0xFFFF arrives as -1.
void OBJ_CBase::Command11(uint32_t label) { JumpToLabel(static_cast<int16_t>(label)); }

void OBJ_CBase::Command12() { scriptFlags |= kEndRequested; }

namespace {

// Event ids 0 to 57; any other is reported on the object and changes nothing.
bool CheckEventId(OBJ_CBase* object, uint32_t id) {
  // The unsigned comparison also refuses negative ids. Handlers have to test the result before
  // indexing eventSlots.
  if (id < OBJ_CBase::kEventCount) return true;
  object->Assert(kCommandSourcePath, __LINE__, "0x%04xは不正な割り込みIDです。", id);
  return false;
}

}  // namespace

void OBJ_CBase::Command15(uint32_t event) {
  if (!CheckEventId(this, event)) return;
  // The command block being issued becomes the event's block, and the pointer is then cleared so
  // it is no longer held as the issued command. A bad id leaves it in place.
  eventSlots[event].block = issuedCommand;
  issuedCommand = nullptr;
}

void OBJ_CBase::Command17(uint32_t event) {
  // Assigning a fresh slot resets the block, state name, label and both parameters at once, so
  // nothing of the old binding remains.
  if (CheckEventId(this, event)) eventSlots[event] = OBJ_EventSlot();
}

void OBJ_CBase::Command28(uint32_t event, VX_String32 name) {
  if (CheckEventId(this, event)) eventSlots[event].stateName = name;
}

void OBJ_CBase::Command29(uint32_t event, uint32_t label) {
  // Commands 28 to 31 each fill one field and keep the rest of the slot. The label is stored in 16
  // bits: 0x10005 becomes 5.
  if (CheckEventId(this, event)) eventSlots[event].label = static_cast<uint16_t>(label);
}

void OBJ_CBase::Command30(uint32_t event, uint32_t word) {
  if (CheckEventId(this, event)) eventSlots[event].param1 = static_cast<int32_t>(word);
}

void OBJ_CBase::Command31(uint32_t event, uint32_t word) {
  if (CheckEventId(this, event)) eventSlots[event].param2 = static_cast<int32_t>(word);
}

void OBJ_CBase::Command21(VX_String32 name) { RequestAction(name, kRequestIfNonePending, 0, -1); }

void OBJ_CBase::Command22(VX_String32 name) { RequestActionIfDifferent(name); }

void OBJ_CBase::Command23(VX_String32 current, VX_String32 next) {
  if (actionName == current) Command21(next);
}

namespace {

// A forced request that replaces the pending one only with a higher priority.
void RequestWithPriority(OBJ_CBase* object, const VX_String32& name, int32_t priority) {
  // Equal priority loses, so the first of two equal requests stays. With 3 pending, another 3 is
  // ignored and 4 replaces it.
  if (priority <= object->pendingRequest.priority) return;
  object->RequestActionForced(name);
  // Written after the forced request, so this priority is the one that stands for the next
  // comparison.
  object->pendingRequest.priority = priority;
}

}  // namespace

void OBJ_CBase::Command24(VX_String32 name, uint32_t priority) {
  RequestWithPriority(this, name, static_cast<int32_t>(priority));
}

void OBJ_CBase::Command25(VX_String32 name, uint32_t priority) {
  // The action already running is not requested again, however high the priority.
  if (name != actionName) RequestWithPriority(this, name, static_cast<int32_t>(priority));
}

// Undoes Command36. Both change redirectObject through the reference helpers and not by writing it
// directly, and new code should do the same.
void OBJ_CBase::Command35() { ReleaseObjectRef(redirectObject); }

void OBJ_CBase::Command36(uint32_t selector) {
  OBJ_CBase* object = GetControlObject(selector);
  if (!object) Assert(kCommandSourcePath, __LINE__, "ControlObject Error");
  AssignObjectRef(redirectObject, object);
}

void OBJ_CBase::Command51(uint32_t hold) {
  // Command2 raises the same flag during the lock wait action. A hold of 0 clears it again.
  if (hold)
    scriptFlags |= kFrameHold;
  else
    scriptFlags &= ~kFrameHold;
}
