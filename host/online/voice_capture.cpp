/*
 * Collects microphone samples in a bounded ring that callers drain by polling. A real device fills
 * it from SDL's audio thread through OnAudio; a scripted one has no thread, so Produce adds the
 * samples due by the clock whenever a caller counts or takes them. StartCapture chooses between
 * the two and the choice holds until StopCapture. One mutex guards all the state, and closing the
 * device must happen outside it.
 */
#include "host/online/voice_capture.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "host/online/voice_codec.h"

namespace host::online {

namespace {

constexpr size_t kRingLimit = kVoiceRate * 2;  // two seconds; older samples are dropped

// scripted is settled when capture starts; device is non-zero only while a real device is in use;
// produced counts the scripted samples made since start.
struct Capture {
  std::mutex mutex;
  std::deque<int16_t> ring;
  std::vector<int16_t> script;
  bool scripted = false;
  bool running = false;
  SDL_AudioDeviceID device = 0;
  std::chrono::steady_clock::time_point start;
  uint64_t produced = 0;
};

Capture& C() {
  static Capture* c = new Capture;  // the audio thread may outlive static destruction
  return *c;
}

// Runs on SDL's audio thread. len is in bytes, so a buffer of 512 mono samples arrives as 1,024.
void OnAudio(void*, Uint8* stream, int len) {
  Capture& c = C();
  std::lock_guard<std::mutex> lock(c.mutex);
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  for (int i = 0; i < len / 2; ++i) c.ring.push_back(s[i]);
  while (c.ring.size() > kRingLimit) c.ring.pop_front();
}

// Called with the lock held. The environment fills the script only when none is set; one second of
// 440 Hz holds whole cycles, so it loops without a jump.
bool ScriptFromEnvironment(Capture& c) {
  const char* v = std::getenv("KS_VOICE_SCRIPT");
  if (c.script.empty() && v && std::strcmp(v, "tone") == 0) {
    for (uint32_t i = 0; i < kVoiceRate; ++i)
      c.script.push_back(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / kVoiceRate)));
  }
  return !c.script.empty();
}

// Moves the scripted samples due by now into the ring.
void Produce(Capture& c) {
  // A script taken away while capturing is a microphone unplugged: nothing more comes.
  if (!c.scripted || !c.running || c.script.empty()) return;
  const auto elapsed = std::chrono::steady_clock::now() - c.start;
  // Counted from the start rather than from the last call, so rounding does not add up: 100 ms
  // gives 100,000 * 11,000 / 1,000,000 = 1,100 samples.
  const uint64_t due = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) *
                       kVoiceRate / 1000000;
  for (; c.produced < due; ++c.produced) c.ring.push_back(c.script[c.produced % c.script.size()]);
  while (c.ring.size() > kRingLimit) c.ring.pop_front();
}

// SDL's dummy and disk drivers offer a capture device that only gives silence: a headless
// run has no microphone unless one is scripted.
bool RealCaptureDriver() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "disk") != 0;
}

}  // namespace

int CountCaptureDevices() {
  Capture& c = C();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (ScriptFromEnvironment(c)) return 1;
  }
  // SDL counts these init and quit calls, so asking for devices does not shut down a capture
  // already running.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  const int n = RealCaptureDriver() ? SDL_GetNumAudioDevices(1) : 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return n > 0 ? n : 0;
}

void SetScriptedVoice(std::vector<int16_t> samples) {
  std::lock_guard<std::mutex> lock(C().mutex);
  C().script = std::move(samples);
}

bool StartCapture() {
  Capture& c = C();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.running) return true;
  // A last callback may have added samples after StopCapture cleared the ring; they must not open
  // the new recording.
  c.ring.clear();
  c.scripted = ScriptFromEnvironment(c);
  if (c.scripted) {
    c.start = std::chrono::steady_clock::now();
    c.produced = 0;
    c.running = true;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (!RealCaptureDriver()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = int(kVoiceRate);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = OnAudio;
  // Allowing no changes makes SDL convert to the wanted format, which OnAudio relies on when it
  // reads 16-bit mono samples.
  c.device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (c.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; without this no callback would come.
  SDL_PauseAudioDevice(c.device, 0);
  c.running = true;
  return true;
}

void StopCapture() {
  Capture& c = C();
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    if (!c.running) return;
    c.running = false;
    device = c.device;
    c.device = 0;
    c.ring.clear();
  }
  // A scripted capture left device at 0 and did not start SDL's audio, so there is nothing to undo
  // for it.
  if (device) {
    SDL_CloseAudioDevice(device);  // waits for the callback, so it runs without the lock
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool Capturing() {
  std::lock_guard<std::mutex> lock(C().mutex);
  return C().running;
}

size_t TakeCaptured(int16_t* out, size_t max) {
  Capture& c = C();
  std::lock_guard<std::mutex> lock(c.mutex);
  // Brings a scripted ring up to date first; for a real device this does nothing.
  Produce(c);
  const size_t n = c.ring.size() < max ? c.ring.size() : max;
  for (size_t i = 0; i < n; ++i) out[i] = c.ring[i];
  c.ring.erase(c.ring.begin(), c.ring.begin() + long(n));
  return n;
}

size_t CapturedCount() {
  Capture& c = C();
  std::lock_guard<std::mutex> lock(c.mutex);
  Produce(c);
  return c.ring.size();
}

}  // namespace host::online
