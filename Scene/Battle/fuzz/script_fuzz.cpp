// A script built from arbitrary bytes, played by an object (with a parent to redirect to)
// for 60 frames with events raised and hooks called, as a battle would. Like the battle,
// it stops stepping once reports pile up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_KSScript.h"
#include "Scene/Battle/Object/obj_ScriptNames.h"
#include "Scene/Battle/fuzz/battle_fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  battle_fuzz::BeginInput();

  const std::vector<uint8_t> file(data, data + size);
  KSScript script;
  script.Build(file.data(), static_cast<uint32_t>(file.size()));
  OBJ_CBase object, parent;
  AssignObjectRef(object.parent, &parent);
  AssignObjectRef(object.owner, &object);
  AssignObjectRef(parent.opponent, &object);
  object.InitScript(&script);
  parent.InitScript(&script);
  if (script.actionCount) {
    const VX_String32 first = KS_ReadName<VX_String32>(script.entryTable);
    object.Command21(first);
    parent.Command21(KS_ReadName<VX_String32>(script.entryTable + KSScript::kEntryBytes * (script.actionCount - 1)));
  }
  for (int frame = 0; frame < 60 && battle_fuzz::g_reports < 4; ++frame) {
    object.ScriptStep();
    parent.ScriptStep();
    object.Command10(script_name::OnIdling);
    object.RaiseEvent(frame % OBJ_CBase::kEventCount);
  }
  ReleaseObjectRef(object.parent);
  ReleaseObjectRef(object.owner);
  ReleaseObjectRef(parent.opponent);
  ReleaseObjectRef(object.redirectObject);
  ReleaseObjectRef(parent.redirectObject);
  return 0;
}
