// One second of output from 32 playing stereo streams. "cpu_share_percent" is the CPU time
// spent per second of sound, in percent: the share of one core the output takes in real time.
//   Mixer: 32 looping buffers at the given rate (22,050 Hz ones are resampled).
//   Players: 32 streamed WAVE players, refilled by the streaming pass every 10 ms of output
//   and updated every 60th of a second, as the game runs them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/platform/sound_player.h"
#include "engine/platform/sound_stream.h"
#include "host/audio/sound_device.h"
#include "tools/kit/wave.h"

namespace {

constexpr int kStreams = 32;
constexpr uint32_t kSecond = 44100;

// CPU time of the process over the timed loop, per second of sound mixed, in percent.
class CpuShare {
 public:
  CpuShare() : start_(std::clock()) {}
  void Report(benchmark::State& state) const {
    const double cpu = double(std::clock() - start_) / CLOCKS_PER_SEC;
    state.counters["cpu_share_percent"] = 100.0 * cpu / double(state.iterations());
  }

 private:
  std::clock_t start_;
};

void BM_MixStereoStreams(benchmark::State& state) {
  const uint32_t rate = uint32_t(state.range(0));
  auto device = host::SoundDevice::Open(host::AudioBackend::Manual);
  const std::vector<int16_t> tone = kit::Tone(rate, 2, rate, 440.0f, 3000);
  std::vector<std::unique_ptr<host::SoundBuffer>> buffers;
  for (int i = 0; i < kStreams; ++i) {
    host::SoundBufferDesc desc;
    desc.flags = host::kSoundCapsCtrlVolume | host::kSoundCapsCtrlPan;
    desc.bytes = rate * 4;
    desc.format = {2, rate, 16};
    buffers.push_back(device->CreateBuffer(desc));
    void *a, *b;
    uint32_t na, nb;
    buffers.back()->Lock(0, desc.bytes, &a, &na, &b, &nb);
    std::memcpy(a, tone.data(), na);
    buffers.back()->Unlock(a, na, b, nb);
    buffers.back()->SetVolume(-600);
    buffers.back()->SetPan((i % 5 - 2) * 1000);
    buffers.back()->Play(host::kSoundPlayLooping);
  }
  std::vector<int16_t> out(kSecond * 2);
  CpuShare share;
  for (auto _ : state) {
    device->Advance(kSecond, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  share.Report(state);
}
BENCHMARK(BM_MixStereoStreams)->Arg(44100)->Arg(22050)->Unit(benchmark::kMillisecond);

void BM_StreamedPlayers(benchmark::State& state) {
  host::SelectAudioBackend(host::AudioBackend::Manual);
  VX_SoundChannelConfig primary;
  VXDX_CSoundDevice::Get().Init(nullptr, nullptr, &primary);
  VX_SoundStream::Get().StartManual();
  const kit::Bytes music = kit::WriteWave(kit::Tone(kSecond * 3, 2, 44100, 330.0f, 3000), 2, 44100);
  VX_SoundChannelConfig config;
  config.bufferBytes = 131072;
  config.flags = kSoundConfigNotify | kSoundConfigStreamed;
  VX_CSoundFormat_WAVFactory wav;
  std::vector<std::unique_ptr<VXDX_CSoundPlayer>> players;
  for (int i = 0; i < kStreams; ++i) {
    players.push_back(std::make_unique<VXDX_CSoundPlayer>());
    players.back()->SetDecoder(&wav);
    players.back()->Create(&config);
    players.back()->Load(music.data(), uint32_t(music.size()));
    players.back()->SetPlayFlags(kSoundPlayLoop);
    players.back()->Start();
    players.back()->Update();
  }
  std::vector<int16_t> out(441 * 2);
  CpuShare share;
  for (auto _ : state) {
    for (uint32_t step = 0; step < 100; ++step) {
      VXDX_CSoundDevice::Get().GetDevice()->Advance(441, out.data());
      VX_SoundStream::Get().RunPass();
      if (step % 5 == 4)
        for (auto& p : players) p->Update();
    }
  }
  share.Report(state);
  players.clear();
  VX_SoundStream::Get().StopThread();
  VXDX_CSoundDevice::Get().Release();
}
BENCHMARK(BM_StreamedPlayers)->Unit(benchmark::kMillisecond);

}  // namespace
