// The ending that closes a finished run (scene number 15): loads the common ending images
// ("edimg_00.pac", "edimg_02.pac" for fighter 18) first, then "ending.pac", the fighter's
// images, ending text, voices and music, the staff-roll texts of the roll it will show and
// the staff-roll music; each frame runs the UI manager's EndingState and draws its
// objects; then leads on: the VS screen of an earned extra battle, the gallery, the
// adventure, or the winner screen's game over. Its objects run Ending_CBase.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/scene_base.h"

class SCENE_CEnding : public SCENE_CBase {
 public:
  // Preloaded-file slots.
  static constexpr uint32_t kLayoutSlot = 203;
  static constexpr uint32_t kFighterImageSlot = 204;
  static constexpr uint32_t kCommonImageSlot = 205;
  static constexpr uint32_t kEndingTextSlot = 206;
  static constexpr uint32_t kEndingVoiceSlot = 207;
  static constexpr uint32_t kAdditionalVoiceSlot = 208;
  static constexpr uint32_t kEffectSlot = 209;
  static constexpr uint32_t kStaffTextSlot = 210;  // 210, 211, 212
  static constexpr uint32_t kEndingMusicSlot = 213;
  static constexpr uint32_t kFirstMusicSlot = 214;  // 214 to 218
  static constexpr uint32_t kRequests = 16;
  // Sub-files of "ending.pac".
  enum : uint32_t { kAnimations, kScript, kSubFiles };
  static constexpr uint32_t kSceneNumber = 15;

  SCENE_CEnding() { name = "Ending"; }

  void RequestLoads() override;
  // Waits for the common images and unpacks them.
  void Phase3() override;
  // Registers the common images and queues the rest.
  void Phase4() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }
  void NextScene();

  // Slot 203, 204, the common images, then 206 to 218 in order.
  int32_t requests[kRequests] = {};

 private:
  void BuildTexts();
  uint32_t shownFrames_ = 0;
};

using SCENE_CEndingFactory = VX_TaskNodeFactoryOf<SCENE_CEnding>;
