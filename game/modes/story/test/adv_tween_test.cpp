// Tweens and transforms of the adventure staging, case by case from their rules: moves
// (linear, ease-out, looping), shakes (end on a whole cycle, endless, envelopes), the
// composed transform's clamping, and the catch-up steps of a story frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/adv_tween.h"

namespace {

// Drives tweens one step at a time and compares the values they leave behind. This helper records
// current.x after each of n steps, so element i is the value for frame i and element 0 is the
// start. Tests set the start value before StartMove and the target after it. Shakes take
// amplitude, period, duration and envelope in one call. The last tests go up a level, to a
// transform that combines its move and shake channels and to a story update that steps its
// entries, camera and filter timer.
std::vector<float> Steps(AdvTween& t, int n, bool shake = false) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) {
    shake ? t.StepShake() : t.StepMove();
    out.push_back(t.current.x);
  }
  return out;
}

TEST(AdvTweenMove, LinearTenFramesThenStill) {
  AdvTween t;
  t.StartMove(10, 0);
  t.to.x = 100.0f;
  const std::vector<float> got = Steps(t, 12);
  // The first step shows the start value, so a 10-frame move needs an 11th step to reach 100; that
  // step also sets the duration to 0.
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(got[i], 10.0f * float(i)) << "step " << i;
  EXPECT_FLOAT_EQ(got[10], 100.0f);
  EXPECT_EQ(t.duration, 0) << "the move is still after its end";
  EXPECT_FLOAT_EQ(got[11], 100.0f);
}

TEST(AdvTweenMove, EaseOutFourFrames) {
  AdvTween t;
  t.StartMove(4, 1);
  t.to.x = 16.0f;
  const std::vector<float> got = Steps(t, 5);
  // The remaining distance shrinks with the square of the time left: 16 * (1 - (3/4)^2) = 7, then
  // 12, 15 and 16.
  const float want[] = {0, 7, 12, 15, 16};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "step " << i;
}

TEST(AdvTweenMove, ALoopedMoveStartsAgainFromItsStart) {
  AdvTween t;
  t.current.x = 10.0f;
  t.StartMove(2, 0);
  t.to.x = 30.0f;
  t.loop = 1;
  const std::vector<float> got = Steps(t, 6);
  // The step that would show 30 shows the start again, so a looped move never displays its target
  // and its duration stays set.
  const float want[] = {10, 20, 10, 20, 10, 20};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "step " << i;
  EXPECT_EQ(t.duration, 2);
}

TEST(AdvTweenShake, EndsAtTheFirstWholeCycleNotBeforeItsDuration) {
  AdvTween t;
  t.StartShake({4.0f, 0, 0, 0}, 8, 30, 0);
  int steps = 0;
  // The cap of 100 steps keeps a shake that fails to stop from hanging the test.
  while (t.duration != 0 && steps < 100) {
    t.StepShake();
    ++steps;
  }
  // With period 8 the first whole cycle at or after frame 30 ends at frame 32, where the sine is
  // back at zero and stopping causes no jump.
  EXPECT_EQ(steps, 33) << "frames 0..31 shake, the step at frame 32 stops it";
  EXPECT_EQ(t.current.x, 0.0f);
  EXPECT_EQ(t.period, 1);
}

TEST(AdvTweenShake, SineOfThePeriodTimesTheAmplitude) {
  AdvTween t;
  t.StartShake({10.0f, 0, 0, 0}, 4, 100, 0);
  const std::vector<float> got = Steps(t, 4, true);
  // Frame f gives 10 * sin(2 * pi * f / 4), so the four steps are zero, crest, zero and trough.
  EXPECT_NEAR(got[0], 0.0f, 1e-4);
  EXPECT_NEAR(got[1], 10.0f, 1e-4);
  EXPECT_NEAR(got[2], 0.0f, 1e-4);
  EXPECT_NEAR(got[3], -10.0f, 1e-4);
}

TEST(AdvTweenShake, DurationZeroNeverStartsNegativeNeverStopsAndHasNoEnvelope) {
  AdvTween still;
  still.StartShake({5.0f, 0, 0, 0}, 4, 0, 0);
  EXPECT_EQ(Steps(still, 4, true), std::vector<float>(4, 0.0f));

  AdvTween endless;
  endless.StartShake({5.0f, 0, 0, 0}, 4, -1, 2);
  // These 401 steps cover frames 0 to 400; the next one is frame 401, and 401 % 4 = 1 is a crest.
  // Envelope 2 would lower the value if it applied without a duration.
  for (int i = 0; i < 401; ++i) endless.StepShake();
  EXPECT_EQ(endless.duration, -1);
  endless.StepShake();
  EXPECT_NEAR(endless.current.x, 5.0f, 1e-4) << "frame 401 is a crest at full amplitude";
}

TEST(AdvTweenShake, EnvelopesRiseAndFallOverTheDuration) {
  struct Case {
    uint32_t envelope;
    float want;  // at frame 5 of 20, a crest of a period-4 sine (frame 5 mod 4 = 1)
  };
  // Envelope 0 holds the amplitude at 8, 1 rises with 5/20 to give 2, and 2 falls with 15/20 to
  // give 6.
  for (const Case& c : {Case{0, 8.0f}, Case{1, 2.0f}, Case{2, 6.0f}}) {
    AdvTween t;
    t.StartShake({8.0f, 0, 0, 0}, 4, 20, c.envelope);
    const std::vector<float> got = Steps(t, 6, true);
    EXPECT_NEAR(got[5], c.want, 1e-4) << "envelope " << c.envelope;
  }
}

TEST(AdvTweenShake, StoppingLetsTheCurrentCycleFinish) {
  AdvTween t;
  t.StartShake({8.0f, 0, 0, 0}, 8, -1, 0);
  Steps(t, 13, true);
  // A zero duration on a running shake sets the duration to the current frame, 13, and keeps the
  // period of 8, so the shake runs on to the next multiple, 16.
  t.StartShake({}, 0, 0, 0);
  EXPECT_EQ(t.duration, 13);
  int steps = 0;
  while (t.duration != 0 && steps < 100) t.StepShake(), ++steps;
  EXPECT_EQ(steps, 4) << "frames 13, 14, 15 shake, frame 16 ends the cycle";
}

TEST(AdvTransformCompose, ChannelsAreClampedAndPacked) {
  AdvTransform t;
  t.move[AdvTransform::kAlpha].current.x = 0.8f;
  t.shake[AdvTransform::kAlpha].current.x = 0.5f;
  t.move[AdvTransform::kColour].current = {0.5f, -1.0f, 2.0f, 0.0f};
  t.move[AdvTransform::kAddColour].current = {1.0f, 0.0f, 0.2f, 0.0f};
  t.Compose();
  EXPECT_EQ(t.colour >> 24, 0xFFu) << "0.8 + 0.5 is clamped to 1.0";
  // Channels are clamped before packing, x in the highest byte: 0.5 rounds to 0x80, -1 becomes
  // 0x00 and 2 becomes 0xFF. In the added colour 0.2 is 51, or 0x33.
  EXPECT_EQ(t.colour & 0xFFFFFF, 0x8000FFu);
  EXPECT_EQ(t.addColour, 0xFF0033u);
}

TEST(AdvTransformCompose, ResetValues) {
  AdvTransform t;
  t.move[AdvTransform::kPosition].current.x = 5;
  t.Reset();
  // Update composes the packed colours and the position from the reset channels, so the checks see
  // the derived values too.
  t.Update();
  EXPECT_EQ(t.position.x, 0.0f);
  EXPECT_EQ(t.scale.x, 1.0f);
  EXPECT_EQ(t.scale.y, 1.0f);
  EXPECT_EQ(t.colour, 0xFFFFFFFFu);
  EXPECT_EQ(t.addColour, 0u);
}

TEST(AdvStoryFrame, CatchUpStepsStepEveryEntryAndTheCameraOncePerStep) {
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  story->InitStory();
  AdvEntry* entry = story->AllocEntry();
  ASSERT_NE(entry, nullptr);
  entry->inUse = 1;
  // Both moves last 100 frames, so neither ends during the test and their frame counters show the
  // number of steps taken.
  entry->move[AdvTransform::kPosition].StartMove(100, 0);
  entry->move[AdvTransform::kPosition].to.x = 100.0f;
  story->camera.move.StartMove(100, 0);
  story->camera.move.to.y = 100.0f;
  story->filterTimer = 20;
  // Four catch-up steps plus the normal one make 5, which also takes the filter timer from 20 to
  // 15. The count is then cleared, so the second Update adds a single step.
  story->catchUpSteps = 4;
  story->Update();
  EXPECT_EQ(entry->move[AdvTransform::kPosition].frame, 5u);
  EXPECT_EQ(entry->animClock, 5u);
  EXPECT_EQ(story->camera.move.frame, 5u);
  EXPECT_EQ(story->filterTimer, 15u);
  EXPECT_EQ(story->catchUpSteps, 0u);
  story->Update();
  EXPECT_EQ(entry->move[AdvTransform::kPosition].frame, 6u);
  story->EndScene();
  EXPECT_EQ(entry->inUse, 0u);
  EXPECT_STREQ(entry->name.text, "NoName");
  story->Close();
}

}  // namespace
