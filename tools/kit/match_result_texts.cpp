/*
 * Builds a one-row table that pairs the text's ID with its wording.
 */
#include "tools/kit/match_result_texts.h"

namespace kit {

LocalizeEntries MatchResultTexts() { return {{"MatchResult_TopPSR", u"Top PSR"}}; }

}  // namespace kit
