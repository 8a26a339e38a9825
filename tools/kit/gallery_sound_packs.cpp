/*
 * Makes sound packs from plain tones whose pitch tells them apart: short effects for a fighter,
 * and one tone for each music track that has no file yet.
 */
#include "tools/kit/gallery_sound_packs.h"

#include <cstdio>
#include <filesystem>

#include "game/framework/music_table.h"
#include "tools/kit/sound_pack.h"

namespace kit {

Bytes WriteFighterEffectPack(const std::string& code, int count) {
  std::vector<ToneEntry> tones;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "se_%s_%02d", code.c_str(), i);
    // 3200 samples at 16000 a second last 0.2 seconds; the pitches run 400, 440, 480 and so on.
    tones.push_back({name, 3200, 400.0f + 40.0f * float(i)});
  }
  return WriteSoundPack(tones, SoundCodec::Wave, 1, 16000);  // the effects channel's format
}

bool WriteSampleGallerySounds(const std::string& dataRoot) {
  bool ok = true;
  for (int track = 0; track < kMusicTrackCount; ++track) {
    const std::string path = dataRoot + "/sound/bgm/" + kMusicTracks[track];
    // A skipped track counts as success, so a repeated run keeps the files it finds.
    if (std::filesystem::exists(path)) continue;
    // One second, a pitch of its own per track.
    ok &= WriteFile(path, WriteSoundPack({{"bgm", 44100, 150.0f + 6.0f * float(track)}}, SoundCodec::OggVorbis, 2,
                                         44100));
  }
  return ok;
}

}  // namespace kit
