// The arcade's first story event as a person meets it: the real program on the offscreen
// renderer, a save of one 30-second round, a scripted pad taking Arcade and fighter 2 and
// winning the first three fights with a standing attack every 40 frames; the fourth fight
// opens with the fighter's event, its windows typing their lines in dot letters over the
// fighters (KS_KEEP_SCREENS=<folder> keeps its pictures).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/config_files.h"
#include "tools/kit/save_files.h"

namespace {

constexpr uint32_t kArcadeRoundsWord = 24, kRoundTimeWord = 36;

class ArcadeEventPictureTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
    ASSERT_TRUE(kit::WriteFile(PathOf("Save/kssave.dat"),
                               kit::WriteDefaultSave(0, 1, {{kArcadeRoundsWord, 0}, {kRoundTimeWord, 0}})));
  }
};

TEST_F(ArcadeEventPictureTest, TheFourthFightOpensWithTheFightersEvent) {
  std::ostringstream script;
  script << ToTheMainMenuEntry(1, 9, 4000) << "40 left\n42 -\n48 a\n50 -\n"
         << "sync select\n1 left+up\n10 left\n16 -\n40 a\n42 -\n";
  for (int fight = 0; fight < 3; ++fight) {
    script << "sync\n1 right\n";
    for (uint32_t frame = 100; frame < 1800; frame += 40) script << frame << " right+y\n" << frame + 2 << " right\n";
    script << "1800 -\n";
  }
  script << "sync\n1 -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  // The fourth fight's frames 30 and 100 (each fight before shows them once): the event's
  // windows typing, then the screen turning white before the fight.
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SHOTS=30+3:typing.png,100+3:lines.png", 400000), 0)
      << Log();
  for (const char* shot : {"typing.png", "lines.png"}) {
    SCOPED_TRACE(shot);
    PngPicture p;
    ASSERT_TRUE(ReadPng(PathOf(shot), &p)) << "the fourth fight's event was not shown";
    if (const char* keep = std::getenv("KS_KEEP_SCREENS"))
      std::filesystem::copy_file(PathOf(shot), std::string(keep) + "/" + shot,
                                 std::filesystem::copy_options::overwrite_existing);
    // The upper window's first line, "SO YOU MADE IT THIS FAR.": white dot letters on the
    // window's dark back cover a tenth of its band; filled boxes would cover most of it.
    int white = 0;
    for (int y = 128; y < 156; ++y)
      for (int x = 240; x < 580; ++x) white += Near(At(p, x, y), 0xFFFFFF, 40) ? 1 : 0;
    EXPECT_GT(white, 300) << "no letters in the event's window";
    EXPECT_LT(white, 340 * 28 / 4) << "boxes, not letters";
    // The lower window's line, "STAND ASIDE. ...", runs behind side 0's fighter (x 345 to
    // 425): the window stands over the fighters, so its letters show there too.
    int covered = 0;
    for (int y = 472; y < 498; ++y)
      for (int x = 350; x < 420; ++x) covered += Near(At(p, x, y), 0xFFFFFF, 40) ? 1 : 0;
    EXPECT_GT(covered, 60) << "the lower window is under the fighter";
  }
  EXPECT_EQ(Log(), "");
}

}  // namespace
