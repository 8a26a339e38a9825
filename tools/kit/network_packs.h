// The network menus' sample data: the "gr_network" group (the player plate and the card
// marks) and the English texts of the network UI scene and its entrance and condition
// menus for the sample language pack.
#pragma once
#include <string>

#include "tools/kit/front_end_packs.h"
#include "tools/kit/localize_pack.h"

namespace kit {

NamedHips NetworkImages();
LocalizeEntries NetworkTexts();
bool WriteSampleNetwork(const std::string& dataRoot);

}  // namespace kit
