// The profile screen's command set: the common commands and opcodes 228 to 236. Children
// of kind 1 show render layer 34, drawn into off-screen target 1, through a horizontal
// band as tall as their scale; kind 2 shifts by the fighter's offset; kind 3 shows the
// fighter's story text; further commands make a 3-D rotated child and move objects
// between render layers.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class Profile_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 236;
  enum Kind : uint32_t { kScreenBand = 1, kFighterOffset = 2, kStoryText = 3 };
  static constexpr uint32_t kFighters = 19;

  // The fighter's x offset in UI pixels (0 outside the roster).
  static float FighterOffset(int32_t fighter);

  // Opcodes 0 to 236 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/profile_commands.def"
#undef ETC_COMMAND

 private:
  GAME_CETCObjParam* ChildOfKind(int32_t entry, uint32_t kind);
  void UpdateStoryText();
  void DrawScreenBand();
};
