// One second of output from 32 playing stereo streams. "cpu_share_percent" is the CPU time
// spent per second of sound, in percent: the share of one core the output takes in real time.
//   Mixer: 32 looping buffers at the given rate (22,050 Hz ones are resampled).
//   MixerBesidePlainMix: the mixer at the device rate against a plain float mix.
//   Players: 32 streamed WAVE players, refilled by the streaming pass every 10 ms of output
//   and updated every 60th of a second, as the game runs them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/side_by_side.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_stream.h"
#include "host/audio/mixer.h"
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

// 32 looping stereo buffers of a tone at the given rate on the manual device.
struct Streams {
  explicit Streams(uint32_t rate) : device(host::SoundDevice::Open(host::AudioBackend::Manual)), tone(kit::Tone(rate, 2, rate, 440.0f, 3000)) {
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
  }
  std::unique_ptr<host::SoundDevice> device;
  std::vector<int16_t> tone;
  std::vector<std::unique_ptr<host::SoundBuffer>> buffers;
};

// A second of output from 32 streams at the given rate (22,050 Hz ones are resampled).
void BM_MixStereoStreams(benchmark::State& state) {
  Streams streams(uint32_t(state.range(0)));
  std::vector<int16_t> out(kSecond * 2);
  CpuShare share;
  for (auto _ : state) {
    streams.device->Advance(kSecond, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  share.Report(state);
}
BENCHMARK(BM_MixStereoStreams)->Arg(44100)->Arg(22050)->Unit(benchmark::kMillisecond);

// The mixer at the device rate beside a plain float mix of the same 32 buffers (each
// sample times its side's gain, summed, clamped and converted): each iteration does both
// for a second of output. Times are the mixer's; the counters give both medians and the
// ratio.
void BM_MixerBesidePlainMix(benchmark::State& state) {
  Streams streams(kSecond);
  const float left = host::LevelToGain(-600), right = host::LevelToGain(-1600);
  std::vector<std::vector<int16_t>> sources(kStreams, streams.tone);
  std::vector<float> accum(kSecond * 2);
  std::vector<int16_t> out(kSecond * 2), plainOut(kSecond * 2);
  std::vector<double> mixer, plain;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::fill(accum.begin(), accum.end(), 0.0f);
    for (const std::vector<int16_t>& s : sources)
      for (uint32_t i = 0; i < kSecond; ++i) {
        accum[i * 2] += float(s[i * 2]) * left;
        accum[i * 2 + 1] += float(s[i * 2 + 1]) * right;
      }
    for (uint32_t i = 0; i < kSecond * 2; ++i) plainOut[i] = int16_t(std::clamp(accum[i], -32768.0f, 32767.0f));
    benchmark::DoNotOptimize(plainOut.data());
    plain.push_back(bench::SecondsSince(start));
    start = std::chrono::steady_clock::now();
    streams.device->Advance(kSecond, out.data());
    benchmark::DoNotOptimize(out.data());
    mixer.push_back(bench::SecondsSince(start));
    state.SetIterationTime(mixer.back());
  }
  state.counters["mixer_ms"] = bench::Median(mixer) * 1e3;
  state.counters["plain_ms"] = bench::Median(plain) * 1e3;
  state.counters["ratio"] = bench::Median(mixer) / bench::Median(plain);
}
BENCHMARK(BM_MixerBesidePlainMix)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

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
