// The battle HUD's announcements as pictures: each call the round sequence makes (the
// round call, the go signal, the finishes, the result of a round, a lesson's clear) gets a
// band with its words, and the round calls the round's number beside "ROUND" (a digit
// sheet the round-number element reads). The cockpit pack takes the table's entries, its
// layouts after its own and the pictures into the HUD image pack.
#pragma once
#include <string>
#include <vector>

#include "tools/kit/pac.h"
#include "tools/kit/ui_layout.h"

namespace kit {

struct CockpitCall {
  const char* entry;            // the script entry the round sequence creates
  const char16_t* words;        // empty: the entry shows nothing
  const char16_t* secondWords;  // when side 1 won the round, if not empty
  bool signalsGo;               // the fight may start half-way through the call
  bool roundNumber;             // the round's number stands beside the words
};

const std::vector<CockpitCall>& CockpitCalls();
// The script of call i: its bands are animations from firstAnimation on (in the order of
// CockpitCallAnimations), the number element script entry numberEntry.
std::vector<UiCommand> CockpitCallScript(size_t i, int32_t firstAnimation, int32_t numberEntry);
// The number element: it follows its call and leaves with it.
std::vector<UiCommand> CockpitRoundNumberScript();
// The layouts of the bands (each call's words, then its second words), then of the digit
// sheet; and the pictures they name.
std::vector<PacEntry> CockpitCallAnimations();
std::vector<PacEntry> CockpitCallPictures();

}  // namespace kit
