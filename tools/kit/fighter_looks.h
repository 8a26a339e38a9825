// The looks of the roster's fighters: each fighter code's build, the marks its figure wears
// (headband, shoulder pads, ponytail, cap, scarf, horns ...) and its colour schemes, so that
// any two fighters, and two colours of one fighter, tell apart on screen; and each
// fighter's small icon in those colours.
//
//   const FighterLook& look = LookOf("dv");
//   const Scheme inks = SchemeOf(look, colour);  // colour 0 to 23
//   HipImage icon = FighterIcon("dv", 32, 32, false);
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "tools/kit/hip.h"

namespace kit {

// Palette indices of the fighters' pictures, and a colour scheme's colours for indices 1 to 7.
enum Ink : uint8_t { kClear, kOutline, kSuit, kShade, kSkin, kHair, kAccent, kSpark };
using Scheme = std::array<uint32_t, 7>;

// Marks a figure wears, as bits.
enum Mark : uint32_t {
  kHeadband = 1u << 0,      // a band across the brow and its ribbon behind
  kShoulderPads = 1u << 1,  // round pads on both shoulders
  kPonytail = 1u << 2,
  kTwinTails = 1u << 3,
  kCap = 1u << 4,  // a cap with its brim forward
  kTopknot = 1u << 5,
  kMohawk = 1u << 6,  // a crest in the accent colour
  kHorns = 1u << 7,
  kScarf = 1u << 8,  // round the neck, its end blowing back
  kSash = 1u << 9,   // across the chest
  kCoatTails = 1u << 10,
  kCape = 1u << 11,
  kGloves = 1u << 12,
  kBoots = 1u << 13,
  kVisor = 1u << 14,  // a band across the eyes
  kBeard = 1u << 15,
};

struct FighterLook {
  float torso, limb, head;  // half widths in cell pixels
  uint32_t marks;
  std::array<Scheme, 2> schemes;  // colours 0 and 1: outline, suit, suit shade, skin, hair, accent, spark
};

// The colours a fighter offers (the character select's two rows of twelve).
inline constexpr uint32_t kFighterColours = 24;
// A palette pack's palettes for each colour: colour c's sub-palette s is entry 8c + s.
inline constexpr uint32_t kPalettesPerColour = 8;

// The look of fighter `code` (lower case; an unknown code looks like "vs").
const FighterLook& LookOf(const std::string& code);
// Colour `colour`'s scheme: 0 and 1 the look's own, the others those two with the suit and
// the accent turned round the colour wheel.
Scheme SchemeOf(const FighterLook& look, uint32_t colour);

// Fighter `code`'s icon (32 x 32: the quick fighter choice, player cards, team windows;
// 64 x 32: story slots, fighter switches): its suit colour framed in its accent, with its
// code letters as large as the frame holds; `grey` gives the mono form.
HipImage FighterIcon(const std::string& code, uint32_t width, uint32_t height, bool grey);

}  // namespace kit
