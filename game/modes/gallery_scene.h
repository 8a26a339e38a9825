// The gallery's top scene: the grid of the 580-cell content array over the gallery
// backdrop, browsed with the cursor, buying locked items by the purchase rule and leaving
// for an arcade ending, a staff roll or a story entry scene through the exit record, which
// outlives the scene so that the next visit comes back to the same cell. Cancel returns
// to the main menu and clears the record's position.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"
#include "game/modes/gallery_grid.h"

struct CResidentPack;
class SoundTask;

struct GalleryExitRecord {
  enum : int32_t { kMainMenu = 0, kArcadeEnding = 1, kStaffRoll1 = 2, kStaffRoll3 = 4, kStoryScene = 5 };
  int32_t cursor = 0;
  int32_t topRow = 0;
  int32_t exitKind = 0;
  int32_t exitArgument = 0;
  char sceneName[32] = {};
  int32_t scenarioNumber = 0;
};
GalleryExitRecord& GetGalleryExitRecord();

class SCENE_CGallery : public SCENE_CBase {
 public:
  static constexpr int32_t kOpenFadeFrames = 10;
  static constexpr int32_t kFadeFrames = 20;
  // The page shown: the grid or the sound page.
  enum : int32_t { kVisualTask = 0, kSoundTask = 1 };
  // Browsing, waiting for the purchase answer, waiting for a one-button window, leaving.
  enum : int32_t { kBrowse = 0, kConfirm = 6, kMessage = 7, kLeaving = 9 };

  SCENE_CGallery();
  ~SCENE_CGallery() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;
  // One frame of the gallery without drawing.
  void Step();

  GalleryGrid grid;
  int32_t state = kBrowse;
  int32_t fade = 0;  // frames of leaving, 0..20
  GalleryExitRecord exit;
  SoundTask* sound = nullptr;
  int32_t activeTask = kVisualTask;

 private:
  void Browse();
  // Decide on the cell under the cursor.
  void Decide();
  void StartLeaving();
  // The sound page's frame, the page switch and cancel on the sound page; true when the
  // grid takes no input this frame (gallery_scene_sound.cpp).
  bool StepSoundPage();
  void Draw() const;

  CResidentPack* backdrop_ = nullptr;
  int32_t ticket_ = 0;
  int32_t frames_ = 0;
  int32_t musicRequest_ = -1;
};

using SCENE_CGalleryFactory = VX_TaskNodeFactoryOf<SCENE_CGallery>;
