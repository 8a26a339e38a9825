// A menu's drawing: the choice between the layout window and the menu's own window; the
// own window's open animation, dimmer, frame, cursor, items with their parts, labels and
// values, and the cursor rectangle easing after the cursor; then the control tips and the
// help line of the menu holding the focus.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Scene/Consumer/cons_FrontEndFormat.h"
#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_Keyframes.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "Scene/Consumer/cons_MenuItemManager.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_TextKeyword.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/texture.h"
#include "engine/core/color.h"

namespace {

constexpr float kMenuDepth = 0.5f;
constexpr uint32_t kIdleGrey = 0xFFA0A0A0;
// The share of the remaining distance covered each frame: from 100 units away, 65 remain after one
// frame and 42.25 after two.
constexpr float kCursorEase = 0.35f;
// With a scroll band, a difference above this in position or size makes the cursor rectangle jump
// instead of ease.
constexpr float kCursorJump = 300.0f;
constexpr float kArrowSize = 16.0f;

// Starts at low, reaches high in mid-period and returns. The double remainder keeps negative
// frames in range: frame -1 with period 60 becomes 59.
float CursorPulse(int32_t frame, int32_t period, float low, float high) {
  const float t = float(((frame % period) + period) % period) / float(period);
  return low + (high - low) * 0.5f * (1.0f - std::cos(t * 6.2831853f));
}

bool Equal(const VX_String64& a, const char* b) { return std::strcmp(a.text, b) == 0; }

// The own window's transform: the slide, the close's shrink or drop, and the fade.
KS_TextTransform WindowTransform(const CMenuItemManager& m) {
  KS_TextTransform t;
  const float frame = float(m.frameCount);
  // Runs from 0 to 1 over the close delay. It stays 0 while the menu is open or has no delay,
  // which also avoids dividing by zero.
  const float closeT = m.closing && m.closeDelay > 0 ? std::min(float(m.closeCounter) / float(m.closeDelay), 1.0f) : 0.0f;
  if (m.openStyle == 1 || m.openStyle == 2) {
    const float side = m.openStyle == 2 ? -1.0f : 1.0f;
    // Style 1 comes in from 200 units to the right and style 2 from the left, with 5 units left at
    // frame 5 and none at frame 10.
    const float x = side * InterpolateKeyframes(frame, 200.0f, 5.0f, 5.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    t.matrix = VX_Matrix::Translation(x, 0.0f, 0.0f);
    t.alphaFactor = std::min(frame / 5.0f, 1.0f);
    if (m.closing) {
      // Stops at 1% of the size, so the scale does not reach zero. The translations around it make
      // the window shrink towards (640, 384) and not towards the origin.
      const float s = 1.0f - 0.99f * closeT;
      VX_Matrix shrink = VX_Matrix::Translation(-640.0f, -384.0f, 0.0f);
      shrink.MultiplyBy(VX_Matrix::Scaling(s, s, 1.0f));
      shrink.MultiplyBy(VX_Matrix::Translation(640.0f, 384.0f, 0.0f));
      t.matrix = VX_Matrix::Multiply(t.matrix, shrink);
      t.alphaFactor *= 1.0f - closeT;
    }
  } else if (m.openStyle == 11 && m.closing) {
    // Style 11 animates only its close, sinking 5 units a frame while it fades. The remaining
    // styles keep the identity transform.
    t.matrix = VX_Matrix::Translation(0.0f, 5.0f * float(m.closeCounter), 0.0f);
    t.alphaFactor = 1.0f - closeT;
  }
  return t;
}

// The item's entrance: its own transform on top of the window's.
KS_TextTransform ItemTransform(const CMenuItemManager& m, const CMenuItem& item, int32_t shownPosition,
                               const KS_TextTransform& window) {
  KS_TextTransform t = window;
  // At least 1, because it is the divisor of the remainder below.
  const int32_t period = m.itemAppearPeriod > 0 ? m.itemAppearPeriod : 1;
  if (m.itemAnimStyle == 0) {
    // The stagger restarts every period: with a period of 4, shown positions 0 and 4 enter
    // together.
    const float clock =
        float(m.frameCount) - m.itemAppearStep * float(shownPosition % period) - float(m.itemAppearDelay);
    // Slides in from 80 units to the left, overshoots by 14 at clock 8 and settles at 12. The
    // item's movement is applied before the window's, so it follows the window's slide and shrink.
    const float x = InterpolateKeyframes(clock, -80.0f, 8.0f, 14.0f, 12.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    t.matrix = VX_Matrix::Multiply(VX_Matrix::Translation(x, 0.0f, 0.0f), window.matrix);
    t.alphaFactor *= InterpolateKeyframes(clock, 0.0f, 8.0f, 0.7f, 12.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  } else if (m.itemAnimStyle == 1) {
    // This style staggers by item id, so a hidden item still takes up its delay, unlike the shown
    // position used above.
    const float clock = float(m.frameCount) - (m.itemAppearStep * float(item.id) + float(m.itemAppearDelay));
    const float s = InterpolateKeyframes(clock, 1.0f, 5.0f, 1.05f, 20.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // The scroll belongs in the pivot because the item is drawn scrolled; without it the zoom
    // would also shift the item.
    const float cx = float(item.x) + float(item.width) / 2.0f, cy = float(item.y + m.scroll) + float(item.height) / 2.0f;
    VX_Matrix zoom = VX_Matrix::Translation(-cx, -cy, 0.0f);
    zoom.MultiplyBy(VX_Matrix::Scaling(s, s, 1.0f));
    zoom.MultiplyBy(VX_Matrix::Translation(cx, cy, 0.0f));
    t.matrix = VX_Matrix::Multiply(zoom, window.matrix);
    // The clock is negative until the item's turn comes, and the clamp keeps it invisible until
    // then.
    t.alphaFactor *= std::clamp(clock / 5.0f, 0.0f, 1.0f);
  }
  return t;
}

// Null for a transform that changes nothing: the draws then skip the per-corner work.
const KS_TextTransform* Effective(const KS_TextTransform& t) {
  static const VX_Matrix kIdentity = VX_Matrix::Identity();
  const bool plain = std::memcmp(&t.matrix, &kIdentity, sizeof kIdentity) == 0 && t.depthOffset == 0.0f &&
                     t.alphaFactor == 1.0f && t.redFactor == 1.0f && t.greenFactor == 1.0f && t.blueFactor == 1.0f;
  // The result points at the caller's own transform, so that object has to outlive every draw that
  // uses the pointer.
  return plain ? nullptr : &t;
}

// Menus are recognised by name and get a fixed tips id. Null tells DrawTips to build the id from
// the current item's flags.
const char* FixedTips(const CMenuItemManager& m, const CMenuItem* item) {
  const char* name = m.name.text;
  if (!std::strcmp(name, "CharacterOption"))
    return item && (item->flags & CMenuItem::kSwitch) ? "CTRL_StoryCharacter_Char" : "CTRL_StoryCharacter_Default";
  if (!std::strcmp(name, "StoryLoadMenu")) return "CTRL_StorySelect_Load";
  if (!std::strcmp(name, "StoryMainMenu") || !std::strcmp(name, "StoryTipsMenu") || !std::strcmp(name, "StoryDLCSMenu"))
    return "CTRL_StorySelect_Default";
  if (!std::strcmp(name, "KSVR_TipsMenu")) return "CTRL_StorySelect_Tips";
  if (!std::strcmp(name, "QuickCharSelect")) return "CTRL_StoryCharacter_Default";
  if (!std::strcmp(name, "SHOP LIST")) return "CTRL_ABY_SHOP";
  // The first eight rows have tips of their own, so inserting a row among them means adjusting
  // this limit.
  if (!std::strcmp(name, "Display Setting")) return m.cursor < 8 ? "CTRL_DisplaySettingsSTEAM" : "CTRL_UD_OK_Back";
  return nullptr;
}

}  // namespace

void DrawMenuText(const char* text, float x, float y, uint32_t colour, uint32_t align, int32_t raw, uint32_t flags,
                  int32_t layer, const KS_TextTransform* transform, int32_t fitWidth, int32_t marquee, bool middle) {
  KS_SpriteDrawParam p;
  // Declared at function level because the parameter block may point to it until the draw call at
  // the end.
  KS_TextTransform identity;
  p.textGroup = GetResidentGroup_Johchu();
  p.x = x, p.y = y, p.z = kMenuDepth;
  p.renderLayer = uint32_t(layer);
  p.text = text;
  p.literal = uint32_t(raw);
  p.colour = colour;
  p.align = align;
  p.centreVertically = middle ? 1 : 0;
  p.flags = flags;
  p.transform = transform;
  // A negative marquee leaves the parameter block's own scroll clock in place.
  if (marquee >= 0) p.scrollClock = marquee;
  if (fitWidth > 0) {
    // A width limit is passed together with a transform, so the identity stands in when the caller
    // gave none.
    if (!p.transform) p.transform = &identity;
    p.maxWidth = fitWidth;
  }
  DrawLocalizeText(&p);
}

uint32_t WithAlpha(uint32_t colour, float a) {
  return VX_ColorScale(colour, std::clamp(a, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f);
}

uint32_t MenuImage(const CResidentPack* group, const char* name) {
  uint32_t handle = kNoTextureHandle;
  FindResidentTexture(group, &handle, name, nullptr);
  return handle;
}

void DrawMenuImage(const CResidentPack* group, const char* name, float x, float y, float w, float h, float z,
                   int32_t layer, uint32_t colour, uint32_t blend, int32_t centred, const KS_TextTransform* transform) {
  DrawMenuHandle(MenuImage(group, name), x, y, w, h, z, layer, colour, blend, centred, transform);
}

// Takes the size in drawing units and turns it into a scale: a width of 200 on a texture 100 wide
// gives 2.0.
void DrawMenuHandle(uint32_t handle, float x, float y, float w, float h, float z, int32_t layer, uint32_t colour,
                    uint32_t blend, int32_t centred, const KS_TextTransform* transform) {
  VX_CTexture* texture = GetTextureFromHandle(handle, 0);
  // Without a texture there is no size to scale from, and a zero dimension would divide by zero,
  // so nothing is drawn.
  if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) return;
  DrawUISprite(handle, x, y, z, colour, blend, uint32_t(layer), uint32_t(centred), w / float(texture->GetWidth()),
               h / float(texture->GetHeight()), transform, 0);
}

void DrawMenuCursor(CMenuItemManager* menu, const char* image, float depth, int32_t layer, uint32_t blend,
                    const KS_TextTransform* transform) {
  // The padding enlarges the size, but the centre comes from the unpadded rectangle, so half of it
  // falls on each side.
  const float w = menu->cursorRect[2] + menu->cursorPad[0], h = menu->cursorRect[3] + menu->cursorPad[1];
  const float cx = menu->cursorRect[0] + menu->cursorRect[2] / 2.0f, cy = menu->cursorRect[1] + menu->cursorRect[3] / 2.0f;
  // Counted from the first frame that takes input, so it is negative while the menu is still
  // opening and the cursor stays invisible.
  const float clock = float(menu->frameCount - CMenuItemManager::kFirstInputFrame);
  const float appear = std::clamp(clock / 7.0f, 0.0f, 1.0f);
  // This style draws the image at its natural size, ignoring the rectangle's size and the padding.
  // A decision makes it swell to 1.4 at frame 4 and return to 1 at frame 14.
  if (menu->cursorStyle) {
    const float s = InterpolateKeyframes(float(menu->framesSinceDecide), 1.0f, 4.0f, 1.4f, 14.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                         0.0f);
    DrawUISprite(MenuImage(menu->textureSource, image), cx, cy, depth, WithAlpha(0xFFFFFFFF, appear), blend,
                 uint32_t(layer), 1, s, s, transform, 0);
    return;
  }
  // Stays small, from 0.25 to 0.3, until clock 7 and then opens to full size by 15.
  const float s = InterpolateKeyframes(clock, 0.0f, 1.0f, 0.25f, 7.0f, 0.3f, 15.0f, 1.0f, 0.0f, 0.0f);
  if (s <= 0.0f) return;
  const float alpha = appear * CursorPulse(menu->frameCount, 60, 0.6f, 1.0f);
  DrawMenuImage(menu->textureSource, image, cx, cy, w * s, h * s, depth, layer, WithAlpha(0xFFFFFFFF, alpha), blend, 1,
                transform);
}

void CMenuItem::DrawParts(CMenuItem* item, const KS_TextTransform* transform, int32_t pass, float depth, float alpha,
                          int32_t layer, CMenuItemManager* menu) {
  const bool isCursor = item->id == menu->cursor;
  // Called once for each pass, so the slots are walked twice and each part is drawn only in the
  // pass it names.
  for (const CMenuItemPart& part : item->valueSlots) {
    if (part.kind == CMenuItemPart::kNone || part.pass != pass) continue;
    // Away from the cursor a part shows its idle name if it has one. Without one it keeps its
    // normal name and is dimmed instead.
    const bool idle = !isCursor && part.nameIdle.text[0];
    const char* name = idle ? part.nameIdle.text : part.name.text;
    // Used for text, where it halves the colour channels and leaves the alpha alone. Images are
    // dimmed through their alpha below.
    const float dim = !isCursor && !part.nameIdle.text[0] ? 0.5f : 1.0f;
    // A negative layer means the item's own, and a part without a texture source likewise takes
    // the item's.
    const int32_t partLayer = part.layer >= 0 ? part.layer : layer;
    const CResidentPack* source = part.textureSource ? part.textureSource : item->textureSource;
    const float x = float(item->x) + part.offsetX, y = float(item->y + menu->scroll) + part.offsetY;
    const uint32_t colour = WithAlpha(part.colour, alpha);
    switch (part.kind) {
      case CMenuItemPart::kImage: {
        const uint32_t shade = !isCursor && !part.blink ? WithAlpha(colour, 0.5f) : colour;
        DrawUISprite(MenuImage(source, name), x, y, depth, shade, kBlendNormal, uint32_t(partLayer), part.align == 1 ? 1 : 0,
                     1.0f, 1.0f, transform, 0);
        // Lays the idle image over the one just drawn, its alpha swinging between 0 and the part's
        // full alpha every 61 frames.
        if (part.blink && part.nameIdle.text[0])
          DrawUISprite(MenuImage(source, part.nameIdle.text), x, y, depth,
                       WithAlpha(colour, CursorPulse(menu->frameCount, 61, 0.0f, 1.0f)), kBlendNormal, uint32_t(partLayer),
                       part.align == 1 ? 1 : 0, 1.0f, 1.0f, transform, 0);
        break;
      }
      case CMenuItemPart::kText:
        // A text part hangs from its offset, its top there, as the layouts place it.
        DrawMenuText(name, x, y, VX_ColorScale(colour, 1.0f, dim, dim, dim), uint32_t(part.align), part.raw, 0, partLayer,
                     transform, part.fitWidth, part.textParam, false);
        break;
      case CMenuItemPart::kIcon: {
        const int32_t icon = LookupDeviceKeyword(name);
        DrawTextIcon(source, icon, x, y, depth, partLayer, colour, 1, transform, int32_t(kBlendNormal));
        break;
      }
      default:
        break;
    }
  }
}

void DrawMenuItem(CMenuItem* item, const KS_TextTransform* transform, int32_t isCursor, int32_t word,
                  CMenuItemManager* menu) {
  // The band visibility goes into the shared colour, so the label, value and images fade together
  // at the edge of the list.
  const uint32_t colour = WithAlpha(isCursor ? 0xFFFFFFFF : kIdleGrey, item->visibility);
  // The menu takes over the whole row here: the back image, the parts and the label below are
  // skipped.
  if (item->flags & CMenuItem::kDrawnByMenu) {
    menu->DrawItemValue(transform, colour, isCursor, word, item->id);
    return;
  }
  const int32_t layer = menu->layer;
  const float x = float(item->x), y = float(item->y + menu->scroll);
  const float w = float(item->width), h = float(item->height);
  const float padX = menu->cursorPad[0], padY = menu->cursorPad[1];
  // Padded like the cursor, by half the padding on each side, so that the back image and the
  // cursor have the same outline.
  if (item->backImage.text[0]) {
    if (item->flags & CMenuItem::kTiledBack)
      DrawUISprite3(MenuImage(item->textureSource, item->backImage.text), x - padX / 2.0f, y - padY / 2.0f, w + padX,
                    h + padY, kMenuDepth, uint32_t(layer), colour, 0, kBlendNormal, transform);
    else
      DrawMenuImage(item->textureSource, item->backImage.text, x - padX / 2.0f, y - padY / 2.0f, w + padX, h + padY, kMenuDepth,
                    layer, colour, kBlendNormal, 0, transform);
  }
  // First-pass parts go under the label and value; the second pass at the end goes over them.
  CMenuItem::DrawParts(item, transform, CMenuItemPart::kFirstPass, kMenuDepth, item->visibility, layer, menu);
  const float cy = y + h / 2.0f;
  if (item->flags & CMenuItem::kSteps) {
    // A value row: its label, then its value in the column at the row's right end.
    const char* label = item->label.text;
    // The three colour rows show a single letter drawn as literal text; other labels are passed as
    // ids to be looked up.
    const char* letter = Equal(item->label, "STCL_Red") ? "R" : Equal(item->label, "STCL_Green") ? "G"
                         : Equal(item->label, "STCL_Blue")                                         ? "B"
                                                                                                    : nullptr;
    DrawMenuText(letter ? letter : label, x + item->labelOffset, cy, colour, KS_SpriteDrawParam::kAlignLeft,
                 letter ? 1 : 0, 0, layer, transform);
    // The value column ends at the row's right edge: with w = 400 and a value width of 120 it
    // starts at x + 280 and its text is centred at x + 340.
    const float columnLeft = x + w - item->valueWidth, columnMid = columnLeft + item->valueWidth / 2.0f;
    // Tints the value while it differs from the stored one.
    const uint32_t marked = item->value != item->storedValue ? KS_SpriteDrawParam::kGreenTint : 0;
    char text[80];
    const char* value = text;
    // Literal text by default, which suits numbers and the item's own text. FormatValueId writes
    // an id instead, so that branch clears the flag to have it looked up.
    int32_t raw = 1;
    if (item->flags & CMenuItem::kGauge) {
      const float span = float(item->max - item->min);
      // The range is tested before dividing, and an empty one gives an empty bar. With a range of
      // 0 to 255, a value of 51 fills 0.2 of the column.
      const float fill = span > 0.0f ? std::clamp(float(item->value - item->min) / span, 0.0f, 1.0f) : 0.0f;
      static constexpr float kTints[4][3] = {{0.3f, 0.3f, 0.3f}, {0.6f, 0.1f, 0.1f}, {0.0f, 0.4f, 0.0f}, {0.0f, 0.0f, 0.6f}};
      const float* tint = kTints[!letter ? 0 : *letter == 'R' ? 1 : *letter == 'G' ? 2 : 3];
      // The bar is drawn before the gauge image, so the gauge's frame lies over the fill.
      DrawUISprite2(columnLeft, cy - 8.0f, item->valueWidth * fill, 16.0f, kMenuDepth,
                    VX_MakeColorARGB(item->visibility, tint[0], tint[1], tint[2]), kBlendNormal, 0, 0, uint32_t(layer),
                    transform);
      DrawMenuImage(item->textureSource, "gage.hip", columnLeft, cy - 8.0f, item->valueWidth, 16.0f, kMenuDepth, layer,
                    colour, kBlendNormal, 0, transform);
      std::snprintf(text, sizeof text, "%d", item->value);
    } else if (item->flags & CMenuItem::kOwnValueText) {
      value = item->valueText.text;
    } else {
      FormatValueId(text, sizeof text, item->label.text, item->value);
      raw = 0;
    }
    DrawMenuText(value, columnMid, cy, colour, KS_SpriteDrawParam::kAlignCentre, raw, marked, layer, transform);
    // The pair of images marks the two ends of the value column; rows with their own value text go
    // without it.
    if (!(item->flags & CMenuItem::kOwnValueText)) {
      DrawUISprite(MenuImage(item->textureSource, "carsol_.hip"), columnLeft, cy, kMenuDepth, colour, kBlendNormal,
                   uint32_t(layer), 1, 1.0f, 1.0f, transform, 0);
      DrawUISprite(MenuImage(item->textureSource, "carsol.hip"), columnLeft + item->valueWidth, cy, kMenuDepth, colour,
                   kBlendNormal, uint32_t(layer), 1, 1.0f, 1.0f, transform, 0);
    }
  } else if (item->flags & CMenuItem::kSwitch) {
    // An on/off row: its state image by value and cursor; its icon and label by cursor
    // alone (the first pair on the cursor row, the second elsewhere).
    const bool on = item->value != 0;
    const char* state = isCursor ? (on ? "on_1.hip" : "off_1.hip") : (on ? "on_2.hip" : "off_2.hip");
    DrawUISprite(MenuImage(item->textureSource, state), x + w - kArrowSize * 2.0f, cy, kMenuDepth, colour, kBlendNormal,
                 uint32_t(layer), 1, 1.0f, 1.0f, transform, 0);
    const VX_String64& icon = isCursor ? item->switchIconOn : item->switchIconOff;
    const VX_String64& name = isCursor ? item->switchLabelOn : item->switchLabelOff;
    if (icon.text[0])
      DrawUISprite(MenuImage(item->textureSource, icon.text), x, cy, kMenuDepth, colour, kBlendNormal, uint32_t(layer), 1, 1.0f,
                   1.0f, transform, 0);
    if (name.text[0])
      DrawUISprite(MenuImage(item->textureSource, name.text), x + w / 2.0f, cy, kMenuDepth, colour, kBlendNormal, uint32_t(layer),
                   1, 1.0f, 1.0f, transform, 0);
  } else if (!(item->flags & CMenuItem::kNoLabel)) {
    const bool centred = item->labelAlign == 1;
    // The x passed has to match the alignment: the row's middle for centred text and its left edge
    // otherwise.
    DrawMenuText(item->label.text, centred ? x + w / 2.0f : x, cy, colour,
                 centred ? KS_SpriteDrawParam::kAlignCentre : KS_SpriteDrawParam::kAlignLeft, 0, 0, layer, transform);
  }
  CMenuItem::DrawParts(item, transform, CMenuItemPart::kSecondPass, kMenuDepth, item->visibility, layer, menu);
}

void CMenuItemManager::DrawClassic() {
  const KS_TextTransform window = WindowTransform(*this);
  // Null when the window is at rest. The full transform is kept as well, because ItemTransform and
  // DrawExtra need an object to work from.
  const KS_TextTransform* windowT = Effective(window);
  const int32_t frameDrawLayer = frameLayer >= 0 ? frameLayer : layer;
  if (flags & kDimBehind) {
    // Stays at 0 through frame 14 and reaches its full 0.65 at frame 21.
    const float dim = 0.65f * std::clamp(float(frameCount - 14) / 7.0f, 0.0f, 1.0f);
    if (dim > 0.0f)
      DrawUISprite2(-1.0f, -1.0f, 1300.0f, 780.0f, kMenuDepth, WithAlpha(0xFF000000, dim), kBlendNormal, 0, 0, uint32_t(layer),
                    nullptr);
  }
  // A frame of style 0 grows from its centre as openFrames counts up. The other frame styles have
  // their full size from the start.
  const float grow = float(openFrames) / float(kOpenFramesLimit);
  const float fw = frameRect[2], fh = frameRect[3];
  const float fcx = frameRect[0] + fw / 2.0f, fcy = frameRect[1] + fh / 2.0f;
  if (frameStyle == 0 && frameImage.text[0]) {
    if (Equal(frameImage, "pose_1.hip"))
      DrawFrameWindow(kFrameWindowGeneral, fcx, fcy, fw * grow, fh * grow, kMenuDepth, frameDrawLayer, 0xFFFFFFFF, -1, 1, 0);
    else
      DrawUISprite3(MenuImage(textureSource, frameImage.text), fcx, fcy, fw * grow, fh * grow, kMenuDepth,
                    uint32_t(frameDrawLayer), 0xFFFFFFFF, 1, kBlendNormal, windowT);
  } else if (frameStyle > 0) {
    // Built up from the back: a black base, the optional frame image, then an additive glow
    // pulsing every 100 frames.
    DrawMenuImage(textureSource, "black.hip", fcx, fcy, fw, fh, kMenuDepth, frameDrawLayer, 0xFFFFFFFF, kBlendNormal, 1, windowT);
    if (frameImage.text[0])
      DrawMenuImage(textureSource, frameImage.text, fcx, fcy, fw, fh, kMenuDepth, frameDrawLayer, 0xFFFFFFFF, kBlendNormal, 1,
                    windowT);
    DrawMenuImage(textureSource, frameStyle == 1 ? "white_1.hip" : "white_2.hip", fcx, fcy, fw, fh, kMenuDepth,
                  frameDrawLayer, WithAlpha(0xFFFFFFFF, CursorPulse(frameCount, 100, 0.3f, 1.0f)), kBlendAdditive, 1, windowT);
  }
  // Drawn before the items so that it lies behind them; with cursorOnTop the same call is made
  // after the list instead.
  if (!listHidden && !cursorOnTop) DrawMenuCursor(this, cursorImage.text, kMenuDepth, layer, kBlendNormal, windowT);
  // The band: items fade out over half their height beyond it.
  for (int32_t i = 0; i < itemCount; ++i) {
    CMenuItem& item = items[i];
    const float centre = float(item.y) + float(item.height) / 2.0f + float(scroll);
    const float half = float(item.height) / 2.0f;
    float distance = 0.0f;
    if (centre < float(clipTop)) distance = float(clipTop) - centre;
    if (centre > float(clipBottom)) distance = centre - float(clipBottom);
    // With a height of 40 and a band top of 100, an item centred at 90 is 10 outside and half
    // visible, and at 80 it is gone. An item without height disappears as soon as its centre
    // leaves the band.
    item.visibility = distance <= 0.0f ? 1.0f : half > 0.0f ? std::max(1.0f - distance / half, 0.0f) : 0.0f;
  }
  if (!listHidden) {
    int32_t shown = 0;
    for (int32_t i = 0; i < itemCount; ++i) {
      CMenuItem& item = items[i];
      if (!(item.flags & CMenuItem::kShown)) continue;
      // Counted before the visibility test, so items scrolled out of the band keep their place in
      // the stagger and the others do not shift.
      const int32_t position = shown++;
      if (item.visibility <= 0.0f) continue;
      const KS_TextTransform t = ItemTransform(*this, item, position, window);
      DrawMenuItem(&item, Effective(t), item.id == cursor, 0, this);
    }
    if (cursorOnTop) DrawMenuCursor(this, cursorImage.text, kMenuDepth, layer, kBlendNormal, windowT);
  }
  // The cursor rectangle eases after the cursor item; the band scrolls to keep it inside.
  if (const CMenuItem* item = CurrentItem()) {
    // This runs after the list is drawn, so the new rectangle reaches the list cursor on the next
    // frame, while the frame image further down already uses it.
    const float target[4] = {float(item->x), float(item->y + scroll), float(item->width), float(item->height)};
    // The limits -9999 and 9999 stand for no band; such a menu neither jumps its cursor nor
    // scrolls here.
    const bool banded = clipTop != -9999 || clipBottom != 9999;
    bool far = false;
    for (int k = 0; k < 4; ++k) far |= std::fabs(cursorRect[k] - target[k]) > kCursorJump;
    for (int k = 0; k < 4; ++k) {
      // After a jump the remaining distance is zero, so the easing step below adds nothing.
      if (banded && far && !noCursorJump) cursorRect[k] = target[k];
      cursorRect[k] += (target[k] - cursorRect[k]) * kCursorEase;
      // Snaps when less than one unit remains, since easing by a fraction alone would keep
      // creeping towards the target.
      if (std::fabs(target[k] - cursorRect[k]) < 1.0f) cursorRect[k] = target[k];
    }
    if (banded) {
      // Scrolls just far enough to bring the item inside. The bottom edge is tested last, so it
      // wins for an item taller than the band.
      if (item->y + scroll < clipTop) scroll = clipTop - item->y;
      if (item->y + item->height + scroll > clipBottom) scroll = clipBottom - item->y - item->height;
    }
  }
  if (titleImage.text[0])
    DrawUISprite(MenuImage(textureSource, titleImage.text), float(titlePos[0]), float(titlePos[1]), kMenuDepth, 0xFFFFFFFF,
                 kBlendNormal, uint32_t(layer), 1, 1.0f, 1.0f, windowT, 0);
  if (frameStyle > 0) {
    // Three quick pulses of five frames each after a decision, then steady at full strength.
    const float flash = framesSinceDecide < 15 ? CursorPulse(framesSinceDecide, 5, 0.3f, 1.0f) : 1.0f;
    DrawMenuImage(textureSource, "frame_4.hip", cursorRect[0] + cursorRect[2] / 2.0f, cursorRect[1] + cursorRect[3] / 2.0f,
                  cursorRect[2] + cursorPad[0], cursorRect[3] + cursorPad[1], kMenuDepth, layer, WithAlpha(0xFFFFFFFF, flash),
                  kBlendNormal, 1, windowT);
  }
  // Gets the full transform even when it changes nothing, so the pointer passed here is not null.
  DrawExtra(&window);
}

void CMenuItemManager::DrawTips() {
  // Only the menu holding the focus writes the shared lines, so an open menu underneath does not
  // overwrite them.
  if (IsControlTipsHidden() || !HasFocus()) return;
  const CMenuItem* item = CurrentItem();
  char tips[64];
  if (const char* fixed = FixedTips(*this, item)) {
    std::snprintf(tips, sizeof tips, "%s", fixed);
  } else {
    // Without a current item no flag is set, which yields CTRL_UD_OK_Back.
    const uint32_t f = item ? item->flags : 0;
    // For left/right and OK the hiding flag beats the forcing one, but for Back the keeping flag
    // beats the hiding one. A plain value row gives CTRL_UD_LR_Back.
    const bool lr = ((f & CMenuItem::kSteps) || (f & CMenuItem::kTipsForceLR)) && !(f & CMenuItem::kTipsHideLR);
    const bool ok = (!(f & CMenuItem::kSteps) || (f & CMenuItem::kTipsForceOK)) && !(f & CMenuItem::kTipsHideOK);
    const bool back = !(f & CMenuItem::kTipsHideBack) || (f & CMenuItem::kTipsKeepBack);
    std::snprintf(tips, sizeof tips, "CTRL_UD%s%s%s", lr ? "_LR" : "", ok ? "_OK" : "", back ? "_Back" : "");
  }
  char help[72];
  // The help id is the item's label with a T added, so MOP_Exit becomes MOP_ExitT. The menu's name
  // is used unchanged when its flag asks for it or there is no item.
  if ((flags & kHelpIsName) || !item)
    std::snprintf(help, sizeof help, "%s", name.text);
  else
    std::snprintf(help, sizeof help, "%sT", item->label.text);
  const VX_String32 owner = FocusName();
  CResidentPack* johchu = GetResidentGroup_Johchu();
  UIText_SetIfOwner(GetControlTipsLine(), johchu, tips, owner, 0, 1);
  UIText_SetIfOwner(GetHelpLine(), johchu, help, owner, 0, 1);
}

void CMenuItemManager::Draw() {
  if (!active) return;
  if (layout) {
    // Set on every draw, before the layout is drawn, so the layout points at this menu.
    layout->menu = this;
    DrawLayoutWindow(layout);
  } else {
    DrawClassic();
  }
  DrawTips();
}
