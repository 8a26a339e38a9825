// The player profile of an arcade run: loads "profile.pac", the fighter's portrait, name,
// art and profile pictures, the 3-D effect set and the story texts, shows the fighter's
// story until the layout's "MainObject" ends, a person skips or the other side joins;
// then the stage information follows (the character select after a join, the title loop
// outside arcade mode). Shown once per run and fighter. Its progress lives in the UI
// manager's ProfileState; its objects run Profile_CBase (scene number 8).
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CProfile : public SCENE_CBase {
 public:
  // Preloaded-file slots, in load order.
  static constexpr uint32_t kLayoutSlot = 177;
  static constexpr uint32_t kPortraitSlot = 126;
  static constexpr uint32_t kPicturesSlot = 127;
  static constexpr uint32_t kBustSlot = 142;
  static constexpr uint32_t kNamePlateSlot = 146;
  static constexpr uint32_t kProfileArtSlot = 150;
  static constexpr uint32_t kEffectSlot = 179;
  static constexpr uint32_t kEffectImageSlot = 180;
  static constexpr uint32_t kStorySlot = 178;
  static constexpr uint32_t kRequests = 9;
  // Sub-files of "profile.pac".
  enum : uint32_t { kImages, kAnimations, kScript, kSubFiles };
  static constexpr uint32_t kSceneNumber = 8;

  SCENE_CProfile() { name = "Profile"; }

  void RequestLoads() override { QueueLoads(); }
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }
  void QueueLoads();
  void NextScene();

  int32_t requests[kRequests] = {};

 private:
  void BuildImages();
  void BuildStory();
  uint32_t shownFrames_ = 0;
};

using SCENE_CProfileFactory = VX_TaskNodeFactoryOf<SCENE_CProfile>;
