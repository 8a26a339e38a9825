// A command set made of the common commands alone: Execute knows opcodes 0 to 227, no
// kind has a per-frame update and Draw is the object's sprite draw. Screens whose own
// commands are not built yet run on it under their own names.
#pragma once
#include "game/ui/etc_object_base.h"

class GAME_CETCCommonSet : public GAME_CETCObjectBase {
 public:
  int Execute(uint32_t opcode, const uint32_t* args) override { return ExecuteCommon(opcode, args); }
  void UpdateKind() override {}
  void Draw() override { currentObject->DrawSprite(); }
};
