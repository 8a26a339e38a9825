/*
 * Turns list and player indices into calls on the players of the global table. A play request
 * passes the duplicate check, gets an idle or taken-over player, loads it and asks it to start;
 * the other calls change one player, one list or all of them. Indices come by pointer, and a null
 * or out-of-range one finds nothing. The answers are 1 or 0, but not each 1 means that a player
 * was changed.
 */
#include "engine/platform/sound_request.h"

#include "engine/platform/sound_player_list.h"

namespace {

VX_CSoundPlayerList* ListAt(const uint32_t* list) {
  return list ? VX_SoundPlayerTable::Get().GetList(*list) : nullptr;
}

VX_CSoundPlayer* PlayerAt(VX_CSoundPlayerList* list, const uint32_t* player) {
  return list && player ? list->GetSound(*player) : nullptr;
}

// Finds a player for a request (writing its index), re-flags it and loads it by `load`;
// starts it on success.
template <typename Load>
int StartRequest(VX_CSoundPlayerList* list, uint32_t* playerOut, int steal, uint32_t flags, Load load) {
  // The index is written before the load, so it names a playing sound only when the answer is 1.
  VX_CSoundPlayer* player = list->FindIdle(playerOut);
  if (!player) {
    if (!steal) return 0;
    player = list->FindOldest(playerOut);
    if (!player) return 0;
  }
  // Load sets the state to idle but leaves the buffer running, so a taken-over player is stopped
  // first.
  if (player->GetState() == VX_CSoundPlayer::kPlaying) player->Stop();
  // Set before the load, which recomputes the volume and reads the fade and mute flags.
  player->SetPlayFlags(flags);
  if (!load(player)) return 0;
  player->Start();
  return 1;
}

template <typename Each>
int ForList(const uint32_t* list, Each each) {
  // An existing list answers 1 even when it is empty, and what each call answers is dropped.
  VX_CSoundPlayerList* l = ListAt(list);
  if (!l) return 0;
  for (uint32_t i = 0; i < l->GetCount(); ++i) each(l->GetSound(i));
  return 1;
}

template <typename Each>
int ForAll(Each each) {
  VX_SoundPlayerTable& table = VX_SoundPlayerTable::Get();
  for (uint32_t l = 0; l < table.GetCount(); ++l) {
    // Not null here: the index is below the count, and Add stores no null list.
    VX_CSoundPlayerList* list = table.GetList(l);
    for (uint32_t i = 0; i < list->GetCount(); ++i) each(list->GetSound(i));
  }
  return 1;
}

}  // namespace

namespace VX_Sound {

int Play(uint32_t bank, VX_String32 name, const uint32_t* list, uint32_t* player, int steal, uint32_t flags) {
  VX_CSoundPlayerList* l = ListAt(list);
  // Asked before a player is chosen, so a refused request does not cut off another sound.
  if (!l || l->IsBlocked(name.text, flags)) return 0;
  return StartRequest(l, player, steal, flags, [&](VX_CSoundPlayer* p) { return p->LoadByName(bank, name.text); });
}

int PlayByIndex(uint32_t bank, uint32_t sound, const uint32_t* list, uint32_t* player, int steal, uint32_t flags) {
  VX_CSoundPlayerList* l = ListAt(list);
  // The duplicate rules compare names, and a request by index has none to give, so they are not
  // applied.
  if (!l) return 0;
  return StartRequest(l, player, steal, flags, [&](VX_CSoundPlayer* p) { return p->LoadByIndex(bank, sound); });
}

int SetPlayerVolume(uint32_t percent, const uint32_t* list, const uint32_t* player) {
  VX_CSoundPlayerList* l = ListAt(list);
  if (!l) return 0;
  // A missing player is passed over and still answers 1, unlike in the two functions below.
  // Loading sets this volume back to 100, so call it after Play.
  if (VX_CSoundPlayer* p = PlayerAt(l, player)) p->SetPlayVolume(percent);
  return 1;
}

int SetPlayerFadeVolume(uint32_t percent, const uint32_t* list, const uint32_t* player) {
  VX_CSoundPlayer* p = PlayerAt(ListAt(list), player);
  return p ? p->SetFade(percent) : 0;
}

int FadePlayer(uint32_t target, uint32_t frames, const uint32_t* list, const uint32_t* player) {
  VX_CSoundPlayer* p = PlayerAt(ListAt(list), player);
  if (!p) return 0;
  // A fade over 0 frames is refused by the player, yet the answer is 1.
  p->FadeTo(target, frames);
  return 1;
}

int StopList(const uint32_t* list) {
  return ForList(list, [](VX_CSoundPlayer* p) { p->Stop(); });
}

int StopAll() {
  return ForAll([](VX_CSoundPlayer* p) { p->Stop(); });
}

int SetListVolumePercent(int32_t percent, const uint32_t* list) {
  // Sets the channel volume, which later loads keep.
  return ForList(list, [&](VX_CSoundPlayer* p) { p->SetVolumePercent(percent); });
}

int SetListVolume(uint32_t percent, const uint32_t* list) {
  // Sets the play volume, which lasts only until a player's next load.
  return ForList(list, [&](VX_CSoundPlayer* p) { p->SetPlayVolume(percent); });
}

int SetMuteAll(uint32_t mute) {
  return ForAll([&](VX_CSoundPlayer* p) { p->SetMute(mute); });
}

int FadeList(uint32_t target, uint32_t frames, const uint32_t* list) {
  return ForList(list, [&](VX_CSoundPlayer* p) { p->FadeTo(target, frames); });
}

int FadeAll(uint32_t target, uint32_t frames) {
  // Idle players fade as well, so a sound started later plays at the faded level unless its flags
  // ignore it.
  return ForAll([&](VX_CSoundPlayer* p) { p->FadeTo(target, frames); });
}

int PanAll(int32_t target, uint32_t frames) {
  return ForAll([&](VX_CSoundPlayer* p) { p->PanTo(target, frames); });
}

int SetMasterVolume(int32_t volume) {
  VX_CSoundMainPlayer* main = VX_SoundPlayerTable::Get().GetMainPlayer();
  // Acts on the device's primary volume, so the players' own levels stay as they are.
  return main ? main->SetVolume(volume) : 0;
}

}  // namespace VX_Sound
