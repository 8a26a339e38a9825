// The sample texts of the match result's rating lines that no other table carries ("Top
// PSR" beside the best fighter's icon), in every language's table.
#pragma once
#include "tools/kit/localize_pack.h"

namespace kit {

LocalizeEntries MatchResultTexts();

}  // namespace kit
