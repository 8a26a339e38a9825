// The gallery's top scene: the grid of the 580-cell content array over the gallery
// backdrop, browsed with the cursor, buying locked items by the purchase rule and leaving
// for an arcade ending, a staff roll or a story entry scene through the exit record, which
// outlives the scene so that the next visit comes back to the same cell. Cancel returns
// to the main menu and clears the record's position. An unlocked illustration opens in the
// image viewer over the grid, an unlocked movie plays after the screen has gone black.
#pragma once
#include <cstdint>
#include <memory>

#include "game/framework/scene_base.h"
#include "game/modes/gallery_grid.h"
#include "game/modes/gallery_image_viewer.h"
#include "game/modes/gallery_movie_viewer.h"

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
  // Browsing, viewing an image, going black for a movie, the movie playing, back from it,
  // waiting for the purchase answer, waiting for a one-button window, leaving.
  enum : int32_t {
    kBrowse = 0,
    kViewing = 2,
    kMovieStart = 3,
    kMoviePlaying = 4,
    kMovieBack = 5,
    kConfirm = 6,
    kMessage = 7,
    kLeaving = 9
  };
  static constexpr float kOverlayStep = 0.05f;

  SCENE_CGallery();
  ~SCENE_CGallery() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;
  // The viewers over the content array; either stays null when it cannot be made.
  void CreateViewers();
  // One frame of the gallery without drawing.
  void Step();

  GalleryGrid grid;
  int32_t state = kBrowse;
  int32_t fade = 0;  // frames of leaving, 0..20
  GalleryExitRecord exit;
  SoundTask* sound = nullptr;
  int32_t activeTask = kVisualTask;
  std::unique_ptr<ImageViewer> imageViewer;
  std::unique_ptr<MovieViewer> movieViewer;
  float overlay = 0.0f;  // the black before and during a movie

 private:
  void Browse();
  void View();
  void PlayMovie();
  // Steps the cursor right (or left) to the next unlocked illustration and opens it.
  void ViewNeighbour(bool forward);
  // A one-button window with the text; the gallery waits for it.
  void ShowMessage(const char* text);
  // Decide on the cell under the cursor.
  void Decide();
  void StartLeaving();
  // The sound page's frame, the page switch and cancel on the sound page; true when the
  // grid takes no input this frame (gallery_scene_sound.cpp).
  bool StepSoundPage();
  void Draw() const;

  CResidentPack* backdrop_ = nullptr;
  CResidentPack* images_ = nullptr;  // "gr_gallery": the sound page's plate and cursor
  int32_t ticket_ = 0;
  int32_t frames_ = 0;
  int32_t musicRequest_ = -1;
};

using SCENE_CGalleryFactory = VX_TaskNodeFactoryOf<SCENE_CGallery>;
