/*
 * Implements the voice calls by joining the capture ring to the codec under one lock. Recording
 * fills the ring, GetAvailableVoice estimates the packed size of what waits there, and GetVoice
 * takes samples out and compresses them. DecompressVoice goes the other way and needs neither a
 * recording nor a signed-in user. The output counts are zeroed before any check, so a failing call
 * leaves 0 in them.
 */
#include <cstring>
#include <memory>
#include <mutex>

#include "host/online/platform.h"
#include "host/online/voice_capture.h"
#include "host/online/voice_codec.h"

namespace host::online {

namespace {

// The mutex covers the codec too: Opus keeps state from frame to frame, so two threads must not
// use it at once. It is taken before the capture lock, and the capture code does not call back
// here.
struct Voice {
  std::mutex mutex;
  std::unique_ptr<VoiceCodec> codec;
  bool recording = false;
};

Voice& V() {
  static Voice* v = new Voice;
  return *v;
}

// Made on first use, with the caller holding the lock. A codec that failed to start is kept, so
// later calls answer null again without a retry.
VoiceCodec* Codec(Voice& v) {
  if (!v.codec) v.codec = std::make_unique<VoiceCodec>();
  return v.codec->Ready() ? v.codec.get() : nullptr;
}

}  // namespace

void StartVoiceRecording() {
  Voice& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  if (IsLoggedOn()) v.recording = StartCapture();
}

void StopVoiceRecording() {
  Voice& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  v.recording = false;
  StopCapture();
}

int GetAvailableVoice(uint32_t* compressedBytes) {
  Voice& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  *compressedBytes = 0;
  if (!IsLoggedOn() || !Codec(v)) return kVoiceNotInitialized;
  if (!v.recording) return kVoiceNotRecording;
  // 500 waiting samples are two whole frames of 220, estimated at 128 bytes.
  const size_t frames = CapturedCount() / kVoiceFrame;
  if (frames == 0) return kVoiceNoData;
  *compressedBytes = uint32_t(frames * 64);  // an estimate; GetVoice tells the truth
  return kVoiceOk;
}

int GetVoice(void* dest, uint32_t capacity, uint32_t* written) {
  Voice& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  *written = 0;
  VoiceCodec* codec = Codec(v);
  if (!IsLoggedOn() || !codec) return kVoiceNotInitialized;
  if (!v.recording) return kVoiceNotRecording;
  // Whole frames only, as many as could fit; the rest waits for the next call.
  const size_t want = (capacity / 40) * kVoiceFrame;
  // Allowing 40 bytes a frame, a capacity of 1,024 asks for 25 frames, or 5,500 samples; below 40
  // nothing is asked for and the answer is kVoiceNoData.
  std::unique_ptr<int16_t[]> samples(new int16_t[want + 1]);
  const size_t n = TakeCaptured(samples.get(), want);
  if (n < kVoiceFrame) return kVoiceNoData;
  size_t used = 0;
  *written = uint32_t(codec->Compress(samples.get(), n, static_cast<uint8_t*>(dest), capacity, &used));
  return *written ? kVoiceOk : kVoiceNoData;
}

int DecompressVoice(const void* data, uint32_t size, void* dest, uint32_t capacity, uint32_t* written,
                    uint32_t rate) {
  Voice& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  *written = 0;
  VoiceCodec* codec = Codec(v);
  if (!codec) return kVoiceNotInitialized;
  if (rate != kVoiceRate) return kVoiceDataCorrupted;
  size_t samples = 0;
  // The capacity is in bytes and the codec counts 16-bit samples, hence half of it here and twice
  // the samples in the answer.
  if (!codec->Decompress(static_cast<const uint8_t*>(data), size, static_cast<int16_t*>(dest), capacity / 2,
                         &samples))
    return kVoiceDataCorrupted;
  *written = uint32_t(samples * 2);
  return kVoiceOk;
}

int CountVoiceCaptureDevices() { return CountCaptureDevices(); }

}  // namespace host::online
