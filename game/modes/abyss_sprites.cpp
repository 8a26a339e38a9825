/*
 * Draws the abyss screens' sprites from images of the "gr_abyss" group, either whole or as one
 * cell of a sheet. Both ways look the image up by name through AbyssTexture at the time of
 * drawing, and no state is kept here between calls. The cell look-ups answer a cell without width
 * for input they don't know, which the icon and digit drawing skip. The depth meter turns the
 * map's scroll into a depth and the depth into pixels, then places its parts from one common top.
 * The portrait functions read fighter and health from the current run.
 */
#include "game/modes/abyss_sprites.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/name_buffer.h"
#include "game/framework/roster.h"
#include "game/modes/abyss_state.h"

namespace {

constexpr float kAbyssSpriteDepth = 0.4f;
constexpr float kAbyssIconCell = 32.0f;
constexpr float kAbyssMeterSegment = 1024.0f;  // pixels of 100 depths
constexpr float kAbyssMapPixelsPerDepth = 12.8f;
constexpr int32_t kAbyssMeterImages = 5;
constexpr int32_t kAlternateFormFighter = 11;
constexpr int32_t kAlternateFormSkill = 38;

// The icons' cells on the sheet, in icon order.
constexpr float kAbyssIconCells[9][2] = {{32, 0}, {64, 0}, {96, 0}, {128, 0}, {192, 0}, {0, 0}, {32, 32}, {160, 0}, {224, 0}};

struct AbyssDigitFontShape {
  const char* image;
  float width, height;
};
// Indexed by the value of AbyssDigitFont, so the rows must stay in the order of that enum.
constexpr AbyssDigitFontShape kAbyssDigitFonts[3] = {
    {"abyss_reward_font.hip", 50.0f, 64.0f},
    {"abyss_depth_font.hip", 40.0f, 44.0f},
    {"abyss_drop_font.hip", 24.0f, 32.0f},
};

// The group's image, or none: outside the abyss scene and the abyss battles the group is
// not loaded, and the resident group's fallback picture would show instead.
uint32_t AbyssTexture(const char* name) {
  VX_String64 key;
  key.Assign(name);
  uint32_t handle = kNoTextureHandle, found = 0;
  FindResidentTexture(GetResidentGroup("gr_abyss"), &handle, key.text, &found);
  return found ? handle : kNoTextureHandle;
}

void DrawAbyssRegion(const char* image, const AbyssCell& cell, float x, float y, uint32_t colour, uint32_t layer) {
  DrawUISpriteRegion(AbyssTexture(image), x, y, cell.x, cell.y, cell.width, cell.height, kAbyssSpriteDepth, colour,
                     kBlendNormal, layer);
}

}  // namespace

AbyssCell AbyssItemIconCell(int icon) {
  if (icon < 0 || icon > 8) return {};
  return {kAbyssIconCells[icon][0], kAbyssIconCells[icon][1], kAbyssIconCell, kAbyssIconCell};
}

AbyssCell AbyssDigitCell(AbyssDigitFont font, char code) {
  if (code < '0' || code > '9') return {};
  const int d = code;
  switch (font) {
    case AbyssDigitFont::kReward:
      return {float(d - '0') * 50.0f, 0.0f, 50.0f, kAbyssDigitFonts[0].height};
    case AbyssDigitFont::kDepth:
      // The code of '0' is 48, and 48 * 5 is 240, so each digit moves 40 pixels along: '3' gives
      // (255 - 240) * 8 = 120.
      return {float((d * 5 - 240) * 8), 0.0f, 40.0f, 44.0f};
    case AbyssDigitFont::kDrop:
      // The same sum with 24 pixel cells: '3' gives (153 - 144) * 8 = 72.
      return {float((d * 3 - 144) * 8), 0.0f, 24.0f, 32.0f};
  }
  return {};
}

float AbyssMeterOffset(uint32_t depth) { return float(depth) * kAbyssMeterSegment / 100.0f; }

// The scroll grows negative on the way down: -1280 stands for depth 100.
float AbyssDepthOfScroll(float mapScroll) { return -mapScroll / kAbyssMapPixelsPerDepth; }

void DrawAbyssImage(const char* name, float x, float y, uint32_t colour, uint32_t layer, bool centred, float scaleX,
                    float scaleY) {
  DrawUISprite(AbyssTexture(name), x, y, kAbyssSpriteDepth, colour, kBlendNormal, layer, centred ? 1 : 0, scaleX, scaleY,
               nullptr, 0);
}

void DrawAbyssItemIcon(int icon, float x, float y, uint32_t colour, uint32_t layer) {
  const AbyssCell cell = AbyssItemIconCell(icon);
  // An icon number outside 0..8 has no width and draws nothing.
  if (cell.width <= 0.0f) return;
  // The sheet's cells are drawn 16 pixels in from the given point: centred on it.
  DrawAbyssRegion("abyss_icon.hip", cell, x - kAbyssIconCell / 2.0f, y - kAbyssIconCell / 2.0f, colour, layer);
}

float DrawAbyssDigits(AbyssDigitFont font, const char* text, float x, float y, uint32_t colour, uint32_t layer,
                      bool rightAligned) {
  const AbyssDigitFontShape& shape = kAbyssDigitFonts[uint32_t(font)];
  // The width counts every character, digit or not, so right-aligned text keeps its blanks: three
  // characters of the drop font start 72 pixels left of x.
  const float width = float(std::strlen(text)) * shape.width;
  float left = rightAligned ? x - width : x;
  for (const char* c = text; *c; ++c, left += shape.width) {
    const AbyssCell cell = AbyssDigitCell(font, *c);
    if (cell.width > 0.0f) DrawAbyssRegion(shape.image, cell, left, y - shape.height / 2.0f, colour, layer);
  }
  return width;
}

void DrawAbyssMeter(float x, float pointerY, float mapScroll, int32_t goal, uint32_t layer) {
  const float shown = AbyssDepthOfScroll(mapScroll);
  // This is the screen height of depth 0. At a shown depth of 50 it lies 512 pixels above the
  // pointer, which puts depth 50 exactly at pointerY.
  const float top = pointerY - AbyssMeterOffset(0) - shown * kAbyssMeterSegment / 100.0f;
  // Without a goal the end runs ahead of the shown depth by 200, further than the segments and
  // labels below reach.
  const uint32_t last = goal >= 0 ? uint32_t(goal) : uint32_t(shown) + 200;
  // Only the segments and labels near the screen.
  const int32_t firstSegment = int32_t(std::floor(shown / 100.0f)) - 1;
  // Covers the segment before the shown one up to the one after it: depth 250 draws segments 1, 2
  // and 3. Starting at 0 or above also keeps the unsigned comparison with the end valid.
  for (int32_t s = firstSegment < 0 ? 0 : firstSegment; s <= firstSegment + 2 && uint32_t(s) * 100 <= last; ++s) {
    char image[32];
    // There are five images, so segments from the fifth on repeat the last one.
    std::snprintf(image, sizeof image, "abyss_meter_%02d.hip", s < kAbyssMeterImages ? s : kAbyssMeterImages - 1);
    DrawAbyssImage(image, x, top + float(s) * kAbyssMeterSegment, 0xFFFFFFFF, layer, false);
  }
  // Labels start about 80 depths above the pointer, rounded down to ten: depth 137 starts at 50
  // and ends at 210 at the latest. The test for 80 keeps the unsigned subtraction from wrapping.
  const uint32_t firstLabel = shown > 80.0f ? (uint32_t(shown) - 80) / 10 * 10 : 0;
  for (uint32_t d = firstLabel; d <= last && d <= firstLabel + 160; d += 10) {
    char label[16];
    std::snprintf(label, sizeof label, "%u", d);
    DrawAbyssDigits(AbyssDigitFont::kDrop, label, x - 8.0f, top + AbyssMeterOffset(d), 0xFFFFFFFF, layer, true);
  }
  if (goal >= 0) DrawAbyssImage("abyss_ribbon.hip", x + 32.0f, top + AbyssMeterOffset(uint32_t(goal)), 0xFFFFFFFF, layer);
}

void DrawAbyssFighterArt(float x, float y, uint32_t layer, bool withBacking) {
  const AbyssState* run = GetAbyssState();
  const int side = int(run->playerSide & 1);
  const uint32_t fighter = run->sides[side].fighter;
  if (withBacking) DrawAbyssImage("select202.hip", x, y, 0xFFFFFFFF, layer, false);
  if (fighter < uint32_t(kAbyssFighterCount)) {
    // Two letters at most are copied, so the zeroed array always ends the string.
    char code[4] = {};
    for (int i = 0; i < 2 && kRosterCodes[fighter][i]; ++i)
      code[i] = char(std::tolower(static_cast<unsigned char>(kRosterCodes[fighter][i])));
    // The last argument lifts the fight phase condition, so the alternate picture also appears on
    // menus.
    const bool alternate = fighter == kAlternateFormFighter && run->IsItemActive(side, kAlternateFormSkill, 1);
    char image[40];
    std::snprintf(image, sizeof image, alternate ? "abyss_chara_%s_ex.hip" : "abyss_chara_%s.hip", code);
    DrawAbyssImage(image, x, y, 0xFFFFFFFF, layer, false);
  }
}

void DrawAbyssPortrait(float x, float y, float barX, float barY, uint32_t layer) {
  DrawAbyssFighterArt(x, y, layer, false);
  const AbyssState* run = GetAbyssState();
  int32_t hp = run->HpPercentOfFighter();
  // The clamp keeps the bar's horizontal scale within 0 and 1.
  hp = hp < 0 ? 0 : hp > 100 ? 100 : hp;
  DrawAbyssImage("abyss_hp_bar.hip", barX, barY, 0xFFFFFFFF, layer, false, float(hp) / 100.0f, 1.0f);
}
