// The shapes shared by the story commands that animate display entries, portraits and the
// message window: set a value at once, change it over frames, either by the frame count
// (value), or shake it. Script arguments are integers scaled by a unit per property.
#pragma once
#include <cstdint>

#include "game/modes/story/adv_tween.h"
#include "game/modes/story/event_command.h"

namespace story_cmd {

enum class Shape { kSet, kChange, kValue, kShake };
enum Axes : uint32_t { kX = 1, kY = 2, kZ = 4, kXY = 3, kXYZ = 7 };

constexpr float kRadiansPerDegree = 6.28318530718f / 360.0f;
constexpr float kThousandths = 0.001f, kByteUnit = 1.0f / 255.0f;

// Sets or clears script flag number n (1 to 32) of a flag word; other numbers name no bit.
inline void ChangeScriptFlag(uint32_t& flags, int32_t n, bool on) {
  if (n < 1 || n > 32) return;
  const uint32_t bit = 1u << (n - 1);
  flags = on ? flags | bit : flags & ~bit;
}

// What one command does: the shape, the components it names, the unit of its values and
// whether a loop argument follows the ease (rotation changes).
struct TweenCommand {
  Shape shape;
  uint32_t axes;
  float unit;
  bool loop = false;
};

// Runs a command on a property's move or shake tween; its values start at argument `first`.
void RunTween(AdvTween& move, AdvTween& shake, const GAME_EventLine& l, uint32_t first, const TweenCommand& c);

// A move from the current value to the values over frames (frames, then the values, then
// the ease), as the change commands give it.
void ChangeTo(AdvTween& t, int32_t frames, uint32_t axes, const float* values, uint32_t ease);

}  // namespace story_cmd
