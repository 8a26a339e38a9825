// Sound routing: game code asks for sounds by owner (0 and 1 the two sides, 2 the
// system) and kind; the routing table turns the pair into a bank (entries 0 to 11) and a
// channel, that is a player list (entries 12 to 28). Entries are registered by the sound
// start-up and by the scenes that build banks; a function whose entry is missing or
// invalid answers 0 and does nothing. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

class GAME_CSoundRouting {
 public:
  static constexpr uint32_t kEntryCount = 29;
  static constexpr uint32_t kFirstChannel = 12;
  // Bank entries that scenes build; the rest live for the whole run.
  static constexpr uint32_t kFirstSceneBank = 4;
  static constexpr uint32_t kLastSceneBank = 11;

  struct Entry {
    uint32_t handle = 0;
    uint32_t valid = 0;
  };

  Entry entries[kEntryCount];
  // The system-voice option value of the pack bank entry 1 was last built from.
  uint32_t loadedSystemVoice = 0;
};

// Owners.
constexpr uint32_t kSoundOwnerSide0 = 0;
constexpr uint32_t kSoundOwnerSide1 = 1;
constexpr uint32_t kSoundOwnerSystem = 2;

GAME_CSoundRouting* GetSoundRouting();
int SetSoundRoutingEntry(GAME_CSoundRouting* table, const uint32_t* handle, uint32_t entry);
int GetSoundRoutingEntry(GAME_CSoundRouting* table, uint32_t* handle, uint32_t entry);
// The bank index and the list index of an (owner, kind) pair; 0 when the pair has none.
int GetRoutedBank(GAME_CSoundRouting* table, uint32_t* handle, uint32_t owner, uint32_t kind);
int GetRoutedChannel(GAME_CSoundRouting* table, uint32_t* handle, uint32_t owner, uint32_t kind);
// Forgets the scene banks (entries 4 to 11) when a scene change frees them.
void InvalidateSceneBanks();

// Playing: `list` and `player` receive where the sound plays (either may be null).
int PlaySoundCue(uint32_t owner, uint32_t kind, const char* name, uint32_t* list, uint32_t* player, uint32_t flags);
int PlaySoundCueByIndex(uint32_t owner, uint32_t kind, const uint32_t* sound, uint32_t* list, uint32_t* player,
                        uint32_t flags);
int PlaySoundOnEntries(uint32_t channelEntry, uint32_t bankEntry, const char* name, uint32_t* list, uint32_t* player,
                       uint32_t flags);
int PlaySoundBank4ByIndex(const uint32_t* sound, uint32_t* list, uint32_t* player, uint32_t flags);
int PlaySoundBank4(VX_String32 name, uint32_t* list, uint32_t* player, uint32_t flags);
int PlaySoundBank2(const uint32_t* sound, uint32_t unused, uint32_t* player);
// Never takes over a busy player.
int PlaySoundBank3(const uint32_t* sound, uint32_t* list, uint32_t* player, uint32_t flags);
int PlaySoundBank9(const uint32_t* sound, uint32_t unused, uint32_t* player, uint32_t flags);
int PlaySoundBank10(uint32_t owner, VX_String32 name, uint32_t* list, uint32_t* player, uint32_t flags);

// Stopping and fading whole channels.
int StopSoundCue(uint32_t owner, uint32_t kind);
int StopSoundEntry(uint32_t entry);
int StopSoundEntry12();
int StopSoundEntry16or19(uint32_t owner);
int FadeSoundCue(uint32_t owner, uint32_t kind, uint32_t target, uint32_t frames);
int FadeSoundEntry(uint32_t entry, uint32_t target, uint32_t frames);
// 1 while the music channel's first player is playing.
int IsMusicPlaying();

// The three volume groups, in percent.
int SetMusicVolume(int32_t percent);
int SetVoiceVolume(int32_t percent);
int SetEffectVolume(int32_t percent);
