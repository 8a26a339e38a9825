// Story voices: a message's voice lines, chosen by the lip file that exists for the key's
// case variant, played on voice channel 0 of the routing table; the script's voice command
// uses the other channels. Skipping plays nothing; the lip clock restarts either way.
#include "engine/core/fatal_error.h"
#include "engine/platform/sound_format.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"

// Tries variants 0 to 2 and takes the first whose lip file is loaded, or 0 if none is. With `play`
// 0 the result counts as 1, so the lip data is still set up without a sound. The line number
// advances even when nothing played, which keeps later voices matched to their text.
int GAME_CAdvModeInfo::PlayMessageVoice(int play, int lip) {
  const uint32_t line = message.voiceLine;
  char lipName[kVoiceNameBytes];
  uint32_t variant = 0;
  for (uint32_t v = 0; v < 3; ++v) {
    MakeLipFileName(lipName, message.key, v, line);
    if (lipData.Find(lipName) >= 0) {
      variant = v;
      break;
    }
  }
  MakeLipFileName(lipName, message.key, variant, line);
  char voiceName[kVoiceNameBytes];
  MakeVoiceFileName(voiceName, message.key, variant, line);
  const int result = play ? PlayVoiceFile(voiceName, 0) : 1;
  // A voice without lip movement clears what the previous one left on channel 0; a failed voice
  // that wanted lips leaves the old entry standing.
  if (!lip) {
    voiceLip[0] = -1;
    voiceSpeaker[0] = 0;
  } else if (result) {
    voiceLip[0] = lipData.Find(lipName);
    voiceSpeaker[0] = message.speaker;
  }
  ++message.voiceLine;
  message.voiceFrame = 0;
  return result;
}

// Answers 0 without touching the clock while skipping or for a channel out of range. Otherwise
// voiceLength keeps the longest length started since StopVoices last cleared it, so a short voice
// on another channel does not shorten it.
int GAME_CAdvModeInfo::PlayVoiceFile(const char* name, uint32_t channel) {
  if (IsFastSkipHeld() || message.skipMode || channel >= kVoiceChannels) return 0;
  uint32_t list = 0, player = 0;
  const int started = PlaySoundOnEntries(voiceChannel[channel], kVoiceBank, name, &list, &player, 0);
  if (started) {
    // Stays 0 when the player or its decoder cannot be found, which leaves the recorded length as
    // it was.
    int32_t length = 0;
    if (VX_CSoundPlayerList* players = VX_SoundPlayerTable::Get().GetList(list))
      if (VX_CSoundPlayer* sound = players->GetSound(player))
        if (VX_CSoundFormat* decoder = sound->GetDecoder()) length = decoder->GetLengthFrames();
    if (length > message.voiceLength) message.voiceLength = length;
  } else {
    VX_LogError("Story: voice \"%s\" did not play", name ? name : "");
  }
  message.voiceFrame = 0;
  return started;
}

void GAME_CAdvModeInfo::StopVoices() {
  for (uint32_t c = 0; c < kVoiceChannels; ++c) StopSoundEntry(voiceChannel[c]);
  message.voiceLength = 0;
}

void GAME_CAdvModeInfo::FadeVoice(uint32_t channel, uint32_t target, uint32_t frames) {
  if (channel < kVoiceChannels) FadeSoundEntry(voiceChannel[channel], target, frames);
}

void GAME_CAdvModeInfo::ClearVoiceSpeakers() {
  for (uint32_t c = 0; c < kVoiceChannels; ++c) voiceSpeaker[c] = voiceLip[c] = -1;
}

uint32_t GAME_CAdvModeInfo::LoadLipPack(const void* pack, size_t size) { return lipData.Load(pack, size); }

void GAME_CAdvModeInfo::FreeLipData() { lipData.Free(); }

int32_t GAME_CAdvModeInfo::FindLipIndex(const char* name) const { return lipData.Find(name); }

// The lowest channel wins when a speaker has several; a channel whose lip index is -1 is passed
// over.
int32_t GAME_CAdvModeInfo::GetVoiceLipIndex(int32_t speaker) const {
  for (uint32_t c = 0; c < kVoiceChannels; ++c)
    if (voiceSpeaker[c] == speaker && voiceLip[c] != -1) return voiceLip[c];
  return -1;
}
