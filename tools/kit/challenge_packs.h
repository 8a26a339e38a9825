// The sample's challenge mode: ten combo missions per sample fighter ("VS" and "PK"), as many
// as a settings record gives a fighter by default, each a different combination of the
// fighters' moves (normals, chains, the special, the throw, the heat move). Each is a
// compiled lesson script of an intro that sets the recipe (the moves whose hits meet its
// steps) and an ending, with its sample play (a player demo per mission); also the
// challenge HUD images and the menus' texts (the missions' names and help lines, the steps,
// the mission-end menu).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/localize_pack.h"

namespace kit {

inline constexpr int kSampleChallengeMissions = 10;

// A recipe step: the move whose hit meets it and the text shown for it.
struct SampleRecipeStep {
  const char* move;
  const char* text;
};

// Mission m's recipe, the same for both sample fighters.
std::vector<SampleRecipeStep> SampleChallengeRecipe(int mission);
// Whether mission m keeps the heat gauge full (its recipe ends in the heat move).
bool SampleChallengeKeepsHeat(int mission);
// Mission m of the fighter of this lower-case code: "Challenge_FF_MM_00" and "_ED".
std::string SampleChallengeMissionSource(const std::string& code, int mission);
// Mission m's sample play from the start positions: walk in, then the recipe's inputs
// (input codes, one a frame).
std::vector<uint32_t> SampleChallengeDemo(int mission);

LocalizeEntries ChallengeTexts();
// data/challenge/event, data/challenge/sample and data/etc/cockpit_img_15cons.pac.
bool WriteSampleChallengePacks(const std::string& dataRoot);

}  // namespace kit
