// Pad scripts (KS_PAD_SCRIPT) that walk through the main menu and the character select the
// way people do: ToTheMainMenuEntry through the title into a main-menu entry (by pad or by
// keyboard), ThroughTheMenuToVersus on through the character select into a versus battle.
#pragma once
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

// What a walk presses in the menus: the pad's buttons, or the keyboard's (Enter and the
// arrow keys, by scan code).
struct MenuKeys {
  const char *decide, *up, *down;
};
inline constexpr MenuKeys kPadMenuKeys = {"a", "up", "down"};
inline constexpr MenuKeys kKeyboardMenuKeys = {"key:1c", "key:c8", "key:d0"};

// `button` pressed for two frames every 40 frames from `from` up to `until`.
inline std::string PressedEvery40(const char* button, uint32_t from, uint32_t until) {
  std::ostringstream presses;
  for (uint32_t frame = from; frame < until; frame += 40)
    presses << frame << ' ' << button << '\n' << frame + 2 << " -\n";
  return presses.str();
}

// Through the start and the title to the main menu: decide every 40 frames from frame 40 up
// to `pressUntil`, then the menu's sync point, which cuts those presses short: the lines
// that follow count from the menu's first frame that takes keys.
inline std::string ToTheMainMenu(uint32_t pressUntil = 400, const MenuKeys& keys = kPadMenuKeys) {
  return PressedEvery40(keys.decide, 40, pressUntil) + "sync menu\n";
}

// On the main menu, its cursor moved `steps` entries (down, or up when negative; the list
// wraps) with presses four frames apart from frame `firstStep`, then decide at frame
// `decideAt` (0: four frames after the last step).
inline std::string ChooseMainMenuEntry(int steps, uint32_t decideAt = 0, const MenuKeys& keys = kPadMenuKeys,
                                       uint32_t firstStep = 1) {
  const char* step = steps < 0 ? keys.up : keys.down;
  const uint32_t count = uint32_t(steps < 0 ? -steps : steps);
  std::ostringstream walk;
  for (uint32_t k = 0; k < count; ++k)
    walk << firstStep + 4 * k << ' ' << step << '\n' << firstStep + 4 * k + 2 << " -\n";
  if (decideAt == 0) decideAt = firstStep + 4 * count;
  walk << decideAt << ' ' << keys.decide << '\n' << decideAt + 2 << " -\n";
  return walk.str();
}

// Through the title into the main menu's entry `steps` from Tutorial, where the cursor
// starts: ToTheMainMenu, then ChooseMainMenuEntry.
inline std::string ToTheMainMenuEntry(int steps, uint32_t decideAt = 0, uint32_t pressUntil = 400,
                                      const MenuKeys& keys = kPadMenuKeys) {
  return ToTheMainMenu(pressUntil, keys) + ChooseMainMenuEntry(steps, decideAt, keys);
}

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
  script << PressedEvery40(buttons.c_str(), from, until) << "sync menu\n"
         << ChooseMainMenuEntry(2) << "40 left\n42 -\n";
  if (sides == VersusSides::kTwoPeople) script << "43 key:20\n45 -\n";
  script << "48 a\n50 -\n" << WalkTheCharacterSelect(sides, pick)
         << PressedEvery40(buttons.c_str(), 200, std::min(until, afterSelect));
  return script.str();
}
