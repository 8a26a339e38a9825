// The settlement of the play counters into money and score: the active word of the settle
// record, which the menus' notices raise through PlayCountSettle::Start and the mode
// controller's switch processes. A stand-in until the gallery's settle panel exists: the
// front end's settle step settles a raised request on its next frame.
#pragma once
#include <cstdint>

uint32_t& GetPlayCountSettleRequest();
// Settles the counters when a settlement was requested and clears the request.
void ProcessPlayCountSettleRequest();
// The settle display's frame, advanced by the front end once a frame.
void UpdatePlayCountSettleDisplay();
uint32_t GetPlayCountSettleDisplayFrames();

namespace PlayCountSettle {
// Raises the request (with the window-open sound) and answers 0; answers 1, changing
// nothing, when a settlement is already running.
int Start();
}  // namespace PlayCountSettle
