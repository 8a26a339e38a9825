// The menu sounds: each plays its cue through the sound routing as a system effect and,
// when it started, at full volume.
#pragma once
#include "engine/core/name_buffer.h"

void PlayMenuSE_00();  // "zmmse_00.wav": a window answered with its first button
void PlayMenuSE_01();  // "zmmse_01.wav": answered with the second button or cancelled
void PlayMenuSE_02();  // "zmmse_02.wav": the cursor moved
void PlayMenuSE_03();  // "zmmse_03.wav": a value stepped
void PlayMenuSE_04();  // "zmmse_04.wav": a window or sub-menu opened
void PlayMenuSE_06();  // "zmmse_06.wav": a menu closed by cancel
void PlayMenuSE_07();  // "zmmse_07.wav"
void PlayMenuSE_08();  // "zmmse_08.wav"
void PlayMenuSE_ChainSnap();  // "chain_snap.wav"
void PlayMenuSE_Electric();   // "electric_l.wav"
void PlayMenuSE_Default(VX_String32 cue);
