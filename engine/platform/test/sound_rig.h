// Test rig for the sound players: the device on the manual mixer (cursors move only when
// a test advances it) and the streaming service without its thread, so every fill
// happens at a known moment. Tears the singletons down again after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "tools/kit/wave.h"

struct SoundRig {
  explicit SoundRig(bool threaded = false) {
    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundChannelConfig primary;
    EXPECT_EQ(VXDX_CSoundDevice::Get().Init(nullptr, nullptr, &primary), 1);
    EXPECT_EQ(threaded ? VX_SoundStream::Get().StartThread() : VX_SoundStream::Get().StartManual(), 1);
  }
  ~SoundRig() {
    VX_SoundStream::Get().StopThread();
    VX_SoundPlayerTable::Get().Destroy();
    VX_SoundBankTable::Get().Clear();
    VXDX_CSoundDevice::Get().Release();
  }

  static VX_SoundChannelConfig Channel(uint16_t channels, uint32_t rate, uint32_t bytes = 131072) {
    VX_SoundChannelConfig c;
    c.channels = channels;
    c.samplesPerSecond = rate;
    c.bufferBytes = bytes;
    c.flags = kSoundConfigNotify | kSoundConfigStreamed;
    return c;
  }

  // A streamed WAVE player on the given channel layout.
  static std::unique_ptr<VXDX_CSoundPlayer> Player(const VX_SoundChannelConfig& config) {
    auto p = std::make_unique<VXDX_CSoundPlayer>();
    VX_CSoundFormat_WAVFactory wav;
    p->SetDecoder(&wav);
    EXPECT_EQ(p->Create(&config), 1);
    return p;
  }

  // Keeps a WAVE file of the samples alive for the test and answers it.
  const kit::Bytes& Wave(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
    files.push_back(std::make_unique<kit::Bytes>(kit::WriteWave(samples, channels, rate)));
    return *files.back();
  }
  int Load(VX_CSoundPlayer& p, const kit::Bytes& file) { return p.Load(file.data(), uint32_t(file.size())); }

  static void Advance(uint32_t frames) { VXDX_CSoundDevice::Get().GetDevice()->Advance(frames); }

  // The samples the buffer holds at [offset, offset + count).
  static std::vector<int16_t> Peek(VXDX_CSoundPlayer& p, uint32_t offset, uint32_t count) {
    void *a, *b;
    uint32_t na, nb;
    std::vector<int16_t> out(count);
    if (!p.GetBuffer()->Lock(offset, count * 2, &a, &na, &b, &nb)) return {};
    std::memcpy(out.data(), a, na);
    if (nb) std::memcpy(reinterpret_cast<uint8_t*>(out.data()) + na, b, nb);
    p.GetBuffer()->Unlock(a, 0, b, 0);
    return out;
  }
  static uint32_t PlayCursor(VXDX_CSoundPlayer& p) {
    uint32_t play = 0;
    p.GetBuffer()->GetCurrentPosition(&play, nullptr);
    return play;
  }

  static std::vector<int16_t> Ramp(size_t n, int16_t first = 1) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = int16_t(first + int(i % 30000));
    return v;
  }

  std::vector<std::unique_ptr<kit::Bytes>> files;
};
