/*
 * Checks two start-up rules by table, without booting the program: where the picture lies on a
 * screen of a given size, and which language index a Windows language identifier gives.
 */
#include <gtest/gtest.h>

#include "game/framework/preload_task.h"
#include "game/framework/steam_system_manager.h"

namespace {

TEST(Viewport, LetterboxAndPillarboxFollowTheAspectRule) {
  struct Case {
    uint32_t width, height;
    int keepAspect;
    // Left, top, right and bottom edges, not a size: 1080 lines at 5:3 are 1800 wide, so the spare
    // 120 makes bars of 60.
    uint32_t rect[4];
    uint32_t fullFrame;
  } cases[] = {
      {1920, 1080, 1, {60, 0, 1860, 1080}, 0},  // wider than 5:3: bars left and right
      {1024, 768, 1, {0, 77, 1024, 691}, 0},    // narrower: bars above and below
      {1280, 768, 1, {0, 0, 1280, 768}, 1},     // exactly 5:3
      {1920, 1080, 0, {0, 0, 1280, 768}, 1},    // aspect not kept
  };
  for (const Case& c : cases) {
    // Starts at neither 0 nor 1, so a flag left unwritten fails.
    uint32_t rect[4], full = 9;
    GAME_ComputeViewport(c.width, c.height, c.keepAspect, rect, &full);
    EXPECT_EQ(std::vector<uint32_t>(rect, rect + 4), std::vector<uint32_t>(c.rect, c.rect + 4)) << c.width;
    EXPECT_EQ(full, c.fullFrame) << c.width;
  }
}

// The low ten bits decide: 0x0404 and 0x0804 share 0x04, so both give 2.
TEST(PreloadLanguage, PrimaryLanguageOfTheUserInterface) {
  struct Case {
    uint32_t id, index;
  } cases[] = {{0x0411, 0}, {0x0412, 3}, {0x0404, 2}, {0x0804, 2}, {0x0409, 1}, {0x040C, 1}};
  for (const Case& c : cases) EXPECT_EQ(GAME_LanguageIndexOf(c.id), c.index) << std::hex << c.id;
}

}  // namespace
