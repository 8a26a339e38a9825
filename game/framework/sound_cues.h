// What battle logic may know of a routed sound cue: whether the bank its (owner, kind)
// pair routes to holds it, and its length from the file header. Both depend on the loaded
// packs alone, never on the audio device, so headless, dummy-audio and real runs agree.
// Main thread only.
#pragma once
#include <cstdint>

class VX_CSound;

// The sound of that name in the routed bank; null when the pair has no bank or the bank
// lacks the name.
const VX_CSound* FindSoundCue(uint32_t owner, uint32_t kind, const char* name);
// The sound at that index of the routed bank; null past its count or without a bank.
const VX_CSound* FindSoundCueByIndex(uint32_t owner, uint32_t kind, uint32_t index);
// The sound's length in 60ths of a second: its WAV sample frames over its sample rate,
// rounded up to a whole frame; 0 for a sound that is no readable WAV.
int32_t GetSoundLengthFrames(const VX_CSound* sound);
