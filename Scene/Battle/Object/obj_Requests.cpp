// Action and label requests, entering an action, the 58 event slots, and script
// functions (hooks included).
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/Object/obj_ScriptRun.h"
#include "Scene/Battle/battle_ObjectMngr.h"

int OBJ_CBase::RequestAction(const VX_String32& name, uint32_t flags, uint32_t, int32_t label) {
  if (!(flags & kRequestForce)) {
    if ((flags & kRequestIfDifferent) && name == actionName) return 0;
    if ((flags & kRequestIfNonePending) && pendingRequest.name.text[0]) return 0;
  }
  pendingRequest.Clear();
  pendingRequest.name = name;
  pendingRequest.label = label;
  if (flags & kRequestForce) pendingRequest.flags |= kRequestForcedMark;
  return 1;
}

int OBJ_CBase::RequestActionIfDifferent(const VX_String32& name) {
  return RequestAction(name, kRequestIfDifferent, 0, -1);
}

int OBJ_CBase::RequestActionForced(const VX_String32& name) {
  return RequestAction(name, kRequestForce | kRequestIfNonePending, 0, -1);
}

int OBJ_CBase::JumpToLabel(int32_t label) { return RequestAction(VX_String32(), kRequestLabel, 0, label); }

void OBJ_CBase::ChangeAction(const VX_String32& name) {
  OBJ_ScriptRunScope scope;
  BATTLE_CObjectManager* manager = BATTLE_CObjectManager::GetInstance();
  actionSerial = manager->actionCounter++;
  scriptFlags &= ~(kFrameHold | kEndRequested);
  if (isFighter)
    for (OBJ_CRef& link : links) ReleaseObjectRef(link);
  ReleaseObjectRef(redirectObject);
  scriptHold = 0;
  spriteCount = 0;

  RaiseEvent(kEventActionLeft);
  eventSlots[kEventActionLeft].block = nullptr;
  if (KS_RunEnded()) return;
  Command10(script_name::OnFinalize);
  if (KS_RunEnded()) return;

  actionStart = FindAction(name);
  spriteFrame = 0;
  spriteDuration = 0;
  pendingRequest.Clear();
  prevActionName = actionName;
  actionName = name;
  ClearEvents();

  // Bind the first event-0 block standing at the action's top level.
  if (actionStart) {
    const uint8_t* p = actionStart + CommandSize(actionStart);
    while (!KS_RunEnded() && script->Contains(p) && CommandId(p) != ks_cmd::kStateEnd) {
      if (CommandId(p) == ks_cmd::kInterruptBegin && KS_ReadU32(p + 4) == kEventActionBegun) {
        ExecuteCommand(p);
        break;
      }
      // Commands that open or close no block are stepped over as SkipBlock would.
      p = KS_BlockStep(CommandId(p)) == 0 ? p + CommandSize(p) : SkipBlock(p);
    }
  }
  if (KS_RunEnded()) return;
  RaiseEvent(kEventActionBegun);
}

int OBJ_CBase::RaiseEvent(int id) {
  if (id < 0 || id >= kEventCount) return 0;
  OBJ_ScriptRunScope scope;
  OBJ_EventSlot& slot = eventSlots[id];
  if (slot.block) {
    RunEventBlock(slot.block);
    if (id == kEventActionLeft) slot.block = nullptr;  // a leave block runs once
    if (KS_RunEnded()) return 0;
  }
  const bool forcedPending = pendingRequest.name.text[0] && (pendingRequest.flags & kRequestForcedMark);
  if (!forcedPending) {
    if (slot.stateName.text[0]) {
      Command21(slot.stateName);
      pendingRequest.label = static_cast<int16_t>(slot.label);
    } else if (slot.label != 0xFFFF) {
      JumpToLabel(static_cast<int16_t>(slot.label));
    }
  }
  if (isFighter) static_cast<OBJ_CCharBase*>(this)->RunCommonAction(id);
  PrivateInterrupt(id);
  return 0;
}

int OBJ_CBase::ClearEvents() {
  // Every action change clears all 58 slots: one fill of zeros, then the empty labels.
  std::memset(static_cast<void*>(eventSlots), 0, sizeof eventSlots);
  for (OBJ_EventSlot& slot : eventSlots) slot.label = 0xFFFF;
  return 0;
}

int OBJ_CBase::RunEventBlock(const uint8_t* block) {
  OBJ_ScriptRunScope scope;
  // Only an InterruptBegin of this object's own script is a block (a binding made under a
  // redirect holds whatever that object dispatched last).
  if (!script || !script->Contains(block) || CommandId(block) != ks_cmd::kInterruptBegin) return 0;
  const uint8_t* end = SkipBlock(block);
  if (KS_RunEnded()) return 0;
  RunOutOfLine(block + CommandSize(block), end, "event block");
  return 0;
}

int OBJ_CBase::CallFunction(const VX_String32& name) {
  if (!script || !script->IsBuilt()) return 0;
  OBJ_ScriptRunScope scope;
  const uint8_t* function = script->FindFunction(name);
  if (!function) return 0;  // a hook the script does not define
  if (CommandId(function) != ks_cmd::kFunctionBegin) {
    KS_ScriptAssert(__LINE__, "Script Function Call Error\n<<%s>>", name.c_str());
    return 0;
  }
  OBJ_ScriptRun& run = KS_ScriptRun();
  if (run.calls >= OBJ_ScriptRun::kMaxCalls) {
    EndRun("Script functions call each other more than %d deep (from <<%s>>).", OBJ_ScriptRun::kMaxCalls, name.c_str());
    return 0;
  }
  ++run.calls;
  RunOutOfLine(function + CommandSize(function), nullptr, "function");
  --run.calls;
  return 0;
}

void OBJ_CBase::RunOutOfLine(const uint8_t* first, const uint8_t* stop, const char* what) {
  // A jump taken before the block keeps its mark for the rest of the run; one taken inside
  // ends the run, because the label lies in the action, not in the block.
  const uint32_t jumpBefore = scriptFlags & kJumpTaken;
  scriptFlags &= ~kJumpTaken;
  const uint8_t* q = first;
  while (q != stop) {
    // A function ends at its function-end command; a position outside the code ends the
    // run in RunNested.
    if (!stop && script->Contains(q) && CommandId(q) == ks_cmd::kFunctionEnd) break;
    const uint8_t* at = q;
    q = RunNested(q, 0);
    if (KS_RunEnded()) break;
    if (scriptFlags & kJumpTaken) {
      EndRun("Goto inside this %s: use ReqGoto there.", what);
      break;
    }
    if (q == at) {
      EndRun("This %s cannot go on past 0x%04x: a state end, a stop or a cell inside it.", what, CommandId(at));
      break;
    }
  }
  scriptFlags = (scriptFlags & ~kJumpTaken) | jumpBefore;
}
