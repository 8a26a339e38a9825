// The ending's command set: the common commands and opcodes 228 to 244. Its children show
// a label of the ending text (kind 1), a staff-roll line with its second-language line
// beneath (kind 2) or a label of the third staff-roll text (kind 3); further commands move
// objects to render layers 36 to 38 and play, fade and stop the ending's effects, voices
// and music by name.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class GAME_CETCObjParam;

class Ending_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 244;
  enum Kind : uint32_t { kEndingText = 1, kStaffText = 2, kStaffTextB = 3 };
  // Where the second staff line starts in the object's text, and the units each line may
  // hold before its closing zero.
  static constexpr uint32_t kSecondLineAt = 128;
  static constexpr uint32_t kFirstLineUnits = kSecondLineAt - 1;
  static constexpr uint32_t kSecondLineUnits = 511 - kSecondLineAt;

  // Opcodes 0 to 244 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/ending_commands.def"
#undef ETC_COMMAND

 private:
  GAME_CETCObjParam* Child(int32_t entry, uint32_t kind);
  void StaffChild(int32_t entry, int32_t string, int32_t x, int32_t y, uint32_t centred);
  void PlayVoice(int32_t string, uint32_t* list, uint32_t* player, uint32_t flags);
  void UpdateText();
  void UpdateStaffText();
};
