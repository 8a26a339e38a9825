// The extra-battle interlude in the booted program on the real renderer: a scripted pad
// walks to a versus battle, and the interlude takes the VS screen's place before that
// screen starts the battle's load, the shortest way to an interlude with a battle behind
// it. The interlude shows stage 18 (the kit's "1_5/bg_monolis_fall", a red wall)
// under its camera sweep while the battle loads behind it, then the battle follows: after
// the whole sweep when nobody presses anything, early on a person's key once the battle's
// files are in (those two without a window or graphics device). Without a working
// offscreen GL the picture is not checked.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_work.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/pad_script_run_fixture.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/ui/extra_scene.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/vs_info_state.h"

namespace {

constexpr uint32_t kExtraFramePhase = 8;
// The camera motion's frame shown: the sweep is halfway across the stage.
constexpr int32_t kShownMotionFrame = 90;
// The kit's interlude sweep lasts 180 frames.
constexpr uint32_t kSweepFrames = 180;
// The sweep's frames drawn before the one shown; the boot, the menus and the load are only
// built.
constexpr int32_t kDrawnSweepFrames = 30;
constexpr uint32_t kAfterSelect = 200;
constexpr uint32_t kExtraMaxFrames = 6000;

template <typename T>
T* FindScene() {
  VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (n->VX_TaskNode::state != VX_TaskNode::kDead)
      if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

// Called after every program frame: once the VS screen is created, ends it before it asks
// for the battle's load and creates the interlude instead; then notes what the interlude
// does until the battle scene exists.
struct InterludeWatch {
  void Step() {
    if (!injected) {
      SCENE_CVSInfo* vs = FindScene<SCENE_CVSInfo>();
      if (!vs) return;
      EXPECT_EQ(vs->battleLoadStarted, 0u) << "the VS screen started the battle's load first";
      EXPECT_EQ(FindBattleLoad(), nullptr);
      vs->Kill();
      SCENE_CExtraFactory factory;
      GAME_GetPlatformManager()->application->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
      injected = true;
      return;
    }
    const SCENE_CExtra* extra = FindScene<SCENE_CExtra>();
    if (extra && extra->phase == kExtraFramePhase) {
      ++extraFrames;
      stageId = extra->stageId;
      if (const BATTLE_CLoadTask* load = FindBattleLoad()) loadState = load->state;
    }
    if (FindScene<SCENE_CBattle>() && !battleSeen) {
      battleSeen = true;
      extraGone = !extra;
    }
  }

  bool injected = false;
  bool battleSeen = false;
  bool extraGone = false;
  uint32_t extraFrames = 0;
  uint32_t loadState = 0;
  int32_t stageId = -1;
};

// Halfway through the sweep the red wall of the interlude's stage fills much of the
// screen, the sample stage's blue wall nowhere; the picture matches the expected one,
// shrunk by 8, within a small mean difference (KS_WRITE_EXPECTED=1 writes it instead).
class InterludeScreenTest : public ScreenShotTest {};

TEST_F(InterludeScreenTest, TheInterludeShowsItsStageUnderTheCameraSweep) {
  InterludeWatch watch;
  PngPicture picture;
  Shoot(ThroughTheMenuToVersus("a", 4000, 40, kAfterSelect),
        [&] {
          watch.Step();
          const SCENE_CExtra* extra = FindScene<SCENE_CExtra>();
          return extra && extra->phase == kExtraFramePhase &&
                 BATTLE_CCamera::GetInstance()->motionFrame >= kShownMotionFrame;
        },
        "extra_interlude.png", &picture, {},
        [] {
          const SCENE_CExtra* extra = FindScene<SCENE_CExtra>();
          return extra && extra->phase == kExtraFramePhase &&
                 BATTLE_CCamera::GetInstance()->motionFrame >= kShownMotionFrame - kDrawnSweepFrames;
        });
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  EXPECT_EQ(watch.stageId, 18);
  const PngRegion whole = {0, 0, 1280, 768};
  EXPECT_GT(PixelsNear(picture, whole, 0x7A2E2A, 40), 1280u * 768u / 10) << "the interlude's wall is not shown";
  EXPECT_EQ(PixelsNear(picture, whole, 0x304C78, 12), 0u) << "the sample stage's wall is shown";
  ExpectLikeExpectedPicture(ShrinkPicture(picture, whole, 8), std::string(KS_TEST_SOURCE_DIR) + "/data/extra_interlude.png",
                            3.0);
}

// The same walk without a window or graphics device, until the battle scene exists.
class InterludeFlowTest : public PadScriptRunTest {
 protected:
  // Buttons pressed every 40 frames after the character select when given.
  void RunToTheBattle(const std::string& buttons) {
    ASSERT_NO_FATAL_FAILURE(Boot(ThroughTheMenuToVersus(buttons.empty() ? "a" : buttons, 4000, 40,
                                                        buttons.empty() ? kAfterSelect : 0xFFFFFFFFu)));
    for (uint32_t frame = 0; frame < kExtraMaxFrames && !watch_.battleSeen; ++frame) {
      host::QuitAfterIdlePasses(1);
      ASSERT_EQ(app_->MainLoop(), 0);
      watch_.Step();
    }
    ASSERT_TRUE(watch_.battleSeen);
  }

  InterludeWatch watch_;
};

// Nobody presses anything: the whole sweep plays, the battle's files come in behind it,
// and the battle follows the interlude.
TEST_F(InterludeFlowTest, TheBattleFollowsTheWholeSweep) {
  RunToTheBattle("");
  EXPECT_TRUE(watch_.extraGone);
  EXPECT_EQ(watch_.loadState, uint32_t(BATTLE_CLoadTask::kDone)) << "the battle's files came in during the sweep";
  EXPECT_GE(watch_.extraFrames, kSweepFrames);
  EXPECT_LT(watch_.extraFrames, kSweepFrames + 40) << "the closing fade lasts 20 frames";
}

// A person's key once the battle's files are in ends the interlude early.
TEST_F(InterludeFlowTest, APersonsKeyEndsTheInterludeEarly) {
  RunToTheBattle("a");
  EXPECT_TRUE(watch_.extraGone);
  EXPECT_GT(watch_.extraFrames, 0u);
  EXPECT_LT(watch_.extraFrames, kSweepFrames);
}

}  // namespace
