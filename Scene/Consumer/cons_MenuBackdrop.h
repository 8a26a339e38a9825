// The animated background of the mode menus other than the main menu (story, tutorial,
// network, replay theater, gallery, abyss, legion): a pulsing base image, six turning
// rings, two line sweeps seen through a mask, three device discs, the red line and flash
// of a page change, a frame overlay, a veil and the variant's title boards. One static
// record, never built or freed at run time. A scene loads its graphic group, calls Init
// and SetVariant while it builds, then Update and Draw once a frame; its menus call
// SetMode when they open. Every motion counts frames. Main thread only.
#pragma once
#include <cstdint>

struct CResidentPack;

struct MenuBackdrop {
  static constexpr int32_t kRings = 6;
  static constexpr int32_t kNoPageChange = 9999;  // pageFrames after a reset: no flash
  static constexpr int32_t kPageFramesEnd = 100;
  static constexpr int32_t kIntroFramesEnd = 1000;

  // The one backdrop.
  static MenuBackdrop* Get();
  // Reset, then the group's images (null: "gr_background").
  static void Init(const CResidentPack* group);
  // The clocks, page and variant to rest; the group and the gallery board stay.
  static void Reset();
  static void Update();
  // The page a menu shows: the highlight cross-fades to it and the flash plays, also for
  // the page already shown.
  static void SetMode(int32_t page);
  // Which title boards and veil the next draw has.
  static void SetVariant(int32_t variant);
  static void Draw();

  void Step();
  void DrawLayers() const;

  int32_t frameCount;
  float ringScale[kRings];
  float device1Angle;
  float device2Angle;
  float device3Scale;
  int32_t page;
  int32_t previousPage;
  int32_t pageFrames;
  int32_t introFrames;
  int32_t variant;
  const CResidentPack* group;
  float galleryBoardX[2];
};
