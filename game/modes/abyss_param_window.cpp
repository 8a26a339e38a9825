/*
 * Draws the abyss parameter boxes, four stat counts above three skill names, for the abyss screens
 * and the battle HUD, plus the best depth and both sides' counts. Flashes live in the shared
 * AbyssUIState, where boxes 0 to 3 are stats and 4 to 6 skills. Drawing a box is what counts its
 * flash down, so drawing one twice in a frame makes its flash run twice as fast.
 */
#include "game/modes/abyss_param_window.h"

#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "game/modes/abyss_sprites.h"
#include "game/modes/abyss_state.h"
#include "game/modes/abyss_ui_state.h"

namespace {

uint32_t AbyssWhiteOf(float alpha) { return uint32_t(alpha * 255.0f) << 24 | 0xFFFFFF; }

constexpr float kBoxPitch = 38.0f;
constexpr float kBoxWidth = 190.0f;
constexpr float kSkillBoxWidth = 280.0f;
// The battle HUD's boxes: below the player's health gauge, clear of the get menu's window.
constexpr float kHudBoxesInset = 40.0f;
constexpr float kHudBoxesTop = 150.0f;
constexpr uint32_t kHudLayer = 110;
// The boxes' order on screen and the stat each shows: ATK, DEF, SPD, HET.
constexpr int kStatOfBox[4] = {0, 1, 3, 2};
constexpr const char* kStatName[4] = {"ATK", "DEF", "SPD", "HET"};

// Mixes each channel on its own, with t = 0 giving base and t = 1 giving flash. From 0x808080 to
// 0x40C0C0 at t = 0.5 comes 0x60A0A0; the signed float difference lets a channel fall as well as
// rise.
uint32_t Blend(uint32_t base, uint32_t flash, float t, float alpha) {
  auto channel = [&](int shift) {
    const float a = float(base >> shift & 0xFF), b = float(flash >> shift & 0xFF);
    return uint32_t(a + (b - a) * t) & 0xFF;
  };
  const uint32_t a = uint32_t(alpha * 255.0f) & 0xFF;
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// The box's colour this drawing over its resting colour, counting its flash down.
uint32_t BoxColour(int box, uint32_t rest, float alpha) {
  AbyssUIState* ui = GetAbyssUIState();
  // t is taken before the timer drops, and a timer at 0 gives the resting colour.
  const float t = ui->flashTimers[box] > 0 ? float(ui->flashTimers[box]) / float(AbyssUIState::kFlashFrames) : 0.0f;
  if (ui->flashTimers[box] > 0) --ui->flashTimers[box];
  return Blend(rest, ui->flashColours[box], t, alpha);
}

void ParamText(const char* text, float x, float y, uint32_t layer, uint32_t colour, uint32_t literal) {
  DrawAbyssText(text, x, y, colour, literal, KS_SpriteDrawParam::kAlignLeft, layer);
}

// How a box is framed: the windows' row line on the abyss screens, the resident "hako2.hip"
// panel on the battle HUD (the abyss screens' images are not loaded there for its frame).
enum class AbyssBoxFrame { kWindowLine, kHudPanel };

void DrawAbyssBoxFrame(AbyssBoxFrame frame, float x, float y, float width, uint32_t layer, uint32_t colour) {
  if (frame == AbyssBoxFrame::kWindowLine)
    DrawFrameWindow(kFrameWindowRowLine, x, y, width, kBoxPitch - 4.0f, 0.5f, int32_t(layer), colour, -1, 0, 0);
  else
    DrawMenuImage(GetResidentGroup_Johchu(), "hako2.hip", x, y, width, kBoxPitch - 4.0f, 0.5f, int32_t(layer), colour,
                  kBlendNormal, 0, nullptr);
}

// The four stat boxes (icon, name, "+%5d" count) and the three skill boxes, each drawing
// counting its flash down.
void DrawAbyssParamBoxes(float x, float y, uint32_t layer, float alpha, AbyssBoxFrame frame) {
  const AbyssState* run = GetAbyssState();
  const uint32_t rest = frame == AbyssBoxFrame::kWindowLine ? 0x808080 : 0xFFFFFF;
  for (int box = 0; box < 4; ++box) {
    const float top = y + float(box) * kBoxPitch;
    DrawAbyssBoxFrame(frame, x, top, kBoxWidth, layer, BoxColour(box, rest, alpha));
    char count[16];
    // The count is read through kStatOfBox, since the boxes put SPD before HET while the counts
    // follow the categories: box 2 reads count 3.
    std::snprintf(count, sizeof count, "+%5d", run->itemCounts[run->playerSide & 1][kStatOfBox[box]]);
    // The boxes' order is the icons' order: ATK, DEF, SPD, HET.
    DrawAbyssItemIcon(box, x + 18.0f, top + kBoxPitch / 2.0f, uint32_t(alpha * 255.0f) << 24 | 0xFFFFFF, layer);
    ParamText(kStatName[box], x + 38.0f, top + kBoxPitch / 2.0f, layer, 0xFFFFFFFF, 1);
    ParamText(count, x + 90.0f, top + kBoxPitch / 2.0f, layer, 0xFFFFFFFF, 1);
  }
  for (int slot = 0; slot < 3; ++slot) {
    // Skill boxes go on from row 4: with the HUD's top of 150 the first one starts at 302.
    const float top = y + (4.0f + float(slot)) * kBoxPitch;
    if (frame == AbyssBoxFrame::kHudPanel) {
      DrawAbyssBoxFrame(frame, x, top, kSkillBoxWidth, layer, BoxColour(4 + slot, rest, alpha));
      // The frame has already counted this slot's flash down, so the name is drawn plain; without
      // a frame, below, the name carries the flash.
      DrawAbyssSkillName(slot, x + 8.0f, top + kBoxPitch / 2.0f, layer, alpha, false);
    } else {
      DrawAbyssSkillName(slot, x, top + kBoxPitch / 2.0f, layer, alpha, true);
    }
  }
}

}  // namespace

void DrawAbyssText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t align,
                   uint32_t layer) {
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.text = text;
  p.literal = literal;
  p.colour = colour;
  p.align = align;
  // y is the middle of the line, which is why the boxes pass their top plus half the pitch.
  p.centreVertically = 1;
  p.renderLayer = layer;
  DrawLocalizeText(&p);
}

void DrawAbyssSkillName(int slot, float x, float y, uint32_t layer, float alpha, bool flashing) {
  const AbyssState* run = GetAbyssState();
  const AbyssSkillSlot& skill = run->sides[run->playerSide & 1].skills[slot % 3];
  // Setting bit 6 of each channel lifts the resting 0x808080 to 0xC0C0C0 and keeps any channel
  // from falling below 0x40; alpha is untouched.
  const uint32_t colour = flashing ? BoxColour(4 + slot % 3, 0x808080, alpha) | 0x404040 : AbyssWhiteOf(alpha);
  // Literal is 0 here because the string is a text key to look up, unlike the stat names and
  // counts.
  ParamText(skill.key ? skill.key : "ABY_ITEM_NONE", x, y, layer, colour, 0);
}

void DrawAbyssParams(float x, float y, uint32_t layer, float alpha) {
  DrawAbyssParamBoxes(x, y, layer, alpha, AbyssBoxFrame::kWindowLine);
}

void DrawAbyssParamWindow(float x, float y, uint32_t layer) {
  DrawAbyssImage("parameter_window.hip", x, y, 0xFFFFFFFF, layer, false);
  DrawAbyssParams(x + 16.0f, y + 12.0f, layer, 1.0f);
}

void DrawAbyssItemBoxes() {
  const bool right = GetAbyssState()->playerSide & 1;
  // On the right the skill boxes, the wider ones, set the position: 1280 - 40 - 280 = 960, so they
  // end 40 short of the edge.
  DrawAbyssParamBoxes(right ? 1280.0f - kHudBoxesInset - kSkillBoxWidth : kHudBoxesInset, kHudBoxesTop, kHudLayer, 1.0f,
                 AbyssBoxFrame::kHudPanel);
}

void DrawAbyssMaxDepth(int32_t fighter) {
  const AbyssState* run = GetAbyssState();
  // A fighter outside the table, such as -1, shows a depth of 0.
  const uint32_t best = fighter >= 0 && fighter < kAbyssFighterCount ? run->bestDepths[fighter] : 0;
  char text[32];
  std::snprintf(text, sizeof text, "MaxDepth  %5u", best);
  ParamText(text, (run->playerSide & 1) ? 920.0f : 360.0f, 564.0f, kHudLayer, 0xFFFFFFFF, 1);
}

void DrawAbyssVsParams(float alpha) {
  const AbyssState* run = GetAbyssState();
  const uint32_t a = uint32_t(alpha * 255.0f) & 0xFF;
  // Both sides' counts are shown, not just the player's. No flash timer is read or lowered here,
  // so running flashes stay as they are.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? 80.0f : 1040.0f;
    for (int box = 0; box < 4; ++box) {
      const float top = 420.0f + float(box) * kBoxPitch;
      DrawFrameWindow(kFrameWindowRowLine, x, top, kBoxWidth, kBoxPitch - 4.0f, 0.5f, int32_t(kHudLayer),
                      a << 24 | 0x808080, -1, 0, 0);
      char count[16];
      std::snprintf(count, sizeof count, "+%5d", run->itemCounts[side][kStatOfBox[box]]);
      ParamText(kStatName[box], x + 8.0f, top + kBoxPitch / 2.0f, kHudLayer, a << 24 | 0xFFFFFF, 1);
      ParamText(count, x + 70.0f, top + kBoxPitch / 2.0f, kHudLayer, a << 24 | 0xFFFFFF, 1);
    }
  }
}
