/*
 * Writes small valid sounds as fuzzing seeds: three WAVE files that differ in chunk layout, and a
 * mono and a stereo Ogg Vorbis file.
 */
#include "tools/kit/sound_seeds.h"

#include "tools/kit/ogg_vorbis.h"
#include "tools/kit/wave.h"

namespace kit {

bool WriteSoundFuzzSeeds(const std::string& root) {
  const std::vector<int16_t> mono = Tone(400, 1, 16000, 500.0f, 4000);
  // Must describe the same single channel and rate as the samples, since both hand-built files
  // below pair it with them.
  const Bytes fmt = WaveFormatBody(1, 16000);
  bool ok = WriteFile(root + "/wave_fuzz/plain.wav", WriteWave(mono, 1, 16000));
  ok &= WriteFile(root + "/wave_fuzz/data_first.wav", WriteRiff({{"data", PcmBytes(mono)}, {"fmt ", fmt}}));
  // The five-byte LIST body makes a reader skip an unneeded chunk and the padding byte RIFF puts
  // after odd lengths.
  ok &= WriteFile(root + "/wave_fuzz/odd_chunk.wav",
                  WriteRiff({{"fmt ", fmt}, {"LIST", Bytes(5, 'l')}, {"data", PcmBytes(mono)}}));
  ok &= WriteFile(root + "/ogg_fuzz/mono.ogg", WriteOggVorbis(Tone(2000, 1, 22050, 300.0f, 5000), 1, 22050));
  ok &= WriteFile(root + "/ogg_fuzz/stereo.ogg", WriteOggVorbis(Tone(3000, 2, 44100, 200.0f, 5000), 2, 44100));
  return ok;
}

}  // namespace kit
