// The stage information screen's command set: the common commands and opcodes 228 to 252.
// Children of kinds 1 to 9 carry the screen's effects (the split window, the copies into
// the off-screen targets, the flight along the stage's keyframes, the fight number);
// further commands make children only on some stages or fights, add row pictures as quads
// and move objects between render layers.
#pragma once
#include <cstdint>

#include "engine/core/vx_math.h"
#include "game/ui/etc_object_base.h"

class StageInfo_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 252;
  enum Kind : uint32_t {
    kSplitWindow = 1,
    kPlain = 2,
    kScreenCopy = 3,
    kTargetRouting = 4,
    kFlyIn = 5,
    kGrowOut = 6,
    kEndPoint = 7,
    kFightNumber = 8,
    kWithWord = 9,
  };
  static constexpr uint32_t kStages = 41;
  static constexpr uint32_t kKeyframes = 7;

  // Keyframe k (0 to 6) of the stage's flight; (0, 0) for an id outside the table.
  static VX_Vector2 Keyframe(int32_t stageId, uint32_t k);

  // Opcodes 0 to 252 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/stage_info_commands.def"
#undef ETC_COMMAND

 private:
  void ChildOfKind(int32_t entry, uint32_t kind);
  void UpdateSplitWindow();
  void UpdateFlight();
  void UpdateFightNumber();
};
