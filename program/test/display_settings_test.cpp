#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

constexpr const char* kConfig = "documents/TORVANE/KSVRX/Config/DisplaySetting.cfg";

std::string Settings(const std::string& resolution) {
  return ":WindowResolutionWidth\n" + resolution + "\n:WindowResolutionHeight\n" + resolution +
         "\n:FullscreenResolutionWidth\n" + resolution + "\n:FullscreenResolutionHeight\n" + resolution +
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
  std::ofstream(PathOf(kConfig)) << Settings(resolution);

  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Read(kConfig), ":WindowResolutionWidth\n1280\n:WindowResolutionHeight\n768\n"
                           ":FullscreenResolutionWidth\n1280\n:FullscreenResolutionHeight\n768\n" +
                               Settings(resolution).substr(Settings(resolution).find(":DisplayFPS")));
  const std::string pair = resolution + " x " + resolution;
  EXPECT_EQ(Log(), PathOf(kConfig) + ": the window resolution " + pair + " and the full-screen resolution " +
                       pair + " cannot be shown; 1280 x 768 is used\n");

  std::filesystem::remove(PathOf("assert.txt"));
  EXPECT_EQ(Run("", 30), 0);
  EXPECT_EQ(Log(), "") << "the corrected file starts cleanly";
}

INSTANTIATE_TEST_SUITE_P(Each, DisplaySettingsTest, ::testing::Values("0", "-1", "40000"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return info.param[0] == '-' ? std::string("minus1") : std::string("w") + info.param;
                         });

}  // namespace
