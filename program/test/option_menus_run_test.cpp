#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/framework/key_config.h"
#include "game/framework/save_block.h"
#include "program/test/program_run_fixture.h"

namespace {

// A headless run played as a person would: through the title to the main menu, Option,
// key configuration (player 0 binds Q to attack A on the keyboard page, then the left
// shoulder to attack B on the pad page), the screen setting (a window instead of full
// screen), and the hub closed, which asks for the save. Steps after "sync menu" count
// from the main menu's first frame that takes keys, with room for every menu's opening.
class OptionMenusRunTest : public ProgramRunTest {
 protected:
  // Unpaced frames outrun the loading and the save worker on a busy machine: the title is
  // pressed through for long, and the run goes on long after the hub asked for the save.
  static constexpr uint32_t kPressUntil = 20000;
  static constexpr uint32_t kFrames = 30000;
  static constexpr const char* kConfig = "documents/TORVANE/KSVRX/Config/DisplaySetting.cfg";

  static std::string Script() {
    std::ostringstream script;
    constexpr uint32_t kDecided = 9;
    script << ToTheMainMenuEntry(-2, kDecided, kPressUntil);  // Tutorial, Exit, Option
    uint32_t at = kDecided + 30;                                // the hub opens
    auto press = [&](const char* buttons, uint32_t wait) {
      script << at << ' ' << buttons << '\n' << at + 2 << " -\n";
      at += wait;
    };
    for (int i = 0; i < 5; ++i) press("down", 4);
    press("a", 30);  // key configuration, on the keyboard page
    for (int i = 0; i < 6; ++i) press("down", 4);
    press("a", 70);  // row attack A waits; the first wait reads keys after 53 frames
    press("key:10", 20);
    press("rb", 30);  // the pad page
    for (int i = 0; i < 3; ++i) press("down", 4);
    press("start", 10);  // row attack B waits for a pad input
    press("lb", 20);
    press("back", 40);  // every window closes; the hub has the focus again
    for (int i = 0; i < 3; ++i) press("up", 4);
    press("a", 30);  // the screen setting
    for (int i = 0; i < 6; ++i) press("down", 4);
    at += 10;
    press("right", 10);  // a window
    press("a", 10);
    press("b", 40);
    press("b", 40);  // the hub closes and asks for the save
    return script.str();
  }
  uint32_t SavedWord(const std::string& save, uint32_t offset) const {
    uint32_t word = 0;
    if (offset + 4 <= save.size()) std::memcpy(&word, save.data() + offset, 4);
    return word;
  }
};

TEST_F(OptionMenusRunTest, KeysAndTheScreenModeSetInTheMenusAreSaved) {
  std::ofstream(PathOf("walk.txt")) << Script();
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_PAD_SCRIPT=walk.txt", kFrames), 0);
  EXPECT_EQ(Log(), "");
  const std::string save = Read("Save/kssave.dat");
  ASSERT_EQ(save.size(), kSaveBlockSize);
  EXPECT_EQ(SavedWord(save, kSaveKeyboardKeys + 4 * 4), 0x10u) << "Q on attack A";
  EXPECT_EQ(SavedWord(save, kSavePadKeys + 4 * 1), 15u) << "the left shoulder on attack B";
  EXPECT_EQ(SavedWord(save, kSavePadKeys + 4 * 9), 11u) << "Memory takes attack B's old button";
  const std::string config = Read(kConfig);
  EXPECT_NE(config.find(":FullScreen\n# 0 = fullscreen , 1 = window\n1\n"), std::string::npos) << config;
}

}  // namespace
