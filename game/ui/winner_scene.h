// The winner screen after a one-player battle (and after a single-player match): loads
// "winner.pac", the winner's portrait, name plates and background art, the defeated
// fighter's art, the 3-D background, the quotes, the winner's voices and the winner,
// continue and game-over music; each frame runs the UI manager's WinnerState and draws
// its objects (scene number 12, 13 from the continue count on, 14 from game over on);
// then leads on by the state's exit: the next fight, the character select after a
// continue or a challenger, or the main menu after game over. Its objects run
// Winner_CBase.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CWinner : public SCENE_CBase {
 public:
  // Preloaded-file slots, in load order.
  static constexpr uint32_t kLayoutSlot = 192;
  static constexpr uint32_t kLanguageSlot = 193;
  static constexpr uint32_t kPortraitBSlot = 125;
  static constexpr uint32_t kPortraitHSlot = 131;
  static constexpr uint32_t kPortraitISlot = 132;
  static constexpr uint32_t kLoserArtSlot = 134;
  static constexpr uint32_t kBackArtSlot = 141;
  static constexpr uint32_t kPlateESlot = 147;
  static constexpr uint32_t kPlateFSlot = 148;
  static constexpr uint32_t kModelSlot = 197;
  static constexpr uint32_t kModelImageSlot = 196;
  static constexpr uint32_t kQuoteSlot = 194;
  static constexpr uint32_t kVoiceSlot = 195;
  static constexpr uint32_t kWinnerMusicSlot = 198;
  static constexpr uint32_t kContinueMusicSlot = 199;
  static constexpr uint32_t kGameOverMusicSlot = 200;
  static constexpr uint32_t kRequests = 16;
  // Sub-files of "winner.pac".
  enum : uint32_t { kImages, kAnimations, kScript, kSubFiles };
  static constexpr uint32_t kSceneNumber = 12;

  SCENE_CWinner() { name = "Winner"; }
  ~SCENE_CWinner() override;

  void RequestLoads() override { QueueLoads(); }
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }
  void QueueLoads();
  void NextScene();

  // In load order: layout, language (-1 when the language has no pack), the art, the
  // background, quotes, voices and the three music packs.
  int32_t requests[kRequests] = {};

 private:
  void BuildBackground();
  void BuildImages();
  void BuildTexts();
  uint32_t shownFrames_ = 0;
};

using SCENE_CWinnerFactory = VX_TaskNodeFactoryOf<SCENE_CWinner>;
