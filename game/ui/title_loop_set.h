// The title loop's command set, run on layer 0 whenever the scene number belongs to no
// screen with a set of its own. Beside the common commands it has opcodes 228 to 284:
// most create a child of a ranking kind with a row, column or place number, the rest set
// the ranking page type, end the pages, switch animations by page, set render layers and
// fit an object to the opening movie. It keeps no state: everything lives in the objects
// and in the UI manager's TitleLoopState.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class TitleLoop_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 284;

  // Opcodes 0 to 284 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override { currentObject->DrawSprite(); }

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/title_loop_commands.def"
#undef ETC_COMMAND

 private:
  // Child a0 of the current object with the kind; null when entry a0 is missing.
  GAME_CETCObjParam* CreateOfKind(int32_t entry, uint32_t kind);
  // The ways a creating command fills its child (see the command table).
  void Bare(uint32_t kind, int32_t entry);
  void Numbered(uint32_t kind, int32_t entry, int32_t value);
  void Inherits0(uint32_t kind, int32_t entry);
  void Inherits01(uint32_t kind, int32_t entry);
  void Inherits012(uint32_t kind, int32_t entry);
};
