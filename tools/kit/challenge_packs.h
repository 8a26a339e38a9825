// The sample's challenge mode: four combo missions per sample fighter ("VS" and "PK"), each a
// compiled lesson script of an intro that sets the recipe (the moves whose hits meet its
// steps) and an ending, their sample plays (a player demo per mission), the challenge HUD
// images, and the menus' texts (the missions' names, the steps, the mission-end menu).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/localize_pack.h"

namespace kit {

inline constexpr int kSampleChallengeMissions = 4;

// A recipe step: the move whose hit meets it and the text shown for it.
struct SampleRecipeStep {
  const char* move;
  const char* text;
};

// Mission m's recipe, the same for both sample fighters.
std::vector<SampleRecipeStep> SampleChallengeRecipe(int mission);
// Mission m of the fighter of this lower-case code: "Challenge_FF_MM_00" and "_ED".
std::string SampleChallengeMissionSource(const std::string& code, int mission);
// Mission m's sample play from the start positions: walk in, then the recipe's inputs
// (input codes, one a frame).
std::vector<uint32_t> SampleChallengeDemo(int mission);

LocalizeEntries ChallengeTexts();
// data/challenge/event, data/challenge/sample and data/etc/cockpit_img_15cons.pac.
bool WriteSampleChallengePacks(const std::string& dataRoot);

}  // namespace kit
