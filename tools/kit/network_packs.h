// The network menus' sample data: the "gr_network" group (the player plate, the card
// marks and the ranked pre-battle window's images) and the English texts of the network
// UI scene and its menus for the sample language pack.
#pragma once
#include <string>

#include "tools/kit/front_end_packs.h"
#include "tools/kit/localize_pack.h"

namespace kit {

NamedHips NetworkImages();
// The ranked pre-battle window's images, kept apart from the menus' common ones.
NamedHips RankedMatchImages();
LocalizeEntries NetworkTexts();
bool WriteSampleNetwork(const std::string& dataRoot);

}  // namespace kit
