/*
 * Turns lists of named test tones into sound archives and writes the sample data set's effect,
 * voice and music packs. WriteSoundPack makes each tone's samples, encodes them and packs the
 * results in the order given. WriteSampleSoundPacks builds the tone lists and file names, and
 * reports whether all the writes succeeded.
 */
#include "tools/kit/sound_pack.h"

#include "tools/kit/ogg_vorbis.h"
#include "tools/kit/pac.h"
#include "tools/kit/wave.h"

namespace kit {

// Channels, rate and codec hold for the whole pack. The rate also sets each tone's length: 1600
// frames at 16000 Hz last 0.1 seconds.
Bytes WriteSoundPack(const std::vector<ToneEntry>& tones, SoundCodec codec, uint16_t channels, uint32_t rate) {
  std::vector<PacEntry> entries;
  for (const ToneEntry& t : tones) {
    std::vector<int16_t> samples = Tone(t.frames, channels, rate, t.hertz, 6000);
    entries.push_back({t.name, codec == SoundCodec::Wave ? WriteWave(samples, channels, rate)
                                                         : WriteOggVorbis(samples, channels, rate)});
  }
  return WritePac(entries);
}

bool WriteSampleSoundPacks(const std::string& dataRoot) {
  const std::string se = dataRoot + "/sound/se/";
  const std::string bgm = dataRoot + "/sound/bgm/";
  // The menu cues are short tones, each a pitch of its own.
  std::vector<ToneEntry> system = {{"se_cursor", 1600, 880.0f}, {"se_decide", 3200, 660.0f}, {"se_cancel", 3200, 440.0f}};
  // The thirteen cues rise in steps of 60 Hz, from 520 to 1240.
  float pitch = 520.0f;
  for (const char* cue : {"zmmse_00.wav", "zmmse_01.wav", "zmmse_02.wav", "zmmse_03.wav", "zmmse_04.wav", "zmmse_06.wav",
                          "zmmse_07.wav", "zmmse_08.wav", "chain_snap.wav", "electric_l.wav", "start.wav", "airdash_h.wav",
                          "airdash_m.wav"}) {
    system.push_back({cue, 2400, pitch});
    pitch += 60.0f;
  }
  // Later results are joined with &=, which does not short-circuit, so one failed write does not
  // stop the remaining packs from being tried.
  bool ok = WriteFile(se + "se00.pac", WriteSoundPack(system, SoundCodec::Wave, 1, 16000));
  // System voices: "000", two packs for each of ten speakers, then "e00" to "e91".
  std::vector<std::string> voices = {"000"};
  for (const char* speaker : {"kd", "pk", "os", "im", "vs", "sm", "mi", "rp", "tw", "qk"})
    for (char n : {'0', '1'}) voices.push_back(std::string(speaker) + n);
  // Starting from a std::string makes + append characters; on a bare literal it would move the
  // pointer.
  for (char d = '0'; d <= '9'; ++d)
    for (char n : {'0', '1'}) voices.push_back(std::string("e") + d + n);
  // "ns042.wav": the sample the sound menu plays at the new voice volume.
  for (const std::string& v : voices)
    ok &= WriteFile(se + "se01_" + v + ".pac",
                    WriteSoundPack({{"sv_title", 4410, 330.0f}, {"ns042.wav", 4410, 392.0f}}, SoundCodec::Wave, 1, 22050));
  // Two seconds of stereo, as 88200 frames play at 44100 Hz.
  ok &= WriteFile(bgm + "03_characterselect.pac",
                  WriteSoundPack({{"bgm_select", 88200, 220.0f}}, SoundCodec::OggVorbis, 2, 44100));
  ok &= WriteFile(bgm + "05_rannyu.pac", WriteSoundPack({{"bgm_rannyu", 44100, 294.0f}}, SoundCodec::OggVorbis, 2, 44100));
  return ok;
}

}  // namespace kit
