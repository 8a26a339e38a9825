#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/test/temp_folder.h"
#include "engine/render/device_renderer.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_main.h"
#include "game/framework/mode_controller.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/png_fixture.h"
#include "game/ui/title_loop.h"
#include "host/app/window.h"
#include "tools/kit/sample_data.h"

namespace {

template <typename T>
T* FindTask(VX_TaskList& tasks) {
  for (VX_TaskNode* n = tasks.First(); n; n = VX_TaskList::Next(n))
    if (auto* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

// Runs the main loop for the given number of frames.
void RunFrames(VXWin_CApplication* app, uint32_t frames) {
  host::QuitAfterIdlePasses(frames);
  EXPECT_EQ(app->MainLoop(), 0);
}

// The whole program booted on the kit's sample data in a temporary working folder, with
// the user's documents folder inside it.
class BootTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    setenv("XDG_DOCUMENTS_DIR", PathOf("documents").c_str(), 1);
    ASSERT_TRUE(kit::WriteSampleData(root_));
  }
  void TearDown() override {
    ASSERT_EQ(chdir(previous_), 0);
    TempFolderTest::TearDown();
  }

  char previous_[4096];
};

TEST_F(BootTest, BootsThroughEveryStepToTheTitleAndDrawsIt) {
  ASSERT_EQ(GAME_Startup(0), 1);
  VXWin_CApplication* app = GAME_GetPlatformManager()->application;
  RunFrames(app, 120);

  VX_TaskList& tasks = app->TaskList();
  SCENE_CTitleLoop* title = FindTask<SCENE_CTitleLoop>(tasks);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->phase, 8u);
  EXPECT_NE(FindTask<GAME_CConsumerControllerTask>(tasks), nullptr);
  // The preload task is gone and freed the story slots; slot 31 never held a pack.
  EXPECT_EQ(tasks.Find(VX_TaskSerchEngine_PriorityEqual(0x8000000)), title);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(31), nullptr);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(13), nullptr);

  // Half-way through a 20-frame fade to black the title shows dimmed.
  GAME_FadeOut(20);
  RunFrames(app, 10);
  VXSTEAM_CRenderer* renderer = VXSTEAM_CRenderer::Get();
  const std::string shot = PathOf("title.png");
  ASSERT_EQ(renderer->GetDevice()->SaveSurfaceToPng(renderer->OffscreenTarget(), shot), host::gfx::Result::Ok);
  GAME_Shutdown();

  PngPicture taken, expected;
  ASSERT_TRUE(ReadPng(shot, &taken));
  ASSERT_TRUE(ReadPng((std::filesystem::path(__FILE__).parent_path() / "data/title_fade.png").string(), &expected));
  EXPECT_LT(MeanColourDifference(taken, expected), 0.5);
}

}  // namespace
