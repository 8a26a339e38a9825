/*
 * Looks up sounds through the routing table, by name or by index, and works out their length in
 * frames from the WAV header alone, without playing anything.
 */
#include "game/framework/sound_cues.h"

#include <cstdint>

#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_format_wav.h"
#include "game/framework/sound_routing.h"

const VX_CSound* FindSoundCue(uint32_t owner, uint32_t kind, const char* name) {
  uint32_t bank = 0;
  if (!name || !GetRoutedBank(GetSoundRouting(), &bank, owner, kind)) return nullptr;
  const VX_CSoundList* list = VX_SoundBankTable::Get().Get(bank);
  return list ? list->FindByName(name) : nullptr;
}

const VX_CSound* FindSoundCueByIndex(uint32_t owner, uint32_t kind, uint32_t index) {
  uint32_t bank = 0;
  if (!GetRoutedBank(GetSoundRouting(), &bank, owner, kind)) return nullptr;
  const VX_CSoundList* list = VX_SoundBankTable::Get().Get(bank);
  return list ? list->GetSound(index) : nullptr;
}

int32_t GetSoundLengthFrames(const VX_CSound* sound) {
  if (!sound || !sound->data) return 0;
  VX_CSoundFormat_WAV wav;
  if (!wav.Open(sound->data, sound->size)) return 0;
  const uint64_t blockAlign = wav.GetBlockAlign();
  const uint64_t rate = wav.GetSampleRate();
  if (blockAlign == 0 || rate == 0) return 0;
  const uint64_t samples = wav.GetDataBytes() / blockAlign;
  // Adding rate - 1 before the division rounds up: 44101 samples at 44100 Hz give 2690159 / 44100
  // = 61 frames, where exactly 44100 samples give 60. The 64-bit types keep samples * 60 from
  // overflowing.
  const uint64_t frames = (samples * 60 + rate - 1) / rate;
  return frames > uint64_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(frames);
}
