// Common commands of the animated values: position, velocity, offset, alpha, scale,
// rotations, pivot, colours and their lerp factors, the effect values and depth. Each
// family sets, adds, sets or adds the velocity of, or tweens one value.
#include "game/ui/etc_command_values.h"

using etc::Divisor;
using etc::Tween;
using etc::Tween2;

namespace {

// The whole number becomes a float before the division, so fractions survive: 1500 with a divisor
// of 1000 is 1.5.
void Set(float* f, int32_t v, float d) { *f = float(v) / d; }
// The divisor scales only the amount added, not the value already there.
void Add(float* f, int32_t v, float d) { *f += float(v) / d; }
void Set2(VX_Vector2* f, int32_t x, int32_t y, float d) { *f = {float(x) / d, float(y) / d}; }
// Each component is scaled first, and then the pair is added to the field in place.
void Add2(VX_Vector2* f, int32_t x, int32_t y, float d) { f->AddTo({float(x) / d, float(y) / d}); }

// distance / frames / d; no frames give no velocity.
float Over(int32_t distance, int32_t frames, float d) {
  // Only zero frames are refused. A negative count is divided by as it stands and turns the
  // direction round, unlike in the tween helpers, where any count below 1 lands at once.
  if (frames == 0) {
    ETC_Warning("a velocity over 0 frames");
    return 0.0f;
  }
  // A distance of 60 over 30 frames is 2 per frame; in fixed point, 60000 over 30 with a divisor
  // of 1000 is the same 2.
  return float(distance) / float(frames) / d;
}

// Called after each command that writes alpha itself, so no set, add or tween command leaves it
// outside 0..1. The velocity is not limited, as fading out needs a negative one.
void ClampAlpha(GAME_CETCObjParam* o) { o->alpha = etc::Clamp01(o->alpha); }

// Alpha on the 0-255 scale: every value is further divided by 255.
float Alpha255(int32_t fixed) { return Divisor(fixed) * 255.0f; }

// The top byte stays 0 for channels of 0 to 255. Channels are not masked here, so a larger one
// runs into its neighbour. Rgb(255, 128, 0) gives 0xFF8000.
uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Clears the eight bits at shift, then puts in the low byte of v, so the other channels stay. On
// 0x112233, shift 8 with 255 gives 0x11FF33. A v of 300 is cut to 44 and cannot spill into the
// next channel.
void SetByte(uint32_t* word, int shift, int32_t v) { *word = (*word & ~(0xFFu << shift)) | ((uint32_t(v) & 0xFF) << shift); }

}  // namespace

// Position (49 to 54) and its tweens (64 to 66), which go through the set commands.
void GAME_CETCObjectBase::SetPositionX(int32_t v, int32_t f) { Set(&currentObject->position.x, v, Divisor(f)); }
// In this and the commands below, a nonzero f means v is in thousandths: 2500 adds 2.5 with it and
// 2500 without.
void GAME_CETCObjectBase::AddPositionX(int32_t v, int32_t f) { Add(&currentObject->position.x, v, Divisor(f)); }
void GAME_CETCObjectBase::SetPositionY(int32_t v, int32_t f) { Set(&currentObject->position.y, v, Divisor(f)); }
void GAME_CETCObjectBase::AddPositionY(int32_t v, int32_t f) { Add(&currentObject->position.y, v, Divisor(f)); }
// Replaces both coordinates under one flag, so x and y cannot mix whole and fixed-point values in
// a single command.
void GAME_CETCObjectBase::SetPosition(int32_t x, int32_t y, int32_t f) { Set2(&currentObject->position, x, y, Divisor(f)); }
void GAME_CETCObjectBase::AddPosition(int32_t x, int32_t y, int32_t f) { Add2(&currentObject->position, x, y, Divisor(f)); }

// From 0 to 300 over 60 frames sets x to 0 and the velocity to 5; 0 to 300000 with f set gives the
// same. Neither the end nor the frame count is stored, so stopping there takes a later command
// that changes the velocity.
void GAME_CETCObjectBase::TweenPositionX(int32_t from, int32_t to, int32_t frames, int32_t f) {
  SetPositionX(etc::TweenStart(from, to, frames), f);
  currentObject->velocity.x = etc::TweenVelocity(from, to, frames, Divisor(f));
}

// Touches y only: a tween of x started earlier keeps its velocity, so the two axes can run over
// different lengths.
void GAME_CETCObjectBase::TweenPositionY(int32_t from, int32_t to, int32_t frames, int32_t f) {
  SetPositionY(etc::TweenStart(from, to, frames), f);
  currentObject->velocity.y = etc::TweenVelocity(from, to, frames, Divisor(f));
}

// Both velocity components are replaced, which ends any movement set earlier on either axis. With
// 0 frames the object lands on (x1, y1) and stands still.
void GAME_CETCObjectBase::TweenPosition(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames, int32_t f) {
  SetPosition(etc::TweenStart(x0, x1, frames), etc::TweenStart(y0, y1, frames), f);
  currentObject->velocity = {etc::TweenVelocity(x0, x1, frames, Divisor(f)), etc::TweenVelocity(y0, y1, frames, Divisor(f))};
}

// Velocity (55 to 63).
void GAME_CETCObjectBase::SetVelocityX(int32_t v, int32_t f) { Set(&currentObject->velocity.x, v, Divisor(f)); }
// Adds to the speed already set, so repeated calls build up: a velocity of 2 with 3 added twice
// becomes 8.
void GAME_CETCObjectBase::AddVelocityX(int32_t v, int32_t f) { Add(&currentObject->velocity.x, v, Divisor(f)); }
void GAME_CETCObjectBase::SetVelocityY(int32_t v, int32_t f) { Set(&currentObject->velocity.y, v, Divisor(f)); }
void GAME_CETCObjectBase::AddVelocityY(int32_t v, int32_t f) { Add(&currentObject->velocity.y, v, Divisor(f)); }
// SetVelocity(0, 0, f) is the way to stop a position tween on both axes.
void GAME_CETCObjectBase::SetVelocity(int32_t x, int32_t y, int32_t f) { Set2(&currentObject->velocity, x, y, Divisor(f)); }
void GAME_CETCObjectBase::AddVelocity(int32_t x, int32_t y, int32_t f) { Add2(&currentObject->velocity, x, y, Divisor(f)); }
// Gives the speed that covers the distance in that many frames, starting from wherever the object
// is. The position is not written, which is the difference from the tween commands.
void GAME_CETCObjectBase::SetVelocityXOver(int32_t distance, int32_t frames, int32_t f) {
  currentObject->velocity.x = Over(distance, frames, Divisor(f));
}
void GAME_CETCObjectBase::SetVelocityYOver(int32_t distance, int32_t frames, int32_t f) {
  currentObject->velocity.y = Over(distance, frames, Divisor(f));
}
// Both axes share the frame count. With 0 frames, Over is called for each axis, so the warning
// comes twice and both velocities are 0.
void GAME_CETCObjectBase::SetVelocityOver(int32_t dx, int32_t dy, int32_t frames, int32_t f) {
  currentObject->velocity = {Over(dx, frames, Divisor(f)), Over(dy, frames, Divisor(f))};
}

// Offset (67 to 81).
void GAME_CETCObjectBase::SetOffsetX(int32_t v, int32_t f) { Set(&currentObject->offset.x, v, Divisor(f)); }
// The offset is a value apart from the position, with a velocity of its own; these commands leave
// position and its velocity alone.
void GAME_CETCObjectBase::AddOffsetX(int32_t v, int32_t f) { Add(&currentObject->offset.x, v, Divisor(f)); }
void GAME_CETCObjectBase::SetOffsetY(int32_t v, int32_t f) { Set(&currentObject->offset.y, v, Divisor(f)); }
void GAME_CETCObjectBase::AddOffsetY(int32_t v, int32_t f) { Add(&currentObject->offset.y, v, Divisor(f)); }
void GAME_CETCObjectBase::SetOffset(int32_t x, int32_t y, int32_t f) { Set2(&currentObject->offset, x, y, Divisor(f)); }
void GAME_CETCObjectBase::AddOffset(int32_t x, int32_t y, int32_t f) { Add2(&currentObject->offset, x, y, Divisor(f)); }
// Sets only the x speed of the offset. The y speed and the offset itself stay as they are.
void GAME_CETCObjectBase::SetOffsetVelocityX(int32_t v, int32_t f) { Set(&currentObject->offsetVelocity.x, v, Divisor(f)); }
void GAME_CETCObjectBase::AddOffsetVelocityX(int32_t v, int32_t f) { Add(&currentObject->offsetVelocity.x, v, Divisor(f)); }
void GAME_CETCObjectBase::SetOffsetVelocityY(int32_t v, int32_t f) { Set(&currentObject->offsetVelocity.y, v, Divisor(f)); }
void GAME_CETCObjectBase::AddOffsetVelocityY(int32_t v, int32_t f) { Add(&currentObject->offsetVelocity.y, v, Divisor(f)); }
// There is no distance-over-frames form for the offset, so a script gives the speed per frame
// itself or uses a tween.
void GAME_CETCObjectBase::SetOffsetVelocity(int32_t x, int32_t y, int32_t f) {
  Set2(&currentObject->offsetVelocity, x, y, Divisor(f));
}
void GAME_CETCObjectBase::AddOffsetVelocity(int32_t x, int32_t y, int32_t f) {
  Add2(&currentObject->offsetVelocity, x, y, Divisor(f));
}
// Writes the value and its velocity together through Tween, where the position tweens call their
// set commands. The rule is the same: with frames at 0 or below, the offset takes the end value
// and its velocity becomes 0.
void GAME_CETCObjectBase::TweenOffsetX(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->offset.x, &currentObject->offsetVelocity.x, from, to, frames, Divisor(f));
}
void GAME_CETCObjectBase::TweenOffsetY(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->offset.y, &currentObject->offsetVelocity.y, from, to, frames, Divisor(f));
}
// Each axis gets its own velocity from its own distance: from (0, 0) to (40, 10) over 10 frames
// gives (4, 1), so both axes arrive together.
void GAME_CETCObjectBase::TweenOffset(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames, int32_t f) {
  Tween2(&currentObject->offset, &currentObject->offsetVelocity, x0, y0, x1, y1, frames, Divisor(f));
}

// Alpha on the 0-255 scale (82 to 86) and in thousandths (87 to 91); the value forms clamp.
void GAME_CETCObjectBase::SetAlpha255(int32_t v, int32_t f) {
  // The divisor is 255 for whole values and 255000 for fixed-point ones, so 255 gives an alpha of
  // 1, and 127500 with f set gives 0.5.
  Set(&currentObject->alpha, v, Alpha255(f));
  ClampAlpha(currentObject);
}
// The clamp works on the sum, so what goes beyond the end is lost: adding 100 to an alpha that is
// already 1 leaves 1, and taking 51 off afterwards gives 0.8.
void GAME_CETCObjectBase::AddAlpha255(int32_t v, int32_t f) {
  Add(&currentObject->alpha, v, Alpha255(f));
  ClampAlpha(currentObject);
}
// Alpha velocities use the same 255 scale but are not clamped: -51 means a loss of 0.2 per frame.
void GAME_CETCObjectBase::SetAlpha255Velocity(int32_t v, int32_t f) { Set(&currentObject->alphaVelocity, v, Alpha255(f)); }
void GAME_CETCObjectBase::AddAlpha255Velocity(int32_t v, int32_t f) { Add(&currentObject->alphaVelocity, v, Alpha255(f)); }
// From 255 to 0 over 30 frames sets alpha to 1 and the velocity to about -0.033. The clamp then
// acts on the starting value only; the velocity still comes from the numbers as given.
void GAME_CETCObjectBase::TweenAlpha255(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->alpha, &currentObject->alphaVelocity, from, to, frames, Alpha255(f));
  ClampAlpha(currentObject);
}
// The same field as in the 255 forms, on another scale: 250 is 0.25 here, and 1200 is held to 1.
void GAME_CETCObjectBase::SetAlpha(int32_t v) {
  Set(&currentObject->alpha, v, etc::kThousandth);
  ClampAlpha(currentObject);
}
// A negative v lowers the alpha, down to 0 at the least.
void GAME_CETCObjectBase::AddAlpha(int32_t v) {
  Add(&currentObject->alpha, v, etc::kThousandth);
  ClampAlpha(currentObject);
}
// -50 takes 0.05 per frame, which goes from full alpha to none in 20 frames.
void GAME_CETCObjectBase::SetAlphaVelocity(int32_t v) { Set(&currentObject->alphaVelocity, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddAlphaVelocity(int32_t v) { Add(&currentObject->alphaVelocity, v, etc::kThousandth); }
// Takes no fixed-point flag, as the scale is always 1000. From 0 to 1000 over 25 frames gives 0
// and 0.04.
void GAME_CETCObjectBase::TweenAlpha(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->alpha, &currentObject->alphaVelocity, from, to, frames, etc::kThousandth);
  ClampAlpha(currentObject);
}

// Scale (92 to 106), always in thousandths.
void GAME_CETCObjectBase::SetScaleX(int32_t v) { Set(&currentObject->scale.x, v, etc::kThousandth); }
// The scale is added to, not multiplied: 100 on a scale of 1.5 gives 1.6. There is no clamp, so
// enough negative steps take it below 0.
void GAME_CETCObjectBase::AddScaleX(int32_t v) { Add(&currentObject->scale.x, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetScaleY(int32_t v) { Set(&currentObject->scale.y, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddScaleY(int32_t v) { Add(&currentObject->scale.y, v, etc::kThousandth); }
// 1000 on an axis stands for a scale of 1, and the two axes are free to differ.
void GAME_CETCObjectBase::SetScale(int32_t x, int32_t y) { Set2(&currentObject->scale, x, y, etc::kThousandth); }
void GAME_CETCObjectBase::AddScale(int32_t x, int32_t y) { Add2(&currentObject->scale, x, y, etc::kThousandth); }
// The velocity is also in thousandths: 10 changes the scale by 0.01 per frame.
void GAME_CETCObjectBase::SetScaleVelocityX(int32_t v) { Set(&currentObject->scaleVelocity.x, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddScaleVelocityX(int32_t v) { Add(&currentObject->scaleVelocity.x, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetScaleVelocityY(int32_t v) { Set(&currentObject->scaleVelocity.y, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddScaleVelocityY(int32_t v) { Add(&currentObject->scaleVelocity.y, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetScaleVelocity(int32_t x, int32_t y) { Set2(&currentObject->scaleVelocity, x, y, etc::kThousandth); }
void GAME_CETCObjectBase::AddScaleVelocity(int32_t x, int32_t y) { Add2(&currentObject->scaleVelocity, x, y, etc::kThousandth); }
// Scales x alone, leaving the y scale and its velocity as they were.
void GAME_CETCObjectBase::TweenScaleX(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->scale.x, &currentObject->scaleVelocity.x, from, to, frames, etc::kThousandth);
}
void GAME_CETCObjectBase::TweenScaleY(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->scale.y, &currentObject->scaleVelocity.y, from, to, frames, etc::kThousandth);
}
// From (500, 500) to (1000, 1000) over 10 frames starts both axes at 0.5 with a velocity of 0.05.
void GAME_CETCObjectBase::TweenScale(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames) {
  Tween2(&currentObject->scale, &currentObject->scaleVelocity, x0, y0, x1, y1, frames, etc::kThousandth);
}

// Rotation about z (107 to 111), pivot (112 to 114).
void GAME_CETCObjectBase::SetRotationZ(int32_t v, int32_t f) { Set(&currentObject->rotationZ, v, Divisor(f)); }
// Angles are not wrapped by these commands: adding 20 to 350 gives 370, not 10.
void GAME_CETCObjectBase::AddRotationZ(int32_t v, int32_t f) { Add(&currentObject->rotationZ, v, Divisor(f)); }
// Turns the angle at a steady rate per frame; with f set, 1500 is 1.5 per frame.
void GAME_CETCObjectBase::SetRotationZVelocity(int32_t v, int32_t f) { Set(&currentObject->rotationZVelocity, v, Divisor(f)); }
void GAME_CETCObjectBase::AddRotationZVelocity(int32_t v, int32_t f) { Add(&currentObject->rotationZVelocity, v, Divisor(f)); }
// The way round follows from the numbers, since nothing is wrapped: 350 to 370 goes 20 forward,
// while 350 to 10 goes 340 back. Over 10 frames that is a velocity of 2 or of -34.
void GAME_CETCObjectBase::TweenRotationZ(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->rotationZ, &currentObject->rotationZVelocity, from, to, frames, Divisor(f));
}
// The pivot is in whole units, with neither a fixed-point flag nor a velocity.
void GAME_CETCObjectBase::SetPivotX(int32_t x) { currentObject->pivot.x = float(x); }
void GAME_CETCObjectBase::SetPivotY(int32_t y) { currentObject->pivot.y = float(y); }
void GAME_CETCObjectBase::SetPivot(int32_t x, int32_t y) { currentObject->pivot = {float(x), float(y)}; }

// Colour lerp ends, channel by channel, and the lerp factor (115 to 127).
void GAME_CETCObjectBase::SetColourFrom(int32_t r, int32_t g, int32_t b) { currentObject->colourFrom = Rgb(r, g, b); }
// Writes the whole word, so the top byte becomes 0 for channels in 0 to 255, while the
// single-channel commands below leave it alone.
void GAME_CETCObjectBase::SetColourTo(int32_t r, int32_t g, int32_t b) { currentObject->colourTo = Rgb(r, g, b); }
// The shifts 16, 8 and 0 for red, green and blue must match those in Rgb, as both write the same
// words.
void GAME_CETCObjectBase::SetColourFromRed(int32_t v) { SetByte(&currentObject->colourFrom, 16, v); }
void GAME_CETCObjectBase::SetColourFromGreen(int32_t v) { SetByte(&currentObject->colourFrom, 8, v); }
void GAME_CETCObjectBase::SetColourFromBlue(int32_t v) { SetByte(&currentObject->colourFrom, 0, v); }
void GAME_CETCObjectBase::SetColourToRed(int32_t v) { SetByte(&currentObject->colourTo, 16, v); }
void GAME_CETCObjectBase::SetColourToGreen(int32_t v) { SetByte(&currentObject->colourTo, 8, v); }
void GAME_CETCObjectBase::SetColourToBlue(int32_t v) { SetByte(&currentObject->colourTo, 0, v); }
// Picks the place between the two colours in thousandths. Unlike alpha, this factor is not clamped
// here, so 1500 is stored as 1.5.
void GAME_CETCObjectBase::SetColourT(int32_t v) { Set(&currentObject->colourT, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddColourT(int32_t v) { Add(&currentObject->colourT, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetColourTVelocity(int32_t v) { Set(&currentObject->colourTVelocity, v, etc::kThousandth); }
// Changes how fast the factor moves, leaving the factor and both colours alone.
void GAME_CETCObjectBase::AddColourTVelocity(int32_t v) { Add(&currentObject->colourTVelocity, v, etc::kThousandth); }
// Only the factor moves; the two colours must be set by their own commands. From 1000 to 0 over 40
// frames starts at 1 with a velocity of -0.025.
void GAME_CETCObjectBase::TweenColourT(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->colourT, &currentObject->colourTVelocity, from, to, frames, etc::kThousandth);
}

// Additive colour lerp (128 to 140).
void GAME_CETCObjectBase::SetAddColourFrom(int32_t r, int32_t g, int32_t b) { currentObject->addColourFrom = Rgb(r, g, b); }
// The additive pair is held apart from colourFrom and colourTo, so both lerps can run at once with
// different ends and speeds.
void GAME_CETCObjectBase::SetAddColourTo(int32_t r, int32_t g, int32_t b) { currentObject->addColourTo = Rgb(r, g, b); }
// As with the other pair, one channel changes and the value is cut to its low byte.
void GAME_CETCObjectBase::SetAddColourFromRed(int32_t v) { SetByte(&currentObject->addColourFrom, 16, v); }
void GAME_CETCObjectBase::SetAddColourFromGreen(int32_t v) { SetByte(&currentObject->addColourFrom, 8, v); }
void GAME_CETCObjectBase::SetAddColourFromBlue(int32_t v) { SetByte(&currentObject->addColourFrom, 0, v); }
void GAME_CETCObjectBase::SetAddColourToRed(int32_t v) { SetByte(&currentObject->addColourTo, 16, v); }
void GAME_CETCObjectBase::SetAddColourToGreen(int32_t v) { SetByte(&currentObject->addColourTo, 8, v); }
void GAME_CETCObjectBase::SetAddColourToBlue(int32_t v) { SetByte(&currentObject->addColourTo, 0, v); }
// This factor is separate from colourT; setting one does not move the other.
void GAME_CETCObjectBase::SetAddColourT(int32_t v) { Set(&currentObject->addColourT, v, etc::kThousandth); }
// The first Add in the name is the operation and the second belongs to the value: this one adds to
// the factor, while SetAddColourT replaces it.
void GAME_CETCObjectBase::AddAddColourT(int32_t v) { Add(&currentObject->addColourT, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetAddColourTVelocity(int32_t v) { Set(&currentObject->addColourTVelocity, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddAddColourTVelocity(int32_t v) { Add(&currentObject->addColourTVelocity, v, etc::kThousandth); }
// Follows the common tween rule on the additive factor: with no frames it takes the end value at
// once and its velocity is cleared.
void GAME_CETCObjectBase::TweenAddColourT(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->addColourT, &currentObject->addColourTVelocity, from, to, frames, etc::kThousandth);
}

// Effect values (150 to 159).
void GAME_CETCObjectBase::SetEffectValueA(int32_t v) { Set(&currentObject->effectValueA, v, etc::kThousandth); }
// Effect values are in thousandths and are not clamped, so repeated adds can pass 0 or 1.
void GAME_CETCObjectBase::AddEffectValueA(int32_t v) { Add(&currentObject->effectValueA, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetEffectValueAVelocity(int32_t v) { Set(&currentObject->effectValueAVelocity, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddEffectValueAVelocity(int32_t v) { Add(&currentObject->effectValueAVelocity, v, etc::kThousandth); }
// From 200 to 800 over 12 frames starts the value at 0.2 with a velocity of 0.05.
void GAME_CETCObjectBase::TweenEffectValueA(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->effectValueA, &currentObject->effectValueAVelocity, from, to, frames, etc::kThousandth);
}
// B has the same set of commands as A but its own value and velocity, so the two can run at
// different speeds.
void GAME_CETCObjectBase::SetEffectValueB(int32_t v) { Set(&currentObject->effectValueB, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddEffectValueB(int32_t v) { Add(&currentObject->effectValueB, v, etc::kThousandth); }
void GAME_CETCObjectBase::SetEffectValueBVelocity(int32_t v) { Set(&currentObject->effectValueBVelocity, v, etc::kThousandth); }
void GAME_CETCObjectBase::AddEffectValueBVelocity(int32_t v) { Add(&currentObject->effectValueBVelocity, v, etc::kThousandth); }
// Replaces any velocity that SetEffectValueBVelocity or its add form had built up.
void GAME_CETCObjectBase::TweenEffectValueB(int32_t from, int32_t to, int32_t frames) {
  Tween(&currentObject->effectValueB, &currentObject->effectValueBVelocity, from, to, frames, etc::kThousandth);
}

// Rotations about x and y (212 to 221) and depth (222 to 226).
void GAME_CETCObjectBase::SetRotationX(int32_t v, int32_t f) { Set(&currentObject->rotationX, v, Divisor(f)); }
// The x and y rotations follow the rules of rotation about z: an optional fixed-point flag and no
// wrapping at a full turn.
void GAME_CETCObjectBase::AddRotationX(int32_t v, int32_t f) { Add(&currentObject->rotationX, v, Divisor(f)); }
void GAME_CETCObjectBase::SetRotationXVelocity(int32_t v, int32_t f) { Set(&currentObject->rotationXVelocity, v, Divisor(f)); }
void GAME_CETCObjectBase::AddRotationXVelocity(int32_t v, int32_t f) { Add(&currentObject->rotationXVelocity, v, Divisor(f)); }
// From 0 to 90 over 30 frames gives a velocity of 3. The other two rotations keep their own angles
// and speeds.
void GAME_CETCObjectBase::TweenRotationX(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->rotationX, &currentObject->rotationXVelocity, from, to, frames, Divisor(f));
}
// With f set, 45500 is 45.5; without it, the number is taken whole.
void GAME_CETCObjectBase::SetRotationY(int32_t v, int32_t f) { Set(&currentObject->rotationY, v, Divisor(f)); }
void GAME_CETCObjectBase::AddRotationY(int32_t v, int32_t f) { Add(&currentObject->rotationY, v, Divisor(f)); }
void GAME_CETCObjectBase::SetRotationYVelocity(int32_t v, int32_t f) { Set(&currentObject->rotationYVelocity, v, Divisor(f)); }
void GAME_CETCObjectBase::AddRotationYVelocity(int32_t v, int32_t f) { Add(&currentObject->rotationYVelocity, v, Divisor(f)); }
// To turn more than once, give an end beyond a full turn: 0 to 720 over 60 frames is 12 per frame.
void GAME_CETCObjectBase::TweenRotationY(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->rotationY, &currentObject->rotationYVelocity, from, to, frames, Divisor(f));
}
// Depth is a single number with its own velocity, apart from the x and y of position, and it is
// not limited here.
void GAME_CETCObjectBase::SetDepth(int32_t v, int32_t f) { Set(&currentObject->depth, v, Divisor(f)); }
void GAME_CETCObjectBase::AddDepth(int32_t v, int32_t f) { Add(&currentObject->depth, v, Divisor(f)); }
void GAME_CETCObjectBase::SetDepthVelocity(int32_t v, int32_t f) { Set(&currentObject->depthVelocity, v, Divisor(f)); }
// Speeds up or slows down a change of depth already under way without moving the depth itself.
void GAME_CETCObjectBase::AddDepthVelocity(int32_t v, int32_t f) { Add(&currentObject->depthVelocity, v, Divisor(f)); }
// The flag scales the start and the velocity alike: 0 to 5000 over 10 frames with f set starts at
// 0 with a velocity of 0.5.
void GAME_CETCObjectBase::TweenDepth(int32_t from, int32_t to, int32_t frames, int32_t f) {
  Tween(&currentObject->depth, &currentObject->depthVelocity, from, to, frames, Divisor(f));
}
