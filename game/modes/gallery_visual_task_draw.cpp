// The picture page's drawing: the cursor, the cells and the viewers; the scroll bar's
// pictures and the completion rate at the page's alpha, which fades while a movie plays or
// the sound page is shown; and the black that covers the grid before and after a movie.
#include <cstdio>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "game/framework/game_work.h"
#include "game/modes/gallery_cursor.h"
#include "game/modes/gallery_images.h"
#include "game/modes/gallery_image_viewer.h"
#include "game/modes/gallery_movie_viewer.h"
#include "game/modes/gallery_thumbnails.h"
#include "game/modes/gallery_unlocks.h"
#include "game/modes/gallery_visual_task.h"

namespace {

constexpr uint32_t kBarLayer = 53, kRateLayer = 53, kVisualOverlayLayer = 54;
constexpr float kBarTop = 259.0f, kBarLength = 292.0f;
constexpr float kRateScale = 0.4f;

uint32_t VisualArgb(uint32_t rgb, float alpha) {
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return uint32_t(a * 255.0f + 0.5f) << 24 | (rgb & 0xFFFFFF);
}

void VisualRect(float x, float y, float w, float h, uint32_t colour, uint32_t layer) {
  DrawUISprite2(x, y, w, h, 0.0f, colour, kBlendNormal, 0, 0, layer, nullptr);
}

// White text at 0.4 scale with a black shadow one pixel right and down.
void RateText(const char* text, float x, float y, bool literal, float alpha) {
  for (int shadow = 1; shadow >= 0; --shadow) {
    KS_SpriteDrawParam p;
    p.x = x + float(shadow);
    p.y = y + float(shadow);
    p.centreVertically = 1;
    p.scale = kRateScale;
    p.text = text;
    p.literal = literal ? 1 : 0;
    p.colour = VisualArgb(shadow ? 0 : 0xFFFFFF, alpha);
    p.renderLayer = kRateLayer;
    DrawLocalizeText(&p);
  }
}

}  // namespace

void VisualTask::Draw() {
  cursor->Draw();
  thumbnails->Draw();
  imageViewer->Draw();
  movieViewer->Draw();
  if (state == kMoviePlaying || state == kInactive) {
    itemAlpha *= 0.7f;
    if (itemAlpha < 0.02f) itemAlpha = 0.0f;
  } else {
    itemAlpha = 1.0f;
  }
  DrawScrollBar();
  if (itemAlpha > 0.0f) {
    const float x0 = GAME_GetLanguageIndex() < 4 ? 190.0f : 250.0f;
    char rate[16];
    std::snprintf(rate, sizeof rate, "%3d%%", int(GalleryCompletionRate()));
    RateText("GV_CompRate", x0, 138.0f, false, itemAlpha);
    RateText(rate, x0 + 166.0f, 138.0f, true, itemAlpha);
  }
  // Beneath the movie, over everything else.
  if (overlay > 0.0f) VisualRect(-1.0f, -1.0f, 1281.0f, 769.0f, VisualArgb(0, overlay), kVisualOverlayLayer);
}

void VisualTask::DrawScrollBar() {
  const float positions = float(thumbnails->topRows);
  const float knob = 3.0f * kBarLength / (positions - 2.0f);
  const float target = kBarTop + (kBarLength - knob) * float(thumbnails->topRow - 1) / (positions - 2.0f);
  knobY += (target - knobY) / 3.0f;
  if (itemAlpha <= 0.0f) return;
  const uint32_t white = VisualArgb(0xFFFFFF, itemAlpha);
  DrawGalleryImage("arrow_2.hip", 1165.0f, 240.0f, white, kBlendNormal, kBarLayer, true);
  DrawGalleryImage("arrow_3.hip", 1165.0f, 570.0f, white, kBlendNormal, kBarLayer, true);
  DrawGalleryImage("bow_1.hip", 1157.0f, kBarTop, white, kBlendNormal, kBarLayer, false);
  DrawGalleryImage("bow_2.hip", 1163.0f, knobY, white, kBlendNormal, kBarLayer, false);
}
