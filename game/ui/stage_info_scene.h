// The stage information screen of a one-player run: loads "stageinfo.pac", the coming
// opponent's portrait, name plate and art, the row of opponents met so far, the stage's
// name picture and the 3-D effect set, runs the layout's "MainObject" until it ends, a
// person skips or the other side joins; then the VS screen follows, or the character
// select after a join. Its progress lives in the UI manager's StageInfoState; its objects
// run StageInfo_CBase (scene number 9).
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CStageInfo : public SCENE_CBase {
 public:
  // Preloaded-file slots.
  static constexpr uint32_t kLayoutSlot = 181;
  static constexpr uint32_t kLanguageSlot = 182;
  static constexpr uint32_t kEffectSlot = 183;
  static constexpr uint32_t kEffectImageSlot = 184;
  static constexpr uint32_t kPortraitSlot = 124;
  static constexpr uint32_t kRowSlot = 133;
  static constexpr uint32_t kNamePlateSlot = 146;
  static constexpr uint32_t kBustSlot = 142;
  // Sub-files of "stageinfo.pac".
  enum : uint32_t { kImagesA, kImagesB, kStageNames, kAnimations, kScript, kSubFiles };
  static constexpr uint32_t kSceneNumber = 9;

  SCENE_CStageInfo() { name = "StageInfo"; }

  void RequestLoads() override { QueueLoads(); }
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }
  void QueueLoads();
  void NextScene();

  int32_t layoutRequest = 0;
  int32_t languageRequest = 0;
  uint32_t unused = 0;
  int32_t effectRequest = 0;
  int32_t effectImageRequest = 0;
  int32_t portraitRequest = 0;
  int32_t rowRequest = 0;
  int32_t namePlateRequest = 0;
  int32_t bustRequest = 0;

 private:
  void BuildImages();
  void BuildOpponentImages();
  uint32_t shownFrames_ = 0;
};

using SCENE_CStageInfoFactory = VX_TaskNodeFactoryOf<SCENE_CStageInfo>;
