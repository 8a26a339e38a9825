// The pad presses of a sample play that meet one recipe step (a lesson's or a challenge
// mission's): a play walks in, then appends each step's presses in turn with
// AppendRecipeStepPresses.
#pragma once
#include <cstdint>
#include <vector>

namespace kit {

// Appends to `codes` the presses whose hit meets the step of action `move` (the standing
// normals, the special, the heat move, the throw's execution), then the gap before the next
// step: each press is held two frames, so a chained one comes in the hit stop of the attack
// before. An action with no presses of its own appends only the gap.
void AppendRecipeStepPresses(const char* move, std::vector<uint32_t>& codes);

}  // namespace kit
