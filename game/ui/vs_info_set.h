// The VS screen's command set: the common commands and opcodes 228 to 231, which make a
// child that routes render layers 33 and 34 into the two off-screen targets (cleared to
// each side's theme colour) and move objects onto layers 33, 34 and 36.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class VSInfo_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 231;
  // Kind of the object that routes layers 33 and 34 into the off-screen targets.
  static constexpr uint32_t kTargetKind = 1;

  // Opcodes 0 to 231 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override {}
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/vs_info_commands.def"
#undef ETC_COMMAND
};
