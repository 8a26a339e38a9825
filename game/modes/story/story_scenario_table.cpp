/*
 * Turns a scenario index into the file names of its script and text packs. Two parallel tables
 * hold the names, and both lookups go through one range check, so an index outside 0 to 42 gives
 * null instead of reading past a table. The names carry no folder; the caller adds it.
 */
#include "game/modes/story/story_scenario_table.h"

#include <iterator>

namespace {

// The position is the scenario index, so a name put in the middle renumbers those behind it. Index
// 18 is the opening and 19 the ending; a null closes the table.
const char* const kScriptPacks[] = {
    "storyscr_maindv.pac",    "storyscr_mainkd.pac",   "storyscr_mainvs.pac",   "storyscr_mainim.pac",
    "storyscr_mainpk.pac",    "storyscr_maingb.pac",   "storyscr_mainsm.pac",   "storyscr_mainqr.pac",
    "storyscr_maints.pac",    "storyscr_mainos.pac",   "storyscr_mainzk.pac",   "storyscr_mainiv.pac",
    "storyscr_mainmi.pac",    "storyscr_mainvg.pac",   "storyscr_mainrp.pac",   "storyscr_maingh.pac",
    "storyscr_maintw.pac",    "storyscr_mainod.pac",   "storyscr_opening.pac",  "storyscr_ending.pac",
    "storyscr_previous.pac",  "storyscr_vesperline.pac", "storyscr_psp_ex1.pac", "storyscr_psp_ex2.pac",
    "storyscr_tips01.pac",    "storyscr_tips02.pac",   "storyscr_tips03.pac",   "storyscr_tips04.pac",
    "storyscr_tips05.pac",    "storyscr_tips06.pac",   "storyscr_tips07.pac",   "storyscr_tips08.pac",
    "storyscr_tips11.pac",    "storyscr_tips12.pac",   "storyscr_tips13.pac",   "storyscr_tips14.pac",
    "storyscr_tips15.pac",    "storyscr_ex00.pac",     "storyscr_ex01.pac",     "storyscr_ex02.pac",
    "storyscr_ex03.pac",      "storyscr_ex04.pac",     "storyscr_ex05.pac",     nullptr,
};

// Must keep the order of kScriptPacks. Indices 24 to 31 share one text pack and 32 to 36 another,
// so names repeat to keep the rows aligned.
const char* const kTextPacks[] = {
    "storytext_maindv.pac",   "storytext_mainkd.pac",   "storytext_mainvs.pac",   "storytext_mainim.pac",
    "storytext_mainpk.pac",   "storytext_maingb.pac",   "storytext_mainsm.pac",   "storytext_mainqr.pac",
    "storytext_maints.pac",   "storytext_mainos.pac",   "storytext_mainzk.pac",   "storytext_mainiv.pac",
    "storytext_mainmi.pac",   "storytext_mainvg.pac",   "storytext_mainrp.pac",   "storytext_maingh.pac",
    "storytext_maintw.pac",   "storytext_mainod.pac",   "storytext_opening.pac",  "storytext_ending.pac",
    "storytext_previous.pac", "storytext_vesperline.pac", "storytext_psp_ex1.pac", "storytext_psp_ex2.pac",
    "storytext_tips.pac",     "storytext_tips.pac",     "storytext_tips.pac",     "storytext_tips.pac",
    "storytext_tips.pac",     "storytext_tips.pac",     "storytext_tips.pac",     "storytext_tips.pac",
    "storytext_tips15.pac",   "storytext_tips15.pac",   "storytext_tips15.pac",   "storytext_tips15.pac",
    "storytext_tips15.pac",   "storytext_ex00.pac",     "storytext_ex01.pac",     "storytext_ex02.pac",
    "storytext_ex03.pac",     "storytext_ex04.pac",     "storytext_ex05.pac",     nullptr,
};

// 43 names and the closing null. This catches a name added to one table only; the bound in Row is
// a separate number and has to follow.
static_assert(std::size(kScriptPacks) == 44 && std::size(kTextPacks) == 44);

// Index 42 gives the last name, while 43 and -1 both give null.
const char* Row(const char* const* table, int32_t scenario) {
  return scenario >= 0 && scenario < 43 ? table[scenario] : nullptr;
}

}  // namespace

const char* GetStoryScriptPack(int32_t scenario) { return Row(kScriptPacks, scenario); }
const char* GetStoryTextPack(int32_t scenario) { return Row(kTextPacks, scenario); }
