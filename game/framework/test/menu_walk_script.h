// Pad scripts (KS_PAD_SCRIPT) that walk through the main menu and the character select the
// way people do.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

// Who fights the versus battle: two people (the scripted pad on side 1 of the main menu's
// panel, a second person on the keyboard's second-player keys on side 2), or the pad's
// person against the computer.
enum class VersusSides { kTwoPeople, kAgainstTheComputer };

// Which fighters the pointers take: the sample fighters (side 0 fighter 2, side 1 fighter
// 4), those they start on (fighters 0 and 1), or fighter 0 for both (a mirror match).
enum class FighterPick { kSampleFighters, kWhereThePointersStart, kMirror };

// The character select, counted from its "sync select": the pointer of side 0 goes from
// fighter 0's portrait to fighter 2's (or stays) and confirms with the pad's first button
// (colour 3); the second slot's pointer (the keyboard's W and A keys, or the pad when the
// computer plays that side) goes from fighter 1's portrait to fighter 4's (or stays, or
// goes left to fighter 0's) and confirms; then the pad moves the stage cursor back from
// the first entry (automatic) to the last (stage 33, a plain stage), the music cursor six
// on (to the sample's music, 22) and confirms. Ends by frame 190.
inline std::string WalkTheCharacterSelect(VersusSides sides, FighterPick pick = FighterPick::kSampleFighters) {
  const bool people = sides == VersusSides::kTwoPeople;
  const char* left = people ? "key:1e" : "left";
  const char* leftUp = people ? "key:1e+key:11" : "left+up";
  const char* confirm = people ? "key:16" : "a";
  std::ostringstream walk;
  walk << "sync select\n";
  if (pick == FighterPick::kSampleFighters) walk << "1 left+up\n10 left\n16 -\n";
  walk << "40 a\n42 -\n";
  if (pick == FighterPick::kSampleFighters) walk << "50 " << leftUp << "\n72 " << left << "\n98 -\n";
  // 23 frames of 5 pointer units: from fighter 1's portrait to fighter 0's, 114 to the left.
  if (pick == FighterPick::kMirror) walk << "50 " << left << "\n73 -\n";
  walk << "110 " << confirm << "\n112 -\n";
  walk << "154 left\n156 -\n158 down\n160 -\n";
  for (uint32_t frame = 162; frame < 186; frame += 4) walk << frame << " right\n" << frame + 2 << " -\n";
  walk << "186 a\n188 -\n";
  return walk.str();
}

// The way to a versus battle: the buttons pressed every 40 frames (from the frame given)
// through the start and the title; once the main menu takes keys, down twice to Versus,
// decide, left to take side 1 (and, for two people, the keyboard's D to take side 2) and
// decide; the character select walked (WalkTheCharacterSelect, the fighters picked as
// given); then the buttons every 40
// frames again (through the screens that follow, the battle and the next visits) up to the
// frame given, counted from the character select.
inline std::string ThroughTheMenuToVersus(const std::string& buttons, uint32_t until, uint32_t from = 40,
                                          uint32_t afterSelect = 0xFFFFFFFFu,
                                          VersusSides sides = VersusSides::kTwoPeople,
                                          FighterPick pick = FighterPick::kSampleFighters) {
  std::ostringstream script;
  for (uint32_t frame = from; frame < until; frame += 40) script << frame << ' ' << buttons << '\n' << frame + 2 << " -\n";
  script << "sync menu\n1 down\n3 -\n5 down\n7 -\n9 a\n11 -\n40 left\n42 -\n";
  if (sides == VersusSides::kTwoPeople) script << "43 key:20\n45 -\n";
  script << "48 a\n50 -\n" << WalkTheCharacterSelect(sides, pick);
  for (uint32_t frame = 200; frame < until && frame < afterSelect; frame += 40)
    script << frame << ' ' << buttons << '\n' << frame + 2 << " -\n";
  return script.str();
}
