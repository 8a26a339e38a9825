// The replay playback controls in the real program on the sample data. The KS_REPLAY_PLAY
// switch plays a record of a standing fighter and the computer (one round to win, 30
// seconds) in place of the versus battle the scripted pad starts; from the battle's start the pad pauses (the
// confirm button), steps two single frames (left shoulder), plays on, plays fast (right
// shoulder) and plays on again. Headless, the controls were seen: the pause held frames,
// each step ran one, fast play ran two a frame (that every frame still hashes as recorded is
// checked across processes, program/test/replay_run_test.cpp). On the real renderer, the paused playback shows its overlay over the
// battle, which matches the expected picture, shrunk by 4 (KS_WRITE_EXPECTED=1 writes it).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scene/Battle/battle_hash_log.h"
#include "game/framework/save_checksum.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/online/replay_data.h"
#include "host/input/pad_script.h"

namespace {

constexpr uint32_t kPlaybackMaxFrames = 40000;
// The level of the computer the record says played side 1.
constexpr uint32_t kComputerLevel = 40;
// Presses through the menus until the character select's battle starts, then the battle's.
constexpr uint32_t kMenuPresses = 1500;
constexpr const char* kControls =
    "sync\n"
    "100 a\n102 -\n"    // pause
    "140 lb\n142 -\n"   // one step, paused again
    "180 lb\n182 -\n"   // another
    "220 a\n222 -\n"    // play
    "300 rb\n302 -\n"   // fast play
    "600 rb\n602 -\n";  // play

// A whole record (its settings, the computer on side 1, version and both checksums) of the
// battle the pad's versus walk sets up: fighters 2 and 4 on stage 33 with music 22.
std::vector<uint8_t> StandingRecord() {
  std::vector<uint8_t> record(ReplayData::kFileSize, 0);
  constexpr uint32_t kSide1 = ReplayData::kSidesOffset + ReplayData::kSideSize;
  const uint32_t words[][2] = {{ReplayData::kRoundsToWinOffset, 1},
                               {ReplayData::kRoundTimeOffset, 30},
                               {ReplayData::kStageOffset, 33},
                               {ReplayData::kMusicOffset, 22},
                               {ReplayData::kSidesOffset + ReplayData::kSideFighter, 2},
                               {kSide1 + ReplayData::kSideFighter, 4},
                               {kSide1 + ReplayData::kSideComputer, kComputerLevel + 1},
                               {ReplayData::kHeaderOffset + GAME_CReplayHeader::kVersion, 3},
                               {ReplayData::kRoundBlocksOffset + ReplayData::kSeedAOffset, 1234567},
                               {ReplayData::kRoundBlocksOffset + ReplayData::kSeedBOffset, 7654321},
                               // Frames recorded: fast play stops 10 short of the count.
                               {ReplayData::kRoundBlocksOffset + ReplayData::kFrameCountOffset, 9000}};
  for (const auto& [at, value] : words) std::memcpy(record.data() + at, &value, 4);
  SaveDataChecksum(record.data() + ReplayData::kHeaderOffset, ReplayData::kHeaderSize, 1);
  SaveDataChecksum(record.data(), ReplayData::kFileSize, 1);
  return record;
}

std::string PlaybackScript(bool withControls) {
  return ThroughTheMenuToVersus("a", kMenuPresses + 2000, 40, kMenuPresses, VersusSides::kAgainstTheComputer) +
         (withControls ? kControls : "sync\n");
}

// What one playback showed: each battle frame's hash, the program frames while the battle
// ran and the playback states seen.
struct PlaybackWatch {
  std::vector<uint64_t> hashes;
  uint32_t battleProgramFrames = 0;
  uint32_t pausedFrames = 0;
  bool stepSeen = false, fastSeen = false;
  static void Observe(void* context, uint32_t frame, uint64_t hash) {
    auto* w = static_cast<PlaybackWatch*>(context);
    if (frame == 0) w->hashes.clear();
    w->hashes.push_back(hash);
  }
  void AfterFrame() {
    if (hashes.empty()) return;
    ++battleProgramFrames;
    const uint32_t state = GetReplayData()->GetPlaybackState();
    pausedFrames += state == ReplayData::kPlaybackPaused;
    stepSeen = stepSeen || state == ReplayData::kSingleStep;
    fastSeen = fastSeen || state == ReplayData::kFastPlay;
  }
};

class ReplayControlsRunTest : public PadScriptRunTest {
 protected:
  void SetUp() override {
    PadScriptRunTest::SetUp();
    Put("still.rec", StandingRecord());
  }
  void TearDown() override {
    BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
    ::unsetenv("KS_REPLAY_PLAY");
    PadScriptRunTest::TearDown();
  }
  // Plays the record to the battle's end.
  void Play(bool withControls, PlaybackWatch* watch) {
    BATTLE_CHashLog::GetInstance()->SetObserver(&PlaybackWatch::Observe, watch);
    ::setenv("KS_REPLAY_PLAY", PathOf("still.rec").c_str(), 1);
    Boot(PlaybackScript(withControls));
    if (HasFatalFailure()) return;
    bool battle = false;
    std::string scenes;
    for (uint32_t frame = 0; frame < kPlaybackMaxFrames; ++frame) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app_->MainLoop(), 0);
      watch->AfterFrame();
      const std::string scene = Scene();
      if (!scene.empty() && scenes.find(scene) == std::string::npos) scenes += scene + " ";
      battle = battle || scene == "Battle";
      if (battle && scene != "Battle") break;
    }
    ASSERT_TRUE(battle) << "the playback never started; screens seen: " << scenes;
    EXPECT_NE(Scene(), "Battle") << "the playback did not end";
    BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
    GAME_Shutdown();
    app_ = nullptr;
    host::script::Reset();
  }
};

TEST_F(ReplayControlsRunTest, PauseStepsAndFastPlayFollowThePad) {
  PlaybackWatch watch;
  Play(true, &watch);
  ASSERT_FALSE(HasFailure());
  ASSERT_GT(watch.hashes.size(), size_t(30 * 60)) << "the 30-second round ran to its end";
  // Paused from battle frame 100 to 220 but for the two steps.
  EXPECT_GE(watch.pausedFrames, 100u);
  EXPECT_LE(watch.pausedFrames, 120u);
  EXPECT_TRUE(watch.stepSeen);
  EXPECT_TRUE(watch.fastSeen);
  // Each program frame runs one battle step, none while paused and two in fast play
  // (about 300 frames of it, but the last 10 of a round).
  const int64_t extra = int64_t(watch.hashes.size()) - 1 - (int64_t(watch.battleProgramFrames) - watch.pausedFrames);
  EXPECT_GT(extra, 250);
  EXPECT_LE(extra, 300);
}

class ReplayOverlayScreenTest : public ScreenShotTest {};

TEST_F(ReplayOverlayScreenTest, APausedPlaybackShowsItsControls) {
  Put("still.rec", StandingRecord());
  ::setenv("KS_REPLAY_PLAY", PathOf("still.rec").c_str(), 1);
  PngPicture picture;
  PlaybackWatch watch;
  BATTLE_CHashLog::GetInstance()->SetObserver(&PlaybackWatch::Observe, &watch, false);
  Shoot(
      PlaybackScript(true),
      [&] {
        return !watch.hashes.empty() && host::script::PadScriptFrame() >= 130 &&
               GetReplayData()->GetPlaybackState() == ReplayData::kPlaybackPaused;
      },
      "overlay.png", &picture, [] { BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr); },
      // Drawn from the pause; the boot, the menus, the load and the playback before are
      // only built.
      [&] { return !watch.hashes.empty() && host::script::PadScriptFrame() >= 100; });
  BATTLE_CHashLog::GetInstance()->SetObserver(nullptr, nullptr);
  ::unsetenv("KS_REPLAY_PLAY");
  ASSERT_FALSE(HasFailure());
  ExpectLikeExpectedPicture(ShrinkPicture(picture, {0, 0, picture.width, picture.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/replay_overlay_paused.png", 3.0);
}

}  // namespace
