#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/test/netpeer_play_fixture.h"

namespace {

// netpeer --play in the game's window on the offscreen renderer (the display settings a new
// player has) draws the sample replay's battle and plays it to the same hashes as headless.
// (The battle camera, which the hashes cover, follows the window's shape: a 1280 x 720
// window gives other camera words from frame 0 while the fighters stay alike.)
TEST_F(NetpeerPlayRunTest, TheSampleReplayInAWindowPlaysAsHeadless) {
  ASSERT_EQ(Play("", "headless.txt"), 0);
  ASSERT_EQ(Play("", "window.txt", nullptr, "KS_RENDERER="), 0);
  EXPECT_EQ(Log(), "");
  const std::vector<std::string> headless = Lines("headless.txt");
  ASSERT_GT(headless.size(), 2u * 30 * 60);
  EXPECT_EQ(headless, Lines("window.txt"));
}

}  // namespace
