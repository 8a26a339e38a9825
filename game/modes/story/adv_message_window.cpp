// The art around the story text: the message window (by window type and the player's
// style, colour and transparency options), the page-end icon and the speaker's name plate.
// Images come from the adventure image index; an image it lacks is left out.
#include <cstdio>

#include "engine/asset/texture_list.h"
#include "engine/core/text_table.h"
#include "engine/render/draw_commands.h"
#include "engine/render/text_queue.h"
#include "game/framework/fade_task.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_message_info.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

// These are byte offsets into the save block, hence the factor of four: word 26 lies at byte 104.
constexpr uint32_t kSaveWindowStyle = 4 * 26;
constexpr uint32_t kSaveWindowColour = 4 * 27;
constexpr uint32_t kSaveWindowTransparency = 4 * 28;
constexpr uint32_t kWindowLayer = 21, kPlateLayer = 22, kIconLayer = 23;
constexpr uint32_t kArtFlags = kSpriteNoDepth;
constexpr uint32_t kArtBlend = 1;
constexpr uint32_t kDimAlpha = 204;
constexpr float kHalfWidth = 1024.0f, kHalfHeight = 256.0f;
constexpr float kIconSize = 32.0f;
constexpr uint32_t kIconCycle = 75, kIconFadeStart = 60, kIconFadeFrames = 15;
constexpr float kIconSlide = 10.0f;
constexpr float kPlateMinimum = 172.0f;

// Centre and plate positions are offsets from the window position, and the sizes are in pixels. A
// row's index also picks its images: row 1 goes with message_1.hip and nameplate_1.hip.
struct Style {
  float panelWidth, panelHeight, panelCentreY;
  float plateX, plateY;
  float barWidth, barHeight;
};
constexpr Style kStyles[3] = {{1150, 172, -8, -428, -122, 224, 32},
                              {1150, 192, -8, -430, -142, 222, 32},
                              {1155, 216, -13, -438, -162, 215, 33}};

uint32_t SavedWord(uint32_t offset) { return CSaveDataManager::GetSaveData()->GetU32(offset); }

// A saved style outside 0 to 2 falls back to row 0. The result must be a reference into kStyles,
// since callers subtract the array's start from its address to get the image number.
const Style& CurrentStyle() {
  const uint32_t style = SavedWord(kSaveWindowStyle);
  return kStyles[style < 3 ? style : 0];
}

// Builds an ARGB colour from the saved options. Transparency is held to 0 to 100 and turned into
// opacity: 30 gives 70 * 255 / 100 = 178. A colour value other than 1 or 2 gives black.
uint32_t PanelColour() {
  int64_t percent = int64_t(SavedWord(kSaveWindowTransparency));
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  const uint32_t alpha = uint32_t((100 - percent) * 255 / 100);
  const uint32_t colour = SavedWord(kSaveWindowColour);
  const uint32_t rgb = colour == 1 ? 0x0000FF : colour == 2 ? 0x006400 : 0x000000;
  return alpha << 24 | rgb;
}

// The list an image of the adventure packs is loaded under; false when it is not.
bool ImageList(const char* name, uint32_t* list) {
  const int32_t index = GAME_CAdvModeInfo::GetInstance()->FindIndexByName(name);
  // On failure the caller's list is left as it was, so it may be used only after a true result.
  if (index < 0) return false;
  *list = uint32_t(index);
  return true;
}

void Sprite(const char* image, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            uint32_t colour, uint32_t layer) {
  uint32_t list = 0;
  // An image missing from the index is skipped without a report; callers need not check first.
  if (!ImageList(image, &list)) return;
  const VX_Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  // Callers give v growing downward from 0 at the top, and the sign is turned here for the draw
  // call. Corners and texture coordinates must keep the same order: top left, top right, bottom
  // left, bottom right.
  const VX_Vector2 uvs[4] = {{u0, -v0}, {u1, -v0}, {u0, -v1}, {u1, -v1}};
  VX_Draw::SpriteEx(&list, 0, nullptr, 0, nullptr, 0.0f, colour, 0, kArtBlend, kArtFlags, layer, corners, uvs,
                    nullptr, nullptr, nullptr, 0, 0, 0, 0);
}

// A window image as two 1,024-pixel halves about (x, y), the right one mirrored.
void WindowHalves(const char* image, float x, float y) {
  Sprite(image, x - kHalfWidth, y - kHalfHeight, x, y + kHalfHeight, 0, 0, 1, 1, 0xFFFFFFFF, kWindowLayer);
  // Swapping u, from 1 down to 0, mirrors the image, so both halves meet at x with the same edge
  // of the picture.
  Sprite(image, x, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight, 1, 0, 0, 1, 0xFFFFFFFF, kWindowLayer);
}

uint32_t WithAlpha(float alpha) {
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  // Adding 0.5 rounds to the nearest step instead of cutting: 0.5 gives 128. The clamp above keeps
  // the value within the top byte.
  return uint32_t(a * 255.0f + 0.5f) << 24 | 0xFFFFFF;
}

// An image drawn around the rectangle (x, y, w, h): a frame a quarter of the image wide
// outside it, the image's middle half stretched inside.
void FramedSprite(const char* image, float x, float y, float w, float h, uint32_t layer) {
  uint32_t list = 0;
  if (!ImageList(image, &list)) return;
  VX_CTextureList* texture = VX_TextureListTable::Get()->Get(list);
  // The border width comes from the texture's size, so without the texture there is nothing to lay
  // out.
  if (!texture) return;
  // A quarter of the image on each side matches the cuts at 0.25 and 0.75, so the corners are
  // drawn at their own size: a 128-pixel image gives a 32-pixel border.
  const float bx = float(texture->GetWidth()) * 0.25f, by = float(texture->GetHeight()) * 0.25f;
  const float xs[4] = {x - bx, x, x + w, x + w + bx}, ys[4] = {y - by, y, y + h, y + h + by};
  const float cuts[4] = {0.0f, 0.25f, 0.75f, 1.0f};
  // Cells without a positive size are left out. DrawChoices can ask for one: a single choice in a
  // tips window gives a height of 32 - 64 = -32, and the middle row is then skipped instead of
  // being drawn upside down.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
        Sprite(image, xs[col], ys[row], xs[col + 1], ys[row + 1], cuts[col], cuts[row], cuts[col + 1], cuts[row + 1],
               0xFFFFFFFF, layer);
}

// An image repeated every 128 pixels over the rectangle.
void TiledSprite(const char* image, float x, float y, float w, float h, uint32_t layer) {
  constexpr float kTile = 128.0f;
  // Texture coordinates run past 1 to repeat the image: a width of 1074 ends at u of about 8.4.
  // This relies on the texture wrapping.
  Sprite(image, x, y, x + w, y + h, 0.0f, 0.0f, w / kTile, h / kTile, 0xFFFFFFFF, layer);
}

}  // namespace

void AdvMessageInfo::DrawChoices() {
  constexpr uint32_t kLayer = 24;
  constexpr float kRow = 32.0f, kTextX = 200.0f;
  constexpr uint32_t kMaxUnits = 255;
  // The rows are centred on y = 250. Three choices start at 250 - 48 = 202 and follow at 234 and
  // 266.
  const float n = float(choiceCount), top = 250.0f - n * kRow / 2.0f;
  if (windowType <= 1) {
    GAME_DrawScreenRect(kLayer, 146.0f, top - 22.0f, 988.0f, n * kRow + 44.0f, PanelColour());
    FramedSprite("select.hip", 168.0f, top, 944.0f, n * kRow, kLayer);
  } else if (windowType <= 5) {
    // Types 2 and 3 share the first set of tips art, types 4 and 5 the second. Above 5 no
    // background is drawn, but the cursor and the lines still are.
    const bool first = windowType <= 3;
    TiledSprite(first ? "tips_tairu_1.hip" : "tips_tairu_2.hip", 103.0f, top - 30.0f, 1074.0f, n * kRow + 60.0f,
                kLayer);
    FramedSprite(first ? "tips_kahen_1.hip" : "tips_kahen_2.hip", 168.0f, top + kRow, 944.0f, n * kRow - 64.0f, kLayer);
  }
  // This is the middle of the chosen row: with three choices and the cursor on the last, 202 + 64
  // + 16 = 282.
  const float cursorY = top + kRow * float(choiceCursor) + kRow / 2.0f;
  Sprite(windowType == 2 || windowType == 3 ? "tips_sentaku_1.hip" : "carsol.hip", 164.0f, cursorY - 16.0f, 196.0f,
         cursorY + 16.0f, 0, 0, 1, 1, 0xFFFFFFFF, kLayer);
  const VX_CText_ATF* table = TextTable();
  if (!table) return;
  // The second test keeps the index inside choiceText, whatever count the layout above was given.
  for (uint32_t i = 0; i < choiceCount && i < kChoices; ++i) {
    uint32_t length = 0;
    const char16_t* text = choiceText[i] >= 0 ? table->GetTextByIndex(uint32_t(choiceText[i]), &length) : nullptr;
    // The buffer starts zeroed and at most 255 units are copied, so it always ends in a zero. A
    // negative index or an absent text leaves an empty line, and the other rows keep their places.
    char16_t copy[kMaxUnits + 1] = {};
    for (uint32_t k = 0; text && k < length && k < kMaxUnits; ++k) copy[k] = text[k];
    VX_TextDrawParam p;
    p.color = i == choiceCursor ? 0xFF00FFFF : 0xFFFFFFFF;
    p.layer = kLayer;
    p.flags = kTextWide;
    KS_DrawSystemText(copy, kTextX, top + kRow * float(i), &p);
  }
}

// Type 0 draws the player's coloured panel and the frame image of the saved style. Types 1, 3 and
// 5 have no frame and darken the screen, while 2 and 4 use fixed tips art that ignores the
// options.
void AdvMessageInfo::DrawWindow() {
  const float x = windowPos[0], y = windowPos[1];
  switch (windowType) {
    case 0: {
      const Style& s = CurrentStyle();
      GAME_DrawScreenRect(kWindowLayer, x - s.panelWidth / 2.0f, y + s.panelCentreY - s.panelHeight / 2.0f,
                          s.panelWidth, s.panelHeight, PanelColour());
      char image[32];
      // The distance from the start of kStyles is the row's index, so the image always belongs to
      // the measurements used for the panel.
      std::snprintf(image, sizeof image, "message_%u.hip", uint32_t(&s - kStyles));
      WindowHalves(image, x, y);
      break;
    }
    case 1:
    case 3:
    case 5: {
      // The fade value scales the darkest level, 204: half way gives 102. It is clamped before the
      // conversion, because a float outside the range of an unsigned integer has no defined
      // result.
      const float dim = windowAlpha.current.x * float(kDimAlpha);
      const uint32_t alpha = dim <= 0.0f ? 0 : dim >= 255.0f ? 255 : uint32_t(dim);
      GAME_DrawScreenRect(kWindowLayer, -1.0f, -1.0f, 1281.0f, 769.0f, alpha << 24);
      break;
    }
    case 2: WindowHalves("tips_waku_1.hip", x, y - 10.0f); break;
    case 4: WindowHalves("tips_waku_2.hip", x, y); break;
    default: break;
  }
}

void AdvMessageInfo::DrawPageIcon() {
  // The page counts as finished only when all characters are shown and the voice has run past its
  // length. Auto mode shows its icon without waiting for either.
  const bool ready = shownChars >= totalChars && int64_t(voiceFrame) > int64_t(voiceLength);
  if (!ready && !autoMode) return;
  const float cx = windowPos[0] + 480.0f, cy = windowPos[1] + 50.0f, h = kIconSize / 2.0f;
  if (windowType == 2 || windowType == 3) {
    if (autoMode) {
      Sprite("tips_auto.hip", cx - h, cy - h, cx + h, cy + h, 0, 0, 1, 1, 0xFFFFFFFF, kIconLayer);
      return;
    }
    const uint32_t t = animFrame % 60;
    // The sheet is a grid of four by four cells, and six of them play for ten frames each: four on
    // row 2, then two on row 3. At t = 45 the column is 0 and the row 3, so u is 0 and v is 0.75.
    const float u = float((t / 10) % 4) * 0.25f, v = float(t / 40 + 2) * 0.25f;
    Sprite("tips_aikon_1.hip", cx - h, cy - h, cx + h, cy + h, u, v, u + 0.25f, v + 0.25f, 0xFFFFFFFF, kIconLayer);
    return;
  }
  const char* image = autoMode ? "auto.hip" : "page.hip";
  const uint32_t t = animFrame % kIconCycle;
  float alpha = 1.0f;
  // The icon rests for 60 frames, then fades for 15 while it slides right. At t = 66 alpha is 0.6
  // and the shift 4 pixels.
  if (t >= kIconFadeStart) alpha = 1.0f - float(t - kIconFadeStart) / float(kIconFadeFrames);
  const float out = (1.0f - alpha) * kIconSlide;
  Sprite(image, cx - h + out, cy - h, cx + h + out, cy + h, 0, 0, 1, 1, WithAlpha(alpha), kIconLayer);
  if (t >= kIconFadeStart) {
    // A second copy comes in from the left as the first one leaves. At t = 66 it stands 6 pixels
    // short of its place with alpha 0.4, and it arrives as the cycle restarts, so there is no
    // jump.
    const float in = -alpha * kIconSlide;
    Sprite(image, cx - h + in, cy - h, cx + h + in, cy + h, 0, 0, 1, 1, WithAlpha(1.0f - alpha), kIconLayer);
  }
}

// Gives the width of the plate's middle part. Names up to 172 pixels wide get the minimum of 2; a
// name of 200 gets 200 - 172 + 2 = 30.
float AdvMessageInfo::NamePlateStretch() const {
  return float(nameWidth) > kPlateMinimum ? float(nameWidth) - kPlateMinimum + 2.0f : 2.0f;
}

void AdvMessageInfo::DrawNamePlate() {
  // The plate belongs to the window types with a frame. The types that only darken the screen have
  // none, nor has a message without a name.
  if (nameText == -1 || (windowType != 0 && windowType != 2 && windowType != 4)) return;
  float ax = -428.0f, ay = -137.0f, left = 256.0f, right = 256.0f, height = 128.0f;
  const char* image = windowType == 2 ? "tips_name_1.hip" : "tips_name_2.hip";
  char styled[32];
  if (windowType == 4) ax = -420.0f, ay = -130.0f;
  const float stretch = NamePlateStretch();
  if (windowType == 0) {
    const Style& s = CurrentStyle();
    ax = s.plateX, ay = s.plateY, left = 60.0f, right = 64.0f, height = 64.0f;
    std::snprintf(styled, sizeof styled, "nameplate_%u.hip", uint32_t(&s - kStyles));
    image = styled;
    // The coloured bar keeps the style's width and is only moved by half the stretch, so it stays
    // centred behind a widened plate.
    GAME_DrawScreenRect(kPlateLayer, windowPos[0] + ax + stretch / 2.0f - s.barWidth / 2.0f,
                        windowPos[1] + ay + 5.0f - s.barHeight / 2.0f, s.barWidth, s.barHeight, PanelColour());
  }
  const float x = windowPos[0] + ax, y = windowPos[1] + ay;
  const float top = y + 5.0f - height / 2.0f, bottom = top + height;
  // The middle part is a strip 1/256 of the image wide. Stretching only this strip lengthens the
  // plate without distorting its two ends.
  constexpr float kMiddleU = 0.5f, kMiddleU1 = 0.50390625f;
  Sprite(image, x - left, top, x, bottom, 0.0f, 0.0f, kMiddleU, 1.0f, 0xFFFFFFFF, kPlateLayer);
  Sprite(image, x, top, x + stretch, bottom, kMiddleU, 0.0f, kMiddleU1, 1.0f, 0xFFFFFFFF, kPlateLayer);
  Sprite(image, x + stretch, top, x + stretch + right, bottom, kMiddleU1, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF, kPlateLayer);
  TextLayoutInfo out{};
  // Centres the name on the stretched part: a name of 200 with a stretch of 30 starts at x + 15 -
  // 100, which is 85 pixels left of x.
  LayoutKept(nameText, x + stretch / 2.0f - float(nameWidth) / 2.0f, y - 16.0f, kLineWidth, speaker, 1, -1, &out,
             kIconLayer, &keptLayouts_[kNameLayout]);
}
