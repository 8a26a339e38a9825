// The packs a battle reads, as the sample data set holds them: two fighters (the file codes
// of roster entries 2 and 4, "vs" and "pk") and the common effects ("e0"), the sample
// fighters of sample_fighter.h with an empty extra-image pack each;
// voice packs (voice_packs.h) and empty sound-effect packs; the battles' music packs and
// the interlude's; the ultimate, finish and astral
// backgrounds (a minimal model, no images; stage 0 is the sample stage, which the sample
// data set writes beside them); 3-D effect packs without effects and the lens flare's
// glows (the stages with a flare); the sample HUD's battle
// UI pack (cockpit_pack.h) and the HUD image packs (the HUD pack compressed).
#pragma once
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

// Fighter codes of the sample battle, and its music (fighter 4's theme).
inline constexpr const char* kSampleFighters[2] = {"vs", "pk"};
// The arcade rivals the sample fighters meet at stage 4, the first stage with an event:
// they fight with a sample fighter's moves under their own codes.
inline constexpr const char* kSampleRivals[2] = {"gb", "os"};
// The extra-battle interlude's music.
constexpr int kInterludeMusic = 38;

// The battle packs under dataRoot (the game's "data" folder); false on failure.
bool WriteBattlePacks(const std::string& dataRoot);

// A background model pack: one minimal model named "<name>.MUA".
Bytes WriteBackgroundModelPack(const std::string& name);

// Seeds of the load task's fuzz target (root/battle_load_fuzz): a 16-bit length, the HUD
// image pack of that length (compressed or not), then the fighter HUD pictures (of a few
// pixels).
bool WriteBattleLoadFuzzSeeds(const std::string& root);
// Seeds of the HUD registration's fuzz target (root/battle_hud_fuzz): a pack of the sample's
// seven HUD packs, in the order of their slots 68 to 73 and 112, with the same entries as
// the sample's but pictures of a few pixels.
bool WriteBattleHudFuzzSeeds(const std::string& root);
// Seeds of the 3-D effect registration's fuzz target (root/battle_effect_fuzz): a pack of
// the three effect packs and their three image packs, in the order of slots 101 to 103 and
// 59 to 61.
bool WriteBattleEffectFuzzSeeds(const std::string& root);

}  // namespace kit
