// A story battle's set-up from the story's battle settings: the fighters into the battle
// slots of the current side and the other side, colours and voice sets completed so that
// two equal fighters never share the default, the boss voice, stage and music (the pair's
// when the script named none) and the controls (beginner controls when the story option
// asks for them).
#pragma once
#include <cstdint>

struct AdvBattleSettings;
class GAME_CGameWork;

void AdvSetUpStoryBattle(const AdvBattleSettings& settings, uint32_t beginnerControls, GAME_CGameWork& work);

// One pair of per-side values (-1 unset) completed: `own` for the current side, `other` for
// the other; equal says whether both sides fight with the same fighter.
void AdvCompleteSidePair(int32_t* own, int32_t* other, bool equal);
