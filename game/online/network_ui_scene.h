// The one screen of network mode: over the animated backdrop it shows the sliding header
// banner, the local player's plate and the ranked quick-search wait, while the network
// menus come and go on it. Command 23 of NetworkUIState creates it; it leaves in the frame
// after command 24 cleared the scene-present word, posting the closed event as it ends.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"
#include "game/framework/scene_base.h"

class SCENE_CNetworkUI : public SCENE_CBase {
 public:
  static constexpr uint32_t kSceneNumber = 20;
  static constexpr uint32_t kMusicSlot = 280;

  SCENE_CNetworkUI();
  ~SCENE_CNetworkUI() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

  int32_t musicRequest = -1;
  uint32_t frames = 0;
};

using SCENE_CNetworkUIFactory = VX_TaskNodeFactoryOf<SCENE_CNetworkUI>;

// The banner's slide: the previous page's and the current page's x at an animation frame.
struct NetworkBannerPositions {
  float previousX;
  float currentX;
};
NetworkBannerPositions NetworkBannerAt(uint32_t frame);
// Counts the animation on and draws both pages (page 0 draws nothing).
void DrawNetworkBanner();
// The ranked quick search's wait with no menu open: cancel posts 42 under the lock.
void UpdateQuickMatchWait();
