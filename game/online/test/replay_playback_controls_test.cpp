// The viewer's keys during a replay, on a scripted pad of the current side: the state
// table of pause, play, fast play and single steps, the two hide toggles, the skip to the
// round's end and its limits. Cases come from the playback rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/system_manager.h"
#include "game/framework/test/mask_keys.h"
#include "game/online/replay_data.h"

namespace {

uint32_t Mask(std::initializer_list<uint32_t> keys) {
  uint32_t m = 0;
  for (uint32_t k : keys) m |= GAME_GetButtonMask(k, 0);
  return m;
}

class PlaybackControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = VX_GetSystemManager();
    manager.menuKey[0] = &pad;
    VX_SetSystemManager(&manager);
    // Keys reach no one while a menu a test before left holds the focus.
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().CurrentSide = 0;
    replay = std::make_unique<ReplayData>();
    replay->Reset();
    const uint32_t lastRound = 3;
    std::memcpy(replay->image + ReplayData::kLastRoundOffset, &lastRound, 4);
    replay->frameInRound = 100;
  }
  void TearDown() override { VX_SetSystemManager(previous); }
  // One frame with these logical keys pressed (after a frame without any), then the update.
  void Press(std::initializer_list<uint32_t> keys) {
    pad.held = 0;
    pad.UpdateHistory();
    pad.held = Mask(keys);
    pad.UpdateHistory();
    replay->UpdatePlaybackControls();
  }
  MaskKeys pad;
  VX_SystemManager manager;
  VX_SystemManager* previous = nullptr;
  std::unique_ptr<ReplayData> replay;
};

TEST_F(PlaybackControlsTest, StateTableOfPauseFastPlayAndStep) {
  struct Case {
    uint32_t from;
    std::initializer_list<uint32_t> keys;
    uint32_t to;
  };
  const Case cases[] = {
      {ReplayData::kPlay, {3}, ReplayData::kPlaybackPaused},
      {ReplayData::kPlay, {16}, ReplayData::kFastPlay},
      {ReplayData::kPlay, {15}, ReplayData::kSingleStep},
      {ReplayData::kPlay, {3, 16}, ReplayData::kPlaybackPaused},  // confirm comes first
      {ReplayData::kPlaybackPaused, {3}, ReplayData::kPlay},
      {ReplayData::kPlaybackPaused, {16}, ReplayData::kFastPlay},
      {ReplayData::kPlaybackPaused, {15}, ReplayData::kSingleStep},
      {ReplayData::kFastPlay, {3}, ReplayData::kPlaybackPaused},
      {ReplayData::kFastPlay, {16}, ReplayData::kPlay},
      {ReplayData::kFastPlay, {15}, ReplayData::kSingleStep},
      {ReplayData::kSingleStep, {}, ReplayData::kPlaybackPaused},
      {ReplayData::kSingleStep, {16}, ReplayData::kPlaybackPaused},  // a step lasts one update
      {ReplayData::kSingleStep, {3}, ReplayData::kPlaybackPaused},
      {ReplayData::kPlay, {}, ReplayData::kPlay},
      {ReplayData::kPlay, {11, 3}, ReplayData::kPlay},  // the overlay toggle decides the frame
  };
  for (const Case& c : cases) {
    replay->playbackState = c.from;
    Press(c.keys);
    EXPECT_EQ(replay->playbackState, c.to) << "from " << c.from;
  }
}

TEST_F(PlaybackControlsTest, HideTogglesFlipTheirWordOnly) {
  Press({11});
  EXPECT_EQ(replay->overlayHidden, 1u);
  Press({11, 14});
  EXPECT_EQ(replay->overlayHidden, 0u);
  EXPECT_EQ(replay->hudHidden, 0u) << "the overlay toggle decides the frame";
  Press({14});
  EXPECT_EQ(replay->hudHidden, 1u);
  EXPECT_EQ(replay->IsHudHidden(), 1);
  Press({14, 3});
  EXPECT_EQ(replay->hudHidden, 0u);
  EXPECT_EQ(replay->playbackState, ReplayData::kPlay);
}

TEST_F(PlaybackControlsTest, SkipToTheRoundsEndWithinItsLimits) {
  replay->roundIndex = 0;
  replay->frameInRound = 9;
  Press({18});
  EXPECT_EQ(replay->seekRequest, 0u) << "not in the first 9 frames of a round";
  replay->frameInRound = 10;
  Press({18, 3});
  EXPECT_EQ(replay->seekRequest, 1u);
  EXPECT_EQ(replay->seekTarget, 1u);
  EXPECT_EQ(replay->playbackState, ReplayData::kPlay) << "the skip decides the frame";
  Press({});
  EXPECT_EQ(replay->seekRequest, 0u) << "a request nobody took up is dropped the next frame";
  replay->seekRequest = 2;
  Press({18});
  EXPECT_EQ(replay->seekRequest, 2u) << "not while a seek runs";
  EXPECT_EQ(replay->seekTarget, 1u);
  replay->seekRequest = 0;
  replay->roundIndex = 2;
  Press({18});
  EXPECT_EQ(replay->seekRequest, 0u) << "the next index is the last round index";
  replay->roundIndex = 1;
  Press({18});
  EXPECT_EQ(replay->seekTarget, 2u);
}

}  // namespace
