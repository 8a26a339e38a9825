/*
 * Loads one gallery picture pack at a time into a fixed file slot, turns its pages into textures
 * and runs the fades, paging, pan and zoom of the viewer. Opening a cell starts a read or reuses
 * the cached pack; the update then polls the read and moves between states. Input changes the view
 * directly but closes or turns pages by setting a state that the update carries out. The cached
 * cell is set only when a pack has been taken in, and that is what marks its pages as reusable.
 */
#include "game/modes/gallery_image_viewer.h"

#include <cstdio>
#include <string>

#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/refusal_log.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kPageListKind = 1;
constexpr uint32_t kPageTextureKind = 0;
constexpr float kFadeIn = 0.15f, kFadeOut = 0.7f;

float Clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// Alpha falling by 30 % a frame, 0 below 0.01.
float FadeOut(float a) {
  a *= kFadeOut;
  return a < 0.01f ? 0.0f : a;
}

}  // namespace

ImageViewer::ImageViewer(const GalleryContentRecord* cells, int32_t cellCount) : cells_(cells), cellCount_(cellCount) {
  // Marks the lists as not yet made; Init gives each page its own, and later loads refill those
  // instead of adding more.
  for (uint32_t& list : cache.pageLists) list = kNoList;
  state = kClosed;
  ResetView();
}

ImageViewer::~ImageViewer() {
  if (loading && fileRequest != kNoRequest) return;  // the reader still writes into the slot: the scene frees it
  GAME_GetFileSlotTable()->Free(kFileSlot);
}

int ImageViewer::Init() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  if (!generator) return 0;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  for (uint32_t& list : cache.pageLists) {
    if (!lists->Add(generator->GetTextureListFactory(kPageListKind), &list)) return 0;
    lists->Get(list)->Reset(1);
  }
  return 1;
}

const GalleryContentRecord* ImageViewer::Record() const {
  // The requested cell comes first, so a picture still loading already supplies its own scale,
  // start offset and frame interval.
  const int32_t cell = requestedCell >= 0 ? requestedCell : cache.cell;
  return cell >= 0 && cell < cellCount_ ? &cells_[cell] : nullptr;
}

void ImageViewer::Open(int32_t cell) {
  // With a picture up or loading, only the cell is noted. The update fades the old one out and
  // calls Open again from kClosed; another Open before then just replaces the pending cell.
  if (state != kClosed && state != kClosing) {
    pendingCell = cell;
    state = kSwitching;
    return;
  }
  page = requestedPage = 0;
  animationFrame = 0;
  RequestImage(cell);
  state = PollLoad() ? kShowing : kLoading;
  // PollLoad answers 0 both for a read under way and for a failed one, so the line above may have
  // replaced FailLoad's kClosed with kLoading.
  if (failed) state = kClosed;
  ResetView();
}

void ImageViewer::RequestImage(int32_t cell) {
  if (cell < 0 || cell >= cellCount_) return;
  failed = 0;
  // The pages of this cell are still in the texture lists, so no read is needed.
  if (cache.cell == cell) {
    requestedCell = cell;
    loading = 0;
    return;
  }
  cache.fileSlot = kFileSlot;
  // Forgotten before the slot is reused, so a read that fails cannot leave the old cell looking
  // cached.
  cache.cell = -1;
  cache.pageCount = 0;
  GAME_GetFileSlotTable()->Free(kFileSlot);
  const std::string path = std::string("data/") + "gallery\\" + cells_[cell].name + ".pac";
  fileRequest = match_files::LoadIntoSlot(kFileSlot, path.c_str());
  loading = 1;
  requestedCell = cell;
}

int ImageViewer::PollLoad() {
  if (loading) {
    VX_FileRequestQueue* queue = VX_FileRequestQueue::Get();
    if (fileRequest != kNoRequest && !VX_FileRequest::IsDone(queue, uint32_t(fileRequest))) return 0;
    // With kNoRequest there is nothing to wait for: read is false and the load fails. The result
    // has to be asked for before the request is released.
    const bool read = fileRequest != kNoRequest && VX_FileRequest::IsLoaded(queue, uint32_t(fileRequest));
    if (fileRequest != kNoRequest) VX_FileRequest::Release(queue, uint32_t(fileRequest));
    fileRequest = kNoRequest;
    loading = 0;
    if (!read) {
      FailLoad();
      return 0;
    }
    match_files::UnpackSlot(kFileSlot);
    // Buffer and size are fetched after unpacking, so they describe the plain archive.
    const GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    if (!TakePages(slots->GetBuffer(kFileSlot), slots->GetSize(kFileSlot))) {
      FailLoad();
      return 0;
    }
    SetShown(1);
    return 1;
  }
  // No read is running here: either the requested cell is cached and shows at once, or there is
  // nothing to show.
  if (cache.cell >= 0 && cache.cell == requestedCell) {
    SetShown(1);
    return 1;
  }
  return 0;
}

bool ImageViewer::TakePages(const uint8_t* bytes, size_t size) {
  GalleryImagePages pages;
  if (!ReadGalleryImagePages(bytes, size, &pages)) {
    const std::string name = requestedCell >= 0 ? std::string(cells_[requestedCell].name) + ".pac" : "image pack";
    VX_LogRefusal(name.c_str(), "%s", pages.refused);
    return false;
  }
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureFactory* factory = generator ? generator->GetTextureFactory(kPageTextureKind) : nullptr;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  // Runs over all ten lists, not just the pack's pages: after a three-page pack, lists 3 to 9 are
  // emptied of the previous picture.
  for (int i = 0; i < kGalleryMaxPages; ++i) {
    VX_CTextureList* list = cache.pageLists[i] != kNoList ? lists->Get(cache.pageLists[i]) : nullptr;
    if (!list) continue;
    list->Reset(1);
    uint32_t texture = 0;
    if (i >= pages.count || !list->AddTexture(pages.data[i], pages.size[i], factory, &texture)) continue;
    VX_CTexture* image = list->GetTexture(texture);
    if (image->GetWidth() && image->GetHeight() && list->Setup(image->GetWidth(), image->GetHeight(), 32, 1))
      list->Upload(texture, 0);
  }
  cache.cell = requestedCell;
  cache.pageCount = pages.count;
  return true;
}

void ImageViewer::FailLoad() {
  GAME_GetFileSlotTable()->Free(kFileSlot);
  // With no cached cell, opening the same item again starts a new read.
  cache.cell = -1;
  cache.pageCount = 0;
  failed = 1;
  state = kClosed;
  alpha = 0.0f;
  SetShown(0);
}

void ImageViewer::ResetView() {
  const GalleryContentRecord* record = Record();
  const float scale = record ? record->scale : 1.0f;
  // The zoom range follows the fit zoom: a scale of 0.8 gives 0.4 to 2.2.
  minZoom = 0.5f * scale;
  maxZoom = 1.5f * scale + 1.0f;
  defaultZoom = zoom = scale;
  SetOffset(record ? record->startX : 0.0f, record ? record->startY : 0.0f);
}

void ImageViewer::SetOffset(float x, float y) {
  panX = Clamp(x, -kPanLimitX, kPanLimitX);
  panY = Clamp(y, -kPanLimitY, kPanLimitY);
}

void ImageViewer::NextPage() {
  // One page has nothing to turn to: no cross-fade either.
  if (cache.pageCount < 2) return;
  requestedPage = page + 1 < cache.pageCount ? page + 1 : 0;
  state = kChangingPage;
}

void ImageViewer::StepPage(bool forward, bool immediate) {
  if (cache.pageCount == 1) return;
  const int32_t count = cache.pageCount > 0 ? cache.pageCount : 1;
  // Going back adds count - 1 to stay non-negative: page 0 of 5 gives 4. Taking an empty pack as
  // one page avoids a modulo by zero. An immediate step sets only requestedPage; the caller copies
  // it to page.
  requestedPage = (page + (forward ? 1 : count - 1)) % count;
  if (!immediate) state = kChangingPage;
}

void ImageViewer::ReleaseImage() {
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  for (uint32_t list : cache.pageLists)
    if (VX_CTextureList* pages = list != kNoList ? lists->Get(list) : nullptr) pages->Reset(1);
  // The lists are empty now, so the cell must not count as cached.
  cache.cell = -1;
  cache.pageCount = 0;
}

void ImageViewer::Update() {
  const GalleryContentRecord* record = Record();
  switch (state) {
    case kLoading:
      if (PollLoad()) state = kShowing;
      break;
    case kShowing: {
      // Closes 15 % of the gap each frame: 0, 0.15, 0.2775; from 0 it snaps to 1 after 29 frames.
      alpha += (1.0f - alpha) * kFadeIn;
      if (alpha >= 0.99f) alpha = 1.0f;
      const int32_t interval = record ? int32_t(record->frameInterval) : 0;
      // The counter runs 0 to n - 1: a page every n frames.
      if (interval > 0 && animationFrame < interval - 1) {
        ++animationFrame;
      } else if (interval > 0) {
        animationFrame = 0;
        // An immediate step stays in kShowing, so animation frames change without a fade.
        StepPage(true, true);
        page = requestedPage;
        alpha = 1.0f;
      }
      if (captionVisible) UpdateTips();
      break;
    }
    case kClosing:
      // From full alpha this takes 13 frames, as 0.7 to the 13th is just under 0.01.
      alpha = FadeOut(alpha);
      if (alpha == 0.0f) state = kClosed;
      break;
    case kClosed:
      SetShown(0);
      break;
    case kChangingPage:
      alpha = FadeOut(alpha);
      if (alpha == 0.0f) {
        // The page changes only at zero alpha, so the old one fades out and the new one starts at
        // full strength.
        page = requestedPage;
        alpha = 1.0f;
        state = kShowing;
      }
      break;
    case kSwitching:
      // A read still under way finishes first: the next item's read takes over its slot.
      if (loading) PollLoad();
      alpha = FadeOut(alpha);
      if (alpha == 0.0f && !loading) {
        // Open must find kClosed here, or it would only note the pending cell again. A failed old
        // read also arrives here, with alpha already 0, and the pending cell still opens.
        state = kClosed;
        Open(pendingCell);
      }
      break;
    default:
      break;
  }
}

void ImageViewer::UpdateTips() const {
  if (GetUIExclusiveNameStack()->depth != 0) return;
  const GalleryContentRecord* record = Record();
  if (!record || cache.cell < 0) return;
  // The page-turning tip needs at least two pages and no frame interval, since animations turn by
  // themselves.
  const bool turnsByHand = cache.pageCount >= 2 && record->frameInterval == 0;
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, turnsByHand ? "GV_ImageViewWithPattern" : "GV_ImageViewWithoutPattern",
                    VX_String32(), 0, 1);
  char help[32];
  const int flag = GalleryContent::GetFlagIndex(cache.cell);
  // The number is padded to three digits: 7 gives GV_ImageText007.
  std::snprintf(help, sizeof help, "GV_ImageText%03d", GalleryContent::TextNumber(flag, record->kind, true));
  UIText_SetIfOwner(GetHelpLine(), nullptr, help, VX_String32(), 0, 0);
}

void ImageViewer::Input(const ImageViewerKeys& keys) {
  if (keys.cancel) {
    PlayMenuSE_06();
    // Cancel sounds in any state but closes only from kShowing, and skips the other keys of this
    // call.
    if (state == kShowing) state = kClosing;
    return;
  }
  float x = panX, y = panY;
  if (keys.left) x -= kPanStep;
  if (keys.right) x += kPanStep;
  if (keys.up) y -= kPanStep;
  if (keys.down) y += kPanStep;
  SetOffset(x, y);
  if (keys.zoomIn) zoom *= kZoomIn;
  if (keys.zoomOut) zoom *= kZoomOut;
  // Clamped after both factors, so held keys cannot push the zoom out of its range.
  zoom = Clamp(zoom, minZoom, maxZoom);
  const GalleryContentRecord* record = Record();
  if (keys.decide && record && record->frameInterval == 0) NextPage();
  // Comes after pan and zoom, so a reset overrides both in the same call.
  if (keys.reset) ResetView();
  if (keys.caption) captionVisible = !captionVisible;
}
