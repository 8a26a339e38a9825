// The engine's sound requests: play a named or numbered sound of a bank on a player
// list, and stop, fade, pan or set the levels of one player, one list or all of them.
// Lists and players are addressed by index; every answer is 1 for success. Requests
// allocate nothing. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/name_buffer.h"

namespace VX_Sound {

// Takes an idle player of the list (or, when stealing is allowed, the oldest
// unprotected one), loads the bank's sound into it and starts it at the next update.
int Play(uint32_t bank, VX_String32 name, const uint32_t* list, uint32_t* player, int steal, uint32_t flags);
int PlayByIndex(uint32_t bank, uint32_t sound, const uint32_t* list, uint32_t* player, int steal, uint32_t flags);

int SetPlayerVolume(uint32_t percent, const uint32_t* list, const uint32_t* player);
int SetPlayerFadeVolume(uint32_t percent, const uint32_t* list, const uint32_t* player);
int FadePlayer(uint32_t target, uint32_t frames, const uint32_t* list, const uint32_t* player);

int StopList(const uint32_t* list);
int StopAll();
int SetListVolumePercent(int32_t percent, const uint32_t* list);
int SetListVolume(uint32_t percent, const uint32_t* list);
int SetMuteAll(uint32_t mute);
int FadeList(uint32_t target, uint32_t frames, const uint32_t* list);
int FadeAll(uint32_t target, uint32_t frames);
int PanAll(int32_t target, uint32_t frames);
// The master level, in 1/100 dB, through the main player.
int SetMasterVolume(int32_t volume);

}  // namespace VX_Sound
