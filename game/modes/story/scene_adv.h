// The adventure scene: one stretch of a story between two scene requests of its script.
// It loads the packs the script named (portraits, story text, common and image textures,
// full-screen pictures, 3-D backgrounds, music, sound effects, voice), builds the portraits,
// text table, textures, backgrounds and sound lists, then runs and draws the story state
// every frame; at the script's next request (once the story options and the skip
// questions are closed) it fades out, runs a pending save point, and creates what was
// asked for: another adventure scene, the movie scene, a story battle, the winner screen,
// the ending, the extra scene, or the story menus (the gallery in gallery mode) when the
// story is left.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CAdv : public SCENE_CBase {
 public:
  // The game work's scene id while the story runs: this scene, its movies and the entry.
  static constexpr uint32_t kSceneId = 17;
  static constexpr uint32_t kBgmPacks = 10;
  static constexpr uint32_t kPortraitPacks = 15;
  static constexpr uint32_t kBackgrounds = 4;

  // firstRequest: a request the story entry scene handed over with (battle, staff roll or
  // extra scene), acted on once this scene is built; -1 none.
  explicit SCENE_CAdv(int32_t firstRequest = -1);
  ~SCENE_CAdv() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

 private:
  void StoryStep();
  void BuildTextures(uint32_t slot);
  void BuildImages(uint32_t slot);
  void BuildPortraits();
  void BuildBackgrounds();

  int32_t firstRequest_;
  int32_t portraits_[kPortraitPacks];
  int32_t text_ = 0;
  int32_t common_ = -1;
  int32_t image_[2] = {-1, -1};
  int32_t picture_[2] = {-1, -1};
  // Per background: its model pack and its texture pack.
  int32_t backgroundModel_[kBackgrounds] = {-1, -1, -1, -1};
  int32_t backgroundTextures_[kBackgrounds] = {-1, -1, -1, -1};
  int32_t bgm_[kBgmPacks];
  int32_t soundEffects_ = -1;
  int32_t voice_ = -1;
  bool fadeStarted_ = false;
  uint32_t shownFrames_ = 0;  // frames drawn, for KS_SCREEN_SHOTS
};

class SCENE_CAdvFactory : public VX_TaskNodeFactory {
 public:
  VX_TaskNode* Create() override;
};

// The entry scene's: the first adventure scene with the script's first request.
class SCENE_CAdvFirstFactory : public VX_TaskNodeFactory {
 public:
  explicit SCENE_CAdvFirstFactory(int32_t request) : request_(request) {}
  VX_TaskNode* Create() override;

 private:
  int32_t request_;
};
