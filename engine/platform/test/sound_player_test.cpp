/*
 * Drives streamed sound players on the manual mixer and checks the volumes, pans, buffer contents
 * and states that result. A test loads a sound, calls Start, which only requests playback, and
 * then Update, after which the first third of the buffer is filled and playing. RunPass then fills
 * a further third when the cursors permit. Ramp samples run from 1 to 30000 and never hold 0, so a
 * peeked value tells decoded sound from padding. Where a rig is used it is declared before its
 * players, so they are destroyed before the service and device close.
 */
#include "engine/platform/sound_player.h"

#include <gtest/gtest.h>

#include "engine/platform/test/sound_rig.h"

namespace {

// 131,072 / 3 is 43,690 whole bytes, cut down to a multiple of 4. In 16-bit mono this is 21,844
// samples. It holds only for the default buffer size of SoundRig::Channel.
constexpr uint32_t kSegment = 43688;  // a third of 131,072 bytes in whole 4-byte blocks

// Volumes are hundredths of a decibel: 2000 * log10 of the multiplied levels, cut toward zero.
// Channel 37 gives 2000 * log10(0.37) = -863.6, so -863; a product of 0 gives the floor, -10000.
TEST(SoundPlayer, VolumeFollowsTheLevelFormula) {
  struct Case {
    const char* name;
    // Percent. A value outside 0 to 100 counts as 100, so -5 is full volume, not silence.
    int32_t channel;
    // The factor is in thousandths, play and fade are percentages.
    uint32_t factor, play, fade, flags, mute;
    int32_t volume;
  } cases[] = {
      {"all full", 100, 1000, 100, 100, 0, 0, 0},
      {"fade 50", 100, 1000, 100, 50, 0, 0, -602},
      {"factor 400", 100, 400, 100, 100, 0, 0, -795},
      {"channel 37", 37, 1000, 100, 100, 0, 0, -863},
      {"channel 0 is silence", 0, 1000, 100, 100, 0, 0, -10000},
      {"channel 150 counts as 100", 150, 1000, 100, 100, 0, 0, 0},
      {"channel -5 counts as 100", -5, 1000, 100, 100, 0, 0, 0},
      {"play volume 0", 100, 1000, 0, 100, 0, 0, -10000},
      {"play volume above 100 clamps", 100, 1000, 250, 100, 0, 0, 0},
      {"fade ignored by flag", 100, 1000, 100, 50, kSoundPlayIgnoreFade, 0, 0},
      {"muted", 100, 1000, 100, 100, 0, 1, -10000},
      {"heard while muted by flag", 100, 400, 100, 100, kSoundPlayIgnoreMute, 1, -795},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundRig rig;
    auto config = SoundRig::Channel(2, 44100);
    config.volumeFactor = c.factor;
    auto p = SoundRig::Player(config);
    ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(100), 2, 44100)), 1);
    p->SetPlayFlags(c.flags);
    p->SetVolumePercent(c.channel);
    p->SetFade(c.fade);
    p->SetMute(c.mute);
    p->SetPlayVolume(c.play);
    EXPECT_EQ(p->GetLastVolume(), c.volume);
    EXPECT_EQ(p->GetVolume(), c.volume);
  }
}

TEST(SoundPlayer, FadeReachesItsTargetOnTheLastFrameAndStays) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(2, 44100));
  ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(200000), 2, 44100)), 1);
  p->Start();
  p->Update();
  // A fade over 0 frames is refused and leaves the level alone.
  EXPECT_EQ(p->FadeTo(30, 0), 0);
  EXPECT_FLOAT_EQ(p->GetFadeLevel(), 100.0f);
  ASSERT_EQ(p->FadeTo(0, 30), 1);
  // Updates 1 to 29 must stay above silence and the 30th must give exactly 0. A step of 100 / 30
  // has no exact float form, so adding steps alone could miss the target.
  for (int frame = 1; frame < 30; ++frame) {
    p->Update();
    ASSERT_GT(p->GetFadeLevel(), 0.0f) << frame;
    ASSERT_GT(p->GetLastVolume(), -10000) << frame;
  }
  p->Update();
  EXPECT_EQ(p->GetFadeLevel(), 0.0f);
  EXPECT_EQ(p->GetLastVolume(), -10000);
  // An update after the fade has ended must not carry the level below its target.
  p->Update();
  EXPECT_EQ(p->GetFadeLevel(), 0.0f);
  // A player that is not playing keeps its level until it starts.
  p->Stop();
  p->SetFade(100);
  p->FadeTo(50, 2);
  p->Update();
  p->Update();
  EXPECT_EQ(p->GetLastVolume(), -10000);
}

TEST(SoundPlayer, PanMovesEveryUpdateWhateverTheState) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 22050));
  ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(100), 1, 22050)), 1);
  EXPECT_EQ(p->PanTo(-10000, 0), 0);
  // Each step is -1000.33, so the buffer gets -1000 first. The third must land on the target
  // itself: a sum of -3000.99 would be cut to -3000. The player is never started, yet its pan
  // moves.
  ASSERT_EQ(p->PanTo(-3001, 3), 1);
  p->Update();
  EXPECT_EQ(p->GetBuffer()->GetPan(), -1000) << "truncated toward zero";
  p->Update();
  p->Update();
  p->Update();
  EXPECT_EQ(p->GetBuffer()->GetPan(), -3001);
}

TEST(SoundPlayer, SegmentsRefillWhenNeitherCursorIsInThem) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
  EXPECT_EQ(p->GetSegmentStart(1), kSegment);
  EXPECT_EQ(p->GetSegmentStart(2), 2 * kSegment);
  // 200,000 bytes of sound, more than the buffer holds, so the three segments fill and the decoder
  // still has data for the refills.
  const auto ramp = SoundRig::Ramp(100000);
  ASSERT_EQ(rig.Load(*p, rig.Wave(ramp, 1, 44100)), 1);
  p->Start();
  p->Update();
  EXPECT_EQ(p->GetState(), VX_CSoundPlayer::kPlaying);
  EXPECT_EQ(SoundRig::Peek(*p, 0, 1)[0], ramp[0]);
  // The sample the decoder will deliver next, which the next refilled segment must begin with.
  // Read it before the pass, since a fill moves the position.
  auto nextSample = [&] { return ramp[p->GetDecoder()->GetPosition() / 2]; };
  VX_SoundStream::Get().RunPass();
  EXPECT_EQ(SoundRig::Peek(*p, kSegment, 1)[0], ramp[kSegment / 2]);
  VX_SoundStream::Get().RunPass();
  EXPECT_EQ(SoundRig::Peek(*p, 2 * kSegment, 1)[0], ramp[kSegment]);
  // Segment 0 holds the play cursor: not ready.
  int16_t expect = nextSample();
  VX_SoundStream::Get().RunPass();
  EXPECT_EQ(SoundRig::Peek(*p, 0, 1)[0], ramp[0]);
  // 21,854 frames put the play cursor at byte 43,708, 20 bytes into segment 1, which frees segment
  // 0.
  SoundRig::Advance(kSegment / 2 + 10);
  VX_SoundStream::Get().RunPass();
  EXPECT_EQ(SoundRig::Peek(*p, 0, 1)[0], expect);
  // A lost buffer is restored and the fill goes on.
  SoundRig::Advance(kSegment / 2);
  // The play cursor is now at byte 87,396, 20 bytes into segment 2, so segment 1 is due when the
  // buffer is lost.
  p->GetBuffer()->SimulateLost();
  expect = nextSample();
  VX_SoundStream::Get().RunPass();
  EXPECT_EQ(SoundRig::Peek(*p, kSegment, 1)[0], expect);
  p->Update();
  // The update that began playback is not counted, only the one after it.
  EXPECT_EQ(p->GetPlayedFrames(), 1u);
}

TEST(SoundPlayer, OneShotEndsWhenThePlayCursorPassesItsLastRealByte) {
  // 1000 frames end in segment 0 at byte 2000. 30000 frames are 60,000 bytes and end in segment 1,
  // 16,312 bytes in, so that end is found by a streaming pass.
  for (uint32_t frames : {1000u, 30000u}) {
    SCOPED_TRACE(frames);
    SoundRig rig;
    auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
    ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(frames), 1, 44100)), 1);
    p->Start();
    p->Update();
    VX_SoundStream::Get().RunPass();
    VX_SoundStream::Get().RunPass();
    const uint32_t endSegment = frames * 2 / kSegment;
    EXPECT_EQ(p->GetEndSegment(), int32_t(endSegment));
    EXPECT_EQ(p->GetEndBytes(), frames * 2 - endSegment * kSegment);
    // Padded with silence after the last byte.
    EXPECT_EQ(SoundRig::Peek(*p, frames * 2, 1)[0], 0);
    SoundRig::Advance(frames);
    p->Update();
    EXPECT_EQ(p->GetState(), VX_CSoundPlayer::kPlaying) << "the cursor is on the last byte's end";
    // The end test is strict: a cursor equal to the end still plays, one frame more finishes it.
    SoundRig::Advance(1);
    p->Update();
    EXPECT_EQ(p->GetState(), VX_CSoundPlayer::kIdle);
    EXPECT_EQ(p->GetBuffer()->IsPlaying(), 0);
    EXPECT_EQ(p->GetBuffer()->GetVolume(), -10000);
    // Running out rewinds the decoder, whereas Stop keeps its position.
    EXPECT_EQ(p->GetDecoder()->GetState(), VX_CSoundFormat::kStateStart);
  }
}

TEST(SoundPlayer, LoopingSoundsRewindInsideAFillWithoutAGap) {
  struct Case {
    uint32_t frames;
    uint32_t at;  // sample offset of the next loop's first sample
  } cases[] = {{1000, 1000}, {kSegment / 2, kSegment / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    SoundRig rig;
    auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
    const auto ramp = SoundRig::Ramp(c.frames);
    ASSERT_EQ(rig.Load(*p, rig.Wave(ramp, 1, 44100)), 1);
    p->SetPlayFlags(kSoundPlayLoop);
    p->Start();
    p->Update();
    // The second sound ends on the last byte of segment 0, so its repeat begins in segment 1 and
    // needs this pass. The first one repeats within segment 0.
    VX_SoundStream::Get().RunPass();
    auto around = SoundRig::Peek(*p, (c.at - 1) * 2, 2);
    EXPECT_EQ(around, (std::vector<int16_t>{ramp.back(), ramp.front()}));
    // -1 means that no end was found, so the player does not stop by itself.
    EXPECT_EQ(p->GetEndSegment(), -1);
  }
  // A player looping by default loops unless the request says not to.
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
  p->SetUserFlags(kSoundUserLoop);
  ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(1000), 1, 44100)), 1);
  p->SetPlayFlags(kSoundPlayNoLoop);
  p->Start();
  p->Update();
  EXPECT_EQ(p->GetEndSegment(), 0);
}

TEST(SoundPlayer, LoopingSoundWithNoDataEndsInsteadOfSpinning) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
  ASSERT_EQ(rig.Load(*p, rig.Wave({}, 1, 44100)), 1);
  // Rewinding an empty sound yields no bytes, so a fill that looped until it was full would never
  // return. The end is recorded at byte 0 instead.
  p->SetPlayFlags(kSoundPlayLoop);
  p->Start();
  p->Update();
  EXPECT_EQ(p->GetEndSegment(), 0);
  EXPECT_EQ(p->GetEndBytes(), 0u);
  SoundRig::Advance(1);
  p->Update();
  EXPECT_EQ(p->GetState(), VX_CSoundPlayer::kIdle);
}

TEST(SoundPlayer, StartAfterStopResumesMidSound) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
  ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(100000), 1, 44100)), 1);
  p->Start();
  p->Update();
  SoundRig::Advance(5000);
  p->Stop();
  p->Update();
  // The stopped buffer must ignore this advance: the cursor stays at 5000 * 2 = 10000.
  SoundRig::Advance(100);
  const uint32_t decoded = p->GetDecoder()->GetPosition();
  EXPECT_EQ(SoundRig::PlayCursor(*p), 10000u);
  p->Start();
  p->Update();
  EXPECT_EQ(p->GetState(), VX_CSoundPlayer::kPlaying);
  EXPECT_EQ(SoundRig::PlayCursor(*p), 10000u);
  EXPECT_EQ(p->GetDecoder()->GetPosition(), decoded);
  EXPECT_EQ(p->GetBuffer()->IsPlaying(), 1);
}

TEST(SoundPlayer, PauseWhileStartIsRequestedDefersPlayUntilResume) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
  ASSERT_EQ(rig.Load(*p, rig.Wave(SoundRig::Ramp(1000), 1, 44100)), 1);
  p->Start();
  p->Pause();
  p->Update();
  EXPECT_EQ(p->GetState(), VX_CSoundPlayer::kPlaying);
  EXPECT_EQ(p->GetBuffer()->IsPlaying(), 0);
  // Resume starts the buffer at once, without another Update.
  p->Resume();
  EXPECT_EQ(p->GetBuffer()->IsPlaying(), 1);
}

TEST(SoundPlayer, LoadRefusesWhatTheDecoderRefuses) {
  SoundRig rig;
  auto p = SoundRig::Player(SoundRig::Channel(1, 44100));
  kit::Bytes junk(64, 'x');
  EXPECT_EQ(p->Load(nullptr, 10), 0);
  EXPECT_EQ(p->Load(junk.data(), uint32_t(junk.size())), 0);
  VXDX_CSoundPlayer bare;
  EXPECT_EQ(bare.Update(), 0) << "no decoder";
  EXPECT_EQ(rig.Load(bare, rig.Wave({1}, 1, 44100)), 0);
}

TEST(SoundStream, HandsOutSixtyThreeSlots) {
  SoundRig rig;
  std::vector<std::unique_ptr<VXDX_CSoundPlayer>> players;
  const auto config = SoundRig::Channel(1, 16000, 4096);
  for (int i = 0; i < 63; ++i) players.push_back(SoundRig::Player(config));
  EXPECT_EQ(VX_SoundStream::Get().GetOwner(62), players.back().get());
  VXDX_CSoundPlayer last;
  EXPECT_EQ(last.Create(&config), 0);
  EXPECT_EQ(VX_SoundStream::Get().GetOwner(63), nullptr);
  // Frees slot 5, which the player refused above then takes on its second Create.
  players[5].reset();
  EXPECT_EQ(last.Create(&config), 1);
  EXPECT_EQ(VX_SoundStream::Get().GetOwner(5), &last);
  // Not streamed: no slot needed.
  auto plain = config;
  // The 63 slots are taken again here, so success shows that this player uses none.
  plain.flags = 0;
  VXDX_CSoundPlayer unstreamed;
  EXPECT_EQ(unstreamed.Create(&plain), 1);
}

TEST(SoundStream, PlayersNeedARunningServiceAndAnOpenDevice) {
  VX_SoundChannelConfig config = SoundRig::Channel(1, 16000, 4096);
  {
    SoundRig rig;
    VX_SoundStream::Get().StopThread();
    VXDX_CSoundPlayer p;
    EXPECT_EQ(p.Create(&config), 0);
  }
  // With the rig gone the service runs but the device is closed, so Create has to fail for that
  // reason. No rig cleans up here, hence the StopThread below.
  VX_SoundStream::Get().StartManual();
  VXDX_CSoundPlayer p;
  EXPECT_EQ(p.Create(&config), 0) << "no device";
  VX_SoundStream::Get().StopThread();
}

}  // namespace
