// The replay theater's and the leaderboards' sample data: their images in the "gr_network"
// group (the list headers, column titles, tabs and scroll bars) and their English texts
// (control tips, notices, board names and the list's messages).
#pragma once
#include "tools/kit/front_end_packs.h"
#include "tools/kit/localize_pack.h"

namespace kit {

NamedHips RankingScreenImages();
LocalizeEntries RankingScreenTexts();

}  // namespace kit
