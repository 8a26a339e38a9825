// The team-battle information screen shown between the matches of a network team battle:
// loads "teambtlinfo.pac" and its two music packs, builds the layout's "WinBase" and runs
// it with TeamBtlInfo_CBase (scene id 22) while TeamBtlInfoState keeps the flow; then the
// VS screen of the next match follows, or, after the last match or an abort, nothing (the
// team steps decide).
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CTeamBtlInfo : public SCENE_CBase {
 public:
  static constexpr uint32_t kSceneNumber = 22;
  static constexpr uint32_t kLayoutSlot = 297;
  static constexpr uint32_t kFirstMusicSlot = 298;
  static constexpr uint32_t kSecondMusicSlot = 299;
  // The music while the series goes on, and the one the final result switches to.
  static constexpr int32_t kFirstMusic = 12;
  static constexpr int32_t kSecondMusic = 11;
  static constexpr uint32_t kMusicEntry = 4;
  // Sub-files of "teambtlinfo.pac".
  enum : uint32_t { kImages, kAnimations, kScript, kSubFiles };

  SCENE_CTeamBtlInfo();

  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;

  int32_t requests[3] = {};

 private:
  static void PlayMusic(uint32_t slot);
  uint32_t shownFrames_ = 0;
};

using SCENE_CTeamBtlInfoFactory = VX_TaskNodeFactoryOf<SCENE_CTeamBtlInfo>;
