// The gallery's top scene: the picture page (VisualTask) and the sound page (SoundTask),
// one of them active, switched with the page keys; the gallery backdrop, music and the
// level-and-money corner; leaving on cancel or when the picture page asks to, through the
// exit record, which outlives the scene so that the next visit comes back to the same
// cell. Cancel returns to the main menu and clears the record's position.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

struct CResidentPack;
class SoundTask;
class VisualTask;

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

  SCENE_CGallery();
  ~SCENE_CGallery() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;
  // Both pages (either stays null when it cannot be made), restored from the exit record,
  // the picture page active.
  void CreateTasks();
  // One frame of the gallery without drawing: both pages, the page switch, leaving.
  void Step();

  VisualTask* visual = nullptr;
  SoundTask* sound = nullptr;
  int32_t activeTask = kVisualTask;
  uint32_t leaving = 0;
  int32_t fade = 0;  // 0..20

 private:
  void SwitchTasks();
  void StepExit();
  void StartLeaving();

  CResidentPack* backdrop_ = nullptr;
  CResidentPack* images_ = nullptr;  // "gr_gallery": the sound page's plate and cursor
  int32_t frames_ = 0;
  int32_t musicRequest_ = -1;
};

using SCENE_CGalleryFactory = VX_TaskNodeFactoryOf<SCENE_CGallery>;
