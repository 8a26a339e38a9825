/*
 * Feeds direction masks into a key controller's history frame by frame and checks which motion
 * commands and rotations are found in it. InjectedKeys shuts out devices and default bindings and
 * turns a short string into frames; the tables pair each input with the expected answer. The
 * matchers read the history as it stands, so each case resets it first. Limits are mostly pinned
 * by neighbouring cases, one that still matches and one that no longer does.
 */
#include "game/framework/motion_command.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "game/framework/key_controler.h"

namespace {

class InjectedKeys : public GAME_KeyControler {
 public:
  InjectedKeys() {
    const uint32_t none = 0;
    Setup(&none, 26);
  }
  int TestDeviceButton(uint32_t) override { return 0; }
  void BindDefaults() override {}

  // The mask and the pending flag are set again before each UpdateHistory, so one round of the
  // loop is one frame with this mask held.
  void Feed(uint32_t mask, int frames) {
    for (int i = 0; i < frames; ++i) {
      injectedMask = mask;
      injectionPending = 1;
      UpdateHistory();
    }
  }
  // Digits 1-9 as on a keypad (facing right), 'a' a button with no direction; a digit may
  // be followed by *n for n frames. Starts from a long neutral stretch.
  void Play(const char* motion) {
    // The bits are 1 up, 2 right, 4 down and 8 left, and diagonals combine them: digit 1 is down
    // and left, 4 + 8 = 12. Digit 5 is neutral.
    static constexpr uint32_t kDigit[10] = {0, 12, 4, 6, 8, 0, 2, 9, 1, 3};
    ResetHistory();
    Feed(0, 20);
    for (const char* p = motion; *p; ++p) {
      // Spaces keep a frame count apart from the next digit: "4*30 6" is 30 frames of 4 and then a
      // 6, while "4*306" would be 306 frames.
      if (*p == ' ') continue;
      const uint32_t mask = *p == 'a' ? 0x1000 : kDigit[*p - '0'];
      int frames = 1;
      if (p[1] == '*') {
        char* end = nullptr;
        frames = static_cast<int>(std::strtol(p + 2, &end, 10));
        // Steps back to the number's last digit, because the loop's ++p then moves on to the
        // character after it.
        p = end - 1;
      }
      Feed(mask, frames);
    }
  }
};

struct CommandCase {
  uint32_t command;
  const char* motion;
  // 0 faces right and 1 mirrors the motion: command 0 takes "236" with 0 and "214" with 1.
  uint32_t facing;
  int want;
};

TEST(MotionCommands, EveryCommandAndItsLimits) {
  // The first block gives each command from 0 to 43 an input that matches. In the second, command
  // 16 accepts "7*10 4*20 6" because frames on 7 count towards the charge, 10 + 20 = 30, while 29
  // frames of 4 fall short.
  const CommandCase cases[] = {
      {0, "236", 0, 1},        {1, "623", 0, 1},       {2, "214", 0, 1},       {3, "41236", 0, 1},
      {4, "421", 0, 1},        {5, "63214", 0, 1},     {6, "2626", 0, 1},      {7, "2424", 0, 1},
      {8, "426426", 0, 1},     {9, "624624", 0, 1},    {10, "632146", 0, 1},   {11, "641236", 0, 1},
      {12, "2416", 0, 1},      {13, "2634", 0, 1},     {14, "252", 0, 1},      {15, "46", 0, 1},
      {16, "4*30 6", 0, 1},    {17, "2*30 8", 0, 1},   {18, "6428", 0, 1},     {19, "4*30 28", 0, 1},
      {20, "646426", 0, 1},    {21, "342646", 0, 1},   {22, "28", 0, 1},       {23, "646", 0, 1},
      {24, "25252", 0, 1},     {25, "2525252", 0, 1},  {26, "2626", 0, 1},     {27, "151", 0, 1},
      {28, "252", 0, 1},       {29, "353", 0, 1},      {30, "454", 0, 1},      {31, "656", 0, 1},
      {32, "757", 0, 1},       {33, "858", 0, 1},      {34, "959", 0, 1},      {35, "421", 0, 1},
      {36, "623", 0, 1},       {37, "41236", 0, 1},    {38, "63214", 0, 1},    {39, "252", 0, 1},
      {40, "16243", 0, 1},     {41, "546", 0, 1},      {42, "6246", 0, 1},     {43, "5252", 0, 1},
      // Windows, facing, charges and taps.
      {0, "22336", 0, 1},      {0, "2 3*9 6", 0, 1},   {0, "2 3*11 6", 0, 0},  {0, "236 5*2", 0, 1},
      {0, "236", 1, 0},        {0, "214", 1, 1},       {0, "2 3*5 6 5*9", 0, 1},  {0, "2 3*5 6 5*10", 0, 0},
      {16, "4*29 6", 0, 0},    {16, "7*10 4*20 6", 0, 1}, {17, "2*29 8", 0, 0},
      {31, "6a6", 0, 0},       {31, "6 5*8 6", 0, 1},  {31, "6 5*9 6", 0, 0},  {30, "454", 1, 0},
      {15, "4 5*4 6", 0, 1},   {15, "4 5*5 6", 0, 0},   {22, "2 5*13 8", 0, 0}, {3, "4 1*13 236", 0, 0}, {38, "6321 4*14", 0, 1},
  };
  InjectedKeys keys;
  for (const CommandCase& c : cases) {
    keys.Play(c.motion);
    EXPECT_EQ(keys.MatchCommand(c.command, c.facing), c.want) << c.command << " \"" << c.motion << "\"";
  }
}

TEST(MotionCommands, EmptyHistoryMatchesNothing) {
  InjectedKeys keys;
  for (uint32_t c = 0; c < kMotionCommandCount; ++c) EXPECT_EQ(keys.MatchCommand(c, 0), 0) << c;
  // kMotionCommandCount is the first number past the last command and has to be refused with 0.
  EXPECT_EQ(keys.MatchCommand(kMotionCommandCount, 0), 0);
}

struct RotationCase {
  uint32_t limit, turns, directions, frames;
  int want;
};

TEST(MotionCommands, RotationsWithinTheirLimits) {
  static constexpr uint32_t kRing[8] = {4, 12, 8, 9, 1, 3, 2, 6};
  // A rotation needs 8 directions per turn less one: 7, 15 and 23 match, while 6, 14 and 22 fail
  // even at one frame each.
  const RotationCase cases[] = {
      {30, 1, 7, 5, 1},  {30, 1, 7, 6, 0},  {30, 1, 6, 1, 0},  {45, 2, 15, 3, 1}, {45, 2, 15, 4, 0},
      {45, 2, 14, 1, 0}, {70, 3, 23, 3, 1}, {70, 3, 23, 4, 0}, {70, 3, 22, 1, 0},
  };
  InjectedKeys keys;
  for (const RotationCase& c : cases)
    for (int clockwise = 0; clockwise < 2; ++clockwise) {
      keys.ResetHistory();
      keys.Feed(0, 20);
      // Walks the ring in stored order or backwards; as 64 is a multiple of 8, 64 - i stays
      // positive and i = 1 gives index 7.
      for (uint32_t i = 0; i < c.directions; ++i) keys.Feed(kRing[clockwise ? (64 - i) % 8 : i % 8], c.frames);
      EXPECT_EQ(keys.MatchRotation(c.limit, c.turns), c.want)
          << c.limit << "/" << c.turns << " " << c.directions << "x" << c.frames << " cw " << clockwise;
    }
}

TEST(MotionCommands, WalksStopAtTheEndOfAnUnusedHistory) {
  InjectedKeys keys;
  keys.Feed(4, 1);  // the other 49 entries still have 0 frames
  EXPECT_EQ(keys.MatchRotation(30, 1), 0);
  keys.ResetHistory();
  keys.Feed(1, 1);
  EXPECT_EQ(keys.IsDownThenUp(), 0);
}

}  // namespace
