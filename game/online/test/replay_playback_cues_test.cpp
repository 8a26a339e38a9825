// The sounds of the viewer's keys during a replay, heard on the menu sound channel: each
// toggle's sound by the value it turns to, the skip to the round's end refused silently in
// a round's first 9 frames and with the refusal sound in the last round, a state change's
// cursor sound and the single step's silent return to pause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Consumer/test/menu_harness_fixture.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/online/replay_data.h"

namespace playback_cues {

class PlaybackCues : public MenuHarness {
 protected:
  void SetUp() override {
    MenuHarness::SetUp();
    GAME_GetGameWork().CurrentSide = 0;
    replay.Reset();
    const uint32_t lastRound = 3;
    std::memcpy(replay.image + ReplayData::kLastRoundOffset, &lastRound, 4);
    replay.frameInRound = 100;
    beforeFrontEnd = [this] { replay.UpdatePlaybackControls(); };
  }
  // The cues of one frame with these logical buttons pressed, after a frame without any.
  std::vector<std::string> CuesOfPress(std::initializer_list<uint32_t> buttons) {
    Frame(0);
    TakeCues();
    uint32_t mask = 0;
    for (uint32_t b : buttons) mask |= GAME_GetButtonMask(b, 0);
    Frame(mask);
    return TakeCues();
  }
  ReplayData replay;
};

using Cues = std::vector<std::string>;

TEST_F(PlaybackCues, EachKeySoundsAsItsRuleSays) {
  const struct Case {
    const char* what;
    uint32_t state, overlayHidden, hudHidden, roundIndex, frameInRound;
    std::initializer_list<uint32_t> buttons;
    Cues cues;
    uint32_t seekRequest;
  } cases[] = {
      {"overlay hidden", 0, 0, 0, 0, 100, {11}, {"electric_l.wav"}, 0},
      {"overlay shown", 0, 1, 0, 0, 100, {11}, {"chain_snap.wav"}, 0},
      {"HUD hidden", 0, 0, 0, 0, 100, {14}, {"electric_l.wav"}, 0},
      {"HUD shown", 0, 0, 1, 0, 100, {14}, {"chain_snap.wav"}, 0},
      {"skip in a round's 9th frame", 0, 0, 0, 0, 9, {18}, {}, 0},
      {"skip in the round before the last", 0, 0, 0, 1, 10, {18}, {"chain_snap.wav"}, 1},
      {"skip in the last round", 0, 0, 0, 2, 100, {18}, {"zmmse_08.wav"}, 0},
      {"pause", 0, 0, 0, 0, 100, {3}, {"zmmse_02.wav"}, 0},
      {"fast play", 1, 0, 0, 0, 100, {16}, {"zmmse_02.wav"}, 0},
      {"step", 2, 0, 0, 0, 100, {15}, {"zmmse_02.wav"}, 0},
      {"a step ends silently", 3, 0, 0, 0, 100, {16}, {}, 0},
      {"no key", 0, 0, 0, 0, 100, {}, {}, 0},
  };
  for (const Case& c : cases) {
    replay.ResetPlaybackControls();
    replay.overlayHidden = c.overlayHidden, replay.hudHidden = c.hudHidden;
    replay.roundIndex = c.roundIndex, replay.frameInRound = c.frameInRound;
    // The frame before the press runs the controls too: a step would already end there.
    replay.playbackState = c.state == ReplayData::kSingleStep ? ReplayData::kPlaybackPaused : c.state;
    Frame(0);
    TakeCues();
    replay.playbackState = c.state;
    uint32_t mask = 0;
    for (uint32_t b : c.buttons) mask |= GAME_GetButtonMask(b, 0);
    Frame(mask);
    EXPECT_EQ(TakeCues(), c.cues) << c.what;
    EXPECT_EQ(replay.seekRequest, c.seekRequest) << c.what;
  }
}

}  // namespace playback_cues
