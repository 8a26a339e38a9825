/*
 * Reads the menu side's pad for the legion screens and moves a wrapping index with it.
 * LegionUpdateRepeat counts how long each direction has been held, in counters shared by all
 * cursors, and LegionRepeat turns the counts into presses. The counts must advance once a frame
 * before a cursor's Update, or directions act late or twice.
 */
#include "game/modes/legion_cursor.h"

#include <initializer_list>

#include "Scene/Consumer/cons_MenuSE.h"
#include "game/framework/key_queries.h"

namespace {

constexpr uint32_t kRepeatDelay = 8, kRepeatPeriod = 6;
constexpr uint32_t kRepeated[4] = {kLegionUpKey, kLegionDownKey, kLegionLeftKey, kLegionRightKey};
uint32_t heldFrames[4] = {};

int RepeatSlot(uint32_t button) {
  for (int i = 0; i < 4; ++i)
    if (kRepeated[i] == button) return i;
  return -1;
}

}  // namespace

bool LegionTrigger(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }

void LegionUpdateRepeat() {
  for (int i = 0; i < 4; ++i)
    heldFrames[i] = GAME_IsKeyOn(kCurrentSidePlayer, kRepeated[i], VX_String32{}) ? heldFrames[i] + 1 : 0;
}

bool LegionRepeat(uint32_t button) {
  const int slot = RepeatSlot(button);
  if (slot < 0) return LegionTrigger(button);
  const uint32_t held = heldFrames[slot];
  // Held frames 1, 14, 20, 26 and so on answer true: 14 is the first count above 8 whose excess
  // divides by 6.
  return held == 1 || (held > kRepeatDelay && (held - kRepeatDelay) % kRepeatPeriod == 0);
}

void CLegionCursorStd::Update() {
  if (count == 0) return;
  lastInput = 0;
  auto move = [&](int32_t step, int32_t input) {
    // The second remainder wraps a negative step: from 0 of 5, -1 gives 4.
    index = ((index + step) % count + count) % count;
    lastInput = input;
    PlayMenuSE_02();
  };
  if (LegionRepeat(kLegionLeftKey)) {
    lastInput = kLegionLeftKey;
    if (horizontal) move(-1, kLegionLeftKey);
  }
  if (LegionRepeat(kLegionRightKey)) {
    lastInput = kLegionRightKey;
    if (horizontal) move(1, kLegionRightKey);
  }
  if (LegionRepeat(kLegionUpKey)) move(-1, kLegionUpKey);
  if (LegionRepeat(kLegionDownKey)) move(1, kLegionDownKey);
  for (uint32_t button : {kLegionConfirm, kLegionCancel, kLegionPagePrev, kLegionPageNext})
    if (LegionTrigger(button)) {
      lastInput = int32_t(button);
      break;
    }
}
