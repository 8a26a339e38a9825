// Match set-up: who the computer plays before each battle of a single-player run, on which
// stage, to which music and with which intro. The ladder operations are members of the game
// work area; these are the free-standing set-ups and the per-fighter tables they read.
// Fighter indices that come from outside are checked: an unknown fighter has no home
// stage, theme or rivals.
#pragma once
#include <cstdint>

constexpr uint32_t kNoRival = 0xFFFFFF;

// The home stage and theme music of a fighter; 0 for an index outside the roster.
int GAME_GetHomeStage(int fighter);
int GAME_GetThemeMusic(int fighter);
// The rival entry of a fighter at arcade stage 4, 8, 9, 10 or 11 (column 0 to 4):
// opponent in the low 24 bits, 0xFF in the high byte for an event battle.
uint32_t GAME_GetArcadeRival(int fighter, int column);
// The arcade-stage column of a stage (4, 8, 9, 10, 11 -> 0 to 4), -1 for other stages.
int GAME_ArcadeColumn(int stage);

int GAME_GetStageForCharacter(int a, int b);
int GAME_GetPairMusicId(int a, int b);

int SetupOpponentSlot(int side);
void SetupRandomOpponent(int side);
void SetupDemoBattle();
// The abyss-mode opponent of the side, its stage, intros and music.
void SetupAbyssOpponent(int side);
