/*
 * Resolves sound requests in two steps: a fixed table turns an (owner, kind) pair into entry
 * numbers, and one shared table of entries turns those into the current bank and player-list
 * handles. Play requests need both a bank and a channel and meet in PlayOnEntries; stop, fade and
 * volume requests need just the channel. Handles are looked up again on each call, so registering
 * an entry anew takes effect at the next request.
 */
#include "game/framework/sound_routing.h"

#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_request.h"

namespace {

constexpr int8_t kNone = -1;
constexpr uint32_t kKinds = 12;
constexpr uint32_t kOwners = 3;

// Either half may be kNone. Music has a channel but no bank, so its pair can be stopped or faded
// but not played through PlayCue.
struct Route {
  int8_t bank, channel;
};

// (owner, kind) -> bank entry and channel entry.
constexpr Route kRoutes[kKinds][kOwners] = {
    {{kNone, kNone}, {kNone, kNone}, {kNone, 12}},  // 0 music
    {{kNone, kNone}, {kNone, kNone}, {kNone, 13}},  // 1 second music
    {{7, 14}, {8, 14}, {0, 14}},                    // 2 effects
    {{5, 16}, {6, 19}, {kNone, kNone}},             // 3 voice lines
    {{5, 17}, {6, 20}, {kNone, kNone}},             // 4
    {{5, 18}, {6, 21}, {kNone, kNone}},             // 5
    {{kNone, kNone}, {kNone, kNone}, {1, 15}},      // 6 system voice
    {{kNone, kNone}, {kNone, kNone}, {9, 14}},      // 7
    {{kNone, kNone}, {kNone, kNone}, {kNone, 22}},  // 8 looping system effect
    {{7, 23}, {8, 24}, {kNone, kNone}},             // 9 looping side effects
    {{kNone, kNone}, {kNone, kNone}, {11, 14}},     // 10
    {{10, 16}, {10, 19}, {kNone, kNone}},           // 11
};

// Together the three groups hold each channel entry from 12 to 28 exactly once (2 + 11 + 4 = 17).
// A new channel has to join one of them, or the volume options will not reach it.
constexpr uint32_t kMusicEntries[] = {12, 13};
constexpr uint32_t kVoiceEntries[] = {15, 16, 17, 18, 19, 20, 21, 25, 26, 27, 28};
constexpr uint32_t kEffectEntries[] = {14, 22, 23, 24};

// Owner and kind index the array, so their ranges are checked first. Owner 1 with kind 3 gives
// bank entry 6, or entry 19 when the channel is asked for.
int RoutedEntry(GAME_CSoundRouting* table, uint32_t* handle, uint32_t owner, uint32_t kind, bool channel) {
  if (owner >= kOwners || kind >= kKinds) return 0;
  const int8_t entry = channel ? kRoutes[kind][owner].channel : kRoutes[kind][owner].bank;
  return entry == kNone ? 0 : GetSoundRoutingEntry(table, handle, uint32_t(entry));
}

int EntryHandle(uint32_t entry, uint32_t* handle) { return GetSoundRoutingEntry(GetSoundRouting(), handle, entry); }

// A play request by name (name not null) or by index on the lists and banks the two
// entries hold.
int PlayOnEntries(uint32_t channelEntry, uint32_t bankEntry, const char* name, const uint32_t* sound, uint32_t* list,
                  uint32_t* player, uint32_t flags, int steal) {
  uint32_t channel = 0, bank = 0;
  // Both entries are resolved before anything is written or played, so a missing one leaves the
  // caller's `list` untouched. Past this point `list` is set even if the play request itself then
  // fails.
  if (!EntryHandle(channelEntry, &channel) || !EntryHandle(bankEntry, &bank)) return 0;
  if (list) *list = channel;
  if (name) {
    VX_String32 key;
    key.Assign(name);
    return VX_Sound::Play(bank, key, &channel, player, steal, flags);
  }
  return sound ? VX_Sound::PlayByIndex(bank, *sound, &channel, player, steal, flags) : 0;
}

// Unlike RoutedEntry, this needs both halves of the route. Owner 0 with kind 9 plays from bank
// entry 7 on channel entry 23, and a busy player may be taken over (steal is 1).
int PlayCue(uint32_t owner, uint32_t kind, const char* name, const uint32_t* sound, uint32_t* list, uint32_t* player,
            uint32_t flags) {
  if (owner >= kOwners || kind >= kKinds) return 0;
  const Route route = kRoutes[kind][owner];
  if (route.bank == kNone || route.channel == kNone) return 0;
  return PlayOnEntries(uint32_t(route.channel), uint32_t(route.bank), name, sound, list, player, flags, 1);
}

// Channels that are not registered are skipped and the answer is 1 all the same, so a volume set
// before the channels exist is lost without a sign.
template <size_t N>
int SetGroupVolume(const uint32_t (&entries)[N], int32_t percent) {
  for (uint32_t entry : entries) {
    uint32_t list = 0;
    if (EntryHandle(entry, &list)) VX_Sound::SetListVolumePercent(percent, &list);
  }
  return 1;
}

}  // namespace

GAME_CSoundRouting* GetSoundRouting() {
  static GAME_CSoundRouting table;
  return &table;
}

// Copies the handle and marks the entry valid; registering an entry again simply overwrites the
// old handle.
int SetSoundRoutingEntry(GAME_CSoundRouting* table, const uint32_t* handle, uint32_t entry) {
  if (!table || !handle || entry >= GAME_CSoundRouting::kEntryCount) return 0;
  table->entries[entry].handle = *handle;
  table->entries[entry].valid = 1;
  return 1;
}

// A null handle just asks whether the entry is valid. On a 0 answer the caller's handle is not
// written.
int GetSoundRoutingEntry(GAME_CSoundRouting* table, uint32_t* handle, uint32_t entry) {
  if (!table || entry >= GAME_CSoundRouting::kEntryCount || !table->entries[entry].valid) return 0;
  if (handle) *handle = table->entries[entry].handle;
  return 1;
}

int GetRoutedBank(GAME_CSoundRouting* table, uint32_t* handle, uint32_t owner, uint32_t kind) {
  return RoutedEntry(table, handle, owner, kind, false);
}

int GetRoutedChannel(GAME_CSoundRouting* table, uint32_t* handle, uint32_t owner, uint32_t kind) {
  return RoutedEntry(table, handle, owner, kind, true);
}

// Just the valid flags are cleared. The old handles remain, but GetSoundRoutingEntry refuses them
// until a scene registers the entry again, so no request reaches a freed bank through them. Banks
// 0 to 3 and the channels keep working.
void InvalidateSceneBanks() {
  GAME_CSoundRouting* table = GetSoundRouting();
  for (uint32_t e = GAME_CSoundRouting::kFirstSceneBank; e <= GAME_CSoundRouting::kLastSceneBank; ++e)
    table->entries[e].valid = 0;
}

int PlaySoundCue(uint32_t owner, uint32_t kind, const char* name, uint32_t* list, uint32_t* player, uint32_t flags) {
  return name ? PlayCue(owner, kind, name, nullptr, list, player, flags) : 0;
}

int PlaySoundCueByIndex(uint32_t owner, uint32_t kind, const uint32_t* sound, uint32_t* list, uint32_t* player,
                        uint32_t flags) {
  return PlayCue(owner, kind, nullptr, sound, list, player, flags);
}

int PlaySoundOnEntries(uint32_t channelEntry, uint32_t bankEntry, const char* name, uint32_t* list, uint32_t* player,
                       uint32_t flags) {
  return name ? PlayOnEntries(channelEntry, bankEntry, name, nullptr, list, player, flags, 1) : 0;
}

// Banks 2, 3 and 4 are in no row of kRoutes, so they are reached by entry number, here on the
// music channel 12.
int PlaySoundBank4ByIndex(const uint32_t* sound, uint32_t* list, uint32_t* player, uint32_t flags) {
  return PlayOnEntries(12, 4, nullptr, sound, list, player, flags, 1);
}

int PlaySoundBank4(VX_String32 name, uint32_t* list, uint32_t* player, uint32_t flags) {
  return PlayOnEntries(12, 4, name.text, nullptr, list, player, flags, 1);
}

int PlaySoundBank2(const uint32_t* sound, uint32_t, uint32_t* player) {
  return PlayOnEntries(12, 2, nullptr, sound, nullptr, player, 0, 1);
}

int PlaySoundBank3(const uint32_t* sound, uint32_t* list, uint32_t* player, uint32_t flags) {
  return PlayOnEntries(13, 3, nullptr, sound, list, player, flags, 0);
}

// Kind 7 sends this same bank 9 to channel 14; here it plays on channel 22, whose player is
// created with the loop flag.
int PlaySoundBank9(const uint32_t* sound, uint32_t, uint32_t* player, uint32_t flags) {
  return PlayOnEntries(22, 9, nullptr, sound, nullptr, player, flags, 1);
}

// Uses the same entries as kind 11, but does not check the owner: any value other than 0 goes to
// channel 19.
int PlaySoundBank10(uint32_t owner, VX_String32 name, uint32_t* list, uint32_t* player, uint32_t flags) {
  return PlayOnEntries(owner == 0 ? 16 : 19, 10, name.text, nullptr, list, player, flags, 1);
}

// Stops the whole player list, which several pairs may share. Kind 2 of all three owners routes to
// channel 14, so stopping it for side 0 also stops the effects of side 1 and the system.
int StopSoundCue(uint32_t owner, uint32_t kind) {
  uint32_t list = 0;
  return GetRoutedChannel(GetSoundRouting(), &list, owner, kind) ? VX_Sound::StopList(&list) : 0;
}

int StopSoundEntry(uint32_t entry) {
  uint32_t list = 0;
  return EntryHandle(entry, &list) ? VX_Sound::StopList(&list) : 0;
}

int StopSoundEntry12() { return StopSoundEntry(12); }

int StopSoundEntry16or19(uint32_t owner) { return StopSoundEntry(owner == 0 ? 16 : 19); }

int FadeSoundCue(uint32_t owner, uint32_t kind, uint32_t target, uint32_t frames) {
  uint32_t list = 0;
  return GetRoutedChannel(GetSoundRouting(), &list, owner, kind) ? VX_Sound::FadeList(target, frames, &list) : 0;
}

int FadeSoundEntry(uint32_t entry, uint32_t target, uint32_t frames) {
  uint32_t list = 0;
  return EntryHandle(entry, &list) ? VX_Sound::FadeList(target, frames, &list) : 0;
}

// Looks at entry 12 alone, not the second music channel 13. Asking the first player is enough
// because kSoundChannels gives entry 12 a single one.
int IsMusicPlaying() {
  uint32_t list = 0;
  if (!EntryHandle(12, &list)) return 0;
  VX_CSoundPlayerList* players = VX_SoundPlayerTable::Get().GetList(list);
  VX_CSoundPlayer* first = players ? players->GetSound(0) : nullptr;
  return first && first->GetState() == VX_CSoundPlayer::kPlaying ? 1 : 0;
}

int SetMusicVolume(int32_t percent) { return SetGroupVolume(kMusicEntries, percent); }
int SetVoiceVolume(int32_t percent) { return SetGroupVolume(kVoiceEntries, percent); }
int SetEffectVolume(int32_t percent) { return SetGroupVolume(kEffectEntries, percent); }
