/*
 * Drives SCENE_CBase by hand, one Update per frame, and checks what it leaves in the shared game
 * work. A recording scene notes the phase and the top mode lock inside the hooks it overrides, so
 * that whole sequences can be compared. Further tests take the file error path, the frame rate
 * text and the release of a scene's resources. The queues, tables and camera are shared objects
 * that outlive a test, so their state is set beforehand or cleared at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_camera.h"
#include "engine/asset/cell_font.h"
#include "engine/asset/font.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/render/text_queue.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_base.h"
#include "game/framework/scene_resources.h"

namespace {

// A scene that finishes every phase at once and records what it saw.
class RecordingScene : public SCENE_CBase {
 public:
  void RequestLoads() override { Note(); }
  void WaitLoads() override { Note(); }
  void Build() override { Note(); }
  void Frame() override {
    Note();
    if (++frames == 3) NextPhase();
  }
  void Leave() override { Note(); }

  // Records the phase before advancing it, so the list holds the phase each hook ran in. Phase 8
  // is left out of the automatic step because Frame has to repeat there and moves on by itself on
  // its third call.
  void Note() {
    phases.push_back(phase);
    locks.push_back(GAME_GetGameWork().TopModeLock);
    if (phase != 8) NextPhase();
  }

  std::vector<uint32_t> phases, locks;
  int frames = 0;
};

struct ChildTask : VX_TaskNode {
  uint32_t Update() override {
    ++*runs;
    return 0;
  }
  int* runs = nullptr;
};

class SceneBaseTest : public ::testing::Test {
 protected:
  // The tests below change the error code, the reload state and the frame rate switch, so each
  // test starts by putting them back.
  void SetUp() override {
    VX_FileRequestQueue::Get()->Create(4);
    VX_FileRequestQueue::Get()->ErrorCode = 0;
    GAME_GetGameEnv()->ReloadState = 2;
    GAME_GetGameWork().TopModeLock = 0;
    GAME_GetGameWork().RequestedTopMode = 0;
    GAME_GetGameWork().Display.DisplayFPS = 0;
  }
};

TEST_F(SceneBaseTest, WalksThePhasesHoldingTheLockOutsideTheFramePhase) {
  RecordingScene scene;
  int childRuns = 0;
  struct ChildFactory : VX_TaskNodeFactory {
    int* runs;
    VX_TaskNode* Create() override {
      auto* c = new ChildTask;
      c->runs = runs;
      return c;
    }
  } child;
  // The factory's pointer has no initial value and is copied into the task by Create, so it is set
  // before the factory is handed over.
  child.runs = &childRuns;
  scene.children.AddTask(&child, 1);
  const uint32_t before = GAME_GetGameWork().SceneFrameCount;
  for (int i = 0; i < 14; ++i) scene.Update();
  EXPECT_EQ(scene.phases, (std::vector<uint32_t>{2, 6, 7, 8, 8, 8, 9}));
  EXPECT_EQ(scene.locks, (std::vector<uint32_t>{1, 1, 1, 0, 0, 0, 1}));
  // The child ran in the three updates of phase 8 only, although Update was called 14 times.
  EXPECT_EQ(childRuns, 3);
  EXPECT_EQ(scene.phase, 10u);
  EXPECT_EQ(GAME_GetGameWork().SceneFrameCount - before, 14u);
}

TEST_F(SceneBaseTest, AFileErrorAbandonsToTheTitleUnlessTheEnvironmentReloads) {
  VX_FileRequestQueue::Get()->ErrorCode = 1;
  GAME_GetGameEnv()->ReloadState = 1;
  RecordingScene reloading;
  for (int i = 0; i < 8; ++i) reloading.Update();
  EXPECT_EQ(reloading.phase, 8u);
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);

  GAME_GetGameEnv()->ReloadState = 2;
  RecordingScene idle;
  for (int i = 0; i < 8; ++i) idle.Update();
  // With the reload state at 2 the same error stops the scene at phase 3, frees the lock and
  // requests top mode 1, where the reloading scene went on to phase 8.
  EXPECT_EQ(idle.phase, 3u);
  EXPECT_EQ(GAME_GetGameWork().TopModeLock, 0u);
  EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 1u);
}

TEST_F(SceneBaseTest, TheFrameRateIsDrawnOnlyWhenAsked) {
  VX_TextQueue::Get()->Init(VX_TextQueue::kEntries, VX_TextQueue::kFonts);
  RecordingScene scene;
  scene.Update();
  EXPECT_EQ(VX_TextQueue::Get()->Count(), 0u);
  GAME_GetGameWork().Display.DisplayFPS = 1;
  scene.Update();
  ASSERT_EQ(VX_TextQueue::Get()->Count(), 1u);
  const VX_TextQueueEntry* entry = VX_TextQueue::Get()->Entry(0);
  EXPECT_EQ(std::strncmp(static_cast<const char*>(entry->text), "FPS ", 4), 0);
  // The text is right-aligned, so x is its right end, 8 short of 1280.
  EXPECT_FLOAT_EQ(entry->x, 1272.0f);
  EXPECT_EQ(entry->param.layer, 0x90u);
  EXPECT_EQ(entry->param.flags & kTextAlignMask, kTextAlignRight);
  VX_TextQueue::Get()->Clear();
}

TEST_F(SceneBaseTest, ReleasingASceneFreesItsSlotsAndRollsTablesBackToTheMark) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Slots 121 and 122 sit on either side of the boundary: the release keeps 5 and 121 and frees
  // 122 and 299.
  for (uint32_t n : {5u, 121u, 122u, 299u}) ASSERT_EQ(slots->Store(n, 16), 1);
  VX_FontTable& fonts = VX_FontTable::Get();
  fonts.Create(8);
  KS_CFontFactory_SystemFont factory;
  uint32_t index;
  fonts.Add(&factory, &index);
  // One font is added before the mark and two after it, so the release takes the count from 3 back
  // to 1.
  MarkResourceTables();
  fonts.Add(&factory, &index);
  fonts.Add(&factory, &index);
  BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  OBJ_CBase fighter;
  camera->SetPlayerObject(1, &fighter);
  camera->Reset(300, 40, 1400);
  camera->flags = BATTLE_CCamera::kHoldFraming;
  EXPECT_EQ(ReleaseSceneFiles(), 1);
  EXPECT_EQ(fonts.Count(), 1u);
  // The battle camera forgets the fighters and frames the stage's centre again.
  EXPECT_EQ(camera->playerObject[1], nullptr);
  EXPECT_EQ(camera->x, 0);
  EXPECT_EQ(camera->width, 1280);
  EXPECT_EQ(camera->flags, 0u);
  EXPECT_NE(slots->GetBuffer(5), nullptr);
  EXPECT_NE(slots->GetBuffer(121), nullptr);
  EXPECT_EQ(slots->GetBuffer(122), nullptr);
  EXPECT_EQ(slots->GetSize(299), 0u);
  // Slots 5 and 121 survive the release and would otherwise stay filled for later tests.
  slots->FreeAll();
  fonts.Clear();
}

}  // namespace
