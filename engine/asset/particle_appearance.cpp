// A particle's looks: spin and roll, colour and size cycles, texture frames, and the
// draw record with culling, mirroring and tints.
#include <cmath>

#include "engine/asset/particle.h"
#include "engine/asset/particle_random.h"
#include "engine/core/det_math.h"

namespace {

constexpr float kAppearanceTwoPi = 6.2831855f;

using R = VX_ParticleRandom;

// Roll mode of appearance flagsB: 0 none, 1 kept not negative, 2 kept not positive.
uint32_t RollMode(uint32_t flagsB) {
  if (flagsB & 0x4) return 0;
  if (flagsB & 0x8) return 1;
  if (flagsB & 0x10) return 2;
  return 0;
}

// Steps of a whole turn; fmod keeps huge or broken angles from looping forever.
float KeepNotNegative(float angle) {
  // The remainder keeps the sign of the angle, so one added turn is enough: -7 becomes about
  // -0.717 and then 5.566.
  if (angle < 0) angle = std::fmod(angle, kAppearanceTwoPi);
  return angle < 0 ? angle + kAppearanceTwoPi : angle;
}

float KeepNotPositive(float angle) {
  if (angle > 0) angle = std::fmod(angle, kAppearanceTwoPi);
  return angle > 0 ? angle - kAppearanceTwoPi : angle;
}

// A size drawn from {widthMax, heightMax, widthMin, heightMin}, the height following the
// width when asked.
VX_Vector2 DrawSize(const float range[4], bool aspect) {
  float width = R::FloatRange(range[2], range[0]);
  // With a largest size of 4 by 2, a drawn width of 3 gives a height of 2 * 3 / 4 = 1.5. This path
  // takes one random draw instead of two, so the flag also shifts every later draw of a seeded
  // run.
  if (aspect) return {width, range[0] != 0 ? range[1] * width / range[0] : 0.0f};
  return {width, R::FloatRange(range[3], range[1])};
}

VX_Vector2 Times(const VX_Vector2& a, const VX_Vector2& b) { return {a.x * b.x, a.y * b.y}; }

VX_Vector2 Lerp(const VX_Vector2& a, const VX_Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

// Resets all appearance state for a new run of the particle. The appearance and track pointers
// must be set before the call, and so must life. The random draws happen in a fixed order, and
// moving one changes what a given seed produces.
void VX_CParticleEdit::SetUpAppearance(const VX_ParticleContext& context) {
  const VX_ParticleAppearance& a = *anime.appearance;
  // A life of 0 counts as 1000 here. Cycles drawn as 0 fall back to this value, so none of them
  // ends up with length zero, which would break the divisions in AdvanceAppearance.
  anime.life = life ? life : 1000;
  anime.hold = 0;
  anime.frameIndex = 0;
  anime.texOffset[0] = a.uLeft, anime.texOffset[1] = a.vTop, anime.texOffset[2] = a.uRight, anime.texOffset[3] = a.vBottom;
  SetTexture(context);
  uint32_t cycle = R::IntRange(a.spinCycleMin, a.spinCycleMax);
  anime.spinCycle = cycle ? cycle : anime.life;
  anime.spinCounter = 0;
  if (a.flagsA & 0x40) {
    anime.spinAngle = R::FloatRange(a.spinAngleMin, a.spinAngleMax);
    anime.spinSpeed = anime.spinStartSpeed = R::FloatRange(a.spinSpeedMin, a.spinSpeedMax);
    anime.spinAccel = R::FloatRange(a.spinAccelMin, a.spinAccelMax);
    anime.spinDamping = a.spinDamping;
  } else {
    anime.spinAngle = anime.spinSpeed = anime.spinStartSpeed = anime.spinAccel = 0;
    anime.spinDamping = 1;
  }
  uint32_t roll = RollMode(a.flagsB);
  anime.rollAngle = anime.rollSpeed = 0;
  if (roll) {
    anime.rollAngle = R::FloatRange(a.rollAngleMin, a.rollAngleMax);
    anime.rollSpeed = R::FloatRange(a.rollSpeedMin, a.rollSpeedMax);
    anime.rollAngle = roll == 1 ? KeepNotNegative(anime.rollAngle) : KeepNotPositive(anime.rollAngle);
  }
  anime.colourStart = a.colourStart;
  anime.colourEnd = a.colourEnd;
  anime.colourMiddle = a.colourMiddle;
  anime.colourSplit = a.colourSplit;
  anime.colourCounter = 0;
  SetUpColour();
  cycle = R::IntRange(a.sizeCycleMin, a.sizeCycleMax);
  anime.sizeCycle = cycle ? cycle : anime.life;
  anime.sizeCounter = 0;
  anime.startSize = DrawSize(a.startSize, (a.flagsA & 0x40000) != 0);
  // Without a middle size, the middle equals the start and the split is 0, so the size runs
  // straight from start to end over the whole cycle.
  anime.middleSize = anime.startSize;
  anime.sizeSplit = 0;
  if (a.flagsA & 0x20000000) {
    anime.middleSize = DrawSize(a.middleSize, (a.flagsB & 0x1) != 0);
    // With this flag the drawn middle size is a factor of the start size: start 2 and factor 1.5
    // give 3.
    if (a.flagsA & 0x80000000) anime.middleSize = Times(anime.startSize, anime.middleSize);
    anime.sizeSplit = a.sizeSplit;
  }
  anime.endSize = anime.startSize;
  if (a.flagsA & 0x800) {
    anime.endSize = DrawSize(a.endSize, (a.flagsA & 0x80000) != 0);
    // The end size can be a factor of the middle or of the start, and the middle wins when both
    // are asked for. The middle must already be final here: with a middle of 3, an end factor of 2
    // gives 6.
    if ((a.flagsB & 0x2) && (a.flagsA & 0x20000000))
      anime.endSize = Times(anime.middleSize, anime.endSize);
    else if (a.flagsA & 0x4000000)
      anime.endSize = Times(anime.startSize, anime.endSize);
  }
  anime.size = anime.startSize;
}

// Starts a colour cycle. It runs at set-up and again each time the cycle wraps, so every cycle
// draws its own length, unlike the size and spin cycles, which keep theirs.
void VX_CParticleEdit::SetUpColour() {
  const VX_ParticleAppearance& a = *anime.appearance;
  uint32_t cycle = R::IntRange(a.colourCycleMin, a.colourCycleMax);
  anime.colourCycle = cycle ? cycle : anime.life;
  anime.colourPair[0] = anime.colourStart;
  anime.colourPair[1] = anime.colourMiddle;
  anime.colourFactor = 0;
  anime.secondHalf = 0;
}

void VX_CParticleEdit::SetTexture(const VX_ParticleContext& context) {
  const VX_ParticleTrack* track = anime.track;
  if (!track || track->frameCount == 0) {
    // Without frames the four offsets are the texture rectangle itself. With a track, the first
    // two just shift the frame's rectangle and the other two are not used.
    for (int i = 0; i < 4; ++i) anime.texRect[i] = anime.texOffset[i];
    return;
  }
  const VX_ParticleFrame& f = track->frames[anime.frameIndex];
  float w = context.pageWidth != 0 ? context.pageWidth : 1.0f;
  float h = context.pageHeight != 0 ? context.pageHeight : 1.0f;
  // Frame rectangles are in page units and are divided down to texture coordinates: x 64 and width
  // 32 on a page 256 wide give 0.25 to 0.375 before the offset.
  anime.texRect[0] = f.x / w + anime.texOffset[0];
  anime.texRect[1] = f.y / h + anime.texOffset[1];
  anime.texRect[2] = (f.x + f.width) / w + anime.texOffset[0];
  anime.texRect[3] = (f.y + f.height) / h + anime.texOffset[1];
}

void VX_CParticleEdit::AdvanceAppearance(const VX_ParticleContext& context) {
  const VX_ParticleAppearance& a = *anime.appearance;
  // On the wrap frame the speed returns to its start value while the spin and roll angles stand
  // still; the angles are kept, so the next cycle goes on from there.
  if (++anime.spinCounter >= anime.spinCycle) {
    anime.spinCounter = 0;
    if (a.flagsA & 0x40) anime.spinSpeed = anime.spinStartSpeed;
  } else {
    // Acceleration is added before damping, and the new speed moves the angle in the same frame:
    // speed 0.2, acceleration 0.1 and damping 0.5 give 0.15.
    anime.spinSpeed = (anime.spinSpeed + anime.spinAccel) * anime.spinDamping;
    anime.spinAngle += anime.spinSpeed;
    anime.rollAngle += anime.rollSpeed;
    uint32_t roll = RollMode(a.flagsB);
    anime.rollAngle = roll == 1 ? KeepNotNegative(anime.rollAngle) : roll == 2 ? KeepNotPositive(anime.rollAngle) : 0;
  }
  if (++anime.colourCounter >= anime.colourCycle) {
    anime.colourCounter = 0;
    SetUpColour();
  } else {
    float t = static_cast<float>(anime.colourCounter) / static_cast<float>(anime.colourCycle);
    float split = anime.colourSplit;
    // Testing the split first keeps a split of 0 away from the division by split below. With cycle
    // 10, counter 6 and split 0.2, t is 0.6 and the factor is 0.4 / 0.8 = 0.5 between middle and
    // end.
    if (split <= t) {
      anime.colourPair[0] = anime.colourMiddle;
      anime.colourPair[1] = anime.colourEnd;
      anime.colourFactor = (t - split) / (1 - split);
      // Stays set until SetUpColour clears it, which suffices because t does not fall within a
      // cycle.
      anime.secondHalf = 1;
    } else {
      anime.colourPair[0] = anime.colourStart;
      anime.colourPair[1] = anime.colourMiddle;
      anime.colourFactor = t / split;
    }
  }
  if (++anime.sizeCounter >= anime.sizeCycle) {
    // The wrap frame keeps the last size, and blending from the start size resumes on the next
    // update.
    anime.sizeCounter = 0;
  } else {
    float t = static_cast<float>(anime.sizeCounter) / static_cast<float>(anime.sizeCycle);
    float split = anime.sizeSplit;
    anime.size = split <= t ? Lerp(anime.middleSize, anime.endSize, (t - split) / (1 - split))
                            : Lerp(anime.startSize, anime.middleSize, t / split);
  }
  if (anime.track && anime.track->frameCount) {
    // The counter starts at 0, so a hold of 2 lets two updates pass and the third moves on. The
    // index wraps to 0 and so stays valid for SetTexture.
    if (anime.hold < anime.track->frames[anime.frameIndex].hold) {
      ++anime.hold;
    } else {
      anime.hold = 0;
      if (++anime.frameIndex >= anime.track->frameCount) anime.frameIndex = 0;
    }
  }
  SetTexture(context);
}

int VX_CParticleEdit::PrepareDraw(const VX_ParticleContext& c) {
  VX_Vector3 local = VX_Vector3::Scale(VX_Vector3::Add(move.position, base), c.drawScale);
  draw.position = VX_Vector3::TransformCoord(local, c.world);
  // The two flags of an axis cancel out, so the particle is mirrored when exactly one is set.
  bool mirrorX = ((c.flags & 0x4) != 0) != ((c.flags & 0x200) != 0);
  bool mirrorY = ((c.flags & 0x2) != 0) != ((c.flags & 0x100) != 0);
  float sx = mirrorX ? -1.0f : 1.0f;
  float sy = mirrorY ? -1.0f : 1.0f;
  // Mirroring makes the half size negative, which swaps the corners while the texture coordinates
  // stay put. The culling radius squares it, so the sign does no harm there.
  float hw = 0.5f * anime.size.x * c.scale.x * c.drawScale * sx;
  float hh = 0.5f * anime.size.y * c.scale.y * c.drawScale * sy;
  culled = 0;
  if (c.planes) {
    float radius = std::sqrt(hw * hw + hh * hh);
    VX_Vector3 v = VX_Vector3::TransformCoord(draw.position, c.view);
    for (int i = 0; i < 4; ++i) {
      // Distances grow towards the outside, so a particle is dropped when its whole bounding
      // circle lies beyond one plane. The record then holds the new position, but its other fields
      // are left as they were.
      if (c.planes[i].Distance(v) >= radius) {
        culled = 1;
        return 0;
      }
    }
  }
  const float corners[4][2] = {{-hw, hh}, {hw, hh}, {-hw, -hh}, {hw, -hh}};
  const float* r = anime.texRect;
  const float uv[4][2] = {{r[0], r[1]}, {r[2], r[1]}, {r[0], r[3]}, {r[2], r[3]}};
  for (int i = 0; i < 4; ++i) {
    draw.corner[i][0] = corners[i][0], draw.corner[i][1] = corners[i][1];
    draw.uv[i][0] = uv[i][0], draw.uv[i][1] = uv[i][1];
  }
  // The three tints belong to the start, middle and end colours, so the pair in use must move
  // along with the colour pair.
  uint32_t tintA = anime.secondHalf ? c.tint[1] : c.tint[0];
  uint32_t tintB = anime.secondHalf ? c.tint[2] : c.tint[1];
  float f = anime.colourFactor;
  uint32_t colour = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    // Each colour is tinted before blending: tinted values 200 and 100 with a factor of 0.5 give
    // 150. The context's alpha scales the top channel alone, and the clamp keeps a result from
    // spilling into the next channel.
    float a = static_cast<float>(Channel(anime.colourPair[0], shift) * Channel(tintA, shift)) / 255.0f;
    float b = static_cast<float>(Channel(anime.colourPair[1], shift) * Channel(tintB, shift)) / 255.0f;
    float value = a * (1 - f) + b * f;
    if (shift == 24) value *= c.alpha;
    int32_t v = VX_FloatToInt(value);
    colour |= static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
  }
  draw.colour = colour;
  if (anime.appearance->flagsA & 0x20000) {
    VX_Vector3 now = VX_Vector3::TransformCoord(local, c.worldView);
    // Turns the particle along its path in view space and ignores spin: moving straight up gives
    // 0, moving right gives minus a quarter turn.
    VX_Vector3 before = VX_Vector3::TransformCoord(
        VX_Vector3::Scale(VX_Vector3::Add(move.previous, base), c.drawScale), c.worldView);
    draw.angle = std::atan2(-(now.x - before.x), now.y - before.y);
  } else {
    float angle = anime.spinAngle + c.rotation.z;
    if (mirrorX) angle = -angle;
    if (mirrorY) angle = -angle;
    draw.angle = angle;
  }
  float roll = anime.rollAngle;
  // A mirrored roll is reversed but keeps its sign, as its roll mode demands: 1 becomes about
  // 5.283, and in the other mode -1 becomes -5.283.
  if (roll > 0 && mirrorY) roll = KeepNotNegative(kAppearanceTwoPi - roll);
  if (roll < 0 && mirrorX) roll = KeepNotPositive(-kAppearanceTwoPi - roll);
  draw.roll = roll;
  return 1;
}
