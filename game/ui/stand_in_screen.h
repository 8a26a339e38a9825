// A screen of a part of the game that is not built yet: it follows the scene protocol
// (its first phase reloads the version packs and the language when they changed), fades
// in, shows its caption (a text ID) in a window and, on the confirm key, asks for another
// top mode. Until the
// pad-configuration screen exists, it hands pads plugged in after start-up to the sides
// without one, as that screen would.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CStandInScreen : public SCENE_CBase {
 public:
  static constexpr int kFadeFrames = 20;
  // Below the screen fades, which must cover the screen's text.
  static constexpr uint32_t kTextLayer = 0x10;

  SCENE_CStandInScreen(const char* caption, uint32_t nextMode);

  void Phase1() override;
  void RequestLoads() override;
  void WaitLoads() override { NextPhase(); }
  void Build() override;
  void Frame() override;
  void Leave() override;

  const char* Caption() const { return caption_; }

 protected:
  // The caption and any further lines of the screen.
  virtual void Draw();
  // The render layer of the caption and its window.
  virtual uint32_t TextLayer() const { return kTextLayer; }
  // What the confirm key leads to once the screen has faded: the top mode it was given.
  virtual void GoNext();

 private:
  const char* caption_;
  uint32_t nextMode_;
  bool reloadChecked_ = false;
};
