// Counted references, the objects a script selects, the operand reader and the battle
// object's report.
#include <cstdarg>
#include <cstdio>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptRun.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/fatal_error.h"

namespace {

// One message buffer shared by every object report.
char g_assertMessage[1024];

}  // namespace

// Moves the slot to another object and keeps both counts right; a null object just empties the
// slot. Assigning the object already held is fine, because the release only lowers the count by
// one before it is raised again.
void AssignObjectRef(OBJ_CRef& slot, OBJ_CBase* object) {
  ReleaseObjectRef(slot);
  if (!object) return;
  slot.object_ = object;
  ++object->referenceCount;
}

// An empty slot is skipped and a released one becomes null, so a second release cannot lower the
// count twice.
void ReleaseObjectRef(OBJ_CRef& slot) {
  if (!slot.object_) return;
  --slot.object_->referenceCount;
  slot.object_ = nullptr;
}

OBJ_CBase* OBJ_CBase::GetControlObject(uint32_t selector) {
  switch (selector) {
    case 0:
      return nullptr;
    case 1:
      return lastCreated.Get();
    case 2:
      return parent.Get();
    case 3:
      return owner.Get();
    case 21:
      return lockPartner.Get();
    case 22:
      return opponent.Get();
    case 23:
      return this;
    case 24:
      return lastAttacker.Get();
    case 25:
      return lastHitTarget.Get();
    default:
      // Selectors 4 to 12 map to link registers 0 to 8. Other unlisted values are reported and
      // give null; a valid selector can give null too when its slot is empty, so callers have to
      // test the result.
      if (selector >= 4 && selector <= 12) return linkRegisters[selector - 4].Get();
      Assert("Scene/Battle/Object/obj_Command", __LINE__, "GetControlObject");
      return nullptr;
  }
}

int32_t OBJ_CBase::ReadOperand(uint32_t kind, int32_t value) { return GetOperandValue(kind, value); }

uint32_t OBJ_CBase::Assert(const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The caller's text is formatted first, cut to 1023 characters plus the terminator, and then
  // placed as the last part of the full report.
  std::vsnprintf(g_assertMessage, sizeof g_assertMessage, format, args);
  va_end(args);
  // Set before the fatal error is raised, so the flag holds even if that call does not come back.
  KS_ScriptRun().reported = true;
  VX_FatalError("KS_Assert\n file - %s\n line - %d\n %s %d %d %d FD %d\n%s\n", file, line, actionName.c_str(),
                static_cast<int>(frameCount), static_cast<int>(actionFrame), static_cast<int>(player),
                static_cast<int>(BATTLE_CObjectManager::GetInstance()->fightFrame), g_assertMessage);
  return 0;
}
