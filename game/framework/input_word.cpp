#include "game/framework/game_work.h"
#include "game/framework/key_config.h"

namespace {

constexpr uint32_t kUp = 1, kDown = 4;

uint32_t ButtonMask(int player, int button) { return GAME_GetButtonMaskCfg(player, static_cast<uint32_t>(button)); }

}  // namespace

uint32_t GAME_BuildDirectionMask(int player, uint32_t inputWord, int facingLeft) {
  const uint32_t forward = facingLeft ? 8 : 2, back = facingLeft ? 2 : 8;
  const uint32_t directions[10] = {0, back | kDown, kDown, forward | kDown, back, 0, forward, back | kUp, kUp, forward | kUp};
  uint32_t direction = inputWord & 0xF;
  uint32_t mask = direction <= 9 ? directions[direction] : 0;
  for (int button = 0; button < 5; ++button)
    if (inputWord & (0x10u << button)) mask |= ButtonMask(player, button);
  return mask;
}

uint32_t GAME_BuildDirectionFromMask(int player, uint32_t mask, int facingLeft) {
  const uint32_t forward = facingLeft ? 8 : 2, back = facingLeft ? 2 : 8;
  int direction = 5;
  if (mask & kUp) direction += 3;
  if (mask & kDown) direction -= 3;
  if (mask & forward) direction += 1;
  if (mask & back) direction -= 1;
  uint32_t word = static_cast<uint32_t>(direction);
  for (int button = 0; button < 5; ++button) {
    uint32_t m = ButtonMask(player, button);
    if (m && (mask & m) == m) word |= 0x10u << button;
  }
  return word;
}
