/*
 * Plays queued sample buffers into the stereo mix, stepping through the front one at a fixed ratio
 * of source rate to mix rate. Submit appends to a ring, MixInto reads at its head, and EndFront
 * retires a finished buffer and tells the listener. Threads share the ring and cursor under the
 * mixer's lock, which MixInto and EndFront expect to be held already.
 */
#include "host/audio/stream_source.h"

#include <mutex>

#include "host/audio/mixer.h"

namespace host {

// The division rounds down: 22050 Hz gives 2^31, exactly half a source sample per output frame.
StreamSource::StreamSource(std::shared_ptr<Mixer> mixer, uint32_t rate, StreamSourceListener* listener)
    : mixer_(std::move(mixer)), rate_(rate), listener_(listener),
      step_((uint64_t(rate) << 32) / kMixRate) {
  mixer_->AddSource(this);
}

StreamSource::~StreamSource() {
  mixer_->RemoveSource(this);
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  while (count_) EndFront();
}

int StreamSource::Start() {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  playing_ = true;
  return 1;
}

int StreamSource::Stop() {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  playing_ = false;
  return 1;
}

int StreamSource::Submit(const int16_t* samples, uint32_t bytes, void* context) {
  if (!samples || bytes < 2 || bytes % 2) return 0;
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  if (count_ == kMaxQueued) return 0;
  queue_[(head_ + count_) % kMaxQueued] = {samples, bytes / 2, context};
  ++count_;
  return 1;
}

uint32_t StreamSource::Queued() const {
  std::lock_guard<std::mutex> hold(mixer_->Lock());
  return count_;
}

// The listener runs under a non-recursive mutex, so calling Submit, Queued or Stop from it would
// deadlock.
void StreamSource::EndFront() {
  void* context = queue_[head_].context;
  queue_[head_] = {};
  head_ = (head_ + 1) % kMaxQueued;
  --count_;
  position_ = fraction_ = 0;
  if (listener_) listener_->OnBufferEnd(context);
}

void StreamSource::MixInto(float* accum, uint32_t frames, float master) {
  if (!playing_) return;
  for (uint32_t f = 0; f < frames && count_; ++f) {
    const Entry& e = queue_[head_];
    // Linear between this sample and the next one of the same buffer.
    const float a = e.samples[position_];
    // The last sample has no successor here, so it is held.
    const float b = position_ + 1 < e.count ? e.samples[position_ + 1] : a;
    const float t = float(fraction_) * (1.0f / 4294967296.0f);
    const float v = (a + (b - a) * t) * master;
    accum[2 * f] += v;
    accum[2 * f + 1] += v;
    const uint64_t next = uint64_t(fraction_) + step_;
    fraction_ = uint32_t(next);
    position_ += uint32_t(next >> 32);
    while (count_ && position_ >= queue_[head_].count) {
      // EndFront zeroes the cursor; carrying the overshoot across keeps the next buffer in step.
      const uint32_t over = position_ - queue_[head_].count, keep = fraction_;
      EndFront();
      position_ = over, fraction_ = keep;
    }
  }
}

}  // namespace host
