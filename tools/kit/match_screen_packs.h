// The sample screens between the battles of a run: the stage information
// ("etc/stageinfo.pac" with a stage-name picture per stage, the opponents' row pictures and
// art; their portraits and name plates are the character select's and the VS screen's), the winner screen ("etc/winner.pac" with its winner,
// continue-count and game-over entries, the winner's art and plates, the defeated
// fighter's art, a 3-D backdrop, victory quotes "Win_XX_YY", voice packs and the winner,
// continue and game-over music), the player profile ("etc/profile.pac", its portraits,
// pictures and story texts "STORY_XX") and the 3-D effect set the stage information and
// the profile load (empty groups), for every fighter and language.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"

namespace kit {

// How long the sample's main objects live, in frames.
constexpr int32_t kSampleStageInfoFrames = 150;
constexpr int32_t kSampleProfileFrames = 150;
constexpr int32_t kSampleWinnerFrames = 150;
constexpr int32_t kSampleGameOverFrames = 300;

Bytes WriteSampleStageInfoPack();
Bytes WriteSampleWinnerPack();
Bytes WriteSampleProfilePack();
// A text pack (glyph sheet, font, table) as the quote and story screens read.
Bytes WriteSampleTextPack(const std::vector<std::pair<std::string, std::u16string>>& texts);
// An effect set whose three groups (models, event files, motion files) are empty.
Bytes WriteEmptyEffectSet();
bool WriteSampleMatchScreens(const std::string& dataRoot);
// Seeds of the effect-set target (the set and its images) and of the quote and story
// text target (text packs).
bool WriteMatchScreenFuzzSeeds(const std::string& root);

}  // namespace kit
