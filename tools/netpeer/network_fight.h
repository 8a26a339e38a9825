// netpeer's fight: at the battle wait of the room its script formed, the copy hands the room
// to the game itself, which fights the match in game mode 4 (see
// game/online/standalone_network_battle.h) in a window through host/, or headless with
// KS_RENDERER=null, in the game's data folder (the current folder). The own side's pad
// plays random directions and buttons drawn from a seed; KS_HASH_LOG logs the battle as in
// the game. After the battle the record is finalised and saved as "<data>/replay<n>.dat",
// the first n not yet taken.
#pragma once
#include <cstdint>
#include <string>

// The pad script of the own side: after the battle's start, directions and buttons held
// for 1 to 20 frames each, as a player would, drawn from `seed`. Fighting on a known side
// (0 or 1), the player mostly presses towards the other fighter and attacks, so fights
// leave their winners hurt; -1 presses anywhere.
std::string RandomFightPadScript(uint32_t seed, uint32_t frames, int side = -1);

// The game's status once the battle ended (0: fought to its end and saved); the saved
// file's path in `saved`.
int FightNetworkBattle(const char* program, const std::string& dataDir, uint32_t seed, int side, std::string* saved);
