// The winner screen's command set: the common commands and opcodes 228 to 249. Children
// of kinds 1 to 9 show the victory quote, dim and tint the screen through the continue
// count, slide toward their place as the count runs down, end the script's loops when
// the state moves on and emit the count's rings; further commands start particles, move
// objects between render layers, pick the winner's side's animation, loop until the voice
// ends or the game is over, show the 3-D background and play the winner's voice line.
#pragma once
#include <cstdint>

#include "game/ui/etc_object_base.h"

class Winner_CBase : public GAME_CETCObjectBase {
 public:
  static constexpr uint32_t kLastOpcode = 249;
  enum Kind : uint32_t {
    kQuote = 1,
    kDimming = 2,
    kTint = 3,
    kSlideA = 4,
    kSlideB = 5,
    kSlideC = 6,
    kSwitches = 7,
    kRingWindow = 8,
    kRingEmitter = 9,
  };
  static constexpr int32_t kMinimumVoiceFrames = 250;

  // Opcodes 0 to 249 answer 1; any other 0, changing nothing.
  int Execute(uint32_t opcode, const uint32_t* args) override;
  void UpdateKind() override;
  void Draw() override;

#define ETC_COMMAND(op, name, n) virtual void name(ETC_PARAMS_##n);
#include "game/ui/winner_commands.def"
#undef ETC_COMMAND

 private:
  void ChildOfKind(int32_t entry, uint32_t kind);
  void UpdateQuote();
  void UpdateSlide();
  void UpdateRingEmitter();
  void DrawDimming();
};
