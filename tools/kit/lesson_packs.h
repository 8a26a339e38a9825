// The sample's tutorial lessons and challenge missions at the battle loader's paths: the
// lesson-script packs of classes A to C ("tutscr_lesson01.pac" to "tutscr_lesson03.pac") and
// of every fighter's class-D lesson ("tutscr_lesson04_<code>.pac"), their player and coach
// demos ("..._pl.pac",
// "..._co.pac"), class A's coach voices, the tutorial's cockpit image pack, and the texts the
// scripts name (the challenge's packs are challenge_packs.h). The catalogue's lesson table
// (env_catalogue.cpp) lists the lessons these packs hold.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/kit/byte_writer.h"
#include "tools/kit/hip.h"
#include "tools/kit/localize_pack.h"

namespace kit {

// Lesson "Tutorial0<c>_<LL>": class A's lesson 0 is one mission of two steps, each typing a
// guide the player confirms, then a standing attack ("NmlAtk5A"): against a standing coach,
// then against a coach that acts from its demo ("ACTION");
// class A's lesson 1 is two missions, a three-hit recipe (5A, 5B, 5C) that leads straight
// on to a second step's mission; lessons 2 and 3 (positions 3 and 4) are one step each, the
// medium attack ("NmlAtk5B") and the heavy attack ("NmlAtk5C") against a standing coach.
// All end on "_ED". LL is the mission's position in the class.
inline constexpr uint32_t kSampleClassAMissions = 5;
std::string SampleLessonClassASource(uint32_t position);
// Class B's seven lessons, each one step against a standing coach: 0 the heat move (the heat
// gauge kept full), 1 the throw landed, 2 the dash, 3 the back dash, 4 the high jump, 5 the
// double jump, 6 the air dash.
inline constexpr uint32_t kSampleClassBLessons = 7;
std::string SampleLessonClassBSource(uint32_t position);
// Class C's three lessons, each a recipe of one combo: 0 B, C and the special; 1 A, B, C and
// the heat move (the heat gauge kept full); 2 a dash straight into A, B and C.
inline constexpr uint32_t kSampleClassCLessons = 3;
std::string SampleLessonClassCSource(uint32_t position);
// The player demo (the sample play) of a lesson of class B or C (`lessonClass` 1 or 2): it
// clears the lesson against a standing coach.
std::vector<uint32_t> SampleLessonPlay(uint32_t lessonClass, uint32_t position);
// A fighter's class-D lesson (the label's LL is the fighter's roster index), a technique
// of its own on the sample fighters' moves: 0 the special, 1 the heat move (the heat gauge
// kept full), 2 the throw, each one step against a standing coach; the others each a recipe
// of one combo: 3 to 5 A, B or C into the special, 6 A, B, special, 7 A, C, special, 8 A, B,
// C, special, 9 to 11 A, B or C into the heat move, 12 A, B, heat, 13 B, C, heat, then a
// dash in and 14 A, special, 15 C, heat, 16 the throw, 17 B, C, special, 18 A, B, C, heat
// (the lessons that end in the heat move keep the gauge full).
std::string SampleLessonClassDSource(uint32_t fighter);
// The player demo of a fighter's class-D lesson: it clears the lesson against a standing
// coach.
std::vector<uint32_t> SampleLessonClassDPlay(uint32_t fighter);
// A challenge mission of a fighter for the lesson engine's tests: the 5A, 5B, 5C recipe, one
// step.
std::string SampleChallengeSource(uint32_t fighter);

// A demo: the input codes, one a frame, and the end mark (little-endian u32s).
Bytes WriteDemo(const std::vector<uint32_t>& codes);
// Input codes of a player demo, which plays mirrored (left and right swapped): toward the
// opponent on the right is 4, down-toward 1; the attack buttons A, B and C add their bits.
namespace demo_input {
inline constexpr uint32_t kNeutral = 5, kToward = 4, kAway = 6, kDown = 2, kDownToward = 1, kUp = 8;
inline constexpr uint32_t kButtonA = 0x10, kButtonB = 0x20, kButtonC = 0x40;
}  // namespace demo_input
// A demo's codes from runs of (code, frames).
std::vector<uint32_t> DemoRuns(std::initializer_list<std::pair<uint32_t, uint32_t>> runs);
// The sample's player demo: neutral, then a standing attack (code 0x15) twice.
std::vector<uint32_t> SampleAttackDemo();

// The lesson texts, with the tutorial menus' below.
LocalizeEntries LessonTexts();
// The tutorial menus' rows, help lines, question and class-clear notices.
LocalizeEntries TutorialMenuTexts();
// The resident frames of the success box and the recipe rows ("gr_johchu").
std::vector<std::pair<std::string, HipImage>> LessonFrameImages();

// Every pack above under dataRoot; false on failure.
bool WriteSampleLessons(const std::string& dataRoot);

}  // namespace kit
