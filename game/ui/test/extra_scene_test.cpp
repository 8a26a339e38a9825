// The extra-battle interlude: which stage and music it loads (by the story's interlude
// selector), how it starts the battle's load behind it and waits for the load's file list,
// when a skip counts, that the end of the camera motion ends it through layer 1's fade,
// and which scene follows by game mode (the battle whenever its load runs).
#include <string>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/battle_content.h"
#include "Scene/Battle/battle_factory.h"
#include "Scene/Battle/battle_load_task.h"
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/music_table.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/scene_adv.h"
#include "game/ui/extra_scene.h"
#include "game/ui/test/match_screen_fixture.h"
#include "game/ui/vs_info_state.h"

namespace {

class ExtraSceneTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    MatchScreenTest::SetUp();
    for (int pad = 0; pad < 2; ++pad)
      savedBattleKeys_[pad] = system_->battleKey[pad], system_->battleKey[pad] = &battleKeys_[pad];
    GAME_GetGameWork().GameMode = kModeArcade;
    GAME_GetGameWork().ControllingPad = 0;
    GAME_GetGameWork().BattleCameraWord = 0;
    GAME_CAdvModeInfo::GetInstance()->extraStage = 0;
  }
  void TearDown() override {
    for (int pad = 0; pad < 2; ++pad) system_->battleKey[pad] = savedBattleKeys_[pad];
    GAME_GetGameWork().GameMode = kModeArcade;
    GAME_GetGameWork().BattleCameraWord = 0;
    GAME_CAdvModeInfo::GetInstance()->extraStage = 0;
    BATTLE_CCamera::GetInstance()->flags = 0;
    MatchScreenTest::TearDown();
  }
  SCENE_CExtra* AddExtra() {
    SCENE_CExtraFactory factory;
    return static_cast<SCENE_CExtra*>(app_.TaskList().AddTask(&factory, SCENE_CBase::kPriority));
  }
  // A scene in its frame phase with a camera motion running.
  SCENE_CExtra* Running() {
    SCENE_CExtra* scene = AddExtra();
    scene->phase = 8;
    BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
    camera->motionId = BATTLE_CCamera::kNoMotion;
    camera->motionFrame = 0;
    camera->motionLength = 10000;
    camera->flags |= BATTLE_CCamera::kMotionPlaying;
    GAME_GetGameWork().BattleCameraWord = 1;
    return scene;
  }
  // What the leave step of a scene created now leads to, with or without a battle load.
  std::string Follower(bool withLoad = false) {
    app_.TaskList().DeleteAll();
    if (withLoad) {
      SCENE_CLoadTask_Factory factory;
      app_.TaskList().AddTask(&factory, BATTLE_CLoadTask::kPriority);
    }
    VX_TaskNode* next = NextSceneOf<SCENE_CExtraFactory>();
    if (!next) return "none";
    if (dynamic_cast<SCENE_CBattle*>(next)) return "battle";
    if (dynamic_cast<SCENE_CAdv*>(next)) return "adventure";
    return "other";
  }
  void PressBattleKey(int pad, uint32_t mask) {
    for (MatchScreenKeys& k : battleKeys_) k.pressedMask = 0;
    battleKeys_[pad].pressedMask = mask;
  }

  MatchScreenKeys battleKeys_[2];
  GAME_KeyControler* savedBattleKeys_[2] = {};
};

// The stage and music tables name the interlude's packs.
TEST_F(ExtraSceneTest, TheInterludeStagesAndMusicHaveTheirPacks) {
  struct Case {
    int32_t stage;
    const char* model;
    const char* images;
  } const cases[] = {{13, "1_0/bg_gate_open.pac", "1_0/bg_gate_open_img.pac"},
                     {18, "1_5/bg_monolis_fall.pac", "1_5/bg_monolis_fall_img.pac"},
                     {32, "1_5_vr/bg_gate_open_2.pac", "1_5_vr/bg_gate_open_2_img.pac"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(battle_content::FindStage(c.stage)->model, c.model);
    EXPECT_STREQ(battle_content::FindStage(c.stage)->images, c.images);
  }
  EXPECT_STREQ(GAME_MusicTable(38), "41_horror.pac");
}

// Story mode loads its stage at once (no battle load): 13, or 18 and 32 by the selector.
TEST_F(ExtraSceneTest, StoryModeChoosesItsStageByTheInterludeSelector) {
  GAME_GetGameWork().GameMode = kModeStory;
  const int32_t expected[] = {13, 18, 32, 13};
  for (int32_t selector = 0; selector < 4; ++selector) {
    GAME_CAdvModeInfo::GetInstance()->extraStage = selector;
    SCENE_CExtra* scene = AddExtra();
    scene->QueueLoads();
    EXPECT_EQ(scene->stageId, expected[selector]) << selector;
    EXPECT_EQ(scene->musicId, 38);
    EXPECT_EQ(scene->phase, 1u) << "advanced";
    EXPECT_EQ(GAME_GetGameWork().SceneId, 16u);
    EXPECT_EQ(FindBattleLoad(), nullptr) << "the story starts no battle load";
    scene->Kill();
  }
}

// Outside story mode the first call starts the battle's stage load, held back; the
// interlude's own packs are asked for once the load has listed its files (state 2).
TEST_F(ExtraSceneTest, OutsideStoryTheBattleLoadStartsFirstAndIsWaitedFor) {
  SCENE_CExtra* scene = AddExtra();
  scene->QueueLoads();
  BATTLE_CLoadTask* load = FindBattleLoad();
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->state, uint32_t(BATTLE_CLoadTask::kStartRequested));
  EXPECT_EQ(load->mode, uint32_t(BATTLE_CLoadTask::kStageSet));
  EXPECT_EQ(load->readEnabled, 0u);
  EXPECT_EQ(scene->loaderStarted, 1u);
  EXPECT_EQ(scene->phase, 0u);
  scene->QueueLoads();
  EXPECT_EQ(scene->phase, 0u) << "the load has not listed its files";
  load->state = BATTLE_CLoadTask::kLoading;
  scene->QueueLoads();
  EXPECT_EQ(scene->phase, 1u);
  EXPECT_EQ(scene->stageId, 18);
  EXPECT_EQ(scene->musicId, 38);
  EXPECT_EQ(FindBattleLoad(), load) << "one load only";
}

// A load that failed while listing never reaches state 2: the interlude goes on and the
// battle reports the failure.
TEST_F(ExtraSceneTest, AFailedBattleLoadDoesNotHoldTheInterlude) {
  SCENE_CExtra* scene = AddExtra();
  scene->QueueLoads();
  FindBattleLoad()->state = BATTLE_CLoadTask::kFailed;
  scene->QueueLoads();
  EXPECT_EQ(scene->phase, 1u);
}

// A menu key of a person counts only once the battle's files are in; then the interlude
// fades layer 1 out and ends when the fade is over.
TEST_F(ExtraSceneTest, ASkipBeforeTheBattleLoadIsInIsIgnored) {
  SCENE_CExtra* scene = Running();
  scene->loaderStarted = 1;
  SCENE_CLoadTask_Factory factory;
  auto* load = static_cast<BATTLE_CLoadTask*>(app_.TaskList().AddTask(&factory, BATTLE_CLoadTask::kPriority));
  load->state = BATTLE_CLoadTask::kLoading;
  Press(0, kConfirmKey);
  scene->Frame();
  EXPECT_EQ(scene->leaving, 0u) << "the load is still reading";
  Press(1, kConfirmKey);
  load->state = BATTLE_CLoadTask::kDone;
  scene->Frame();
  EXPECT_EQ(scene->leaving, 0u) << "side 1 is the computer's";
  Press(0, kStartKey);
  scene->Frame();
  EXPECT_EQ(scene->leaving, 1u);
  EXPECT_EQ(scene->phase, 8u);
  Release();
  // Without the fade controller's layers the fade counts as over at once.
  scene->Frame();
  EXPECT_EQ(scene->phase, 9u);
  EXPECT_EQ(GAME_GetGameWork().BattleCameraWord, 0u);
  EXPECT_EQ(BATTLE_CCamera::GetInstance()->flags & BATTLE_CCamera::kMotionPlaying, 0u);
}

// In story mode buttons 1 and 2 (confirm, cancel) of the controlling pad skip; the menu
// keys of the sides do not.
TEST_F(ExtraSceneTest, StoryModeSkipsOnTheControllingPadsButtonsOneAndTwo) {
  GAME_GetGameWork().GameMode = kModeStory;
  for (uint32_t mask : {kKeyConfirm, kKeyCancel}) {
    SCENE_CExtra* scene = Running();
    Press(0, kStartKey);
    PressBattleKey(1, mask);
    scene->Frame();
    EXPECT_EQ(scene->leaving, 0u) << "pad 1 does not control the story";
    PressBattleKey(0, mask);
    scene->Frame();
    EXPECT_EQ(scene->leaving, 1u) << mask;
    PressBattleKey(0, 0);
    scene->Kill();
  }
}

// The end of the camera motion ends the interlude; a stage without a motion ends it on the
// first frame.
TEST_F(ExtraSceneTest, TheEndOfTheCameraMotionEndsTheInterlude) {
  SCENE_CExtra* scene = Running();
  scene->Frame();
  EXPECT_EQ(scene->leaving, 0u);
  BATTLE_CCamera::GetInstance()->motionLength = 0;
  BATTLE_CCamera::GetInstance()->motionFrame = 1;
  scene->Frame();  // the camera finds its motion over
  scene->Frame();
  EXPECT_EQ(scene->leaving, 1u);
  scene->Frame();
  EXPECT_EQ(scene->phase, 9u);
}

// Without a stage (its packs missing) there is no camera motion: the build lets the held
// back load read, and the first frame starts the closing fade.
TEST_F(ExtraSceneTest, WithoutACameraMotionTheFirstFrameCloses) {
  SCENE_CExtra* scene = AddExtra();
  SCENE_CLoadTask_Factory factory;
  auto* load = static_cast<BATTLE_CLoadTask*>(app_.TaskList().AddTask(&factory, BATTLE_CLoadTask::kPriority));
  load->state = BATTLE_CLoadTask::kLoading;
  load->readEnabled = 0;
  scene->phase = 7;
  scene->Build();
  EXPECT_EQ(scene->phase, 8u);
  EXPECT_EQ(load->readEnabled, 1u);
  EXPECT_EQ(BATTLE_CCamera::GetInstance()->flags & BATTLE_CCamera::kMotionPlaying, 0u);
  EXPECT_EQ(GAME_GetGameWork().BattleCameraWord, 0u);
  scene->Frame();
  EXPECT_EQ(scene->leaving, 1u);
}

// Arcade leads to the battle, story to the adventure; in other modes the battle follows
// whenever its load runs, and nothing otherwise.
TEST_F(ExtraSceneTest, TheNextSceneByGameMode) {
  EXPECT_EQ(Follower(), "battle");
  GAME_GetGameWork().GameMode = kModeStory;
  EXPECT_EQ(Follower(), "adventure");
  GAME_GetGameWork().GameMode = kModeScoreAttack;
  EXPECT_EQ(Follower(), "none");
  EXPECT_EQ(Follower(true), "battle") << "the load would be orphaned";
}

}  // namespace
