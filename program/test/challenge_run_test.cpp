#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/framework/save_block.h"
#include "program/test/program_run_fixture.h"

namespace {

// Keyboard presses from the title through the main menu's Challenge entry to the first
// fighter's mission list ("sync select" waits for the character select).
void ToTheFirstFightersMissions(std::ostringstream& script) {
  constexpr const char *kEnter = "key:1c", *kUp = "key:c8", *kLeft = "key:cb";
  script << ToTheMainMenuEntry(6, 29, 400, kKeyboardMenuKeys);
  script << "sync select\n1 " << kLeft << '+' << kUp << "\n10 " << kLeft << "\n16 -\n40 " << kEnter << "\n42 -\n";
}

// Challenge mode through the real program on the scripted pad: down six times from the
// first main-menu entry to Challenge, the pointer to the sample's "VS" and confirm, down to
// the second mission in "Mission Select" and decide; the buttons then go on through the
// screens before the battle, and the battle runs its mission.
TEST_F(ProgramRunTest, ChallengeLeadsFromTheMissionMenuIntoTheMissionsBattle) {
  constexpr uint32_t kRunFrames = 12000;
  std::ostringstream script;
  script << ToTheMainMenuEntry(6, 29);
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
  constexpr const char *kEnter = "key:1c", *kRight = "key:cd", *kNum7 = "key:47";
  std::ostringstream script;
  ToTheFirstFightersMissions(script);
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

// Two missions of "VS" cleared from the keyboard in one visit, and the way out: the first
// mission as above; on its mission-end menu the down arrow to "Mission", the right arrow nine
// times to the last mission, Enter; in the same battle, reloaded, the right arrow walks in and
// Num 7, Num 8, Num 9 (A, B, C) chain, each 14 frames after the last, into the heat move (down,
// down-right, right and Num 9) with the gauge the mission keeps full. On the last mission's
// menu (which starts on "Mission") down twice to "Main menu", Enter, yes (up from no), Enter:
// the main menu shows again. Both marks are in the save, and nothing was refused or missing.
// A picture in the chain shows the recipe's first step, met, in full red over its frame.
TEST_F(ProgramRunTest, TheFirstAndTheLastChallengeMissionClearFromTheKeyboardAndTheMainMenuFollows) {
  if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
  UsePictureWindow();
  constexpr const char *kEnter = "key:1c", *kDown = "key:d0", *kUp = "key:c8", *kRight = "key:cd",
                        *kNum7 = "key:47", *kNum8 = "key:48", *kNum9 = "key:49";
  constexpr uint32_t kLastMission = 9;
  // Battle frames: the first mission's menu takes keys after its automatic save; the last
  // mission's fight has begun by kChain; its menu takes keys by kLeave.
  constexpr uint32_t kChooseMission = 700, kChain = 1200, kLeave = 1700;
  std::ostringstream script;
  const auto press = [&script](uint32_t frame, const std::string& keys, uint32_t held = 2) {
    script << frame << ' ' << keys << '\n' << frame + held << " -\n";
  };
  ToTheFirstFightersMissions(script);
  press(100, kEnter);
  for (uint32_t frame = 160; frame < 2000; frame += 40) press(frame, kEnter);
  script << "sync\n1 -\n150 " << kRight << "\n290 -\n";
  press(300, kNum7, 3);
  press(kChooseMission, kDown);
  for (uint32_t k = 0; k < kLastMission; ++k) press(kChooseMission + 20 + 6 * k, kRight);
  press(kChooseMission + 100, kEnter);
  script << kChooseMission + 150 << ' ' << kRight << '\n' << kChain - 10 << " -\n";
  press(kChain, kNum7);
  press(kChain + 14, kNum8);
  press(kChain + 28, kNum9);
  script << kChain + 42 << ' ' << kDown << '\n' << kChain + 44 << ' ' << kDown << '+' << kRight << '\n' << kChain + 46 << ' '
         << kRight << '+' << kNum9 << '\n' << kChain + 48 << " -\n";
  press(kLeave, kDown);
  press(kLeave + 10, kDown);
  press(kLeave + 30, kEnter);
  press(kLeave + 80, kUp);
  press(kLeave + 100, kEnter);
  script << "sync menu\nend\n";
  std::ofstream(PathOf("pad.txt")) << script.str();
  // The same walk drawn, up to its picture in the chain (the run ends there).
  ASSERT_EQ(Run("KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_SHOTS=" + std::to_string(kChain + 36) + ":recipe.png",
                kFrameLimit),
            0)
      << Log();
  const PngPicture recipe = Picture("recipe.png");
  ASSERT_FALSE(HasFailure());
  // The first row's text ("Light attack") at (110, 200) of the 1280 x 768 screen, where it
  // lies over its frame (from 217 down), in the 720-line window.
  uint32_t red = 0;
  for (int y = 205; y < 215; ++y)
    for (int x = 110; x < 330; ++x) red += Near(At(recipe, x, y), 0xFF0000, 24);
  EXPECT_GT(red, 150u) << "the met step's text is veiled by its frame";
  // The chain's combo counter (side 1's, on the left) below the recipe's four rows, which
  // end at y 412: the number centred at (300, 470) and each letter of its "HEAT" caption, in
  // 32-pixel cells from x 28, whole and white (screen lines scaled to the window's).
  const auto white = [&recipe](int x0, int y0, int w, int h) {
    uint32_t n = 0;
    for (int y = y0 * 720 / 768; y < (y0 + h) * 720 / 768; ++y)
      for (int x = x0; x < x0 + w; ++x) n += Near(At(recipe, x, y), 0xFFFFFF, 24);
    return n;
  };
  EXPECT_GT(white(252, 422, 96, 96), 600u) << "the combo count is missing or veiled";
  for (int letter = 0; letter < 4; ++letter)
    EXPECT_GT(white(28 + 32 * letter, 454, 32, 32), 60u) << "letter " << letter << " of the combo's caption";
  ASSERT_EQ(Run("KS_RENDERER=null KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_TRACE=trace.txt", 20000), 0) << Log();
  EXPECT_EQ(Log(), "");
  const std::string save = Read("Save/kssave.dat");
  constexpr uint32_t kVs = 2;
  ASSERT_GT(save.size(), size_t(kSaveChallengeMarks + 20 * kVs + kLastMission));
  for (uint32_t mission : {0u, kLastMission})
    EXPECT_EQ(save[kSaveChallengeMarks + 20 * kVs + mission] & 0x1, 0x1) << "mission " << mission << " was not cleared";
  EXPECT_EQ(save[kSaveChallengeMarks + 20 * kVs + 1] & 0x1, 0) << "a mission not played was marked";
  // The trace from the battle on: both mission-end menus, the question and the main menu.
  const std::vector<std::string> trace = Lines("trace.txt");
  const std::vector<std::string> steps = {"scene Battle", "focus Next", "focus Next", "ask BTPM_ReturnToMainMenuYesNo",
                                          "answer 1", "scene MainMenu"};
  size_t next = 0;
  for (const std::string& line : trace)
    if (next < steps.size() && line == steps[next]) ++next;
  EXPECT_EQ(next, steps.size()) << "missing from the trace: " << (next < steps.size() ? steps[next] : "");
}

// "Mission Select" with the cursor on the last of the sample's ten missions, from the keyboard:
// the cursor row's frame ends above the window's lower border with the window's back between
// them, here at x 1000 (right of the row's text).
TEST_F(ProgramRunTest, MissionSelectsLastRowStandsInsideItsWindow) {
  if (!OffscreenGlWorks()) GTEST_SKIP() << "no GL device on the offscreen driver";
  constexpr const char* kDown = "key:d0";
  std::ostringstream script;
  const auto press = [&script](uint32_t frame, const std::string& keys) {
    script << frame << ' ' << keys << '\n' << frame + 2 << " -\n";
  };
  ToTheFirstFightersMissions(script);
  for (uint32_t k = 0; k < 9; ++k) press(100 + 6 * k, kDown);
  std::ofstream(PathOf("pad.txt")) << script.str();
  ASSERT_EQ(Run("KS_UNPACED=1 KS_SEED=1 KS_PAD_SCRIPT=pad.txt KS_SCREEN_SHOTS=CharSelect:300:missions.png", kFrameLimit), 0)
      << Log();
  const PngPicture missions = Picture("missions.png");
  ASSERT_FALSE(HasFailure());
  constexpr int kX = 1000;
  int frameBottom = -1, border = -1;
  for (int y = 500; y < 640 && border < 0; ++y) {
    const uint32_t p = At(missions, kX, y);
    if (Channel(p, 16) > 180 && Channel(p, 8) > 150 && Channel(p, 0) < 150) frameBottom = y;  // the cursor's yellow
    else if (frameBottom >= 0 && Near(p, 0xB0C0E8, 24)) border = y;                             // the window's edge
  }
  ASSERT_GE(frameBottom, 0) << "no cursor row frame";
  ASSERT_GE(border, 0) << "no window border below the cursor row";
  EXPECT_GE(border - frameBottom - 1, 7) << "the last row's frame reaches the window's border";
}

}  // namespace
