#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"

namespace {

constexpr const char* kConfig = "documents/TORVANE/KSVRX/Config/DisplaySetting.cfg";

std::string Settings(const std::string& width, const std::string& height) {
  return ":WindowResolutionWidth\n" + width + "\n:WindowResolutionHeight\n" + height +
         "\n:FullscreenResolutionWidth\n" + width + "\n:FullscreenResolutionHeight\n" + height +
         "\n:DisplayFPS\n# 1 = show , 0 = hide\n0\n:LightBloom\n# 0 = on , 1 = off\n0\n"
         ":AntiAliasing\n# 0 = x4 , 1 = x2 , 2 = off\n2\n:FullScreen\n# 0 = fullscreen , 1 = window\n1\n"
         ":AspectRatioFixed\n# 0 = full, 1 = aspect ratio fixed\n1\n";
}

// A display configuration with a resolution the device refuses starts on the default
// resolution, says so, and is rewritten, so the next start is clean.
class DisplaySettingsTest : public ProgramRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DisplaySettingsTest, ARefusedResolutionStartsOnTheDefaultAndTheFileIsRewritten) {
  const std::string resolution = GetParam();
  std::filesystem::create_directories(std::filesystem::path(PathOf(kConfig)).parent_path());
  const std::string settings = Settings(resolution, resolution);
  std::ofstream(PathOf(kConfig)) << settings;

  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Read(kConfig), ":WindowResolutionWidth\n1280\n:WindowResolutionHeight\n768\n"
                           ":FullscreenResolutionWidth\n1280\n:FullscreenResolutionHeight\n768\n" +
                               settings.substr(settings.find(":DisplayFPS")));
  const std::string pair = resolution + " x " + resolution;
  EXPECT_EQ(Log(), PathOf(kConfig) + ": the window resolution " + pair + " and the full-screen resolution " +
                       pair + " cannot be shown; 1280 x 768 is used\n");

  std::filesystem::remove(PathOf("assert.txt"));
  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Log(), "") << "the corrected file starts cleanly";
}

// The battle does not depend on the window's shape: two machines whose windows differ (here
// 1280 x 720 and 1280 x 768) fight a seeded battle alike, frame for frame. On the offscreen
// renderer, whose engine camera takes its shape from the window's.
class DisplayShapeTest : public ProgramRunTest {};

TEST_F(DisplayShapeTest, TwoWindowShapesFightTheSameBattle) {
  std::filesystem::create_directories(std::filesystem::path(PathOf(kConfig)).parent_path());
  std::ofstream(PathOf("walk.txt")) << ThroughTheMenuToVersus("a", 2400) << "sync\n"
                                    << Taps("right", 8, 20) << Taps("x", 20, 60);
  std::vector<std::string> logs;
  for (const char* height : {"720", "768"}) {
    std::ofstream(PathOf(kConfig)) << Settings("1280", height);
    EXPECT_EQ(Run("KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt", 2400), 0);
    EXPECT_EQ(Log(), "");
    logs.push_back(Read("hashes.txt"));
  }
  const size_t common = std::min(logs[0].size(), logs[1].size());
  ASSERT_GT(std::count(logs[0].begin(), logs[0].begin() + long(common), '\n'), 300) << "too short a battle";
  EXPECT_EQ(logs[0].substr(0, common), logs[1].substr(0, common));
}

// A first run on a software rasterizer (the offscreen driver's llvmpipe) writes its settings
// with anti-aliasing off; a first run without a device keeps the four samples; a file already
// there is never changed, its four samples kept.
class FirstRunDisplayTest : public ProgramRunTest {
 protected:
  std::string AntiAliasingWritten() const {
    const std::string text = Read(kConfig);
    const std::string key = ":AntiAliasing\n# 0 = x4 , 1 = x2 , 2 = off\n";
    const size_t at = text.find(key);
    return at == std::string::npos ? "none" : text.substr(at + key.size(), 1);
  }
};

TEST_F(FirstRunDisplayTest, ASoftwareDeviceStartsWithoutAntiAliasingUnlessTheFileSaysOtherwise) {
  if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(AntiAliasingWritten(), "2") << "first run on llvmpipe";

  std::string chosen = Settings("1280", "768");
  chosen.replace(chosen.find("2\n:FullScreen"), 1, "0");
  std::ofstream(PathOf(kConfig)) << chosen;
  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Read(kConfig), chosen) << "a person's choice is kept";

  std::filesystem::remove(PathOf(kConfig));
  EXPECT_EQ(Run("KS_RENDERER=null", 30), 0);
  EXPECT_EQ(AntiAliasingWritten(), "0") << "no device: the defaults as they are";
}

INSTANTIATE_TEST_SUITE_P(Each, DisplaySettingsTest, ::testing::Values("0", "-1", "40000"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return info.param[0] == '-' ? std::string("minus1") : std::string("w") + info.param;
                         });

}  // namespace
