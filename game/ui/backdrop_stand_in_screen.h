// A stand-in mode screen on the menu backdrop: it loads its graphic group, sets the
// backdrop up on it with its variant as it builds, and every frame runs and draws the
// backdrop under its caption. The backdrop lies above the screen fade, so the screen
// fades itself in and out with a black veil of its own over the backdrop. Its group is
// released when the screen ends.
#pragma once
#include <cstdint>

#include "game/ui/stand_in_screen.h"

struct CResidentPack;

class SCENE_CBackdropStandInScreen : public SCENE_CStandInScreen {
 public:
  // Over the backdrop's boards, under the help lines and message windows.
  static constexpr uint32_t kCaptionLayer = 120;
  static constexpr uint32_t kVeilLayer = 128;

  SCENE_CBackdropStandInScreen(const char* caption, uint32_t nextMode, const char* groupName, int32_t variant);
  ~SCENE_CBackdropStandInScreen() override;

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

 protected:
  uint32_t TextLayer() const override { return kCaptionLayer; }
  // The backdrop's frame and the veil over it.
  void DrawBackdrop();

 private:

  CResidentPack* group_;
  int32_t variant_;
  int32_t frames_ = 0;
  int32_t leaveFrames_ = 0;
};
