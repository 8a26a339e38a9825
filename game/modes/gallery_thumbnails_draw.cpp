// The grid cells' drawing on layer 51: a group header's title; an unlocked item as its box
// with its name in grey at the highlight level and the pulsing new mark; a locked item as
// its box in the kind's tint times the highlight with, unless dimmed, the price, "Lv" and
// the level when the level is too high, or "- - - -" when not for sale. The sample has no
// thumbnail pictures: boxes and names stand for them.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/gallery_thumbnails.h"

namespace {

constexpr uint32_t kThumbnailLayer = 51, kThumbnailTextLayer = 53;
constexpr float kOffScreenMargin = 40.0f;

uint32_t CellColour(uint32_t rgb, float level, float alpha) {
  const auto channel = [level](uint32_t c) { return uint32_t(float(c & 0xFF) * level + 0.5f); };
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return uint32_t(a * 255.0f + 0.5f) << 24 | channel(rgb >> 16) << 16 | channel(rgb >> 8) << 8 | channel(rgb);
}

void CellText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t align) {
  DrawAbyssText(text, x, y, colour, literal, align, kThumbnailTextLayer);
}

// A cell's box: the card back, which stays inside its cell (the general window's border
// reaches about 80 pixels past its rectangle, over the neighbours).
void CellBox(float x, float y, uint32_t colour) {
  DrawFrameWindow(kFrameWindowCardBack, x - 52.0f, y - 28.0f, 104.0f, 52.0f, 0.5f, int32_t(kThumbnailLayer), colour, -1,
                  0, 0);
}

}  // namespace

void Thumbnail::Draw() {
  if (alpha <= 0.0f || y < -kOffScreenMargin || y > 768.0f + kOffScreenMargin) return;
  if (record->kind == kGalleryFiller) return;
  if (record->kind == kGalleryHeader) {
    const GalleryContentRecord* first = GalleryContent::GetCell(cell + columns);
    const int group = first ? GalleryContent::GetGroup(first->kind) : kGalleryNoGroup;
    if (const char* title = GalleryContent::GroupTitleKey(group))
      CellText(title, 192.0f, y - 7.0f, CellColour(0xFFFFFF, dimmed ? highlight : 1.0f, alpha), 0,
               KS_SpriteDrawParam::kAlignLeft);
    return;
  }
  if (unlocked) {
    const uint32_t grey = CellColour(0xFFFFFF, highlight, alpha);
    CellBox(x, y, grey);
    CellText(record->name, x, y - 8.0f, grey, 1, KS_SpriteDrawParam::kAlignCentre);
    if (isNew) {
      const float pulse = 1.0f - 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * newPhase);
      CellText("NEW", x, y + 16.0f, CellColour(0xFFE040, 1.0f, alpha * pulse), 1, KS_SpriteDrawParam::kAlignCentre);
    }
    return;
  }
  const uint32_t tint = CellColour(GalleryContent::LockedTint(record->kind), highlight, alpha);
  CellBox(x, y, tint);
  if (dimmed) return;
  char caption[24];
  if (levelTooHigh)
    std::snprintf(caption, sizeof caption, "Lv%d", int(record->level));
  else if (record->price == 0)
    std::snprintf(caption, sizeof caption, "- - - -");
  else
    std::snprintf(caption, sizeof caption, "%u", record->price);
  CellText(caption, x, y + 4.0f, tint, 1, KS_SpriteDrawParam::kAlignCentre);
}

void ThumbnailManager::Draw() {
  for (Thumbnail* t : thumbnails) t->Draw();
}
