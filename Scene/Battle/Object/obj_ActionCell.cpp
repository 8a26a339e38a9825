// Entering an action and beginning a cell, as far as the script interpreter needs them:
// the hooks around the action change and the cell's name and time.
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/Object/obj_ScriptRun.h"

VX_String32 OBJ_CBase::RewriteActionName(const VX_String32&) { return VX_String32(); }

void OBJ_CBase::ActionBegin(const VX_String32& name) {
  OBJ_ScriptRunScope scope;
  Command10(script_name::OnActionBeginPre);
  if (KS_RunEnded()) return;
  ChangeAction(name);
  if (KS_RunEnded()) return;
  Command10(script_name::OnActionBegin);
}

void OBJ_CBase::CellBegin(const VX_String32& name, int32_t frames) { BeginSprite(name, static_cast<int16_t>(frames)); }
