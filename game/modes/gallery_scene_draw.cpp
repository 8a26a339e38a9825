// The gallery's drawing: the four visible rows of the grid (group headers with their
// title, unlocked items by name, locked ones in their kind's tint with the price, "Lv" and
// the level when the level is too high, or "- - - -" when not for sale), the cursor's
// frame, the completion rate and the level-and-money corner; over them the image viewer,
// and the movie above the black it fades in from. Thumbnails, the
// scroll bar and the mark wait for the gallery's resident pack in the sample set.
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/gallery_content.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_sound_task.h"
#include "game/modes/gallery_unlocks.h"
#include "game/modes/level_money_corner.h"

namespace {

constexpr uint32_t kGridLayer = 51, kTextLayer = 53, kOverlayLayer = 54;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void GalleryText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t align) {
  DrawAbyssText(text, x, y, colour, literal, align, kTextLayer);
}

// A cell's box: the card back, which stays inside its cell (the general window's border
// reaches about 80 pixels past its rectangle, over the neighbours).
void GalleryBox(float x, float y, uint32_t colour) {
  DrawFrameWindow(kFrameWindowCardBack, x - 52.0f, y - 28.0f, 104.0f, 52.0f, 0.5f, int32_t(kGridLayer), colour, -1, 0, 0);
}

uint32_t Opaque(uint32_t rgb, float level) {
  const auto channel = [level](uint32_t c) { return uint32_t(float(c & 0xFF) * level + 0.5f); };
  return 0xFF000000u | channel(rgb >> 16) << 16 | channel(rgb >> 8) << 8 | channel(rgb);
}

void DrawCell(int cell, float x, float y, bool selected) {
  const GalleryContentRecord* record = GalleryContent::GetCell(cell);
  if (!record || record->kind == kGalleryFiller) return;
  const float highlight = selected ? 1.0f : 0.65f;
  if (record->kind == kGalleryHeader) {
    const int group = GalleryContent::GetGroup(GalleryContent::GetCell(cell + kGalleryColumns)->kind);
    GalleryText(GalleryContent::GroupTitleKey(group), 192.0f, y - 7.0f, kWhite, 0, KS_SpriteDrawParam::kAlignLeft);
    return;
  }
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  const int flag = GalleryContent::GetFlagIndex(cell);
  char line[40];
  if (save->IsSeen(flag)) {
    GalleryBox(x, y, Opaque(0xFFFFFF, highlight));
    GalleryText(record->name, x, y - 8.0f, Opaque(0xFFFFFF, highlight), 1, KS_SpriteDrawParam::kAlignCentre);
    if (!save->IsNewMarkOld(flag)) GalleryText("NEW", x, y + 16.0f, 0xFFFFE040, 1, KS_SpriteDrawParam::kAlignCentre);
    return;
  }
  GalleryBox(x, y, Opaque(GalleryContent::LockedTint(record->kind), highlight));
  if (int(record->level) > save->GetLevel())
    std::snprintf(line, sizeof line, "Lv%d", int(record->level));
  else if (record->price == 0)
    std::snprintf(line, sizeof line, "- - - -");
  else
    std::snprintf(line, sizeof line, "%u", record->price);
  GalleryText(line, x, y + 4.0f, Opaque(GalleryContent::LockedTint(record->kind), highlight), 1,
              KS_SpriteDrawParam::kAlignCentre);
}

}  // namespace

void SCENE_CGallery::Draw() const {
  if (sound) sound->Draw();
  DrawPlayerLevelAndMoney(int32_t(kTextLayer), 1.0f);
  if (activeTask != kVisualTask) return;
  for (int i = 0; i < GalleryGrid::kVisible; ++i) {
    const float x = 203.0f + 135.0f * float(i % kGalleryColumns), y = 318.0f + 79.0f * float(i / kGalleryColumns);
    DrawCell(grid.top * kGalleryColumns + i, x, y, i == grid.cursor);
  }
  const float cx = 203.0f + 135.0f * float(grid.cursor % kGalleryColumns);
  const float cy = 318.0f + 79.0f * float(grid.cursor / kGalleryColumns);
  DrawFrameWindow(kFrameWindowRowLine, cx - 60.0f, cy - 32.0f, 120.0f, 58.0f, 0.5f, int32_t(kGridLayer), 0xFFFFE040, -1,
                  0, 0);
  char rate[16];
  std::snprintf(rate, sizeof rate, "%3d%%", int(GalleryCompletionRate()));
  GalleryText("GV_CompRate", 190.0f, 138.0f, kWhite, 0, KS_SpriteDrawParam::kAlignLeft);
  GalleryText(rate, 420.0f, 138.0f, kWhite, 1, KS_SpriteDrawParam::kAlignLeft);
  if (imageViewer) imageViewer->Draw();
  if (movieViewer) movieViewer->Draw();
  // Beneath the movie, over everything else.
  if (overlay > 0.0f)
    DrawUISprite2(-1.0f, -1.0f, 1281.0f, 769.0f, 0.0f, uint32_t(overlay * 255.0f + 0.5f) << 24, kBlendNormal, 0, 0,
                  kOverlayLayer, nullptr);
}
