// The sample's training screen: the menu's images of "gr_johchu" (panel, cursor, arrows,
// page dots, gauge frame, the input-history sheet, the command list's scroll bar; the right
// arrow and the frame mark are older images of the group, the arrow its fallback) and its
// texts (every row's label, values and help, the dummy's status, the questions, the
// control lines), with the command lists of the two sample fighters.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

namespace kit {

std::vector<std::pair<std::string, HipImage>> TrainingImages();
LocalizeEntries TrainingTexts();
// The sample command lists: six moves of "VS" (kinds A to D, one without a kind letter)
// and two of "PK".
LocalizeEntries CommandListTexts();

}  // namespace kit
