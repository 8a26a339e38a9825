// Drawing one fighter's command list: the title, the fighter's name, the frame, the rows
// coloured by kind, the pulsing cursor and, when the list scrolls, the scroll bar. The list
// slides in from the right while opening and out to the left while closing.
#include <cmath>
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/color.h"
#include "game/framework/key_value_text.h"
#include "game/modes/training/command_list.h"

namespace {

constexpr uint32_t kListLayer = 125;
constexpr float kListDepth = 0.5f;
constexpr float kPi = 3.14159265f;

uint32_t Argb(float a, float r, float g, float b) { return VX_MakeColorARGB(a, r, g, b); }

void ListText(const char* text, float x, float y, uint32_t colour, uint32_t align = 0, bool literal = false,
              int32_t maxWidth = 0) {
  // A move without an icon or gauge ID leaves that text empty, and it is skipped here.
  if (!text || !*text) return;
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.z = kListDepth;
  p.renderLayer = kListLayer;
  p.text = text;
  p.colour = colour;
  p.align = align;
  p.literal = literal ? 1 : 0;
  // Declared outside the if because p.transform points to it until DrawLocalizeText has run.
  KS_TextTransform squeeze;
  // The measuring call comes first because p.width is read after it. A maxWidth of 0 means no
  // limit.
  if (maxWidth > 0 && MeasureLocalizeText(&p) > maxWidth) {
    // Moving x to the origin before scaling and back afterwards keeps the text anchored at x while
    // it narrows: 900 wide with a limit of 750 is scaled by 0.83.
    squeeze.matrix = VX_Matrix::Translation(-x, 0.0f, 0.0f);
    squeeze.matrix.MultiplyBy(VX_Matrix::Scaling(float(maxWidth) / float(p.width), 1.0f, 1.0f));
    squeeze.matrix.MultiplyBy(VX_Matrix::Translation(x, 0.0f, 0.0f));
    p.transform = &squeeze;
  }
  DrawLocalizeText(&p);
}

void Resident(const char* image, float x, float y, float w, float h, uint32_t colour) {
  uint32_t handle = kNoTextureHandle, found = 0;
  FindResidentTexture(nullptr, &handle, image, &found);
  if (found) DrawUISprite3(handle, x, y, w, h, kListDepth, kListLayer, colour, 0, 1, nullptr);
}

}  // namespace

void CCommandList::Draw() {
  // The manager draws both lists every time; this drops the one that is fully faded out.
  if (fade == 0.0f) return;
  // While opening, the shift shrinks as the fade grows: 44.8 at a fade of 0.3, 0 at 1. Everything
  // below adds s, so the window moves as one piece.
  const float s = state == kOpening ? (1.0f - fade) * 64.0f : state == kClosing ? -fade * 64.0f : 0.0f;
  const uint32_t white = Argb(fade, 1.0f, 1.0f, 1.0f);
  ListText("Command List", s + 200.0f - 64.0f + 25.0f + 2.0f, 72.0f + 2.0f, Argb(fade * 0.6f, 0.0f, 0.0f, 0.0f), 0,
           true);
  ListText("Command List", s + 200.0f - 64.0f + 25.0f, 72.0f, white, 0, true);
  // A fighter without a code gets no name line; the rest of the window is still drawn.
  if (const char* code = GAME_FighterCode(fighter)) {
    char name[64];
    std::snprintf(name, sizeof name, "Chara_Name%s", code);
    ListText(name, s + 200.0f, 138.0f, white);
  }
  ListText("UNLIMITED_TEXT", s + 1030.0f, 168.0f, white, KS_SpriteDrawParam::kAlignRight);
  // Under the texts: its back reaches past the rectangle, over the title.
  DrawFrameWindow(kFrameWindowGeneral, s + 640.0f, 319.0f, 900.0f, 360.0f, kListDepth, int32_t(kListLayer) - 1, white,
                  -1, 1, 0);

  static constexpr float kKindColours[4][3] = {{0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}};
  const float x = s + 200.0f;
  for (int32_t i = 0; i < count; ++i) {
    const CCommand& c = commands[i];
    // Combines the row's own fade at the edge of the page with the window's, so rows outside the
    // visible band are skipped.
    const float a = c.alpha * fade;
    if (a <= 0.0f) continue;
    // The mask keeps the index inside the four colours whatever kind holds.
    const float* k = kKindColours[c.kind & 3];
    const float b = c.brightness;
    DrawUISprite2(x - 32.0f, c.y, 864.0f, 42.0f, kListDepth, Argb(a, k[0] * b, k[1] * b, k[2] * b), 1, 0, 0, kListLayer,
                  nullptr);
    const uint32_t colour = Argb(a, b, b, b);
    if (c.selected)
      ListText(c.texts[CCommand::kName].text, x + 2.0f, c.y + 7.0f, Argb(a, 0.2f, 0.2f, 0.2f), 0, false, 750);
    // The limit of 750 leaves room for the icon, which ends at 800 on the same line.
    ListText(c.texts[CCommand::kName].text, x, c.y + 5.0f, colour, 0, false, 750);
    ListText(c.texts[CCommand::kInput].text, x + 32.0f, c.y + 47.0f, colour);
    ListText(c.texts[CCommand::kIcon].text, x + 800.0f, c.y + 5.0f, colour, KS_SpriteDrawParam::kAlignRight);
    ListText(c.texts[CCommand::kGauge].text, x + 800.0f, c.y + 47.0f, Argb(a, b * 0.5f, b, b * 0.5f),
             KS_SpriteDrawParam::kAlignRight);
  }
  // One full wave per 60 steps of pulse, between 0.4 and 1: pulse 15 gives 1, pulse 45 gives 0.4,
  // each times the window's fade.
  const float glow = (0.7f + 0.3f * std::sin(2.0f * kPi * float(pulse) / 60.0f)) * fade;
  // Placed by page position and without easing, so the cursor jumps to its row while the rows
  // glide under it.
  const float cursorY = float(cursor) * 84.0f + 200.0f;
  DrawUISprite2(x - 32.0f, cursorY, 864.0f, 84.0f, kListDepth, Argb(glow, 1.0f, 1.0f, 1.0f), 1, 1, 0, kListLayer,
                nullptr);
  DrawUISprite2(x - 32.0f, cursorY, 864.0f, 84.0f, kListDepth, Argb(glow * 0.1f, 1.0f, 1.0f, 1.0f), 2, 0, 0, kListLayer,
                nullptr);

  // Lists of up to four commands don't scroll; leaving here also avoids dividing by zero below.
  if (maxFirstRow <= 0) return;
  const float m = float(maxFirstRow);
  // With 25 commands m is 21 and the thumb about 37 long. It then travels from 220 to about 475,
  // where its lower end meets the end of the 292 long track at 512.
  const float length = 292.0f / m * (2.0f * m / 25.0f + 1.0f);
  const float target = (292.0f - length) / m * float(firstRow) + 220.0f;
  // Covers a third of the remaining way per call. Drawing therefore changes the list, and the
  // thumb's speed depends on how often Draw runs.
  thumbY += (target - thumbY) / 3.0f;
  Resident("arrow_2.hip", 1100.0f + s, 201.0f, 16.0f, 16.0f, white);
  Resident("arrow_3.hip", 1100.0f + s, 531.0f, 16.0f, 16.0f, white);
  Resident("bow_1.hip", 1092.0f + s, 220.0f, 16.0f, 292.0f, white);
  Resident("bow_2.hip", 1098.0f + s, thumbY, 4.0f, length, white);
}
