/*
 * Builds RIFF files in memory from chunk bodies, and makes the samples to put in them. WriteWave
 * is the plain path through WaveFormatBody, PcmBytes and WriteRiff; calling WriteRiff directly
 * allows chunk lists and sizes that do not agree.
 */
#include "tools/kit/wave.h"

#include <cmath>

namespace kit {

Bytes WaveFormatBody(uint16_t channels, uint32_t rate, uint16_t bits) {
  ByteWriter w;
  // Bytes per frame: 2 channels of 16 bits give 4, so a rate of 44100 gives 176400 bytes per
  // second.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  w.U16(1);
  w.U16(channels);
  w.U32(rate);
  w.U32(rate * align);
  w.U16(align);
  w.U16(bits);
  return w.Take();
}

Bytes PcmBytes(const std::vector<int16_t>& samples) {
  ByteWriter w;
  for (int16_t s : samples) w.U16(static_cast<uint16_t>(s));
  return w.Take();
}

Bytes WriteRiff(const std::vector<RiffChunk>& chunks, int64_t riffSize) {
  ByteWriter w;
  w.Raw("RIFF", 4);
  w.U32(0);
  w.Raw("WAVE", 4);
  for (const RiffChunk& c : chunks) {
    std::string id = c.id;
    // Pads a short id with spaces and cuts a long one, as the header field is four bytes.
    id.resize(4, ' ');
    w.Raw(id.data(), 4);
    w.U32(static_cast<uint32_t>(c.statedSize < 0 ? c.body.size() : c.statedSize));
    w.Raw(c.body);
  }
  // The size is known only now; it leaves out the 8 bytes of "RIFF" and the field itself.
  w.PatchU32(4, static_cast<uint32_t>(riffSize < 0 ? w.Size() - 8 : riffSize));
  return w.Take();
}

Bytes WriteWave(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
  return WriteRiff({{"fmt ", WaveFormatBody(channels, rate)}, {"data", PcmBytes(samples)}});
}

std::vector<int16_t> Tone(uint32_t frames, uint16_t channels, uint32_t rate, float hertz, int16_t amplitude) {
  std::vector<int16_t> out(size_t(frames) * channels);
  for (uint32_t i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hertz * i / rate)));
    for (uint16_t c = 0; c < channels; ++c) out[size_t(i) * channels + c] = v;
  }
  return out;
}

}  // namespace kit
