// The sample's challenge mode: two missions per sample fighter ("VS" and "PK"), each a
// compiled lesson script of an intro that asks for one normal attack and an ending, the
// fighters' demo packs, the challenge HUD images, and the menus' texts (the missions'
// names, the mission-end menu's rows and question).
#pragma once
#include <string>

#include "tools/kit/localize_pack.h"

namespace kit {

inline constexpr int kSampleChallengeMissions = 2;

LocalizeEntries ChallengeTexts();
// data/challenge/event, data/challenge/sample and data/etc/cockpit_img_15cons.pac.
bool WriteSampleChallengePacks(const std::string& dataRoot);

}  // namespace kit
