// The gallery's image viewer: opens an unlocked illustration's pack ("data/gallery\<item>.pac",
// up to ten pages) into file slot 266, shows it over a black screen and lets the person pan,
// zoom, turn pages with a cross-fade and hide the caption; pages of an item with a frame
// interval turn by themselves. One item stays cached: reopening it reads nothing again.
// The gallery calls Open, then each frame Input (while Showing), Update and Draw; a pack that
// cannot be read or is refused closes the viewer with Failed set.
#pragma once
#include <cstdint>

#include "game/modes/gallery_content.h"
#include "game/modes/gallery_image_pack.h"
#include "game/modes/gallery_item_base.h"

// The viewer's buttons in one frame: held for pan, zoom and cancel, pressed for the rest.
struct ImageViewerKeys {
  bool cancel = false, up = false, down = false, left = false, right = false, zoomIn = false, zoomOut = false;
  bool decide = false, reset = false, caption = false;
};

class ImageViewer : public ItemBase {
 public:
  enum : int32_t { kLoading = 0, kShowing = 1, kClosing = 2, kClosed = 3, kChangingPage = 4, kSwitching = 5 };
  static constexpr uint32_t kFileSlot = 266;
  static constexpr uint32_t kNoList = 0x7fffffff;
  static constexpr int32_t kNoRequest = -1;
  static constexpr float kPanStep = 4.0f, kZoomIn = 1.005f, kZoomOut = 0.994f;
  static constexpr float kPanLimitX = 640.0f, kPanLimitY = 360.0f;

  struct CacheEntry {
    uint32_t fileSlot = kFileSlot;
    int32_t cell = -1;
    int32_t pageCount = 0;
    uint32_t pageLists[kGalleryMaxPages];
  };

  ImageViewer(const GalleryContentRecord* cells, int32_t cellCount);
  ~ImageViewer() override;
  ImageViewer(const ImageViewer&) = delete;
  ImageViewer& operator=(const ImageViewer&) = delete;

  // The ten page lists; 0 when the class generator makes none.
  int Init() override;
  void Open(int32_t cell);
  void RequestImage(int32_t cell);
  // 1 once the requested cell's pages are ready.
  int PollLoad();
  void ResetView();
  void SetOffset(float x, float y);
  void NextPage();
  void StepPage(bool forward, bool immediate);
  void ReleaseImage();
  void Update() override;
  void Draw() override;
  // One frame of the person's input while the viewer shows (the gallery's viewing state).
  void Input(const ImageViewerKeys& keys);
  // The page lists and the pack bytes in slot 266 become the cached cell's pages; false when
  // the pack is refused (nothing cached).
  bool TakePages(const uint8_t* bytes, size_t size);

  bool Showing() const { return state == kShowing; }
  bool Closed() const { return state == kClosing || state == kClosed; }
  const GalleryContentRecord* Record() const;

  float panX = 0.0f, panY = 0.0f;
  float zoom = 1.0f, minZoom = 0.5f, maxZoom = 2.5f, defaultZoom = 1.0f;
  float alpha = 0.0f;
  CacheEntry cache;
  int32_t requestedCell = -1;
  int32_t page = 0, requestedPage = 0;
  int32_t captionVisible = 1;
  int32_t loading = 0;
  int32_t fileRequest = kNoRequest;
  int32_t pendingCell = -1;
  int32_t animationFrame = 0;
  // Set when the last open met a pack that cannot be read or is refused; the gallery
  // answers it with a message and clears it.
  int32_t failed = 0;

 private:
  void FailLoad();
  void UpdateTips() const;

  const GalleryContentRecord* cells_;
  int32_t cellCount_;
};
