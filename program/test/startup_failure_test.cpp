#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "host/app/window.h"
#include "program/test/program_run_fixture.h"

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
// exactly the failing step and the program exits on its own with status 1, also when the
// step runs after the main loop started.
class StartupFailureTest : public ProgramRunTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(StartupFailureTest, EndsWithTheStepsNameAndNothingElse) {
  const Failure& f = GetParam();
  if (f.removed) std::filesystem::remove(PathOf(f.removed));
  if (f.truncated) std::filesystem::resize_file(PathOf(f.truncated), 100);

  int status = Run(f.environment);
  ASSERT_TRUE(WIFEXITED(status)) << f.step;
  EXPECT_EQ(WEXITSTATUS(status), 1) << f.step << " (124: did not end by itself)";

  const std::string text = Log();
  const std::string step = std::string(f.step) + "\n";
  ASSERT_GE(text.size(), step.size()) << f.step << ": " << text;
  EXPECT_EQ(text.substr(text.size() - step.size()), step) << text;
  EXPECT_TRUE(text.size() == step.size() || text[text.size() - step.size() - 1] == '\n') << text;
  for (const char* other : kSteps) {
    if (std::string(f.step) == other) continue;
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

// Without the data folder the log names the folder and where it was looked for, before any
// step fails for want of a pack; the program exits with status 1.
using DataFolderTest = ProgramRunTest;

TEST_F(DataFolderTest, AMissingDataFolderIsNamedBeforeAnyStepFails) {
  std::filesystem::remove_all(PathOf("data"));
  const int status = Run("");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "124: did not end by itself";
  const std::string log = Log();
  EXPECT_EQ(log, "data/: the game's data folder cannot be found in " + std::filesystem::canonical(root_).string() +
                     "\n");
}

}  // namespace

namespace {

using NoDisplayRunTest = ProgramRunTest;

// No display and no SDL_VIDEODRIVER asked for: the program says so, names the setting that
// runs it headless, and exits 1 at once instead of running on unseen.
TEST_F(NoDisplayRunTest, WithoutADisplayItSaysSoNamesTheHeadlessSettingAndExits) {
  const std::string command = "cd '" + root_ + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " +
                              "SDL_AUDIODRIVER=dummy XDG_DOCUMENTS_DIR='" + root_ + "/documents' timeout 120 '" +
                              KS_PROGRAM + "' > out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "(124: it ran on until stopped)";
  const std::string reason = std::string(host::kNoDisplay) + "\n";
  EXPECT_EQ(Log(), reason + "InitApplication\n");
  EXPECT_NE(Read("out.txt").find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << Read("out.txt");
}

}  // namespace
