// The battle's HUD images: the pictures of the HUD packs that the load task put in slots 68
// to 73 and 112 become texture lists, registered in layer 0's UI texture table under the
// names the battle UI scripts use. Steps of the battle scene's asset registration, run once
// the stage set is in memory and before slots 58 to 73 are freed; main thread only.
// A picture whose list cannot be made (a full texture-list table, an image the texture
// refuses) is logged and skipped; the rest still register.
#pragma once
#include <cstdint>

// Per side, 1 when the side plays fighter 11 in its boss form, whose HUD pictures carry the
// code "i7" in place of the fighter's.
struct BATTLE_HudForms {
  int bossForm[2] = {};
};
BATTLE_HudForms BATTLE_GetHudForms();

// The HUD image pack of slot 68: plain, paletted, DDS, stage and further pictures.
void BATTLE_RegisterHudImages();
// The fighter pictures of slots 69 to 73 under the side names ("cmn_ch_e_1p.hip", ...).
void BATTLE_RegisterFighterPictures(const BATTLE_HudForms& forms);
// The pictures shown one at a time (slot 112): one dynamic list, one texture each.
void BATTLE_RegisterDynamicImages();

// Event battles' pictures (fight set-up). Every picture of entry 0 of the slot's pack under
// its own name (slots 119 and 120).
void BATTLE_RegisterExtraHudImages(uint32_t slot);
// The portrait colours of slot 115: per side one dynamic list of 160 pictures, roster
// index f and colour c at f * 8 + c, registered under the side's two names.
void BATTLE_RegisterPortraitPalettes();
