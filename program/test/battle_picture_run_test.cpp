// A person's battle as a person sees it: the real program draws on the offscreen renderer
// (llvmpipe) in a 1280 x 720 window, a scripted pad confirms through the menus and then, in
// step with the battle, walks or attacks, and KS_SHOTS writes the pictures of chosen battle
// frames. The same pad played headless gives the same state hashes frame by frame, paced or
// not. Anti-aliasing and light bloom are off: they cost llvmpipe much and the pictures need
// neither. KS_WRITE_EXPECTED=1 writes the expected picture from a run instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/test/png_fixture.h"
#include "program/test/program_run_fixture.h"
#include "tools/kit/fighter_looks.h"

namespace {

// Battle frames, as the hash log counts them: the battle fades in from the VS screen's
// black, the entry poses play and the fight starts (control on) during frame 146; the pad
// then holds right for two seconds.
constexpr uint32_t kStartShot = 128;
constexpr uint32_t kControlOn = 146;
constexpr uint32_t kWalkFrames = 120;
constexpr uint32_t kReleaseFrame = kControlOn + kWalkFrames;
// After the release the camera settles on the fighters' middle again.
constexpr uint32_t kEndShot = kControlOn + 204;
// The sample fighter "vs" (player one) walks 3000 thousandths of a pixel a frame; the camera
// stays at its narrowest, one pixel a pixel.
constexpr int kWalkPixels = 3 * int(kWalkFrames);

// The suit colours of the sample fighters in the colour both people's first button
// chooses (colour 3).
const uint32_t kPlayerOneSuit = kit::SchemeOf(kit::LookOf("vs"), 3)[kit::kSuit - 1] & 0xFFFFFF;
const uint32_t kPlayerTwoSuit = kit::SchemeOf(kit::LookOf("pk"), 3)[kit::kSuit - 1] & 0xFFFFFF;
constexpr int kSuitTolerance = 28;
// The window is 720 pixels high: the game's 768 rows squeezed into it.
constexpr double kRowScale = 720.0 / 768.0;

int Row(int gameRow) { return int(gameRow * kRowScale); }

// The mean column of the pixels of a colour below the HUD, -1 when there are none.
double CentreOf(const PngPicture& p, uint32_t rgb) {
  double sum = 0;
  uint32_t count = 0;
  for (int y = Row(300); y < int(p.height); ++y)
    for (int x = 0; x < int(p.width); ++x)
      if (Near(At(p, x, y), rgb, kSuitTolerance)) sum += x, ++count;
  return count > 50 ? sum / count : -1;
}

// How far the floor moved from `a` to `b` along the line the fighters stand on (between 0
// and -289 pixels: the planks repeat every 290 pixels or more there), from the rows at their feet with
// the fighters' columns left out.
int FloorShift(const PngPicture& a, const PngPicture& b) {
  std::vector<bool> fighter(a.width, false);
  for (const PngPicture* p : {&a, &b})
    for (int y = Row(450); y < Row(690); ++y)
      for (int x = 0; x < int(p->width); ++x)
        if (Near(At(*p, x, y), kPlayerOneSuit, kSuitTolerance) || Near(At(*p, x, y), kPlayerTwoSuit, kSuitTolerance))
          for (int d = -60; d <= 60; ++d)
            if (x + d >= 0 && x + d < int(p->width)) fighter[size_t(x + d)] = true;
  int best = 0;
  double bestDifference = 1e18;
  for (int shift = 0; shift > -290; --shift) {
    double difference = 0;
    uint32_t count = 0;
    for (int y = Row(672); y <= Row(682); ++y)
      for (int x = 0; x < int(a.width); ++x) {
        const int xb = x + shift;
        if (xb < 0 || fighter[size_t(x)] || fighter[size_t(xb)]) continue;
        for (int s : {0, 8, 16}) difference += std::abs(Channel(At(a, x, y), s) - Channel(At(b, xb, y), s));
        ++count;
      }
    if (count > 0 && difference / count < bestDifference) bestDifference = difference / count, best = shift;
  }
  return best;
}

// The pixels of a life gauge's yellow in one side's gauge band.
uint32_t GaugePixels(const PngPicture& p, int side) {
  uint32_t count = 0;
  for (int y = Row(36); y < Row(60); ++y)
    for (int x = side == 0 ? 0 : 640; x < (side == 0 ? 640 : 1280); ++x) count += Near(At(p, x, y), 0xF0C020, 40);
  return count;
}

class BattlePictureRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    UsePictureWindow();
  }

  // The pad confirms every 40 frames through the menus to a person-against-person battle;
  // from the battle's start it plays `battle` (steps counted in battle frames).
  void WriteScript(const std::string& battle) {
    std::ostringstream script;
    script << ThroughTheMenuToVersus("a", kFrameLimit) << "sync\n" << battle;
    std::ofstream(PathOf("pad.txt")) << script.str();
  }
  // One run, ended after the battle frames of its shots; `window` draws on the renderer and
  // writes the shots, else headless (no pictures).
  void Play(bool window, bool paced, const std::string& log, const std::string& shots) {
    std::string environment = "KS_PAD_SCRIPT=pad.txt KS_SEED=1 KS_HASH_LOG=" + log + " KS_SHOTS=" + shots;
    if (!window) environment += " KS_RENDERER=null";
    if (!paced) environment += " KS_UNPACED=1";
    ASSERT_EQ(Run(environment, kFrameLimit), 0) << environment;
    EXPECT_EQ(Log(), "") << environment;
  }
  std::vector<std::string> Lines(const std::string& file) const {
    std::istringstream in(Read(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Both logs hold the battle up to `frames`, and the frames both have are equal.
  void ExpectSameHashes(const std::string& a, const std::string& b, size_t frames) {
    const std::vector<std::string> x = Lines(a), y = Lines(b);
    ASSERT_GT(x.size(), frames) << a;
    ASSERT_GT(y.size(), frames) << b;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) ASSERT_EQ(x[i], y[i]) << "battle frame " << i;
  }
  PngPicture Picture(const std::string& file) const {
    PngPicture p = ProgramRunTest::Picture(file);
    EXPECT_EQ(p.width, 1280u);
    EXPECT_EQ(p.height, 720u);
    return p;
  }
};

// Player one holds right for two seconds of the fight: the picture shows it moved right by
// its walk, measured against the floor, and player two where it stood. The window's run,
// paced, and a headless unpaced run fight the same battle, hash for hash. The first picture,
// the whole screen at the fight's start, matches the expected one, its clock whole.
TEST_F(BattlePictureRunTest, PlayerOneWalksRightByItsWalkAndPlayerTwoStands) {
  WriteScript("1 right\n" + std::to_string(kReleaseFrame) + " -\n");
  const std::string shots = std::to_string(kStartShot) + ":start.png," + std::to_string(kEndShot) + ":walked.png";
  Play(true, true, "window.txt", shots);
  Play(false, false, "headless.txt", shots);
  ExpectSameHashes("window.txt", "headless.txt", kEndShot);

  const PngPicture start = Picture("start.png"), walked = Picture("walked.png");
  ASSERT_FALSE(HasFailure());
  const double one[2] = {CentreOf(start, kPlayerOneSuit), CentreOf(walked, kPlayerOneSuit)};
  const double two[2] = {CentreOf(start, kPlayerTwoSuit), CentreOf(walked, kPlayerTwoSuit)};
  ASSERT_GT(one[0], 0);
  ASSERT_GT(two[0], 0);
  EXPECT_LT(one[0], 640) << "player one starts on the left";
  EXPECT_GT(two[0], 640) << "player two starts on the right";
  // The camera follows the fighters' middle: the floor tells how far it went.
  const int floor = FloorShift(start, walked);
  EXPECT_NEAR(one[1] - one[0] - floor, kWalkPixels, 4) << "player one's walk; the floor moved " << floor;
  EXPECT_NEAR(two[1] - two[0] - floor, 0, 4) << "player two moved; the floor moved " << floor;
  EXPECT_LT(floor, -100) << "the camera did not follow the fighters";

  // The whole screen: HUD, stage and both fighters. The clock's digits stand whole below
  // the top edge, between the gauges.
  uint32_t clockTop = 0, clockPixels = 0;
  for (int y = 0; y < Row(120); ++y)
    for (int x = 560; x < 720; ++x)
      if (Near(At(start, x, y), 0xFFFFFF, 16)) {
        ++clockPixels;
        if (y < Row(12)) ++clockTop;
      }
  EXPECT_GT(clockPixels, 400u) << "no clock";
  EXPECT_EQ(clockTop, 0u) << "the clock's digits are cut at the top";
  const PngPicture shrunk = ShrinkPicture(start, {0, 0, start.width, start.height}, 4);
  ExpectLikeExpectedPicture(shrunk, std::string(KS_TEST_SOURCE_DIR) + "/data/battle_start.png", 2.0);
}

// Player one walks in and lands a standing attack: player two's health bar is shorter and
// player one's is not. The window's run, unpaced, and a headless paced run fight the same
// battle, hash for hash.
TEST_F(BattlePictureRunTest, AStandingAttackShortensTheOpponentsHealthBar) {
  const uint32_t attack = kControlOn + 119, shot = kControlOn + 164;
  WriteScript("1 right\n" + std::to_string(attack - 1) + " -\n" + std::to_string(attack) + " y\n" +
              std::to_string(attack + 2) + " -\n");
  const std::string shots = std::to_string(kStartShot) + ":start.png," + std::to_string(shot) + ":hit.png";
  Play(true, false, "window.txt", shots);
  const PngPicture start = Picture("start.png"), hit = Picture("hit.png");
  ASSERT_FALSE(HasFailure());
  std::filesystem::remove(PathOf("start.png"));
  std::filesystem::remove(PathOf("hit.png"));
  Play(false, true, "headless.txt", shots);
  EXPECT_FALSE(std::filesystem::exists(PathOf("hit.png"))) << "a picture without a renderer";
  ExpectSameHashes("window.txt", "headless.txt", shot);
  EXPECT_GT(GaugePixels(start, 1), 2000u) << "no health bar for player two";
  EXPECT_LT(GaugePixels(hit, 1) + 200, GaugePixels(start, 1)) << "player two's health bar is as long as before";
  EXPECT_EQ(GaugePixels(hit, 0), GaugePixels(start, 0)) << "player one's health bar changed";
}

}  // namespace
