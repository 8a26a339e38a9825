// The get menu over the boss battle as a person sees it: the real program on the offscreen
// renderer resumes a run suspended one depth above course 1's first boss with a fighter
// strong enough to beat it; the scripted pad's hits bring the boss in and knock it out, and
// once the round is won the get menu lists its five items over the battle while the HUD
// shows the player's seven parameter boxes in their panels, with the item icons. The
// picture matches its expected one (KS_WRITE_EXPECTED=1 writes it from a run instead).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/save_checksum.h"
#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/save_files.h"

namespace {

// Save offsets: the purse of the save and the abyss block's starter slots and run.
constexpr uint32_t kGetMenuMoney = 930144, kGetMenuAbyss = 930284;
constexpr uint32_t kGetMenuEnglish = 1;
// The boss battle's frame the picture is taken on: the round is won and the get menu open.
constexpr uint32_t kGetMenuShotFrame = 3000;

class AbyssGetMenuPictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
    UsePictureWindow();
  }
  static void PutWord(kit::Bytes& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  }
  // Depth 19 of course 1 with fighter 2 at full health, 700 money, three skills (critical
  // hits, less damage taken, a weaker boss) and 50 items of each stat.
  void WriteSuspendedSave() const {
    kit::Bytes save = kit::WriteDefaultSave(0, kGetMenuEnglish);
    PutWord(save, kGetMenuMoney, 5000);
    for (uint32_t slot : {0u, 9u, 18u, 27u}) PutWord(save, kGetMenuAbyss + 84 + 4 * slot, 2);
    PutWord(save, kGetMenuAbyss + 600, 19);
    PutWord(save, kGetMenuAbyss + 604, 700);
    PutWord(save, kGetMenuAbyss + 612, 1);
    PutWord(save, kGetMenuAbyss + 1132, 2);
    PutWord(save, kGetMenuAbyss + 1136, 100);
    const uint32_t skills[3] = {27, 51, 54};
    for (uint32_t i = 0; i < 3; ++i) PutWord(save, kGetMenuAbyss + 1144 + 8 * i, skills[i]);
    for (uint32_t i = 0; i < 4; ++i) PutWord(save, kGetMenuAbyss + 1164 + 4 * i, 50);
    SaveDataChecksum(save.data(), uint32_t(save.size()), 0);
    std::ofstream(PathOf("Save/kssave.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));
  }
  // Walking right into the computer with the three attacks in turn, every 12 frames.
  static std::string Attacks(uint32_t first, uint32_t last) {
    std::ostringstream script;
    const char* buttons = "xya";
    for (uint32_t frame = first, n = 0; frame < last; frame += 12, ++n)
      script << frame << " right+" << buttons[n % 3] << "\n" << frame + 3 << " right\n";
    return script.str();
  }
};

TEST_F(AbyssGetMenuPictureRunTest, TheGetMenuListsItsItemsOverTheBattleBesideTheParameterBoxes) {
  WriteSuspendedSave();
  std::ostringstream script;
  // Title, main menu, the abyss entry, "continue" on the course select, the descent's
  // departure, the VS screen.
  script << ToTheMainMenuEntry(7) << "sync menu\n"
         << "1 down\n3 -\n10 a\n12 -\nsync menu\n";
  for (uint32_t frame = 20; frame < 900; frame += 80) script << frame << " a\n" << frame + 2 << " -\n";
  // The battle the boss breaks into, then the boss battle, won; the pad then rests.
  script << "sync\n1 right\n" << Attacks(20, 2280) << "sync\n1 right\n" << Attacks(20, 2280) << "2284 -\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  const std::string shot = std::to_string(kGetMenuShotFrame) + ":get.png";
  ASSERT_EQ(Run("KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_UNPACED=1 KS_SHOTS=" + shot, kFrameLimit), 0) << Log();
  PngPicture p;
  ASSERT_TRUE(ReadPng(PathOf("get.png"), &p)) << "the get menu was not shown";
  ExpectLikeExpectedPicture(ShrinkPicture(p, {0, 0, p.width, p.height}, 4),
                            std::string(KS_TEST_SOURCE_DIR) + "/data/abyss_get_menu.png", 2.0);
}

}  // namespace
