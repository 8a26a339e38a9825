#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/framework/save_block.h"
#include "program/test/program_run_fixture.h"

namespace {

// Challenge mode through the real program on the scripted pad: down six times from the
// first main-menu entry to Challenge, the pointer to the sample's "VS" and confirm, down to
// the second mission in "Mission Select" and decide; the buttons then go on through the
// screens before the battle, and the battle runs its mission.
TEST_F(ProgramRunTest, ChallengeLeadsFromTheMissionMenuIntoTheMissionsBattle) {
  constexpr uint32_t kRunFrames = 12000;
  std::ostringstream script;
  for (uint32_t frame = 40; frame < 400; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
  script << "sync menu\n";
  for (uint32_t k = 0; k < 6; ++k) script << 1 + 4 * k << " down\n" << 3 + 4 * k << " -\n";
  script << "29 a\n31 -\n";
  script << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n";
  script << "80 down\n82 -\n100 a\n102 -\n";
  for (uint32_t frame = 160; frame < 2000; frame += 40) script << frame << " a\n" << frame + 2 << " -\n";
  script << "sync\n600 -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_HASH_LOG=hash.txt", kRunFrames), 0)
      << Log();
  EXPECT_EQ(Log(), "");
  std::istringstream hashes(Read("hash.txt"));
  size_t frames = 0;
  for (std::string line; std::getline(hashes, line);) ++frames;
  EXPECT_GT(frames, 400u) << "no challenge battle";
}

// The first mission of the sample's "VS" ("Open with a light attack") played from the keyboard:
// Enter and the arrows through the menus, then in the battle the right arrow walks in and
// Num 7 strikes the standing light attack. The mission clears: its mark is in the save and
// the mission-end menu's automatic save has written it.
TEST_F(ProgramRunTest, TheFirstChallengeMissionClearsWithAStandingLightAttackFromTheKeyboard) {
  constexpr const char* kEnter = "key:1c", *kDown = "key:d0", *kLeft = "key:cb", *kUp = "key:c8",
                        *kRight = "key:cd", *kNum7 = "key:47";
  std::ostringstream script;
  for (uint32_t frame = 40; frame < 400; frame += 40) script << frame << ' ' << kEnter << '\n' << frame + 2 << " -\n";
  script << "sync menu\n";
  for (uint32_t k = 0; k < 6; ++k) script << 1 + 4 * k << ' ' << kDown << '\n' << 3 + 4 * k << " -\n";
  script << "29 " << kEnter << "\n31 -\n";
  script << "sync select\n1 " << kLeft << '+' << kUp << "\n10 " << kLeft << "\n16 -\n40 " << kEnter << "\n42 -\n";
  script << "100 " << kEnter << "\n102 -\n";
  for (uint32_t frame = 160; frame < 2000; frame += 40) script << frame << ' ' << kEnter << '\n' << frame + 2 << " -\n";
  script << "sync\n1 -\n150 " << kRight << "\n290 -\n300 " << kNum7 << "\n303 -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt", 2500), 0) << Log();
  EXPECT_EQ(Log(), "");
  const std::string save = Read("Save/kssave.dat");
  constexpr uint32_t kVs = 2, kMission = 0;
  ASSERT_GT(save.size(), size_t(kSaveChallengeMarks + 20 * kVs + kMission));
  EXPECT_EQ(save[kSaveChallengeMarks + 20 * kVs + kMission] & 0x1, 0x1) << "the mission was not cleared";
}

}  // namespace
