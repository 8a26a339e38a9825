/*
 * Converts between a compact input word and a button mask, in both directions. The word's low four
 * bits hold a keypad-style direction relative to the facing side, and bits 4 to 8 hold five
 * buttons, whose masks come from the player's key configuration. Both functions must agree on that
 * layout.
 */
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"

namespace {

constexpr uint32_t kUp = 1, kDown = 4;

uint32_t ButtonMask(int player, int button) { return GAME_GetButtonMaskCfg(player, static_cast<uint32_t>(button)); }

}  // namespace

uint32_t GAME_BuildDirectionMask(int player, uint32_t inputWord, int facingLeft) {
  const uint32_t forward = facingLeft ? 8 : 2, back = facingLeft ? 2 : 8;
  // Indexed like a numeric keypad with 6 as forward: 3 gives forward and down, which is 2 | 4 = 6
  // facing right and 8 | 4 = 12 facing left.
  const uint32_t directions[10] = {0, back | kDown, kDown, forward | kDown, back, 0, forward, back | kUp, kUp, forward | kUp};
  uint32_t direction = inputWord & 0xF;
  uint32_t mask = direction <= 9 ? directions[direction] : 0;
  for (int button = 0; button < 5; ++button)
    if (inputWord & (0x10u << button)) mask |= ButtonMask(player, button);
  return mask;
}

uint32_t GAME_BuildDirectionFromMask(int player, uint32_t mask, int facingLeft) {
  const uint32_t forward = facingLeft ? 8 : 2, back = facingLeft ? 2 : 8;
  // Back wins over forward and down over up, for masks that hold both (an injected one).
  const uint32_t column = (mask & back) ? 0 : (mask & forward) ? 2 : 1;
  const uint32_t row = (mask & kDown) ? 0 : (mask & kUp) ? 2 : 1;
  // Facing right, mask 6 (down and forward) gives row 0, column 2, hence 3; no direction gives 5,
  // not 0.
  uint32_t word = 1 + row * 3 + column;
  // A shortcut button presses every attack it stands for.
  const uint32_t buttons[5] = {GAME_GetAttackMask0(player), GAME_GetAttackMask1(player), GAME_GetAttackMask2(player),
                               GAME_GetAttackMask3(player), ButtonMask(player, 4)};
  for (int button = 0; button < 5; ++button)
    if (mask & buttons[button]) word |= 0x10u << button;
  return word;
}
