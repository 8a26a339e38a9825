// The abyss scene's music: four packs of the game's music table in preloaded slots 290 to
// 293 (the menus', the descent's, the goal's and the result's), one sound list over them,
// and the stop of the side and system cues a scene change leaves behind. The scene
// requests the packs while it loads, builds the list once they are in, and plays its
// mode's piece. Main thread only.
#pragma once
#include <cstdint>

constexpr uint32_t kAbyssMusicSlot = 290;
constexpr uint32_t kAbyssMusicPieces = 4;
// The music table's tracks of the four pieces.
constexpr int32_t kAbyssMusicTracks[kAbyssMusicPieces] = {37, 77, 12, 71};

// The piece a screen mode plays (0 the menus' .. 3 the result's), or -1 for none.
int32_t AbyssMusicOfMode(uint32_t mode);
// Starts reading the four packs; the requests go to `requests`.
void RequestAbyssMusic(int32_t requests[kAbyssMusicPieces]);
// The sound list over the read packs.
void BuildAbyssMusic();
// Plays a piece at full volume: the goal's once, the others looping.
void PlayAbyssMusic(int32_t piece);
// The sounds fade out over 30 frames (the screen leaves).
void FadeOutAbyssSound();
// Stops the cues of kinds 3 to 5 and kind 2 of both sides.
void StopAbyssSceneCues();
// Frees the four slots.
void ReleaseAbyssMusic();
