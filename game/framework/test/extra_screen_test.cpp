// The extra-battle interlude in the booted program on the real renderer: a scripted pad
// walks to a versus battle, and the interlude takes the VS screen's place before that
// screen starts the battle's load (the ending that leads to it in an arcade run is not
// there yet). The interlude shows stage 18 (the kit's "1_5/bg_monolis_fall", a red wall)
// under its camera sweep while the battle loads behind it, then the battle follows: after
// the whole sweep when nobody presses anything, early on a person's key once the battle's
// files are in. Without a working offscreen GL the tests are skipped.
#include <gtest/gtest.h>

#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/battle_scene.h"
#include "game/framework/game_work.h"
#include "game/framework/test/menu_walk_script.h"
#include "game/framework/test/screen_shot_fixture.h"
#include "game/ui/extra_scene.h"
#include "game/ui/vs_info_scene.h"
#include "game/ui/vs_info_state.h"

namespace {

constexpr uint32_t kFramePhase = 8;
// The camera motion's frame shown: the sweep is halfway across the stage.
constexpr int32_t kShownMotionFrame = 90;
// The kit's interlude sweep lasts 180 frames.
constexpr uint32_t kSweepFrames = 180;
constexpr uint32_t kAfterSelect = 200;

class ExtraScreenTest : public ScreenShotTest {
 protected:
  template <typename T>
  static T* Find() {
    VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
    for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
      if (n->VX_TaskNode::state != VX_TaskNode::kDead)
        if (auto* t = dynamic_cast<T*>(n)) return t;
    return nullptr;
  }
  // Once the VS screen is created: ends it before it asks for the battle's load and
  // creates the interlude instead. Then counts the interlude's running frames.
  void Watch() {
    if (!injected_) {
      SCENE_CVSInfo* vs = Find<SCENE_CVSInfo>();
      if (!vs) return;
      EXPECT_EQ(vs->battleLoadStarted, 0u) << "the VS screen started the battle's load first";
      EXPECT_EQ(FindBattleLoad(), nullptr);
      vs->Kill();
      SCENE_CExtraFactory factory;
      GAME_GetPlatformManager()->application->TaskList().AddTask(&factory, SCENE_CBase::kPriority);
      injected_ = true;
      return;
    }
    const SCENE_CExtra* extra = Find<SCENE_CExtra>();
    if (extra && extra->phase == kFramePhase) {
      ++extraFrames_;
      stageId_ = extra->stageId;
      if (const BATTLE_CLoadTask* load = FindBattleLoad()) loadState_ = load->state;
    }
    const SCENE_CBattle* battle = Find<SCENE_CBattle>();
    if (battle && !battleSeen_) {
      battleSeen_ = true;
      extraGone_ = !extra;
    }
  }
  // Runs the versus walk (buttons pressed every 40 frames after the character select when
  // given) until the battle scene exists.
  void RunToTheBattle(const std::string& buttons) {
    const uint32_t afterSelect = buttons.empty() ? kAfterSelect : 0xFFFFFFFFu;
    PngPicture picture;
    Shoot(ThroughTheMenuToVersus(buttons.empty() ? "a" : buttons, 4000, 40, afterSelect),
          [&] {
            Watch();
            return battleSeen_;
          },
          "extra_battle.png", &picture);
  }

  bool injected_ = false;
  bool battleSeen_ = false;
  bool extraGone_ = false;
  uint32_t extraFrames_ = 0;
  uint32_t loadState_ = 0;
  int32_t stageId_ = -1;
};

// Halfway through the sweep the red wall of the interlude's stage fills much of the
// screen, the sample stage's blue wall nowhere; the picture matches the expected one,
// shrunk by 8, within a small mean difference (KS_WRITE_EXPECTED=1 writes it instead).
TEST_F(ExtraScreenTest, TheInterludeShowsItsStageUnderTheCameraSweep) {
  PngPicture picture;
  Shoot(ThroughTheMenuToVersus("a", 4000, 40, kAfterSelect),
        [&] {
          Watch();
          const SCENE_CExtra* extra = Find<SCENE_CExtra>();
          return extra && extra->phase == kFramePhase &&
                 BATTLE_CCamera::GetInstance()->motionFrame >= kShownMotionFrame;
        },
        "extra_interlude.png", &picture);
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 768u);
  EXPECT_EQ(stageId_, 18);
  const PngRegion whole = {0, 0, 1280, 768};
  EXPECT_GT(PixelsNear(picture, whole, 0x7A2E2A, 40), 1280u * 768u / 10) << "the interlude's wall is not shown";
  EXPECT_EQ(PixelsNear(picture, whole, 0x304C78, 12), 0u) << "the sample stage's wall is shown";
  ExpectLikeExpectedPicture(ShrinkPicture(picture, whole, 8), std::string(KS_TEST_SOURCE_DIR) + "/data/extra_interlude.png",
                            3.0);
}

// Nobody presses anything: the whole sweep plays, the battle's files come in behind it,
// and the battle follows the interlude.
TEST_F(ExtraScreenTest, TheBattleFollowsTheWholeSweep) {
  RunToTheBattle("");
  EXPECT_TRUE(extraGone_);
  EXPECT_EQ(loadState_, uint32_t(BATTLE_CLoadTask::kDone)) << "the battle's files came in during the sweep";
  EXPECT_GE(extraFrames_, kSweepFrames);
  EXPECT_LT(extraFrames_, kSweepFrames + 40) << "the closing fade lasts 20 frames";
}

// A person's key once the battle's files are in ends the interlude early.
TEST_F(ExtraScreenTest, APersonsKeyEndsTheInterludeEarly) {
  RunToTheBattle("a");
  EXPECT_TRUE(extraGone_);
  EXPECT_GT(extraFrames_, 0u);
  EXPECT_LT(extraFrames_, kSweepFrames);
}

}  // namespace
