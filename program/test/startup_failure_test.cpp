#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/test/temp_folder.h"
#include "tools/kit/sample_data.h"

namespace {

const char* const kSteps[] = {"InitApplication", "InitFileReader", "InitCredit", "InitRenderer", "InitInput",
                              "InitSystemKey", "InitBattleKey", "InitInputTask", "InitNetwork", "InitSound",
                              "InitParticle", "InitFade", "InitSystemFont", "InitGameSystem"};

struct Failure {
  const char* step;
  const char* environment;  // extra variables for the run
  const char* removed;      // a sample file taken away, or null
  const char* truncated;    // a sample file cut short, or null
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.step; }

// The program run headless on the sample data with one thing broken: the error log names
// exactly the failing step and the program still exits on its own.
class StartupFailureTest : public TempFolderTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(StartupFailureTest, EndsWithTheStepsNameAndNothingElse) {
  const Failure& f = GetParam();
  ASSERT_TRUE(kit::WriteSampleData(root_));
  if (f.removed) std::filesystem::remove(PathOf(f.removed));
  if (f.truncated) std::filesystem::resize_file(PathOf(f.truncated), 100);

  std::ostringstream command;
  command << "cd '" << root_ << "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_FRAMES=600 "
          << "XDG_DOCUMENTS_DIR='" << root_ << "/documents' " << f.environment << " timeout 120 '" << KS_PROGRAM
          << "' > /dev/null 2>&1";
  int status = std::system(command.str().c_str());
  ASSERT_TRUE(WIFEXITED(status)) << f.step;
  EXPECT_NE(WEXITSTATUS(status), 124) << f.step << " did not end by itself";

  std::ifstream in(PathOf("assert.txt"));
  std::stringstream log;
  log << in.rdbuf();
  const std::string text = log.str();
  const std::string step = f.step;
  ASSERT_GE(text.size(), step.size()) << f.step << ": " << text;
  EXPECT_EQ(text.substr(text.size() - step.size()), step) << text;
  for (const char* other : kSteps) {
    if (step == other) continue;
    EXPECT_EQ(text.find(std::string(other) + "\n"), std::string::npos) << other;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailureTest,
    ::testing::Values(Failure{"InitApplication", "SDL_VIDEODRIVER=none", nullptr, nullptr},
                      Failure{"InitRenderer", "MESA_GL_VERSION_OVERRIDE=2.1", nullptr, nullptr},
                      Failure{"InitSound", "", "data/sound/se/se00.pac", nullptr},
                      Failure{"InitParticle", "", "data/particle/particle.pac", nullptr},
                      Failure{"InitFade", "", "data/etc/static_img.pac", nullptr},
                      Failure{"InitSystemFont", "", nullptr, "data/etc/font.pac"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.step); });

}  // namespace
