// The movie libraries load behind the title's own loads, never beside the frames before
// it: those frames make their first GL calls, which wait on the dynamic loader's lock that
// the load holds. Run under ThreadSanitizer with the threaded tests, the load on its own
// thread races the title's build.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "game/framework/game_main.h"
#include "game/framework/preload_task.h"
#include "game/framework/steam_system_manager.h"
#include "game/framework/test/find_task.h"
#include "game/framework/test/sample_tree_fixture.h"
#include "game/ui/title_loop.h"
#include "host/video/ffmpeg_library.h"

namespace {

class MovieLoadOrderTest : public SampleTreeTest {
 protected:
  void SetUp() override {
    SampleTreeTest::SetUp();
    DrawWithoutAntiAliasing();
  }
  void TearDown() override {
    GAME_Shutdown();
    SampleTreeTest::TearDown();
  }
};

TEST_F(MovieLoadOrderTest, TheLibrariesLoadOnceTheTitleIsStartedAndItsMovieFindsThem) {
  ASSERT_EQ(GAME_Startup(0), 1);
  VX_TaskList& tasks = GAME_GetPlatformManager()->application->TaskList();
  // While the preload task runs no load may have started: a started load holds the
  // libraries' lock until it ends, so the question would wait and answer true.
  int frames = 0;
  for (; FindTask<VX_PreloadTask>(tasks) && frames < 600; ++frames) {
    ASSERT_FALSE(host::video::FfmpegOpen()) << "the load began before the title, at frame " << frames;
    tasks.Run();
  }
  ASSERT_LT(frames, 600) << "the preload task never ended";
  SCENE_CTitleLoop* title = FindTask<SCENE_CTitleLoop>(tasks);
  ASSERT_NE(title, nullptr);
  for (; title->phase < 8 && frames < 600; ++frames) tasks.Run();
  ASSERT_EQ(title->phase, 8u);
  EXPECT_TRUE(host::video::FfmpegOpen());
  EXPECT_NE(TitleLoop_GetMovie(), nullptr) << "the title's build did not open its movie";
}

}  // namespace
