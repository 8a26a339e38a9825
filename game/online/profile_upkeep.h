// Keeping the room's profile blocks: every frame each member's block is fetched from its
// owner's shared storage (the own record takes the own profile once that is read), the host
// forwards the last match's fighters' blocks to watchers (0x30, acknowledged with 0x31),
// and a profile request (0x32) is answered with the own block (0x33). Main thread only.
#pragma once
#include <cstdint>

class GAME_CNetSequence;

// Once per frame, after the dispatch.
void GAME_RunProfileUpkeep();
void GAME_InstallProfileHandlers(GAME_CNetSequence* sequence);
