/*
 * Runs the real streaming thread against a main thread that advances the mixer, updates the
 * controller and starts, stops and steals players. A looping music player and three effects
 * players take sounds from one bank. The loop watches the music decoder's position and the effects
 * players' states until enough data has streamed and enough short sounds have ended by themselves.
 * Decoder values are read under the service's lock, because the streaming thread changes them
 * while it fills.
 */
#include "engine/platform/sound_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/platform/sound_controller.h"
#include "engine/platform/sound_request.h"
#include "engine/platform/test/sound_rig.h"

namespace {

// The real streaming thread fills while this thread plays frames: it advances the mixer,
// runs the controller and keeps starting, stopping and reloading players.
TEST(SoundStreamThread, FillsWhileTheMainThreadPlaysAndStops) {
  SoundRig rig(true);
  VX_SoundBankTable::Get().Create(1);
  VX_CSoundListFactory banks;
  uint32_t bank = 0;
  VX_SoundBankTable::Get().Add(&banks, &bank);
  VX_CSoundList* b = VX_SoundBankTable::Get().Get(bank);
  b->Reserve(2);
  VX_CSoundFactory sounds;
  const kit::Bytes& musicFile = rig.Wave(SoundRig::Ramp(200000), 1, 44100);
  const kit::Bytes& blip = rig.Wave(SoundRig::Ramp(3000), 1, 44100);
  uint32_t at = 0;
  b->AddSound(&sounds, "music", &at);
  b->GetSound(at)->data = musicFile.data();
  b->GetSound(at)->size = uint32_t(musicFile.size());
  b->AddSound(&sounds, "blip", &at);
  b->GetSound(at)->data = blip.data();
  b->GetSound(at)->size = uint32_t(blip.size());

  // A music channel of one looping player and an effects channel of three.
  VX_SoundPlayerTable& table = VX_SoundPlayerTable::Get();
  table.Create(2);
  VX_CSoundPlayerListFactory lists;
  VXDX_CSoundPlayerFactory players;
  VX_CSoundFormat_WAVFactory wav;
  const auto config = SoundRig::Channel(1, 44100, 16384);
  uint32_t listOf[2] = {0, 0};
  for (uint32_t l = 0; l < 2; ++l) {
    table.Add(&lists, &listOf[l]);
    VX_CSoundPlayerList* list = table.GetList(listOf[l]);
    list->Reserve(l == 0 ? 1 : 3);
    for (uint32_t i = 0; i < (l == 0 ? 1u : 3u); ++i) {
      uint32_t index = 0;
      list->Add(&players, &index);
      list->GetSound(index)->SetDecoder(&wav);
      ASSERT_EQ(list->GetSound(index)->Create(&config), 1);
    }
  }
  VX_String32 name;
  name.Assign("music");
  ASSERT_EQ(VX_Sound::Play(bank, name, &listOf[0], nullptr, 0, kSoundPlayLoop), 1);
  VX_CSoundPlayer* music = table.GetList(listOf[0])->GetSound(0);
  VX_CSoundPlayerList* effects = table.GetList(listOf[1]);

  VX_CSoundController controller;
  // What the streaming thread changes is read under its lock.
  auto decoderWord = [](VX_CSoundPlayer* p, bool state) {
    // Held for one read only, so the streaming thread can fill between samples.
    std::lock_guard<std::mutex> hold(VX_SoundStream::Get().Lock());
    return state ? p->GetDecoder()->GetState() : p->GetDecoder()->GetPosition();
  };
  uint32_t musicBytes = 0, blipsEnded = 0;
  uint32_t before[3] = {};
  // The frame limit makes a stalled stream fail the checks below instead of hanging.
  for (int frame = 0; frame < 20000 && (musicBytes < 200000 || blipsEnded < 3); ++frame) {
    // 735 frames are 1/60 s at 44,100 Hz. A blip of 3000 frames therefore runs out during its
    // fifth step, before the next request seven frames later.
    SoundRig::Advance(735);
    controller.Update();
    if (frame % 7 == 0) VX_Sound::PlayByIndex(bank, 1, &listOf[1], nullptr, 1, 0);
    if (frame % 50 == 49) {
      VX_Sound::StopList(&listOf[1]);
      music->Stop();
    }
    // The stop came at the end of the previous pass, so one controller update has seen the music
    // stopped before it resumes.
    if (frame % 50 == 0) music->Start();
    // The position falls back when the music loops, so the highest value is kept.
    musicBytes = std::max(musicBytes, decoderWord(music, false));
    for (uint32_t i = 0; i < 3; ++i) {
      VX_CSoundPlayer* q = effects->GetSound(i);
      const uint32_t now = q->GetState();
      // StopList also takes a player from playing to idle. The decoder's start state, left when a
      // sound runs out, tells the two apart.
      if (before[i] == VX_CSoundPlayer::kPlaying && now == VX_CSoundPlayer::kIdle &&
          decoderWord(q, true) == VX_CSoundFormat::kStateStart)
        ++blipsEnded;
      before[i] = now;
    }
    // Gives the streaming thread time to fill before the mixer moves on.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // The music was refilled well past its first buffer's worth, and short sounds ran out.
  EXPECT_GE(musicBytes, 200000u);
  EXPECT_GE(blipsEnded, 3u);
  EXPECT_EQ(VX_SoundStream::Get().StopThread(), 1);
  EXPECT_EQ(VX_SoundStream::Get().IsRunning(), 0);
}

}  // namespace
