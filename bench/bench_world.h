// Shared set-up of the benchmarks that time a headless battle world: the null host with no
// message boxes, effects running the kit's looping script, and a fighter's move table
// filled to its 100 records.
#pragma once
#include <string>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CreateParam.h"
#include "Scene/Battle/test/world_fixture.h"
#include "engine/core/fatal_error.h"
#include "host/app/dialog.h"
#include "host/app/window.h"

namespace bench {

// The null host, no message boxes, this thread the main one.
inline void HeadlessHost() {
  host::SelectBackend(host::Backend::Null);
  host::SetMessageBoxHook([](const char*, const char*) {});
  VX_SetMainThread();
}

// The i-th effect of the looping script: owned by fighter i % 2 and on its side; the
// caller places it.
inline ObjectCreateParam LoopingEffect(const BattleWorld& world, int i) {
  ObjectCreateParam param;
  param.player = i % 2;
  param.team = i % 2;
  param.kind = 19;
  param.parent = world.Fighter(i % 2);
  param.actionName.Assign("EffLoop");
  return param;
}

// Fills the move table to its 100 records, "Move<n>" on the ground presets of the five
// buttons; finish(f, n) completes record n before it is closed.
template <class Finish>
void FillMoveTable(OBJ_CCharBase* f, Finish finish) {
  f->Command14000();
  for (int32_t i = f->skillTable.skillCount; i < SkillTable::kRecords; ++i) {
    VX_String32 name;
    name.Assign(("Move" + std::to_string(i)).c_str());
    f->Command14001(name, 0x100 * (1 + i % 5) + i % 9);
    finish(f, i);
    f->Command14002();
  }
  f->skillTable.nameIndex.Sort();
}

}  // namespace bench
