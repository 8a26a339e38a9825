// The image viewer's drawing on layer 55: the wait text over black while a pack loads,
// otherwise a black screen, the page beneath during a page change, the current page
// centred at the pan offset and zoom at the viewer's alpha, and the page counter of an
// image turned by hand. Both texts are drawn at 0.4 scale.
#include <cstdio>

#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/texture_list.h"
#include "engine/render/draw_commands.h"
#include "game/modes/gallery_image_viewer.h"
#include "game/ui/etc_manager.h"

namespace {

// The page counter sits above the page: texts of the page's own layer go beneath it.
constexpr uint32_t kViewerLayer = 55, kCounterLayer = 56, kWaitLayer = 57;
constexpr uint32_t kPageFlags = kSpriteNoDepth | kSpriteFlatZ;
constexpr float kViewerTextScale = 0.4f;

uint32_t WithAlpha(uint32_t rgb, float alpha) {
  const float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  return uint32_t(a * 255.0f + 0.5f) << 24 | (rgb & 0xFFFFFF);
}

void BlackScreen(float alpha, uint32_t layer) {
  DrawUISprite2(-1.0f, -1.0f, 1281.0f, 769.0f, 0.0f, WithAlpha(0, alpha), kBlendNormal, 0, 0, layer, nullptr);
}

void DrawPage(uint32_t listId, float x, float y, float zoom, float alpha) {
  VX_CTextureList* list = listId != ImageViewer::kNoList ? VX_TextureListTable::Get()->Get(listId) : nullptr;
  if (!list || !list->Count() || !list->GetWidth()) return;
  const float w = float(list->GetWidth()) * zoom, h = float(list->GetHeight()) * zoom;
  const float x0 = x - w * 0.5f, y0 = y - h * 0.5f;
  const VX_Vector2 corners[4] = {{x0, y0}, {x0 + w, y0}, {x0, y0 + h}, {x0 + w, y0 + h}};
  const VX_Vector2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, -1.0f}};
  VX_Draw::SpriteEx(&listId, 0, nullptr, 0, nullptr, 0.0f, WithAlpha(0xFFFFFF, alpha), 0, kBlendNormal, kPageFlags,
                    kViewerLayer, corners, uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
}

// A text (a key, or the text itself with literal) centred on (x, y).
void ViewerText(const char* text, float x, float y, uint32_t colour, uint32_t literal, uint32_t layer) {
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.text = text;
  p.literal = literal;
  p.colour = colour;
  p.align = KS_SpriteDrawParam::kAlignCentre;
  p.centreVertically = 1;
  p.scale = kViewerTextScale;
  p.renderLayer = layer;
  DrawLocalizeText(&p);
}

}  // namespace

void ImageViewer::Draw() {
  if (state == kLoading) {
    GAME_CETCManager::GetInstance()->stateBits |= GAME_CETCManager::kSceneLoading;
    BlackScreen(1.0f, kViewerLayer);
    ViewerText("GV_PleaseWait", 640.0f, 384.0f, 0xFFFFFFFF, 0, kWaitLayer);
    return;
  }
  if (!GetShown() || cache.cell < 0 || page < 0 || page >= kGalleryMaxPages) return;
  BlackScreen(state == kClosing || state == kClosed ? alpha : 1.0f, kViewerLayer);
  const float x = 640.0f + panX, y = 384.0f + panY;
  if (state == kChangingPage && requestedPage >= 0 && requestedPage < kGalleryMaxPages)
    DrawPage(cache.pageLists[requestedPage], x, y, zoom, 1.0f);
  DrawPage(cache.pageLists[page], x, y, zoom, alpha);
  const GalleryContentRecord* record = Record();
  if (captionVisible && cache.pageCount > 1 && record && record->frameInterval == 0) {
    char counter[24];
    std::snprintf(counter, sizeof counter, "%d/%d", int(page + 1), int(cache.pageCount));
    ViewerText(counter, 1100.0f, 64.0f, WithAlpha(0xFFFFFF, alpha), 1, kCounterLayer);
  }
}
