// Voice compression for the lan platform: 11,000 Hz mono 16-bit speech cut into 20 ms
// frames (220 samples), resampled to the encoder's 12,000 Hz and packed as Opus frames,
// each {u16 length, packet}, as many as fit the caller's buffer. Decompression reverses
// it and refuses a frame of a wrong length or one the decoder rejects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

namespace host::online {

constexpr uint32_t kVoiceRate = 11000;
constexpr uint32_t kCodecRate = 12000;
constexpr uint32_t kVoiceFrame = kVoiceRate / 50;  // 20 ms
constexpr uint32_t kCodecFrame = kCodecRate / 50;

class VoiceCodec {
 public:
  VoiceCodec();
  ~VoiceCodec();
  VoiceCodec(const VoiceCodec&) = delete;
  VoiceCodec& operator=(const VoiceCodec&) = delete;
  bool Ready() const { return encoder_ && decoder_; }

  // Encodes whole frames of the samples into out (at most capacity bytes); answers the
  // bytes written and how many samples were used.
  size_t Compress(const int16_t* samples, size_t count, uint8_t* out, size_t capacity, size_t* used);
  // Decodes the frames into out (11,000 Hz); false for data that is not whole frames.
  bool Decompress(const uint8_t* data, size_t size, int16_t* out, size_t capacity, size_t* written);

 private:
  OpusEncoder* encoder_ = nullptr;
  OpusDecoder* decoder_ = nullptr;
};

}  // namespace host::online
