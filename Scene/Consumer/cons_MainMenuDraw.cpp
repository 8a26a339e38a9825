// The main menu's picture, every animation a function of MainMenuWork's counters: the
// backdrop around the emblem, the entry rows, the banner of the cursor entry, the side
// panel, the fades, the player's name, level and money, and the help lines. Images come
// from "gr_mainmenu" by name; a missing image draws nothing.
#include <algorithm>
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MainMenu.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_TextIconPad.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/game_work.h"
#include "game/modes/level_money_corner.h"

namespace {

constexpr float kAnchorX = 670.0f, kAnchorY = 294.0f;
constexpr int32_t kMainMenuLayer = 74;
constexpr int32_t kPlain = 1, kGlow = 2;
constexpr int32_t kNameLayer = 94, kDimmerLayer = 79, kIconLayer = 80, kExitFadeLayer = 134;
constexpr float kMainMenuDepth = 0.5f;

// Shorthand for the keyframe call: a0 is the value at time 0, then come pairs of a time and the
// value reached there. K(E, 1, 13, 1, 30, 0) is still 1 at 13 and 0 at 30.
float K(float t, float a0, float p1, float a1, float p2 = 0, float a2 = 0, float p3 = 0, float a3 = 0, float p4 = 0,
        float a4 = 0) {
  return InterpolateKeyframes(t, a0, p1, a1, p2, a2, p3, a3, p4, a4);
}

// Rounds an opacity into the top byte, so 0.5 gives 0x80000000. The clamp matters because callers
// add and multiply curves: 1.2 would become 306, lose its ninth bit in the shift and come out as a
// faint 0x32, and a negative value has no defined conversion.
uint32_t Alpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  return uint32_t(a * 255.0f + 0.5f) << 24;
}

// One image of the group: centred on (x, y) or from its top left, scaled, turned about its
// position by degrees, at the alpha.
struct MainMenuImage {
  const char* name;
  float x, y;
  float alpha;
  float scale = 1.0f;
  int32_t blend = kPlain;
  bool centred = false;
  float degrees = 0.0f;
  int32_t layer = kMainMenuLayer;
  float scaleX = 1.0f;
  uint32_t tint = 0xFFFFFF;
};

// One sprite serves every Put and is initialised on first use only. Whatever Put does not write
// keeps its value from the call before, so each MainMenuImage field has to be written there every
// time.
CUISprite& Scratch() {
  static CUISprite sprite = [] {
    CUISprite s;
    CUISprite::Init(&s);
    return s;
  }();
  return sprite;
}

void Put(const MainMenuImage& image) {
  if (image.alpha <= 0.0f) return;
  CUISprite& s = Scratch();
  s.textureSource = GetResidentGroup("gr_mainmenu");
  s.flags = CUISprite::kVisible | (image.centred ? CUISprite::kCentred : 0u);
  s.image.Assign(image.name);
  s.position[0] = image.x, s.position[1] = image.y;
  s.scale[0] = image.scale * image.scaleX, s.scale[1] = s.scale[2] = image.scale;
  s.rotation[0] = image.degrees;
  s.colour = Alpha(image.alpha) | image.tint;
  s.blend = image.blend;
  s.layer = image.layer;
  s.depth = kMainMenuDepth;
  CUISprite::Draw(&s);
}

void BlackRectangle(float alpha, int32_t layer) {
  if (alpha <= 0.0f) return;
  DrawUISprite2(-1.0f, -1.0f, 2000.0f, 2000.0f, kMainMenuDepth, Alpha(alpha), kPlain, 0, 0, uint32_t(layer), nullptr);
}

KS_SpriteDrawParam MainMenuText(const char* id, float x, float y, float alpha, int32_t layer) {
  KS_SpriteDrawParam text;
  text.textGroup = GetResidentGroup_Johchu();
  text.text = id;
  text.x = x, text.y = y;
  text.z = kMainMenuDepth;
  text.renderLayer = uint32_t(layer);
  text.colour = Alpha(alpha) | 0xFFFFFF;
  return text;
}

// The result is either a literal or the caller's buffer, so it may not be used after that buffer
// is gone. Entry 4 gives "ks15menu_05.hip"; the last two entries have fixed names.
const char* RowCaption(int32_t entry, char (&name)[32]) {
  if (entry == kMainMenuOption) return "ks15menu_13_steam.hip";
  if (entry == kMainMenuExit) return "ks15menu_14_steam.hip";
  std::snprintf(name, sizeof name, "ks15menu_%02d.hip", entry + 1);
  return name;
}

const char* Banner(int32_t entry, char (&name)[32]) {
  std::snprintf(name, sizeof name, "ks15banner%02d.hip", entry + 1);
  return name;
}

// The exit fades overlap: a3 (rows and banners) runs from exit frame 5 to 28, a1 (title, lights,
// level and money) from 13 to 30, a2 (backdrop and emblem) from 28 to 45.
struct Fades {
  float a1, a2, a3;
};

}  // namespace

// Besides reading the counters this advances state of its own: highlight, the sparkles,
// computerAlpha and the pad icons move one step per call, so a second call in a frame would double
// their speed.
void MainMenuWork::Draw() {
  const float F = float(frameCounter), P = float(framePhase), E = float(exitCounter);
  const float M = float(framesSinceMove), Q = float(framesSinceDecide), D = float(moveDirection);
  const Fades f = {K(E, 1, 13, 1, 30, 0), K(E, 1, 28, 1, 45, 0), K(E, 1, 5, 1, 28, 0)};

  // The backdrop: four pictures cross-fading on a 216-frame cycle.
  const int32_t shifts[4] = {1000, 946, 892, 838};
  static const char* const kBackdrops[4] = {"ks15back1.hip", "ks15back2.hip", "ks15back3.hip", "ks15back4.hip"};
  float backdropAlphas[4];
  // The shifts lie 54 frames apart, a quarter of the cycle. At frame 0 the four times are 136, 82,
  // 28 and 190: the first two pictures are full, the third has yet to start and the fourth is
  // almost gone.
  for (int32_t i = 0; i < 4; ++i) {
    const float t = float((frameCounter + shifts[i]) % 216);
    backdropAlphas[i] = K(t, 0, 42, 1, 54, 1, 152, 0, 196, 0) * f.a2;
  }
  DrawUISpriteStack(GetResidentGroup("gr_mainmenu"), kBackdrops, backdropAlphas, 4, kMainMenuDepth, kMainMenuLayer);
  // Black covers the backdrop by the share not yet faded in or already faded out: opaque at frame
  // 0, clear at 40, opaque again at exit frame 45.
  BlackRectangle(1.0f - K(F, 0, 40, 1) * f.a2, kMainMenuLayer);
  Put({"ks15koa.hip", kAnchorX, kAnchorY, K(F, 0, 35, 0, 40, 0, 61, 1) * f.a2, K(F, 0.8f, 35, 0.8f, 40, 0.8f, 61, 1.0f),
       kPlain, true});
  Put({"ks15koa.hip", kAnchorX, kAnchorY, K(P, 0, 53, 0, 64, 1, 87, 0) * f.a2, K(F, 1, 53, 1, 64, 1.1f, 87, 1.5f), kGlow,
       true});
  Put({"ks15mahou1.hip", kAnchorX, kAnchorY, K(F, 0, 21, 0, 46, 0, 51, 1, 410, 1) * f.a2,
       K(F, 0.8f, 21, 0.8f, 46, 1.05f, 51, 1.0f, 410, 1.0f), kPlain, true, F * 39.0f / 410.0f});
  Put({"ks15mahou2.hip", kAnchorX, kAnchorY, K(F, 0, 31, 1) * f.a2, 1.0f, kPlain, true, F * 177.0f / 410.0f});
  Put({"ks15mahou3.hip", kAnchorX, kAnchorY, K(F, 0, 15, 1) * f.a2, 1.0f, kPlain, true, F * 13.0f / 410.0f});
  Put({"ks15mainmenu.hip", kAnchorX, kAnchorY, K(F, 0, 12, 0, 73, 1) * f.a1, 1.0f, kPlain, true});
  Put({"ks15menuhikari.hip", 414, 27, K(P, 0, 40, 0, 55, 1, 76, 0, 93, 0) * f.a1, K(P, 1, 40, 1, 55, 1, 76, 1, 93, 0),
       kGlow});
  Put({"ks15ene.hip", kAnchorX, kAnchorY, K(F - 100, 0, 4, 1, 70, 1, 80, 0) * f.a1, 1.0f, kGlow, true,
       (F - 100) * 360.0f / 73.0f - 20.0f});
  for (int32_t i = 0; i < kSparkles; ++i) {
    CUISprite& s = sparkles[i];
    // Each sparkle starts 0.38 frames after the one before, so number 149 begins at about frame
    // 157 and is gone by 191. The time is cut to a whole frame: sparkle 10 at frame 110 reads the
    // curve at 6, not 6.2.
    const float a = K(float(int32_t(F - 100 - 0.38f * float(i))), 0, 8, 1, 34, 0) * f.a1;
    s.colour = Alpha(a) | 0xFFFFFF;
    CUISprite::Step(&s);
    CUISprite::Draw(&s);
  }
  Put({"ks15hikari.hip", kAnchorX, kAnchorY, K(P, 0, 44, 1, 84, 0) * f.a1, 1.0f, kGlow, true});
  Put({"ks15hikarisyou.hip", 284, -11, K(P, 0, 62, 0, 78, 1, 93, 0) * f.a1, 1.0f, kGlow});
  Put({"ks15hikarisyou.hip", 799, -11, K(P, 0, 84, 0, 100, 1, 115, 0) * f.a1, 1.0f, kGlow});

  // The entry rows.
  for (int32_t i = 0; i < kMainMenuEntries; ++i) {
    const float y = float(i) * 532.0f / float(kMainMenuEntries - 1) + 91.0f;
    const float s = i == cursor ? K(M, 0.9f, 7, 1.0f) : i == previousEntry ? K(M, 1.0f, 7, 0.9f) : 0.9f;
    // Every row runs two frames behind the one above, the last 28 behind the first. Each
    // overshoots to 82 and settles at 55, so the cursor row rests at 256 + 55 = 311 and the others
    // at 285.4.
    const float fi = F - 2.0f * float(i);
    const float x = 256.0f * s + K(fi, -93, 13, 82, 15, 55) + K(E, 0, 28, -483);
    const float rowAlpha = K(fi, 0, 8, 1) * f.a3;
    char caption[32];
    Put({"ks15menu.hip", x, y, rowAlpha, s});
    Put({RowCaption(i, caption), x - 8, y, rowAlpha, s});
    float& h = highlight[i];
    // The cursor row sums a flash on arrival, a 60-frame pulse between 0.5 and 1, and an entrance
    // term that takes off 1 up to frame 16 and adds 1 at 21; the clamp absorbs the excess. Other
    // rows lose 0.04 a frame from their last value, so they are dark within 25 frames.
    if (i == cursor)
      h = K(M, 0.4f, 60, 0) + K(float(frameCounter % 60), 0.5f, 30, 1.0f, 60, 0.5f) + K(F, -1, 16, -1, 21, 1, 26, 0);
    else
      h -= 0.04f;
    h = std::clamp(h, 0.0f, 1.0f);
    const float blink = framesSinceDecide >= 0 ? K(Q, 1, 30, 0, 60, 1) : 1.0f;
    Put({"ks15menu_hikari.hip", x, y, h * rowAlpha * f.a3 * blink, s, kGlow});
    if (i == cursor && framesSinceDecide >= 0) {
      const float d = K(Q, 0, 19, 61), scale = K(Q, 1, 4, 1, 21, 1.2f), alpha = K(Q, 0, 9, 1, 21, 0) * f.a3;
      Put({"ks15menu_kettei.hip", x + d, y, alpha, scale, kGlow});
      Put({"ks15menu_kettei.hip", x - d, y, alpha, scale, kGlow});
    }
  }

  // The banner: the cursor entry sliding in over the entry it came from sliding out.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int32_t entry = pass == 0 ? cursor : previousEntry;
    const float offset = (pass == 0 ? K(M, -54, 13, 0) : K(M, 0, 13, 84)) * D + K(E, 0, 28, 637);
    const float factor = pass == 0 ? K(M, 0, 13, 1) : K(M, 1, 13, 0);
    // The keys run 25 frames ahead of the visit's count, so the slide starts at frame 12,
    // overshoots to 380 at 27 and comes back to 410 at 29. The text window below does the same
    // three frames later.
    const float x = K(F + 25, 1058, 37, 1058, 52, 380, 54, 410) + offset;
    const float alpha = K(F + 25, 0, 46, 0, 54, 1) * f.a3 * factor;
    char banner[32];
    Put({Banner(entry, banner), x + 256, 195, alpha});
    Put({"ks15bannerwaku.hip", x, 131, alpha});
    if (entry >= kMainMenuArcade && entry <= kMainMenuAbyss && alpha > 0.0f) {
      const bool unlimited = entry == kMainMenuVersus || entry == kMainMenuTraining;
      KS_SpriteDrawParam note = MainMenuText(unlimited ? "UNLIMITED_USE_OK" : "UNLIMITED_USE_NG", x + 508, 291, alpha, kMainMenuLayer);
      // Measured before the frame is drawn, as the frame takes its size from the width and line
      // count. Without the frame image the note is still drawn.
      const int32_t width = MeasureLocalizeText(&note);
      uint32_t handle = kNoTextureHandle, found = 0;
      FindResidentTexture(GetResidentGroup("gr_mainmenu"), &handle, "ks15miniwaku_tips.hip", &found);
      if (found)
        DrawUISprite3(handle, x + 508, 291, float(width), float(note.lineCount) * note.lineHeight, kMainMenuDepth, kMainMenuLayer,
                      Alpha(alpha) | 0xFFFFFF, 0, kPlain, nullptr);
      note.measured = 1;
      DrawLocalizeText(&note);
    }
    const float windowX = K(F + 25, 1058, 40, 1058, 55, 380, 57, 410) + offset;
    const float windowAlpha = K(F + 25, 0, 49, 0, 57, 1) * f.a3 * factor;
    Put({"ks15moziwaku.hip", windowX, 211, windowAlpha});
    if (windowAlpha > 0.0f) {
      KS_SpriteDrawParam label = MainMenuText(MainMenu_EntryLabel(entry), windowX + 262, 354, windowAlpha, kMainMenuLayer);
      DrawLocalizeText(&label);
    }
  }

  DrawSidePanel();
  BlackRectangle(K(E, 0, 40, 1), kExitFadeLayer);

  // The player's name on its band.
  const float nameAlpha = K(F - 28, 0, 30, 1);
  if (nameAlpha > 0.0f) {
    KS_SpriteDrawParam name = MainMenuText(playerName, 1180, 114, nameAlpha, kNameLayer);
    name.literal = 1;
    name.align = KS_SpriteDrawParam::kAlignRight;
    // The band starts two units right of the text's left edge and its right end stays at 1482 for
    // any name: a width of 100 gives 1082 to 1482.
    const int32_t width = MeasureLocalizeText(&name);
    DrawFrameWindow(kFrameWindowSideBand, 1182.0f - float(width), 131.0f, float(width + 300), name.lineHeight, kMainMenuDepth,
                    kNameLayer, Alpha(nameAlpha) | 0xFFFFFF, -1, 0, 0);
    name.measured = 1;
    DrawLocalizeText(&name);
  }

  // The help line and the control tips, their icons for every pad while the panel asks.
  const bool panelTips = panelClock > 0 && (sidesNeeded == 1 || sidesNeeded == 2);
  const char* tips = !panelTips ? "CTRL_MainMenuDefault"
                     : sidesNeeded == 1 ? "CTRL_MainMenuEntryMax1"
                                        : "CTRL_MainMenuEntryMax2";
  SetTextIconPad(panelTips ? -1 : GAME_GetGameWork().ControllingPad);
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), "NEWS", VX_String32{}, 0, 1);
  UIText_SetIfOwner(GetControlTipsLine(), GetResidentGroup_Johchu(), tips, VX_String32{}, 0, 1);
  DrawPlayerLevelAndMoney(kMainMenuLayer, f.a1);
}

void MainMenuWork::DrawSidePanel() {
  const float T = float(panelClock);
  for (int32_t side = 0; side < 2; ++side) {
    // This runs before the early return, so the fades follow the sides even while the panel is
    // closed. A marker takes five frames to appear on an empty side or vanish from a taken one.
    float& a = computerAlpha[side];
    a = std::clamp(a + (SidePad(side) < 0 ? 0.2f : -0.2f), 0.0f, 1.0f);
  }
  if (panelClock < 0) return;
  Put({"white.hip", 0, 0, K(T, 0, 30, 0.75f), 100.0f, kPlain, false, 0.0f, kDimmerLayer, 1.0f, 0x000000});
  const float markerScale = K(T - 10, 1.5f, 5, 1.05f, 20, 1.0f), panelAlpha = K(T - 10, 0, 5, 1);
  Put({"ks15player1.hip", 312, 306, panelAlpha, markerScale, kPlain, true, 0.0f, kIconLayer});
  Put({"ks15player2.hip", 968, 306, panelAlpha, markerScale, kPlain, true, 0.0f, kIconLayer});
  Put({"com.hip", 312, 400, computerAlpha[0] * panelAlpha, 1.0f, kPlain, true, 0.0f, kIconLayer});
  Put({"com.hip", 968, 400, computerAlpha[1] * panelAlpha, 1.0f, kPlain, true, 0.0f, kIconLayer});
  const bool arrows = decisionDelay == 0 && exitCounter < 0;
  int32_t row = 0;
  for (int32_t pad = 0; pad < kPads; ++pad) {
    // Rows count only the pads that pass, so pads 0 and 2 alone stand at 225 and 335 with no gap,
    // while panelSprites stays indexed by pad.
    if (!IsMode0or1(uint32_t(pad))) continue;
    CUISprite& icon = panelSprites[pad];
    const float rowY = 225.0f + 110.0f * float(row++);
    float tx = 640.0f, ty = rowY;
    if (side1Pad == pad) tx = 306.0f, ty = 400.0f;
    if (side2Pad == pad) tx = 974.0f, ty = 400.0f;
    // kVisible doubles as the mark that the icon has been set up. Its first drawing places it in
    // the middle column, so that it does not glide in from an old position.
    if (!(icon.flags & CUISprite::kVisible)) {
      icon.flags = CUISprite::kVisible | CUISprite::kCentred;
      icon.position[0] = 640.0f, icon.position[1] = rowY;
      icon.image.Assign("gfwl_0.hip");
      icon.layer = kIconLayer;
    }
    // Covers 40 percent of the remaining way each frame: from 640 towards 306 it goes to 506.4,
    // then 426.2, slowing as it nears.
    icon.position[0] += (tx - icon.position[0]) * 0.4f;
    icon.position[1] += (ty - icon.position[1]) * 0.4f;
    icon.colour = Alpha(panelAlpha) | 0xFFFFFF;
    CUISprite::Draw(&icon);
    char number[4];
    std::snprintf(number, sizeof number, "%d", pad + 1);
    KS_SpriteDrawParam label = MainMenuText(number, icon.position[0], icon.position[1], panelAlpha, kIconLayer);
    label.literal = 1;
    label.align = KS_SpriteDrawParam::kAlignCentre;
    label.centreVertically = 1;
    DrawLocalizeText(&label);
    if (!arrows) continue;
    const bool free = sidesTaken < sidesNeeded;
    const bool onNoSide = side1Pad != pad && side2Pad != pad;
    // An arrow shows a move open to the pad: from a side back to the middle, or from the middle to
    // an empty side while fewer sides are taken than needed. With one side needed and taken, pads
    // in the middle get none.
    const bool right = side1Pad == pad || (onNoSide && free && side2Pad < 0);
    const bool left = side2Pad == pad || (onNoSide && free && side1Pad < 0);
    if (right) Put({"arrow_2.hip", icon.position[0] + 60, icon.position[1], panelAlpha, 1.0f, kPlain, true, 0.0f, kIconLayer});
    if (left)
      Put({"arrow_2.hip", icon.position[0] - 60, icon.position[1], panelAlpha, 1.0f, kPlain, true, 0.0f, kIconLayer, -1.0f});
  }
}
