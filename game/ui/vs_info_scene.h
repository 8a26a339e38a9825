// The VS screen: starts the battle's load task (held back from reading), loads
// "vsinfo.pac", each side's art and name plate and the screen's music, builds the screen's
// objects and lets the load read while it shows; then creates the battle by game mode, or
// the character select in any mode after a challenger joined. Its progress lives in the
// UI manager's VSInfoState; its objects run VSInfo_CBase (scene number 10).
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CVSInfo : public SCENE_CBase {
 public:
  // Preloaded-file slots.
  static constexpr uint32_t kLayoutSlot = 185;
  static constexpr uint32_t kArtFSlot = 186;  // and 187 for side 1
  static constexpr uint32_t kArtGSlot = 188;  // and 189
  static constexpr uint32_t kBustSlot = 190;  // and 191
  static constexpr uint32_t kNamePlateSlot = 146;
  static constexpr uint32_t kMusicSlot = 123;
  // Sub-files of "vsinfo.pac".
  enum : uint32_t { kImages, kAnimations, kScript, kSubFiles };
  static constexpr uint32_t kSceneNumber = 10;

  SCENE_CVSInfo();

  // The file code of a side's fighter ("q1" for the alternate form of fighter 11).
  static void SideCode(int side, char code[3]);

  void Phase1() override { LoadParticlesPhase(); }
  void RequestLoads() override { QueueLoads(); }
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override { NextScene(); }
  void LoadParticlesPhase();
  void QueueLoads();
  void NextScene();

  int32_t layoutRequest = 0;
  int32_t portraitFRequest[2] = {};
  int32_t portraitGRequest[2] = {};
  int32_t bustRequest[2] = {};
  int32_t namePlateRequest = 0;
  int32_t musicRequest = 0;
  uint32_t battleLoadStarted = 0;

 private:
  void BuildImages();
  uint32_t shownFrames_ = 0;
};

using SCENE_CVSInfoFactory = VX_TaskNodeFactoryOf<SCENE_CVSInfo>;
