// The steps of the battle scene's fight set-up that turn the fighter set's packs (read by
// the load task into slots 75 to 120) into live state: sound lists, sprite sets, custom
// palettes, the battle UI and an event battle's script, text, portraits and pictures.
// SCENE_CBattle::SetUpFight runs them in order once per battle; main thread only. A step
// that answers 0 could not set up what it names and has logged why.
#pragma once
#include <cstdint>

// Battle voices, sound effects and music on routing channels 5 to 8 and 4.
int BATTLE_CreateBattleSoundLists();
// Fills every sprite set that is not loaded yet from the packs of its player slot's set.
void BATTLE_LoadSpriteSets();
// The 40 custom palettes: 256 zero colours of 32 bits each, all free.
int BATTLE_CreateCustomPalettes();
// The battle UI of cockpit.pac on layer 0 and its "MainAct15" object.
int BATTLE_AttachBattleUi();
// An arcade event's, a lesson's or a challenge's text, script, portraits, voices and
// pictures; nothing in a battle without an event flag.
int BATTLE_LoadEventScripts();
