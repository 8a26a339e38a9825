/*
 * Boots the whole program on the sample data and checks what start-up leaves behind. The order
 * test runs on the fixture's null window and graphics back ends and stops at the first frame the
 * title exists. The long test calls GAME_Startup itself, because it saves the renderer's offscreen
 * picture, and uses that one boot for the tasks, story progress, handle release and fade. Its
 * steps share the running program's singletons, so their order matters: the picture is taken last,
 * just before the shut-down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/asset/model_tables.h"
#include "engine/core/application.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/handle_pool.h"
#include "engine/render/device_renderer.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_main.h"
#include "game/framework/mode_controller.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/save_sequence.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/booted_program_fixture.h"
#include "game/framework/test/png_fixture.h"
#include "game/framework/test/find_task.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_script.h"
#include "game/online/achievement_unlocker.h"
#include "game/ui/etc_manager.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"
#include "tools/kit/event_packs.h"

namespace {

// Runs the main loop for the given number of frames.
void RunFrames(VXWin_CApplication* app, uint32_t frames) {
  // Must be set before each MainLoop call, since it is what ends the loop after this many passes.
  host::QuitAfterIdlePasses(frames);
  EXPECT_EQ(app->MainLoop(), 0);
}

using BootTest = SampleTreeTest;
using BootOrderTest = BootedProgramTest;

// The title's packs are read beside the common packs: the title starts with them in their
// slots, after the save's start-up load, and is built from them.
TEST_F(BootOrderTest, TheTitleStartsWithItsPacksReadAhead) {
  Boot();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // RunUntil tests the condition before each frame, so this stops as soon as the task is listed,
  // while its phase is still low enough for the next check.
  ASSERT_TRUE(RunUntil([&] { return FindTask<SCENE_CTitleLoop>() != nullptr; }));
  EXPECT_LT(FindTask<SCENE_CTitleLoop>()->phase, 2u) << "the title has asked for nothing yet";
  EXPECT_FALSE(CSaveSequence::GetInstance()->IsBusy());
  EXPECT_NE(slots->GetBuffer(SCENE_CTitleLoop::kTitleSlot), nullptr);
  EXPECT_NE(slots->GetBuffer(SCENE_CTitleLoop::kMusicSlot), nullptr);
  ASSERT_TRUE(RunUntil([&] { return SceneRuns<SCENE_CTitleLoop>(); }));
  EXPECT_GT(UiManager()->GetScriptFile(GAME_CETCManager::kSceneLayer)->GetEntryCount(), 0u);
}

TEST_F(BootTest, BootsThroughEveryStepToTheTitleAndDrawsIt) {
  // Taken before start-up, as the check is on the increase by one and not on a total.
  const uint32_t readerStarts = VXWin_CFileReader_Thread::Get()->GetStartCount();
  ASSERT_EQ(GAME_Startup(0), 1);
  EXPECT_EQ(VXWin_CFileReader_Thread::Get()->GetStartCount(), readerStarts + 1);
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  RunFrames(app, 120);

  VX_TaskList& tasks = app->TaskList();
  SCENE_CTitleLoop* title = FindTask<SCENE_CTitleLoop>(tasks);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->phase, 8u);
  EXPECT_NE(FindTask<GAME_CConsumerControllerTask>(tasks), nullptr);
  EXPECT_NE(AchievementUnlocker::Get(), nullptr) << "made by the game-system step";
  // The preload task is gone and freed the story slots; slot 31 never held a pack.
  EXPECT_EQ(tasks.Find(VX_TaskSerchEngine_PriorityEqual(0x8000000)), title);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(31), nullptr);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(13), nullptr);

  // Start-up counted each scenario's checkpoints as its progress goal; passing one moves
  // the progress on.
  const kit::Bytes sample = kit::SampleStoryScript();
  // Counted here from the same sample script, so the expected goals follow the kit's content
  // instead of a fixed number.
  const uint32_t checkpoints = GAME_CStoryScript::CountCheckpoints(sample.data(), sample.size());
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  ASSERT_GE(checkpoints, 2u);
  EXPECT_EQ(save->goals[0], checkpoints);
  EXPECT_EQ(save->goals[19], checkpoints);
  EXPECT_EQ(save->goals[18], 0u) << "slot 31 holds no script";
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  // The bits and the saved progress are cleared together, so checkpoint 1 counts as newly passed
  // and the percentage starts from zero.
  std::memset(story->checkpointBits[0].data, 0, story->checkpointBits[0].size);
  save->Live().SetU32(kSaveProgress, 0);
  story->scenario = 0;
  story->PassCheckpoint(1);
  // Whole-number division: one checkpoint passed out of 3 would read 33.
  EXPECT_EQ(save->GetProgressPercent(0), int(100 / checkpoints));
  // Passing the same checkpoint again must not count twice, so the percentage stays.
  story->PassCheckpoint(1);
  EXPECT_EQ(save->GetProgressPercent(0), int(100 / checkpoints));
  std::memset(story->checkpointBits[0].data, 0, story->checkpointBits[0].size);
  save->Live().SetU32(kSaveProgress, 0);

  // Releasing a model-object handle resets the instance it names, ready for reuse.
  auto* instance = new VX_CModelInstance;
  ASSERT_EQ(instance->AllocMeshInsts(1), 1);
  // Any value but 0 will do, so that the reset by Release shows.
  instance->GetMeshInst(0)->state = 5;
  uint32_t tableIndex = 0;
  ASSERT_EQ(VX_ModelObjTable::Get().AddObject(instance, &tableIndex), 1);
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  const int32_t handle = pool->Alloc();
  ASSERT_GE(handle, 0);
  // The handle stores the index in the model-object table, not the instance pointer; Release has
  // to go from handle to index to instance to reset it.
  pool->Set(uint32_t(handle), &tableIndex);
  pool->MarkUsed(uint32_t(handle));
  EXPECT_EQ(pool->Release(uint32_t(handle)), 1);
  EXPECT_EQ(instance->GetMeshInst(0)->state, 0u);

  // Half-way through a 20-frame fade to black the title shows dimmed.
  GAME_FadeOut(20);
  // 10 of the fade's 20 frames, so the picture is neither fully lit nor black.
  RunFrames(app, 10);
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  const std::string shot = PathOf("title.png");
  // Saved while the device still exists; the comparison below needs only the file.
  ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
  // Shut down before the picture is compared, because the failed asserts and the skip below leave
  // the test at once.
  GAME_Shutdown();
  EXPECT_EQ(AchievementUnlocker::Get(), nullptr) << "deleted by the shut-down";

  PngPicture taken, expected;
  ASSERT_TRUE(ReadPng(shot, &taken));
  const std::string expectedPath = std::string(KS_TEST_SOURCE_DIR) + "/data/title_fade.png";
  // KS_WRITE_EXPECTED=1 writes the expected picture from this run.
  if (const char* write = std::getenv("KS_WRITE_EXPECTED"); write && std::string(write) == "1") {
    std::filesystem::copy_file(shot, expectedPath, std::filesystem::copy_options::overwrite_existing);
    // Skips instead of going on, as a picture compared with its own copy would match whatever it
    // showed.
    GTEST_SKIP() << "wrote " << expectedPath;
  }
  ASSERT_TRUE(ReadPng(expectedPath, &expected));
  // A mean over the picture, which lets small rendering differences through; a wrong fade level
  // would shift the colours all over.
  EXPECT_LT(MeanColourDifference(taken, expected), 0.5);
}

}  // namespace
