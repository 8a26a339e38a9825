// The microphone: SDL capture at 11,000 Hz mono 16-bit into a ring the voice calls take
// from, or a scripted device (a test call, or KS_VOICE_SCRIPT=tone) that "speaks" its
// samples in real time, for headless runs. Thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::online {

// Capture devices present; a scripted device counts as one, SDL's headless drivers' none.
int CountCaptureDevices();
// The scripted device's samples, looped; empty removes it.
void SetScriptedVoice(std::vector<int16_t> samples);

bool StartCapture();
void StopCapture();
bool Capturing();
// Takes up to max captured samples; answers how many.
size_t TakeCaptured(int16_t* out, size_t max);
// Samples waiting.
size_t CapturedCount();

}  // namespace host::online
