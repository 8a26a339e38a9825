// Texts the screens ask for that no screen's own kit file holds: the option hub's help
// lines, the gallery's sound page, the music titles of the music rows, the story's option
// windows and questions, the legion's return question, the ranked player card's titles,
// the score ending's lines, the team-battle screen's team names and the save notices.
#pragma once
#include "tools/kit/localize_pack.h"

namespace kit {

LocalizeEntries ScreenTexts();

}  // namespace kit
