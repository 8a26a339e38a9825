// The grid cells' drawing on layer 51, their texts included, with the gallery's pictures:
// a group header's tag and band with its title; an unlocked item as its thumbnail in grey
// at the highlight level and the pulsing new mark; a locked item as the shade and the added
// frame in the kind's tint times the highlight with, unless dimmed, the price, "Lv" and the
// level with the lock icon when the level is too high, or "- - - -" when not for sale. An
// unlocked item whose thumbnail the data lacks shows a card with its name.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/gallery_images.h"
#include "game/modes/gallery_thumbnails.h"

namespace {

// The cells' texts share their layer: the board over it covers the rows beyond the grid's
// window, headers' titles and prices with their cells.
constexpr uint32_t kThumbnailLayer = 51;
constexpr float kOffScreenMargin = 40.0f;
constexpr float kCaptionScale = 0.4f;

uint32_t CellColour(uint32_t rgb, float level, float alpha) {
  const auto channel = [level](uint32_t c) { return uint32_t(float(c & 0xFF) * level + 0.5f); };
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return uint32_t(a * 255.0f + 0.5f) << 24 | channel(rgb >> 16) << 16 | channel(rgb >> 8) << 8 | channel(rgb);
}

void CellText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t align) {
  DrawAbyssText(text, x, y, colour, literal, align, kThumbnailLayer);
}

// A locked cell's price or level, small, along the cell's right edge.
void Caption(const char* text, float x, float y, uint32_t colour) {
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.centreVertically = 1;
  p.scale = kCaptionScale;
  p.text = text;
  p.literal = 1;
  p.colour = colour;
  p.align = KS_SpriteDrawParam::kAlignRight;
  p.renderLayer = kThumbnailLayer;
  DrawLocalizeText(&p);
}

// The card of an unlocked item without a thumbnail: the card back and the item's name.
void NamedCard(const char* name, float x, float y, uint32_t colour) {
  DrawFrameWindow(kFrameWindowCardBack, x - 52.0f, y - 28.0f, 104.0f, 52.0f, 0.5f, int32_t(kThumbnailLayer), colour, -1,
                  0, 0);
  CellText(name, x, y - 8.0f, colour, 1, KS_SpriteDrawParam::kAlignCentre);
}

}  // namespace

void Thumbnail::Draw() {
  if (alpha <= 0.0f || y < -kOffScreenMargin || y > 768.0f + kOffScreenMargin) return;
  if (record->kind == kGalleryFiller) return;
  if (record->kind == kGalleryHeader) {
    const GalleryContentRecord* first = GalleryContent::GetCell(cell + columns);
    const int group = first ? GalleryContent::GetGroup(first->kind) : kGalleryNoGroup;
    const uint32_t colour = CellColour(0xFFFFFF, dimmed ? highlight : 1.0f, alpha);
    if (const char* tag = GalleryContent::GroupTagImage(group))
      DrawGalleryImage(tag, 96.0f, y - 23.0f, colour, kBlendNormal, kThumbnailLayer, true);
    DrawGalleryImage("gallery_tag_00.hip", 96.0f, y - 23.0f, colour, kBlendNormal, kThumbnailLayer, true);
    if (const char* title = GalleryContent::GroupTitleKey(group))
      CellText(title, 192.0f, y - 7.0f, colour, 0, KS_SpriteDrawParam::kAlignLeft);
    return;
  }
  if (unlocked) {
    const uint32_t grey = CellColour(0xFFFFFF, highlight, alpha);
    char thumbnail[48];
    std::snprintf(thumbnail, sizeof thumbnail, "t_%s.hip", record->name);
    if (!DrawGalleryImage(thumbnail, x, y, grey, kBlendNormal, kThumbnailLayer, true))
      NamedCard(record->name, x, y, grey);
    if (isNew) {
      const float pulse = 1.0f - 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * newPhase);
      DrawGalleryImage("new.hip", x, y, CellColour(0xFFFFFF, 1.0f, alpha * pulse), kBlendNormal, kThumbnailLayer, true);
    }
    return;
  }
  const uint32_t tint = CellColour(GalleryContent::LockedTint(record->kind), highlight, alpha);
  DrawGalleryImage("kuro.hip", x, y, tint, kBlendNormal, kThumbnailLayer, true);
  DrawGalleryImage("1.hip", x, y, tint, kBlendAdditive, kThumbnailLayer, true);
  if (dimmed) return;
  char caption[24];
  if (levelTooHigh)
    std::snprintf(caption, sizeof caption, "Lv%d", int(record->level));
  else if (record->price == 0)
    std::snprintf(caption, sizeof caption, "- - - -");
  else
    std::snprintf(caption, sizeof caption, "%u", record->price);
  Caption(caption, x + 64.0f, y + 4.0f, tint);
  if (levelTooHigh)
    DrawGalleryImage("icon00.hip", x, y, CellColour(0xFFFFFF, 1.0f, alpha), kBlendNormal, kThumbnailLayer, true);
}

void ThumbnailManager::Draw() {
  for (Thumbnail* t : thumbnails) t->Draw();
}
