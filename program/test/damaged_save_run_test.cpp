#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program/test/program_run_fixture.h"

namespace {

// Headless runs played by a pad that presses up, start and confirm every 40 frames, as a
// person who only ever says yes would (a question opens on its "no" button, above which
// "yes" stands): whatever the start-up asks about the save, a battle comes, and the log
// holds exactly one line, naming the file or folder.
class SaveFolderRunTest : public ProgramRunTest {
 protected:
  static constexpr uint32_t kFrames = 2400;

  void SetUp() override {
    ProgramRunTest::SetUp();
    std::ofstream(PathOf("walk.txt")) << ThroughTheMenuToVersus("up+start+a", kFrames);
  }
  static const char* Environment() {
    return "KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt KS_HASH_LOG=hashes.txt";
  }
  // The battle's state hashes, one a battle frame: the battle ran.
  bool ReachedABattle() const {
    const std::string hashes = Read("hashes.txt");
    return std::count(hashes.begin(), hashes.end(), '\n') > 0;
  }
};

TEST_F(SaveFolderRunTest, ACutSaveIsAnsweredAndABattleIsReached) {
  const std::string save = PathOf("Save/kssave.dat");
  std::filesystem::resize_file(save, std::filesystem::file_size(save) / 2);
  const std::string cut = Read("Save/kssave.dat");
  ASSERT_EQ(Run(Environment(), kFrames), 0);
  EXPECT_TRUE(ReachedABattle());
  EXPECT_EQ(Log(), "Save/kssave.dat: holds 476564 bytes, not the 953128 of a whole file; the next save keeps it as "
                   "Save/kssave.dat.bad\n");
  EXPECT_EQ(Read("Save/kssave.dat.bad"), cut) << "the damaged file is kept aside";
  EXPECT_EQ(Read("Save/kssave.dat").size(), 953128u) << "a new save was made";
}

// The Save folder read-only, and no save yet: the start-up asks only whether to play on
// without saving. A process of the superuser writes anywhere, so there the folder is
// mounted read-only for the run (in a mount namespace of its own).
TEST_F(SaveFolderRunTest, AReadOnlySaveFolderStillReachesABattle) {
  std::filesystem::remove(PathOf("Save/kssave.dat"));
  const std::string folder = PathOf("Save");
  int status = 0;
  if (::geteuid() != 0) {
    ::chmod(folder.c_str(), 0555);
    status = Run(Environment(), kFrames);
    ::chmod(folder.c_str(), 0755);
  } else {
    const std::string probe = "unshare -m sh -c 'mount --bind -o ro \"" + folder + "\" \"" + folder +
                              "\" && ! touch \"" + folder + "/probe\"' 2>/dev/null";
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no read-only mount for the superuser's run";
    std::ostringstream command;
    command << "cd '" << root_ << "' && unshare -m sh -c 'mount --bind -o ro \"" << folder << "\" \"" << folder
            << "\" && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KS_FRAMES=" << kFrames
            << " XDG_DOCUMENTS_DIR=\"" << root_ << "/documents\" " << Environment() << " timeout 300 \"" << KS_PROGRAM
            << "\"' > /dev/null 2>&1";
    status = std::system(command.str().c_str());
  }
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(ReachedABattle());
  const std::string log = Log();
  EXPECT_EQ(log.rfind("Save/: nothing can be written in it (", 0), 0u) << log;
  EXPECT_NE(log.find("); the game goes on without saving\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_FALSE(std::filesystem::exists(PathOf("Save/kssave.dat")));
}

}  // namespace
