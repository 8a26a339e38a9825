// The interlude before an extra battle or between story scenes: one stage with its own
// music while the battle camera plays the stage model's camera motion. Outside story mode
// it first starts the coming battle's load, held back until the stage is built, so the
// interlude covers the load; a skip counts there only once the load is in. It ends when
// the motion ends or on a skip, fading out layer 1, then hands over to the battle (or the
// adventure in story mode). Scene number 16; no UI objects.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CExtra : public SCENE_CBase {
 public:
  // Preloaded-file slots.
  static constexpr uint32_t kStageSlot = 201;
  static constexpr uint32_t kStageImageSlot = 202;
  static constexpr uint32_t kMusicSlot = 123;
  static constexpr uint32_t kSceneNumber = 16;
  // The interlude's stage and music outside story mode, and the story's stages by the
  // story state's interlude selector (0, 1, 2).
  static constexpr int32_t kStage = 18;
  static constexpr int32_t kMusic = 38;
  static constexpr int32_t kStoryStages[3] = {13, 18, 32};

  SCENE_CExtra() { name = "Extra"; }

  void RequestLoads() override { QueueLoads(); }
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }
  void QueueLoads();
  void NextScene();

  int32_t stageId = 0;
  int32_t musicId = 0;
  int32_t stagePackRequest = 0;
  int32_t stageImageRequest = 0;
  int32_t musicPackRequest = 0;
  uint32_t leaving = 0;
  uint32_t loaderStarted = 0;

 private:
  // 1 when a skip key fired this frame and counts (outside story mode only once the
  // battle's files are in).
  uint32_t IsSkipPressed() const;
  uint32_t shownFrames_ = 0;
};
