/*
 * Draws the front end's shared pieces afresh on each call: framed windows, icons, progress bars,
 * tips and completion lines, and replay rows. The larger pieces measure their text first, size a
 * window from the result through DrawFrameWindow, then put the text on top. DrawFrameWindow picks
 * the layers for a window kind and hands them to small helpers that look images up by name. Layers
 * of one window share a depth and are submitted back to front, so the order of the calls matters.
 * Animation comes from a frame timer, and no state is stored here between calls.
 */
#include "Scene/Consumer/cons_FrontEndPanels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Scene/Consumer/cons_FrontEndFormat.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuFont.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/core/application.h"
#include "engine/core/color.h"
#include "engine/core/save_util.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/roster.h"
#include "game/framework/save_sequence.h"
#include "game/framework/system_manager.h"

namespace {

constexpr float kPanelX = 640.0f, kPanelY = 384.0f;
// Horizontal step of an ordinary main-sheet icon, also returned for icon numbers outside the
// accepted range, so the text after one still moves on.
constexpr int32_t kIconAdvance = 42;

uint32_t PanelImage(const char* name) {
  // Preset so that a lookup that writes nothing yields the no-texture handle and not an
  // uninitialised value.
  uint32_t handle = kNoTextureHandle;
  FindResidentTexture(nullptr, &handle, name, nullptr);
  return handle;
}

// A timer of -1 asks for the application's frame count, or 0 while there is no application yet.
// Other values pass through unchanged, so a caller can drive the animation itself.
int32_t Timer(int32_t timer) {
  if (timer != -1) return timer;
  VX_SystemManager* manager = VX_GetSystemManager();
  return manager && manager->application ? int32_t(manager->application->Frame()) : 0;
}

// A key-frame pulse over timer mod period: from `low` up to `high` at `peak` and back.
float PanelPulse(int32_t timer, int32_t period, float low, float peak, float high) {
  // C++ keeps the sign of the dividend in %, so a negative timer needs the second step: -5 with
  // period 120 gives -5, then 115, which stays inside the key frames.
  const float t = float(((timer % period) + period) % period);
  return InterpolateKeyframes(t, low, peak, high, float(period), low, 0, 0, 0, 0);
}

void Stretched(const char* name, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour,
               uint32_t blend) {
  DrawUISprite4(PanelImage(name), x, y, w, h, z, uint32_t(layer), colour, 0, blend, nullptr);
}

void Tiled(const char* name, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour, uint32_t blend,
           float scrollY = 0.0f) {
  DrawUISpriteTiled(PanelImage(name), x, y, w, h, z, uint32_t(layer), colour, blend, 0.0f, scrollY, nullptr);
}

void Rect(float x, float y, float w, float h, float z, int32_t layer, uint32_t colour, uint32_t blend) {
  DrawUISprite2(x, y, w, h, z, colour, blend, 0, 0, uint32_t(layer), nullptr);
}

void LargeWindow(int32_t kind, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour,
                 int32_t timer) {
  // Insets of the frame from the given rectangle; negative ones enlarge it. A general window 300
  // wide starts 24 to the left and becomes 348 wide, while the other kinds lose 92 of their
  // height. Taking each inset twice from the size keeps the piece centred.
  const float dx = kind == kFrameWindowGeneral ? -24.0f : -8.0f, dy = kind == kFrameWindowGeneral ? -34.0f : 46.0f;
  // The back-only and frame-only kinds leave out one half each; the remaining two kinds draw both.
  const bool back = kind != kFrameWindowLargeFrame, frame = kind != kFrameWindowLargeBack;
  if (back) {
    const float bx = x + dx - 50.0f, by = y + dy - 54.0f;
    const float bw = w - 2.0f * (dx - 50.0f), bh = h - 2.0f * (dy - 54.0f);
    // This sprite call takes scales, not sizes. A general window 300 wide has a back 448 wide,
    // which gives 448 / 256 = 1.75.
    DrawUISprite(PanelImage("ks15haikei.hip"), bx, by, z, colour, kBlendNormal, uint32_t(layer), 0, bw / 256.0f, bh / 256.0f,
                 nullptr, 0);
    Tiled("ks15scrl.hip", bx, by, bw, bh, z, layer, colour, kBlendNormal);
    // The additive layer scrolls by one unit per timer step over the still layer beneath it.
    Tiled("ks15scrl2.hip", bx, by, bw, bh, z, layer, colour, kBlendAdditive, float(timer));
  }
  if (frame) {
    const float haze = PanelPulse(timer, 120, 0.5f, 60.0f, 1.0f);
    Stretched("ks15moya.hip", x + dx - 2.0f, y + dy - 6.0f, w - 2.0f * (dx - 2.0f), h - 2.0f * (dy - 6.0f), z, layer,
              VX_ColorScale(colour, haze, 1.0f, 1.0f, 1.0f), kBlendNormal);
    Stretched("ks15miniwaku.hip", x + dx, y + dy, w - 2.0f * dx, h - 2.0f * dy, z, layer, colour, kBlendNormal);
  }
}

void SideBand(float x, float y, float w, float h, float z, int32_t layer, uint32_t colour, int32_t timer,
              uint32_t variant) {
  // The band is larger than the rectangle it is given, so a height of 0 is valid input:
  // DrawCompletionLine passes 0 and gets a band 38 high, from y - 19 to y + 19.
  const float X = x - 7.0f, Y = y - 19.0f, W = w + 14.0f, H = h + 38.0f;
  // The factors are alpha, red, green and blue, so this is black at 80 percent of the caller's
  // opacity and fades along with the rest of the window.
  Rect(X, Y, W, H, z, layer, VX_ColorScale(colour, 0.8f, 0.0f, 0.0f, 0.0f), kBlendNormal);
  const float glow = 0.7f * PanelPulse(timer, 110, 0.5f, 55.0f, 1.0f);
  DrawUISprite(PanelImage("ks15yokowakugurade.hip"), X, Y, z, VX_ColorScale(colour, glow, 1.0f, 1.0f, 1.0f), kBlendNormal,
               uint32_t(layer), 0, W / 128.0f, H / 128.0f, nullptr, 0);
  Tiled("ks15yokowakumoyou.hip", X, Y, W, H, z, layer, VX_ColorScale(colour, 0.15f, 1.0f, 1.0f, 1.0f), kBlendAdditive);
  const uint32_t crest = VX_ColorScale(colour, 0.5f, 0.5f, 0.5f, 0.5f);
  // The low three bits of variant place the crest: 0 at the left, 1 at the right, 2 to 7 nowhere.
  // On the left it is narrowed to fit a band under 180 wide.
  if ((variant & 7) == 0) Tiled("ks15monsho.hip", X, Y, std::min(W, 180.0f), H, z, layer, crest, kBlendAdditive);
  if ((variant & 7) == 1) Tiled("ks15monsho.hip", X + w - 180.0f, Y, 180.0f, H, z, layer, crest, kBlendAdditive);
  Stretched("ks15yokowaku.hip", x, y - 11.0f, w, h + 22.0f, z, layer, colour, kBlendNormal);
  Stretched("ks15yokowakuhikari.hip", x, y - 11.0f, w, h + 22.0f, z, layer, VX_ColorScale(colour, 0.8f, 1, 1, 1),
            kBlendAdditive);
  Stretched("ks15yokowakunakakage.hip", x + 4.0f, y - 5.0f, w - 8.0f, h + 10.0f, z, layer,
            VX_ColorScale(colour, 0.4f, 0.0f, 0.0f, 0.0f), kBlendNormal);
}

// The roster code of a fighter in lower case (entry 0 for one outside the roster).
std::string FighterCode(int32_t fighter, bool mono) {
  if (fighter < 0 || fighter >= kRosterSize) fighter = 0;
  // The single-colour icon of entry 11 goes by a code other than its roster code, so the exception
  // applies to mono names alone.
  std::string code = mono && fighter == 11 ? "lq" : kRosterCodes[fighter];
  // The cast matters because std::tolower is undefined for negative values, which a plain char may
  // hold.
  for (char& c : code) c = char(std::tolower(uint8_t(c)));
  return code;
}

// Draws text squeezed to three quarters of its width. With raw set to 1 the text is shown as it
// stands; with 0 it is a text key to be looked up.
void DrawRowText(const char* text, float x, float y, float z, int32_t layer, uint32_t colour, uint32_t align,
                 uint32_t raw, const KS_TextTransform* row) {
  KS_SpriteDrawParam p;
  KS_TextTransform t = row ? *row : KS_TextTransform{};
  // Moving the anchor to the origin, scaling and moving back leaves the anchor in place, so
  // right-aligned text keeps its right edge. With the anchor at 200, a point at 240 lands at 230.
  // The row's own transform is applied last, so the squeezed text moves with its row.
  VX_Matrix m = VX_Matrix::Translation(-x, -y, 0.0f);
  m.MultiplyBy(VX_Matrix::Scaling(0.75f, 1.0f, 1.0f));
  m.MultiplyBy(VX_Matrix::Translation(x, y, 0.0f));
  t.matrix = VX_Matrix::Multiply(m, t.matrix);
  p.x = x, p.y = y, p.z = z;
  p.renderLayer = uint32_t(layer);
  p.text = text;
  p.colour = colour;
  p.align = align;
  p.literal = raw;
  p.transform = &t;
  DrawLocalizeText(&p);
}

}  // namespace

void DrawFrameWindow(int32_t kind, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour,
                     int32_t timer, int32_t centred, uint32_t variant) {
  // The rest of the routine works from the top-left corner, so a centre point is converted once
  // here.
  if (centred) x -= w / 2.0f, y -= h / 2.0f;
  const int32_t t = Timer(timer);
  switch (kind) {
    case kFrameWindowLarge:
    case kFrameWindowLargeBack:
    case kFrameWindowLargeFrame:
    case kFrameWindowGeneral: LargeWindow(kind, x, y, w, h, z, layer, colour, t); break;
    case kFrameWindowCardBack: Tiled("ks15dcode_back.hip", x - 11.0f, y - 5.0f, w + 22.0f, h + 10.0f, z, layer, colour, kBlendNormal); break;
    case kFrameWindowCardTop: {
      Stretched("ks15dcode_top.hip", x + 4.0f, y + 32.0f, w - 8.0f, h - 64.0f, z, layer, colour, kBlendNormal);
      // The same image is added over itself, its strength running from 0 to 0.7 and back in 100
      // frames, so the card brightens without changing shape.
      const float glow = PanelPulse(t, 100, 0.0f, 50.0f, 0.7f);
      Stretched("ks15dcode_top.hip", x + 4.0f, y + 32.0f, w - 8.0f, h - 64.0f, z, layer,
                VX_ColorScale(colour, glow, 1.0f, 1.0f, 1.0f), kBlendAdditive);
      DrawUISprite(PanelImage("ks15dcode_kanban.hip"), x + w / 2.0f, y - 11.0f, z, colour, kBlendNormal, uint32_t(layer), 1, 1.0f,
                   1.0f, nullptr, 0);
      break;
    }
    case kFrameWindowRowLine: Stretched("ks15dcode_line.hip", x - 10.0f, y - 7.0f, w + 20.0f, h + 20.0f, z, layer, colour, kBlendNormal); break;
    case kFrameWindowBar: {
      // The fill and its glow reach 4 units past the bar on each side; the face is drawn last so
      // that it lies over them. The red bar below uses the same measurements but does not pulse.
      Tiled("ks15dcode_gagefill.hip", x - 4.0f, y - 4.0f, w + 8.0f, h + 8.0f, z, layer, colour, kBlendNormal);
      const float glow = PanelPulse(t, 80, 0.1f, 40.0f, 0.7f);
      Rect(x - 4.0f, y - 4.0f, w + 8.0f, h + 8.0f, z, layer, VX_ColorScale(colour, glow, 1.0f, 1.0f, 1.0f), kBlendAdditive);
      Stretched("ks15dcode_gageface.hip", x - 2.0f, y, w + 4.0f, h, z, layer, colour, kBlendNormal);
      break;
    }
    case kFrameWindowRedBar:
      Rect(x - 4.0f, y - 4.0f, w + 8.0f, h + 8.0f, z, layer, VX_ColorScale(colour, 1.0f, 1.0f, 0.0f, 0.0f), kBlendNormal);
      Stretched("ks15dcode_gageface.hip", x - 2.0f, y, w + 4.0f, h, z, layer, colour, kBlendNormal);
      break;
    case kFrameWindowSideBand: SideBand(x, y, w, h, z, layer, colour, t, variant); break;
    default: break;
  }
}

// Icons always come from the sheets of "gr_johchu", whatever pack the caller names.
int32_t DrawTextIcon(const CResidentPack*, int32_t icon, float x, float y, float z, int32_t layer, uint32_t colour,
                     int32_t draw, const KS_TextTransform* transform, int32_t blend) {
  // No icon is 65,535 or above, before or after the keyboard set's lowering.
  if (icon >= 65535 || icon < 0) return kIconAdvance;
  // Icons from 3000 up are the keyboard set, 3000 above their pad counterparts. This must precede
  // the range tests: 4012 becomes 1012 and draws small cell 12, but with the keyboard forced it
  // stays 4012 and draws padded small cell 12.
  if (!GetTextKeywordFlags()->keywordIconsForceKeyboard && icon >= 3000) icon -= 3000;
  // A call with draw 0 still goes through the cell routine for its advance, so measuring and
  // drawing agree on the width.
  const uint32_t visible = draw ? 1 : 0;
  const uint32_t l = uint32_t(layer), b = uint32_t(blend);
  if (icon >= 4000) return DrawIconCell(IconCell::kPaddedSmall, x, y, z, colour, l, icon - 4000, visible, transform, b);
  if (icon >= 3000) return DrawIconCell(IconCell::kIcon, x, y, z, colour, l, icon - 3000, visible, transform, b);
  if (icon >= 2000) return DrawIconCell(IconCell::kWide, x, y, z, colour, l, icon - 2000, visible, transform, b);
  if (icon >= 1000) return DrawIconCell(IconCell::kSmall, x, y, z, colour, l, icon - 1000, visible, transform, b);
  const float ox = icon == 130 || icon == 131 ? -3.0f : 0.0f;
  // Three icons of the main sheet take less room than the usual 42, and two of them are also
  // shifted 3 to the left.
  const int32_t advance = icon == 129 ? 37 : icon == 130 || icon == 131 ? 30 : kIconAdvance;
  // The main sheet's cell with its top-left corner on whole pixels at (x + ox, y - 5); the
  // family member places its cells 21 right and 5 up of the point it is given.
  if (draw) DrawIconCell(IconCell::kIcon, std::trunc(x + ox) - 21.0f, std::trunc(y - 5.0f) + 5.0f, z, colour, l, icon, 1, transform, b);
  return advance;
}

void DrawPadButtonGlyph(int32_t button, float x, float y, float z, int32_t layer, uint32_t colour) {
  static const char* const kSymbols[4] = {"ps3_mini_1.hip", "ps3_mini_2.hip", "ps3_mini_3.hip", "ps3_mini_4.hip"};
  DrawUISprite(PanelImage("ps3_mini_0.hip"), x, y, z, colour, kBlendNormal, uint32_t(layer), 0, 1.0f, 1.0f, nullptr, 0);
  // A button outside 0 to 3 leaves the plain base plate without a symbol.
  if (button >= 0 && button < 4)
    DrawUISprite(PanelImage(kSymbols[button]), x, y, z, colour, kBlendAdditive, uint32_t(layer), 0, 1.0f, 1.0f, nullptr, 0);
}

void DrawPadNumberIcon(int32_t player, float x, float y, float alpha, float z, int32_t layer) {
  const int32_t pad = player == kCurrentSidePlayer ? GAME_GetGameWork().GetCurrentSidePad() : player;
  constexpr int32_t kPads = 4;
  // An unusable pad number draws nothing at all; left to the glyph routine, it would still show an
  // empty plate.
  if (pad < 0 || pad >= kPads) return;
  DrawPadButtonGlyph(pad, x, y, z, layer, WithAlpha(0xFFFFFFFF, alpha));
}

void DrawBusyBar(float x, float y, float z, uint32_t colour, int32_t layer, float marker) {
  constexpr uint32_t kMarkerLayer = 130;
  DrawUISprite3(PanelImage("bow_1.hip"), x, y - 1.0f, 210.0f, 24.0f, z, uint32_t(layer), colour, 1, kBlendNormal, nullptr);
  // The marker's place is counted from 90 left of the bar's centre: 0 gives x - 90 and 180 gives x
  // + 90. It has its own depth and layer, whatever the caller passes for the bar.
  DrawUISprite(PanelImage("training_p5.hip"), x + marker - 90.0f, y, 0.5f, colour, kBlendNormal, kMarkerLayer, 1, 1.0f, 1.0f,
               nullptr, 0);
}

void DrawInfoPanel(const char* text, int32_t withBar, int32_t yOffset, int32_t layer, float progress) {
  KS_SpriteDrawParam p;
  p.x = kPanelX;
  p.y = kPanelY;
  p.text = text;
  p.align = KS_SpriteDrawParam::kAlignCentre;
  p.renderLayer = uint32_t(layer);
  // Measuring also fills in lineCount and lineHeight, so it has to come before the height is
  // worked out.
  const int32_t tw = MeasureLocalizeText(&p);
  const int32_t th = int32_t(float(p.lineCount) * p.lineHeight);
  const int32_t H = th + (withBar ? 50 : 0);
  // The general window draws well beyond its rectangle, so 132 is taken off, with a floor of 10.
  // Text 120 high with a bar gives H = 170 and a height of 38. An odd result is lowered by one so
  // that half of it is whole.
  int32_t panelHeight = std::max(H - 132, 10);
  panelHeight -= panelHeight % 2;
  const float centreY = kPanelY + float(yOffset);
  // The minimum width of 220 leaves room for the bar, which is 210 wide, under short texts.
  DrawFrameWindow(kFrameWindowGeneral, kPanelX, centreY, float(std::max(tw, 220)), float(panelHeight), 0.5f, layer,
                  0xFFFFFFFF, -1, 1, 0);
  p.y = centreY - float(H / 2);
  DrawLocalizeText(&p);
  const float bar = centreY - float(H / 2) + 45.0f + float(th);
  // A negative progress means the amount is unknown, and the moving marker is shown if a bar was
  // asked for. From zero up, the gauge is drawn whatever withBar says; withBar then just reserves
  // the 50 units of height for it.
  if (progress < 0.0f) {
    if (withBar) DrawBusyBar(kPanelX, bar, 0.5f, 0xFFFFFFFF, layer, GetUIPulse()->pulseValue);
    return;
  }
  // The gauge starts at 640 - 105 = 535 to be centred on the panel. Progress 0.5 fills 105 units,
  // and values above 1 stop at the full 210.
  Rect(535.0f, bar - 12.0f, 210.0f * std::min(progress, 1.0f), 24.0f, 0.5f, layer, 0xD0D0D0D0, kBlendNormal);
  DrawUISprite2(535.0f, bar - 12.0f, 210.0f, 24.0f, 0.5f, 0xFFFFFFFF, kBlendNormal, 1, 0, uint32_t(layer), nullptr);
}

void DrawTipsLine(const char* text, const char* prefix, float right, float y, uint32_t bandColour,
                  uint32_t textColour, int32_t layer) {
  KS_SpriteDrawParam first, main;
  for (KS_SpriteDrawParam* p : {&first, &main}) {
    p->y = y;
    p->colour = textColour;
    p->renderLayer = uint32_t(layer);
  }
  first.text = prefix;
  first.literal = 1;  // a player's name, never a text key
  main.text = text;
  // A null prefix is neither measured nor drawn and counts as width 0, so the main text then
  // starts at the band's left end.
  const int32_t prefixWidth = prefix ? MeasureLocalizeText(&first) : 0;
  const int32_t W = prefixWidth + MeasureLocalizeText(&main);
  // The two texts together end at R. With right = 0, a prefix 100 wide and a text 300 wide start
  // at 600 and 700. The band starts with them and runs on past R.
  const float R = 1000.0f - right;
  const uint32_t band = PanelImage("ks15miniwaku_tips.hip");
  DrawUISprite4(band, R - float(W), y + 18.0f, 1280.0f, 0.0f, 0.5f, uint32_t(layer), bandColour, 0, kBlendNormal, nullptr);
  if (prefix) {
    first.x = R - float(W);
    DrawLocalizeText(&first);
  }
  main.x = R - float(W) + float(prefixWidth);
  DrawLocalizeText(&main);
}

void DrawCompletionLine(const char* name, int32_t layout, float x, float y, float z, int32_t layer, uint32_t colour,
                        int32_t percent, int32_t expert, int32_t extraMarks) {
  constexpr float kScale = 0.75f;
  VX_String32 expertKeyword;
  expertKeyword.Assign("Expert");
  const int32_t expertIcon = LookupTextKeyword(expertKeyword, nullptr);
  const float B = layout ? y + 91.0f : y + 585.0f, T = B - 17.0f;
  char figure[16] = {};
  // A negative percent leaves out both the figure and the expert icon beside it. Abyss mode shows
  // a bare number padded to three places.
  if (percent >= 0)
    std::snprintf(figure, sizeof figure, GAME_GetGameWork().GameMode == kModeAbyss ? " %3d" : " %d%%", percent);
  float W = 0.0f;
  // The first pass draws nothing and finds the width W; the second uses it to place the band and
  // the text. Both must take the same steps, or the band would not fit. In the right-hand layout a
  // W of 200 starts the text at x + 981, so that it ends at x + 1181.
  for (int32_t draw = 0; draw <= 1; ++draw) {
    const float X = layout ? x + 1181.0f - W : x + 98.0f;
    if (draw) {
      if (layout)
        DrawFrameWindow(kFrameWindowSideBand, x + 1185.0f - W, B + 2.0f, 1280.0f, 0.0f, z, layer, colour, -1, 0, 0);
      else
        DrawFrameWindow(kFrameWindowSideBand, x - 1177.0f, B + 2.0f, W + 1280.0f, 0.0f, z, layer, colour, -1, 0, 1);
    }
    float at = X;
    at += DrawFontTextCore(name ? name : "", at, T, z, colour, kBlendNormal, layer, 0, 0, kScale, kScale, draw);
    if (percent >= 0) {
      if (expert) at += float(DrawTextIcon(nullptr, expertIcon, at, T, z, layer, colour, draw, nullptr, kBlendNormal));
      at += DrawFontTextCore(figure, at, T, z, colour, kBlendNormal, layer, 0, 0, kScale, kScale, draw);
    }
    if (extraMarks > 0) {
      at += 30.0f;
      for (int32_t i = 0; i < extraMarks; ++i)
        at += float(DrawTextIcon(nullptr, expertIcon, at, T, z, layer, colour, draw, nullptr, kBlendNormal));
    }
    W = at - X;
  }
}

ReplayListEntry ReplayListEntryOf(const GAME_CReplaySummary& summary) {
  ReplayListEntry entry;
  // A summary without a save time is dated by its record time.
  VX_DateTimeFromTime(&entry.date, int64_t(summary.saveTime ? summary.saveTime : summary.recordTime));
  entry.result = summary.result;
  for (int side = 0; side < 2; ++side) {
    // The destination's full size is copied, not just up to a terminator, so the summary's name
    // field must be at least as long.
    std::memcpy(entry.names[side], summary.names[side], sizeof entry.names[side]);
    entry.fighters[side] = summary.fighters[side];
  }
  return entry;
}

// Draws one row, with positions measured from its centre. A new-file row has one icon and a label,
// and ignores the entry; an ordinary row without an entry shows the icons of roster entry 0 and no
// names, date or result.
void DrawReplayListEntry(float x, float y, float z, int32_t layer, uint32_t colour, int32_t vsBlend,
                         int32_t showResult, int32_t newFileRow, int32_t colourIcons, const ReplayListEntry* entry,
                         const KS_TextTransform* transform) {
  const uint32_t l = uint32_t(layer);
  DrawUISprite(PanelImage("kurizi.dds"), x, y, z, colour, kBlendNormal, l, 1, 1.0f, 1.0f, transform, 0);
  auto icon = [&](int32_t side, float at) {
    const std::string name = newFileRow ? std::string("icon2_dm_color.hip")
                                        : "icon2_" + FighterCode(entry ? entry->fighters[side] : 0, !colourIcons) +
                                              (colourIcons ? "_color.hip" : "_mono.hip");
    DrawUISprite(PanelImage(name.c_str()), at, y, z, colour, uint32_t(vsBlend), l, 1, 1.0f, 1.0f, transform, 0);
  };
  icon(0, x - 462.0f);
  if (!newFileRow) icon(1, x - 64.0f);
  if (newFileRow) {
    DrawRowText(CSaveSequence::GetInstance()->IsReplayChecking() ? "SVSQ_Checking" : "RPT2_CreateNewFile", x - 440.0f,
                y - 15.0f, z, layer, colour, KS_SpriteDrawParam::kAlignLeft, 0, transform);
  } else if (entry) {
    char name[2][32];
    for (int side = 0; side < 2; ++side) {
      // The precision stops the read after 31 characters, and snprintf adds the terminator, so a
      // name filling its field without one is still cut properly.
      std::snprintf(name[side], sizeof name[side], "%.31s", entry->names[side]);
    }
    DrawRowText(name[0], x - 440.0f, y - 15.0f, z, layer, colour, KS_SpriteDrawParam::kAlignLeft, 1, transform);
    DrawRowText(name[1], x - 43.0f, y - 15.0f, z, layer, colour, KS_SpriteDrawParam::kAlignLeft, 1, transform);
    char date[kFormatDateBytes];
    FormatDate(date, entry->date);
    DrawRowText(date, x + 493.0f, y - 15.0f, z, layer, colour, KS_SpriteDrawParam::kAlignRight, 1, transform);
  }
  if (showResult && !newFileRow && entry) {
    // The result is told from the first side: 0 is its win, 2 is a draw for both, and any other
    // value is its loss. The second side gets the opposite mark.
    const char* first = entry->result == 2 ? "draw.hip" : entry->result == 0 ? "win.hip" : "lose.hip";
    const char* second = entry->result == 2 ? "draw.hip" : entry->result == 0 ? "lose.hip" : "win.hip";
    DrawUISprite(PanelImage(first), x - 484.0f, y - 2.0f, z, colour, kBlendNormal, l, 0, 1.0f, 1.0f, transform, 0);
    DrawUISprite(PanelImage(second), x - 95.0f, y - 2.0f, z, colour, kBlendNormal, l, 0, 1.0f, 1.0f, transform, 0);
  }
  // The outline comes after the icons and texts so that it lies over their edges.
  DrawUISprite(PanelImage("sirowaku.dds"), x, y, z, colour, kBlendNormal, l, 1, 1.0f, 1.0f, transform, 0);
  if (!newFileRow) DrawUISprite(PanelImage("vs.hip"), x - 122.0f, y, z, colour, uint32_t(vsBlend), l, 1, 1.0f, 1.0f, transform, 0);
}
