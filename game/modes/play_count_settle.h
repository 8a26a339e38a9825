// The settlement of the play counters into money and score: a request word that the extra
// modes raise and the mode controller's switch processes. A stand-in until the extra
// modes exist.
#pragma once
#include <cstdint>

uint32_t& GetPlayCountSettleRequest();
// Settles the counters when a settlement was requested and clears the request.
void ProcessPlayCountSettleRequest();
// The settle display's frame, advanced by the front end (counted until it exists).
void UpdatePlayCountSettleDisplay();
uint32_t GetPlayCountSettleDisplayFrames();
