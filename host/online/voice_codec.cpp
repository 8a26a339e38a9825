/*
 * Turns 11,000 Hz speech into length-prefixed Opus packets and back. Compress resamples each
 * 220-sample frame to 240 for the encoder and stops when the input or the buffer runs short;
 * Decompress walks the packets and resamples what each yields. The encoder and decoder carry state
 * between calls, so one stream's frames must go through in order.
 */
#include "host/online/voice_codec.h"

#include <opus.h>

#include <cstring>

namespace host::online {

namespace {

// Linear resampling of one frame between the two rates.
void Resample(const int16_t* in, uint32_t inCount, int16_t* out, uint32_t outCount) {
  if (inCount == 0 || outCount == 0) return;
  for (uint32_t i = 0; i < outCount; ++i) {
    // A position in 16.16 fixed point that maps the first sample to the first and the last to the
    // last: going from 220 to 240, output 120 falls at 120 * 219 / 239, about 109.96, between
    // inputs 109 and 110.
    const uint64_t pos = outCount > 1 ? uint64_t(i) * (inCount - 1) * 65536 / (outCount - 1) : 0;
    const uint32_t a = uint32_t(pos >> 16);
    const int64_t frac = int64_t(pos & 0xFFFF);
    // At the last input sample there is no next one, so it stands in for both.
    const int64_t s0 = in[a], s1 = in[a + 1 < inCount ? a + 1 : a];
    // The step between two samples times the fraction needs more than 32 bits.
    out[i] = int16_t(s0 + ((s1 - s0) * frac >> 16));
  }
}

}  // namespace

VoiceCodec::VoiceCodec() {
  int error = 0;
  encoder_ = opus_encoder_create(kCodecRate, 1, OPUS_APPLICATION_VOIP, &error);
  // A null pointer here makes Ready answer false, and Compress and Decompress check for it too.
  if (error != OPUS_OK) encoder_ = nullptr;
  decoder_ = opus_decoder_create(kCodecRate, 1, &error);
  if (error != OPUS_OK) decoder_ = nullptr;
}

VoiceCodec::~VoiceCodec() {
  if (encoder_) opus_encoder_destroy(encoder_);
  if (decoder_) opus_decoder_destroy(decoder_);
}

size_t VoiceCodec::Compress(const int16_t* samples, size_t count, uint8_t* out, size_t capacity, size_t* used) {
  size_t written = 0;
  *used = 0;
  if (!encoder_) return 0;
  int16_t frame[kCodecFrame];
  uint8_t packet[1024];
  // More than two bytes must be left: two for the length and at least one for the packet.
  while (count - *used >= kVoiceFrame && capacity - written > 2) {
    Resample(samples + *used, kVoiceFrame, frame, kCodecFrame);
    const int32_t room = int32_t(capacity - written - 2 < sizeof packet ? capacity - written - 2 : sizeof packet);
    const int n = opus_encode(encoder_, frame, kCodecFrame, packet, room);
    // An encoder error ends the loop but keeps the packets already written.
    if (n <= 0) break;
    const uint16_t len = uint16_t(n);
    std::memcpy(out + written, &len, 2);
    std::memcpy(out + written + 2, packet, size_t(n));
    written += 2 + size_t(n);
    *used += kVoiceFrame;
  }
  return written;
}

bool VoiceCodec::Decompress(const uint8_t* data, size_t size, int16_t* out, size_t capacity, size_t* written) {
  *written = 0;
  if (!decoder_) return false;
  int16_t frame[kCodecFrame * 6];  // the longest frame a packet may hold, 120 ms
  size_t pos = 0;
  while (pos < size) {
    uint16_t len = 0;
    if (size - pos < 2) return false;
    std::memcpy(&len, data + pos, 2);
    pos += 2;
    if (len == 0 || len > size - pos) return false;
    const int n = opus_decode(decoder_, data + pos, len, frame, int(sizeof frame / 2), 0);
    pos += len;
    if (n <= 0) return false;
    // A 20 ms packet decodes to 240 samples and becomes 220; the longest, 1,440, becomes 1,320.
    const uint32_t outCount = uint32_t(uint64_t(n) * kVoiceRate / kCodecRate);
    // Output that does not fit fails the call instead of being cut; written still counts the
    // frames decoded before it.
    if (outCount < 2 || *written + outCount > capacity) return false;
    Resample(frame, uint32_t(n), out + *written, outCount);
    *written += outCount;
  }
  return true;
}

}  // namespace host::online
