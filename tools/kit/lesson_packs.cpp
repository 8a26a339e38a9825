/*
 * Generates the sample tutorial and challenge content: event scripts as source text, input demos
 * as one code per frame, and the texts they name. The script helpers build a mission from a label
 * and a prefix; the prefix also names the mission's texts and demos, so scripts, LessonTexts and
 * WriteDemoPacks must agree on it. A lesson's position, or the fighter's index in class D, is the
 * common index of its script, its sample play and its texts. WriteSampleLessons compiles the
 * scripts and writes the mission, demo, voice and HUD image packs.
 */
#include "tools/kit/lesson_packs.h"

#include <cstdio>
#include <initializer_list>

#include "tools/kit/boot_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/front_end_packs.h"
#include "tools/kit/pac.h"
#include "tools/kit/recipe_presses.h"
#include "tools/kit/sample_fighter.h"
#include "tools/kit/sound_pack.h"

namespace kit {
namespace {

using demo_input::kNeutral;
constexpr uint32_t kAttackA = 0x15;
// Class A's missions: lesson 0 holds position 0, lesson 1 positions 1 and 2, lessons 2 and 3
// positions 3 and 4: four lessons, as many as the class's completion counts.
constexpr uint32_t kClassAMissions = kSampleClassAMissions;
// An exclusive end. From position 3 SampleLessonClassASource returns to single-move lessons, and
// WriteSampleLessons uses the first attack's demo for positions 0 to 2, so both follow this value.
constexpr uint32_t kClassARecipeEnd = 3;  // positions 1 and 2 are the recipe's
constexpr uint32_t kAttackB = 0x25, kAttackC = 0x45;
// Class A's first lesson: a jab at a standing coach, then one at a coach that moves.
constexpr uint32_t kFirstLessonSteps = 2;

Bytes CompileLesson(const std::string& source) {
  Bytes out;
  std::string error;
  CompileEventScript(source, EventSet::kLesson, &out, &error);  // the kit's own sources always compile
  return out;
}

// Changes only A to Z; digits and underscores pass through. "TUT01_00" becomes "tut01_00", the
// form in which StepSetUp asks for a demo and WriteDemoPacks names it.
std::string Lower(const char* code) {
  std::string lower(code);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return lower;
}

std::string TwoDigits(uint32_t n) {
  char text[8];
  // The modulo keeps the result at two digits: 7 gives "07", and so does 107.
  std::snprintf(text, sizeof text, "%02u", n % 100);
  return text;
}

// Escapes nothing, so the text must not contain a quotation mark.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The coach opens the window, types `guide` and waits for the player's confirm (a first
// press while it types shows the whole text), then the window closes.
std::string CoachSays(const std::string& guide, const std::string& voice) {
  // The window is created first and deleted last, with its face and message in between. The texts
  // passed in are keys for the language pack, not the words shown.
  std::string s = "Btl_CreateMsgWindow\nBtl_SetMsgWindowFace 0 \"TS\" 0\nBtl_RequstMessage 0 " + Quoted(guide) + "\n";
  // Without a voice this line is left out and the coach's text appears in silence.
  if (!voice.empty()) s += "Btl_RequstEventVoice 0 " + Quoted(voice) + " 10\n";
  return s + "Btl_ButtonPushWait\nBtl_DeleteMsgWindowFace\nBtl_DeleteMsgWindow\n";
}

// What every step of a lesson sets again (a new try clears the mission's words); the coach
// stands ("STAND") or acts from its demo ("ACTION").
std::string StepSetUp(const std::string& prefix, const std::string& lessonType, const char* coach = "STAND") {
  // For the prefix "TUT01_00" this names the texts TUT01_00_TITLE and TUT01_00_SUCCESS and the
  // demos tut01_00_pl and tut01_00_co. All steps of a lesson share these names; a missing text or
  // demo must be added under exactly this spelling.
  return "Btl_TitleText 0 " + Quoted(prefix + "_TITLE") + "\nBtl_SuccessText 0 " + Quoted(prefix + "_SUCCESS") +
         "\nBtl_EnemyStatus 0 " + Quoted(coach) + "\nBtl_HpHeal 0 \"ON\"\nBtl_SetPlayerSample 0 " + Quoted(Lower(prefix.c_str()) + "_pl") +
         "\nBtl_SetCoachSample 0 " + Quoted(Lower(prefix.c_str()) + "_co") + "\nBtl_FlashIcon 0 \"CMDA\"\n" +
         "Btl_SetLessonType 0 " + Quoted(lessonType) + "\n";
}

// A recipe's step: the move whose hit meets it, or with flags 1 the player's own action.
struct RecipeStep {
  // The action's name. It is also the end of the step's text key, so a new move needs a row in the
  // steps table of LessonTexts.
  const char* move;
  uint32_t flags = 0;
};

std::string Recipe(const std::string& prefix,
                   const std::vector<RecipeStep>& steps = {{"NmlAtk5A"}, {"NmlAtk5B"}, {"NmlAtk5C"}}) {
  // Writes one line per step in the recipe's order. The dash under "TUT03_02" becomes:
  // Btl_SuccessComboSet 1 "CmnActFDash" "TUT03_02_CmnActFDash".
  std::string s;
  for (const RecipeStep& step : steps)
    s += "Btl_SuccessComboSet " + std::to_string(step.flags) + " " + Quoted(step.move) + " " +
         Quoted(prefix + "_" + step.move) + "\n";
  return s;
}

// A lesson of `steps` steps of one rule (the player's action `rule`) at label `label`, texts
// under `prefix`: the coach stands through the first step and acts from its demo in the later
// ones; `extra` lines set up each step further (gauges).
std::string RuleLesson(const std::string& label, const std::string& prefix, const char* rule, uint32_t steps,
                       const std::string& voice, const std::string& extra = "") {
  std::string s;
  for (uint32_t step = 1; step <= steps; ++step) {
    // Steps count from 1. The label "Tutorial01_00" gives the events Tutorial01_00_01,
    // Tutorial01_00_02 and Tutorial01_00_ED. The fixed "_0" leaves room for one digit, so nine
    // steps are the limit of this naming.
    s += "EventHead " + Quoted(label + "_0" + std::to_string(step)) + "\n";
    // Each step has its own guide text, such as TUT01_00_02_GUIDE, but only the first step is
    // spoken.
    s += CoachSays(prefix + "_0" + std::to_string(step) + "_GUIDE", step == 1 ? voice : "");
    // Btl_AllClearFigure gets the number of steps in the lesson, not the current step, so it is
    // the same in each event.
    s += "Btl_SuccessCondition 0 " + Quoted(rule) + "\nBtl_AllClearFigure 0 " + std::to_string(steps) +
         "\nBtl_SuccessTime 0 1\n" + StepSetUp(prefix, "MAINLAST", step == 1 ? "STAND" : "ACTION") + extra +
         "EventEnd\n";
  }
  // The closing event opens the coach's window once more, so a lesson built here also needs an
  // "_ED_GUIDE" text.
  return s + "EventHead " + Quoted(label + "_ED") + "\n" + CoachSays(prefix + "_ED_GUIDE", "") + "EventEnd\n";
}

// A recipe mission of one step; `lessonType` says what follows it, `extra` lines set it up
// further (gauges).
std::string RecipeMission(const std::string& label, const std::string& step, const std::string& prefix,
                          const std::string& lessonType, const std::string& recipe, const std::string& extra = "") {
  // Unlike RuleLesson, the guide's key has no step number and the closing event only waits. A
  // recipe mission therefore needs "_GUIDE" and no "_ED_GUIDE", a difference LessonTexts has to
  // follow.
  return "EventHead " + Quoted(label + "_" + step) + "\n" + CoachSays(prefix + "_GUIDE", "") +
         "Btl_AllClearFigure 0 1\n" + recipe + StepSetUp(prefix, lessonType) + extra + "EventEnd\nEventHead " +
         Quoted(label + "_ED") + "\nWait 30\nEventEnd\n";
}

// The coach's demo lights the icons: neutral, then the first attack button held.
std::vector<uint32_t> CoachDemo() {
  // 20 neutral frames and 10 with the attack code, 30 in all.
  std::vector<uint32_t> codes(20, kNeutral);
  codes.insert(codes.end(), 10, kAttackA);
  return codes;
}

// Sample packs with a demo per lesson prefix, named as the scripts ask for it: the player's
// sample play of that lesson (the standing attack when none is given) and the coach's.
bool WriteDemoPacks(const std::string& folder, const std::string& file, const std::vector<std::string>& prefixes,
                    const std::vector<std::vector<uint32_t>>& plays = {}) {
  std::vector<PacEntry> player, coach;
  // Prefix i goes with play i. Where the list of plays is shorter, the standing attack fills in,
  // so a play left out in the middle would shift all those after it.
  for (size_t i = 0; i < prefixes.size(); ++i) {
    player.push_back({Lower(prefixes[i].c_str()) + "_pl", WriteDemo(i < plays.size() ? plays[i] : SampleAttackDemo())});
    coach.push_back({Lower(prefixes[i].c_str()) + "_co", WriteDemo(CoachDemo())});
  }
  // The folder must end with a slash. The coach's pack is written only if the player's was.
  return WriteFile(folder + file + "_pl.pac", WritePac(player)) && WriteFile(folder + file + "_co.pac", WritePac(coach));
}

// The texts' and demos' prefix of a lesson's mission: "TUT0" class + 1, "_", the position.
std::string ClassPrefix(uint32_t lessonClass, uint32_t position) {
  // Classes count from 0 in the code and from 1 in the names: class 1, position 3 gives
  // "TUT02_03".
  return "TUT0" + std::to_string(lessonClass + 1) + "_" + TwoDigits(position);
}

// The heat move, the special and the throw as a person enters them.
std::vector<uint32_t> QuarterCirclePlay(uint32_t button) {
  using namespace demo_input;
  // The button goes down together with toward, on the last three frames of the motion. The whole
  // play is 129 frames long.
  return DemoRuns({{kNeutral, 40}, {kDown, 3}, {kDownToward, 3}, {kToward | button, 3}, {kNeutral, 80}});
}
std::vector<uint32_t> ThrowPlay() {
  using namespace demo_input;
  // The long walk brings the player close, as the throw's guide text asks. After ten neutral
  // frames both buttons go down on the same frame.
  return DemoRuns({{kToward, 200}, {kNeutral, 10}, {kNeutral | kButtonB | kButtonC, 2}, {kNeutral, 90}});
}

// Class B: the heat move (with a full gauge kept full), the throw, then the common moves on
// the ground and in the air, each judged by its action's name or its own rule; class C:
// three combos, each a recipe.
constexpr uint32_t kClassBLessons = kSampleClassBLessons, kClassCLessons = kSampleClassCLessons;
// Indexed by position. Class B's cases in SampleLessonPlay and its rows in LessonTexts follow the
// same order, so a lesson that moves here must move there too.
const char* const kClassBRules[kClassBLessons] = {"HeatMove",   kSampleThrowExe, "CmnActFDash", "CmnActBDash",
                                                  "highjump", "doublejump",    "airdash"};
// The steps must match what SampleLessonPlay enters for the same position and what the combos
// table in LessonTexts describes. Position 2 and anything above it take the default.
std::vector<RecipeStep> ClassCRecipe(uint32_t position) {
  switch (position) {
    case 0: return {{"NmlAtk5B"}, {"NmlAtk5C"}, {"Special"}};
    case 1: return {{"NmlAtk5A"}, {"NmlAtk5B"}, {"NmlAtk5C"}, {"HeatMove"}};
    default: return {{"CmnActFDash", 1}, {"NmlAtk5A"}, {"NmlAtk5B"}, {"NmlAtk5C"}};
  }
}
// The lessons that spend the heat gauge keep it full.
constexpr const char* kHeatKeptFull = "Btl_HeatSet 0 100\nBtl_HeatHeal 0 \"ON\"\n";

// Class D: a technique of its own for each fighter's lesson, on the moves every sample
// fighter has: a move judged by its action's name, or a combo judged as a recipe.
struct ClassDLesson {
  const char* rule;  // the action that clears it; null for a recipe
  // Filled only when the rule is null. It then needs at least one step, because SpendsHeat reads
  // the last and SampleLessonClassDPlay the first.
  std::vector<RecipeStep> recipe;
};
// Building blocks for the table below. Only the dash has flags 1, which makes it the player's own
// action and not a hit.
const RecipeStep kLight{"NmlAtk5A"}, kMedium{"NmlAtk5B"}, kHeavy{"NmlAtk5C"}, kSpecial{"Special"},
    kHeatMove{"HeatMove"}, kThrown{kSampleThrowExe}, kDash{"CmnActFDash", 1};
const ClassDLesson& ClassD(uint32_t fighter) {
  // One row per roster index, in the same order as kClassDTexts: row 16, for example, is the dash
  // and throw in both. The table is built on the first call and lives on, so callers can keep the
  // reference.
  static const ClassDLesson kLessons[kRosterFighters] = {
      {"Special", {}},
      {"HeatMove", {}},
      {kSampleThrowExe, {}},
      {nullptr, {kLight, kSpecial}},
      {nullptr, {kMedium, kSpecial}},
      {nullptr, {kHeavy, kSpecial}},
      {nullptr, {kLight, kMedium, kSpecial}},
      {nullptr, {kLight, kHeavy, kSpecial}},
      {nullptr, {kLight, kMedium, kHeavy, kSpecial}},
      {nullptr, {kLight, kHeatMove}},
      {nullptr, {kMedium, kHeatMove}},
      {nullptr, {kHeavy, kHeatMove}},
      {nullptr, {kLight, kMedium, kHeatMove}},
      {nullptr, {kMedium, kHeavy, kHeatMove}},
      {nullptr, {kDash, kLight, kSpecial}},
      {nullptr, {kDash, kHeavy, kHeatMove}},
      {nullptr, {kDash, kThrown}},
      {nullptr, {kDash, kMedium, kHeavy, kSpecial}},
      {nullptr, {kDash, kLight, kMedium, kHeavy, kHeatMove}},
  };
  // An index past the roster wraps round to the start of the table.
  return kLessons[fighter % kRosterFighters];
}
bool SpendsHeat(const ClassDLesson& lesson) {
  // Compares the text and not the pointers, since equal names may lie at different addresses.
  if (lesson.rule) return std::string(lesson.rule) == kHeatMove.move;
  // Looking at the last step is enough as long as the heat move ends each recipe that contains it.
  // A recipe with the heat move earlier would need a search through all its steps.
  return std::string(lesson.recipe.back().move) == kHeatMove.move;
}

}  // namespace

std::string SampleLessonClassASource(uint32_t position) {
  const std::string label = "Tutorial01_" + TwoDigits(position);
  const std::string prefix = ClassPrefix(0, position);
  // The only lesson with two steps and a voice. The voice's name is the entry WriteSampleLessons
  // puts into the voice packs.
  if (position == 0) return RuleLesson(label, prefix, "NmlAtk5A", kFirstLessonSteps, "tut01_00_01");
  // Position 3 teaches the second attack and position 4 the third, each in a single step.
  if (position >= kClassARecipeEnd) return RuleLesson(label, prefix, position == 3 ? "NmlAtk5B" : "NmlAtk5C", 1, "");
  // Lesson 1: its first mission leads on at once to its second.
  return RecipeMission(label, "01", prefix, position == 1 ? "SUBLAST" : "MAINLAST", Recipe(prefix));
}

std::string SampleLessonClassBSource(uint32_t position) {
  const std::string prefix = ClassPrefix(1, position);
  // Position 0 is the heat move, so only that lesson has its gauge kept full. A position past the
  // last lesson wraps round to the first rule.
  return RuleLesson("Tutorial02_" + TwoDigits(position), prefix, kClassBRules[position % kClassBLessons], 1, "",
                    position == 0 ? kHeatKeptFull : "");
}

std::string SampleLessonClassCSource(uint32_t position) {
  const std::string prefix = ClassPrefix(2, position);
  // Of the three recipes only the one at position 1 ends in the heat move, hence the gauge setting
  // for that position alone.
  return RecipeMission("Tutorial03_" + TwoDigits(position), "01", prefix, "MAINLAST",
                       Recipe(prefix, ClassCRecipe(position)), position == 1 ? kHeatKeptFull : "");
}

std::vector<uint32_t> SampleLessonPlay(uint32_t lessonClass, uint32_t position) {
  using namespace demo_input;
  // Any class other than 1 falls through to class C's plays below. Class A's plays are put
  // together in WriteSampleLessons and class D's in SampleLessonClassDPlay.
  if (lessonClass == 1) {
    switch (position) {
      case 0: return QuarterCirclePlay(kButtonC);
      case 1: return ThrowPlay();
      // Two taps toward with three neutral frames between them, the second held for 20 frames. The
      // neutral gap is what makes them two taps instead of one long press.
      case 2: return DemoRuns({{kNeutral, 40}, {kToward, 3}, {kNeutral, 3}, {kToward, 20}, {kNeutral, 80}});
      case 3: return DemoRuns({{kNeutral, 40}, {kAway, 3}, {kNeutral, 3}, {kAway, 3}, {kNeutral, 80}});
      // Up follows down directly, with no neutral frame between.
      case 4: return DemoRuns({{kNeutral, 40}, {kDown, 3}, {kUp, 3}, {kNeutral, 80}});
      // The 12 neutral frames make the second up a new press, as the double jump's guide text
      // asks.
      case 5: return DemoRuns({{kNeutral, 40}, {kUp, 3}, {kNeutral, 12}, {kUp, 3}, {kNeutral, 80}});
      // Position 6: one up for the jump, then two short taps toward after 12 neutral frames.
      default: return DemoRuns({{kNeutral, 40}, {kUp, 3}, {kNeutral, 12}, {kToward, 2}, {kNeutral, 2}, {kToward, 3}, {kNeutral, 80}});
    }
  }
  // Each press is held two frames; a chained one comes in the hit stop of the attack before.
  const auto press = [](uint32_t button) { return std::pair{kNeutral | button, 2u}; };
  // With the two frames of a press this puts 12 frames between the starts of two chained attacks.
  const std::pair<uint32_t, uint32_t> pause{kNeutral, 10};
  switch (position) {
    // Enters the recipe of position 0: B, C, then the special's motion ending in A.
    case 0: return DemoRuns({{kToward, 200}, pause, press(kButtonB), pause, press(kButtonC), pause, {kDown, 2},
                             {kDownToward, 2}, {kToward | kButtonA, 2}, {kNeutral, 100}});
    // Enters A, B, C and the heat move's motion ending in C. The motion starts 14 neutral frames
    // after the third attack, not the usual 10.
    case 1: return DemoRuns({{kToward, 200}, pause, press(kButtonA), pause, press(kButtonB), pause, press(kButtonC),
                             {kNeutral, 14}, {kDown, 2}, {kDownToward, 2}, {kToward | kButtonC, 2}, {kNeutral, 100}});
    // A shorter walk of 120 frames, then the double tap of the dash. The first attack is pressed
    // straight out of it with no pause, and B and C follow at the usual distance.
    default: return DemoRuns({{kToward, 120}, {kNeutral, 3}, {kToward, 2}, {kNeutral, 2}, {kToward, 12}, press(kButtonA), pause,
                              press(kButtonB), pause, press(kButtonC), {kNeutral, 100}});
  }
}

std::string SampleLessonClassDSource(uint32_t fighter) {
  const ClassDLesson& lesson = ClassD(fighter);
  const std::string label = "Tutorial04_" + TwoDigits(fighter), prefix = ClassPrefix(3, fighter);
  // The gauge setting depends on the lesson's moves and not on the fighter, so a changed row in
  // ClassD gets it without an edit here.
  const std::string extra = SpendsHeat(lesson) ? kHeatKeptFull : "";
  // A lesson with a rule becomes a RuleLesson of one step, one without becomes a recipe mission.
  // LessonTexts makes the same choice for its keys.
  if (lesson.rule) return RuleLesson(label, prefix, lesson.rule, 1, "", extra);
  return RecipeMission(label, "01", prefix, "MAINLAST", Recipe(prefix, lesson.recipe), extra);
}

std::vector<uint32_t> SampleLessonClassDPlay(uint32_t fighter) {
  using namespace demo_input;
  const ClassDLesson& lesson = ClassD(fighter);
  if (lesson.rule) {
    // The throw has its own input. The other two rules in the table share one motion and differ in
    // the button: C for the heat move, A for the special. A rule with any other input needs a
    // branch of its own.
    if (std::string(lesson.rule) == kSampleThrowExe) return ThrowPlay();
    return QuarterCirclePlay(std::string(lesson.rule) == kHeatMove.move ? kButtonC : kButtonA);
  }
  // Walk in (or walk, then dash in), then each step's presses.
  std::vector<uint32_t> codes =
      lesson.recipe.front().flags ? DemoRuns({{kToward, 120}, {kNeutral, 3}, {kToward, 2}, {kNeutral, 2}, {kToward, 12}})
                                  : DemoRuns({{kToward, 200}, {kNeutral, 10}});
  // Only a dash in first place is entered by the choice above. A flagged step further on would be
  // skipped here and get no input at all.
  for (const RecipeStep& step : lesson.recipe)
    if (!step.flags) AppendRecipeStepPresses(step.move, codes);  // a flagged step is the dash, made above
  // Ends on 100 neutral frames, like class C's plays.
  codes.insert(codes.end(), 100, kNeutral);
  return codes;
}

std::string SampleChallengeSource(uint32_t fighter) {
  // For fighter 3 the events are Challenge_03_00_00 and Challenge_03_00_ED. Only the label depends
  // on the fighter; texts and demos share the prefix CHA_00. No coach window opens, so no guide
  // text is needed.
  const std::string label = "Challenge_" + TwoDigits(fighter) + "_00";
  return "EventHead " + Quoted(label + "_00") + "\nBtl_AllClearFigure 0 1\n" + Recipe("CHA_00") +
         StepSetUp("CHA_00", "MAINLAST") + "EventEnd\nEventHead " + Quoted(label + "_ED") + "\nWait 30\nEventEnd\n";
}

std::vector<uint32_t> DemoRuns(std::initializer_list<std::pair<uint32_t, uint32_t>> runs) {
  std::vector<uint32_t> codes;
  // Spreads each pair of code and length into that many equal entries: {kDown, 3} adds three. A
  // length of 0 adds nothing.
  for (const auto& [code, frames] : runs) codes.insert(codes.end(), frames, code);
  return codes;
}

Bytes WriteDemo(const std::vector<uint32_t>& codes) {
  ByteWriter w;
  for (uint32_t code : codes) w.U32(code);
  // A zero word closes the list, so a play of 129 frames takes 130 words, or 520 bytes. An empty
  // play is the closing word alone.
  w.U32(0);
  return w.Take();
}

namespace {

std::vector<uint32_t> TwoPresses(uint32_t code) {
  std::vector<uint32_t> codes;
  // Each round is 40 neutral frames and 2 with the code. Counted from 0, the presses fall on
  // frames 40 and 82, and with the neutral tail the demo is 164 frames long.
  for (int press = 0; press < 2; ++press) {
    codes.insert(codes.end(), 40, kNeutral);
    codes.insert(codes.end(), 2, code);
  }
  codes.insert(codes.end(), 80, kNeutral);
  return codes;
}

}  // namespace

std::vector<uint32_t> SampleAttackDemo() { return TwoPresses(kAttackA); }

namespace {

// The shown name of a roster fighter: its code in capitals.
std::u16string RosterName(uint32_t fighter) {
  std::u16string name;
  // The index wraps as in ClassD, so name and lesson stay together for any number.
  for (const char* c = kRosterCodes[fighter % kRosterFighters]; *c; ++c)
    name += char16_t(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
  return name;
}

// Each class-D lesson's texts: its technique's name (the lesson row and title), the coach's
// guide, the success box and the row's help line.
struct ClassDLessonTexts {
  // LessonTexts uses the name, guide and success text; TutorialMenuTexts uses the name and the
  // help line.
  const char16_t *name, *guide, *success, *help;
};
// Each row describes the technique in the row of ClassD with the same index, so a change to either
// table must be carried over to the other.
constexpr ClassDLessonTexts kClassDTexts[kRosterFighters] = {
    {u"the special move", u"Down, down-forward, forward^n;and the first attack button: your special move.",
     u"Special: down, down-forward, forward + A", u"Strike with the special move."},
    {u"the heat move", u"Down, down-forward, forward and the third attack button^n;spend half the heat gauge.",
     u"Heat move: down, down-forward, forward + C", u"Spend the heat gauge on the heat move."},
    {u"the throw", u"Walk up close to me,^n;then press the second and third attack buttons together.",
     u"Throw: close up, B + C", u"Grab the opponent up close."},
    {u"light into special", u"Walk in, land a light attack^n;and cancel it into your special move.",
     u"A, special in one combo", u"Cancel the light attack into the special."},
    {u"medium into special", u"Walk in, land a medium attack^n;and cancel it into your special move.",
     u"B, special in one combo", u"Cancel the medium attack into the special."},
    {u"heavy into special", u"Walk in, land a heavy attack^n;and cancel it into your special move.",
     u"C, special in one combo", u"Cancel the heavy attack into the special."},
    {u"two hits into special", u"Walk in, chain A and B^n;and cancel into your special move.",
     u"A, B, special in one combo", u"A short chain that ends in the special."},
    {u"light, heavy, special", u"Walk in, chain A straight into C^n;and cancel into your special move.",
     u"A, C, special in one combo", u"Skip the medium attack on the way to the special."},
    {u"the full chain into special", u"Walk in, chain A, B and C^n;and cancel into your special move.",
     u"A, B, C, special in one combo", u"The longest chain into the special."},
    {u"light into heat", u"Walk in, land a light attack^n;and cancel it into the heat move.",
     u"A, heat move in one combo", u"Cancel the light attack into the heat move."},
    {u"medium into heat", u"Walk in, land a medium attack^n;and cancel it into the heat move.",
     u"B, heat move in one combo", u"Cancel the medium attack into the heat move."},
    {u"heavy into heat", u"Walk in, land a heavy attack^n;and cancel it into the heat move.",
     u"C, heat move in one combo", u"Cancel the heavy attack into the heat move."},
    {u"two hits into heat", u"Walk in, chain A and B^n;and cancel into the heat move.",
     u"A, B, heat move in one combo", u"A short chain that ends in the heat move."},
    {u"medium, heavy, heat", u"Walk in, chain B and C^n;and cancel into the heat move.",
     u"B, C, heat move in one combo", u"Two strong hits into the heat move."},
    {u"dash, light, special",
     u"Dash in with forward, forward, land A as you arrive^n;and cancel it into your special move.",
     u"Dash, A, special in one combo", u"Dash in with a quick hit into the special."},
    {u"dash, heavy, heat", u"Dash in with forward, forward, land C as you arrive^n;and cancel it into the heat move.",
     u"Dash, C, heat move in one combo", u"Dash in with a heavy hit into the heat move."},
    {u"the dash throw", u"Dash in with forward, forward,^n;and throw me with B and C as you arrive.",
     u"Dash, throw in one go", u"Dash in and grab before the opponent reacts."},
    {u"dash, two hits, special", u"Dash in, chain B and C as you arrive^n;and cancel into your special move.",
     u"Dash, B, C, special in one combo", u"Dash in and end a chain in the special."},
    {u"dash, full chain, heat", u"Dash in, chain A, B and C as you arrive^n;and cancel into the heat move.",
     u"Dash, A, B, C, heat move in one combo", u"The longest combo: dash in and end in the heat move."},
};

}  // namespace

LocalizeEntries LessonTexts() {
  // The first lesson is written out by hand because it is the only one with two step guides,
  // _01_GUIDE and _02_GUIDE.
  LocalizeEntries texts = {
      {"TUT01_00_TITLE", u"Lesson 1: the standing attack"},
      {"TUT01_00_01_GUIDE", u"Welcome. Press the first attack button^n;to strike with a standing attack."},
      {"TUT01_00_02_GUIDE", u"Now I will move and strike back.^n;Land your standing attack once more."},
      {"TUT01_00_ED_GUIDE", u"That is the standing attack. Lesson cleared!"},
      {"TUT01_00_SUCCESS", u"Standing attack: first attack button"},
  };
  // Positions 1 and 2 are both parts of lesson 2, so only the title tells them apart.
  for (uint32_t position = 1; position < kClassARecipeEnd; ++position) {
    const std::string prefix = ClassPrefix(0, position);
    texts.push_back({prefix + "_TITLE", position == 1 ? u"Lesson 2: a chain of three" : u"Lesson 2: the chain again"});
    texts.push_back({prefix + "_GUIDE", u"Chain the three attacks: A, then B, then C."});
    texts.push_back({prefix + "_SUCCESS", u"A, B, C in one chain"});
  }
  // These three prefixes use the default recipe of A, B and C, and so need a name and a command
  // text for each of those attacks.
  for (const std::string& prefix : {ClassPrefix(0, 1), ClassPrefix(0, 2), std::string("CHA_00")}) {
    for (const char* attack : {"NmlAtk5A", "NmlAtk5B", "NmlAtk5C"}) {
      // Character 7 of the action's name is the button: "NmlAtk5B" gives "Standing B" and the
      // command "5B".
      const std::u16string button(1, char16_t(attack[7]));
      texts.push_back({prefix + "_" + attack, u"Standing " + button});
      texts.push_back({prefix + "_" + attack + "_CMD", u"5" + button});
    }
  }
  // One row for each rule lesson of a single step: positions 3 and 4 of class A and the seven of
  // class B.
  const struct {
    std::string prefix;
    const char16_t *title, *guide, *done, *success;
  } lessons[] = {
      {ClassPrefix(0, 3), u"Lesson 3: the medium attack",
       u"Press the second attack button^n;for a medium attack: slower, and it reaches further.",
       u"That is the medium attack. Lesson cleared!", u"Medium attack: second attack button"},
      {ClassPrefix(0, 4), u"Lesson 4: the heavy attack",
       u"Press the third attack button^n;for a heavy attack: the slowest, and the strongest.",
       u"That is the heavy attack. Lesson cleared!", u"Heavy attack: third attack button"},
      {ClassPrefix(1, 0), u"Lesson 1: the heat move",
       u"The heat move spends half the heat gauge.^n;Down, down-forward, forward and the third attack button.",
       u"That is the heat move. Lesson cleared!", u"Heat move: down, down-forward, forward + C"},
      {ClassPrefix(1, 1), u"Lesson 2: the throw",
       u"Walk up close to me,^n;then press the second and third attack buttons together.",
       u"A throw gets through any guard. Lesson cleared!", u"Throw: close up, B + C"},
      {ClassPrefix(1, 2), u"Lesson 3: the dash", u"Tap forward twice, quickly,^n;to dash toward your opponent.",
       u"That is the dash. Lesson cleared!", u"Dash: forward, forward"},
      {ClassPrefix(1, 3), u"Lesson 4: the back dash", u"Tap back twice, quickly,^n;to hop away from your opponent.",
       u"That is the back dash. Lesson cleared!", u"Back dash: back, back"},
      {ClassPrefix(1, 4), u"Lesson 5: the high jump", u"Tap down, then up,^n;for a jump that goes higher.",
       u"That is the high jump. Lesson cleared!", u"High jump: down, then up"},
      {ClassPrefix(1, 5), u"Lesson 6: the double jump", u"Jump, then press up again in the air^n;to jump a second time.",
       u"That is the double jump. Lesson cleared!", u"Double jump: up, then up in the air"},
      {ClassPrefix(1, 6), u"Lesson 7: the air dash",
       u"Jump, then tap forward twice in the air^n;to dash through the air.", u"That is the air dash. Lesson cleared!",
       u"Air dash: up, then forward, forward"},
  };
  for (const auto& l : lessons) {
    texts.push_back({l.prefix + "_TITLE", l.title});
    // The "_01" is the step number RuleLesson puts into the key; these lessons have no second
    // step.
    texts.push_back({l.prefix + "_01_GUIDE", l.guide});
    texts.push_back({l.prefix + "_ED_GUIDE", l.done});
    texts.push_back({l.prefix + "_SUCCESS", l.success});
  }
  const struct {
    const char16_t *title, *guide, *success;
  } combos[kClassCLessons] = {
      {u"Lesson 1: into the special", u"Walk in, then chain B and C^n;and cancel into your special move.",
       u"B, C, special in one combo"},
      {u"Lesson 2: into the heat move", u"Walk in and chain A, B and C,^n;then cancel into the heat move.",
       u"A, B, C, heat move in one combo"},
      {u"Lesson 3: dash in", u"Dash in with forward, forward,^n;and chain A, B and C as you arrive.",
       u"Dash, A, B, C in one combo"},
  };
  // Covers each move that occurs in the recipes of classes C and D. A move without a row here
  // would get no name or command text.
  const struct {
    const char* move;
    const char16_t *name, *command;
  } steps[] = {{"NmlAtk5A", u"Light attack", u"A"},
               {"NmlAtk5B", u"Medium attack", u"B"},
               {"NmlAtk5C", u"Heavy attack", u"C"},
               {"Special", u"Special move", u"Down, down-forward, forward + A"},
               {"HeatMove", u"Heat move", u"Down, down-forward, forward + C"},
               {"CmnActFDash", u"Dash", u"Forward, forward"},
               {kSampleThrowExe, u"Throw", u"B + C up close"}};
  // Walks a recipe and adds two texts for each step, the shown name and, under "_CMD", the input.
  // The prefix is part of the key, so the same move is stored again for each lesson that uses it.
  const auto stepTexts = [&texts, &steps](const std::string& prefix, const std::vector<RecipeStep>& recipe) {
    for (const RecipeStep& step : recipe)
      for (const auto& named : steps)
        if (std::string(named.move) == step.move) {
          texts.push_back({prefix + "_" + named.move, named.name});
          texts.push_back({prefix + "_" + named.move + "_CMD", named.command});
        }
  };
  for (uint32_t position = 0; position < kClassCLessons; ++position) {
    const std::string combo = ClassPrefix(2, position);
    texts.push_back({combo + "_TITLE", combos[position].title});
    texts.push_back({combo + "_GUIDE", combos[position].guide});
    texts.push_back({combo + "_SUCCESS", combos[position].success});
    // Takes the steps from the same function the script is built from, so the keys match what the
    // script asks for.
    stepTexts(combo, ClassCRecipe(position));
  }
  for (uint32_t fighter = 0; fighter < uint32_t(kRosterFighters); ++fighter) {
    const std::string prefix = ClassPrefix(3, fighter);
    const ClassDLessonTexts& t = kClassDTexts[fighter];
    texts.push_back({prefix + "_TITLE", RosterName(fighter) + u": " + t.name});
    // Follows SampleLessonClassDSource: a rule lesson asks for the guide of step 01, a recipe
    // mission for one without a number.
    texts.push_back({prefix + (ClassD(fighter).rule ? "_01_GUIDE" : "_GUIDE"), t.guide});
    texts.push_back({prefix + "_SUCCESS", t.success});
    // Only rule lessons close with words from the coach; a recipe mission just waits.
    if (ClassD(fighter).rule) texts.push_back({prefix + "_ED_GUIDE", u"Good. This lesson is cleared!"});
    // A rule lesson has an empty recipe, so this adds nothing for it.
    stepTexts(prefix, ClassD(fighter).recipe);
  }
  texts.push_back({"CHA_00_TITLE", u"Mission 1: A, B, C"});
  texts.push_back({"CHA_00_SUCCESS", u"Mission cleared"});
  // The menu's texts are included, so a pack made from this list does not need TutorialMenuTexts
  // as well.
  for (const auto& text : TutorialMenuTexts()) texts.push_back(text);
  return texts;
}

LocalizeEntries TutorialMenuTexts() {
  // Class A lists four lessons for its five missions, because positions 1 and 2 both belong to
  // TUT_ClassA_1.
  LocalizeEntries texts = {
      {"TUI_ClassA", u"Class A: the basics"},
      {"TUI_ClassAT", u"Moving, guarding and the first attacks."},
      {"TUI_ClassB", u"Class B: the system"},
      {"TUI_ClassBT", u"The gauges and the system's moves."},
      {"TUI_ClassC", u"Class C: the battle"},
      {"TUI_ClassCT", u"Putting it together against an opponent."},
      {"TUI_ClassD", u"Class D: the fighters"},
      {"TUI_ClassDT", u"One lesson for each fighter."},
      {"TUT_ClassA_0", u"Lesson 1: the standing attack"},
      {"TUT_ClassA_0T", u"Strike with the first attack button."},
      {"TUT_ClassA_1", u"Lesson 2: a chain of three"},
      {"TUT_ClassA_1T", u"Chain A, B and C."},
      {"TUT_ClassA_2", u"Lesson 3: the medium attack"},
      {"TUT_ClassA_2T", u"Strike with the second attack button."},
      {"TUT_ClassA_3", u"Lesson 4: the heavy attack"},
      {"TUT_ClassA_3T", u"Strike with the third attack button."},
      {"TUT_ClassB_0", u"Lesson 1: the heat move"},
      {"TUT_ClassB_0T", u"Spend the heat gauge on a strong attack."},
      {"TUT_ClassB_1", u"Lesson 2: the throw"},
      {"TUT_ClassB_1T", u"Grab the opponent up close."},
      {"TUT_ClassB_2", u"Lesson 3: the dash"},
      {"TUT_ClassB_2T", u"Close the distance in a rush."},
      {"TUT_ClassB_3", u"Lesson 4: the back dash"},
      {"TUT_ClassB_3T", u"Get out of reach quickly."},
      {"TUT_ClassB_4", u"Lesson 5: the high jump"},
      {"TUT_ClassB_4T", u"Jump higher than a plain jump."},
      {"TUT_ClassB_5", u"Lesson 6: the double jump"},
      {"TUT_ClassB_5T", u"Jump again in the air."},
      {"TUT_ClassB_6", u"Lesson 7: the air dash"},
      {"TUT_ClassB_6T", u"Dash through the air."},
      {"TUT_ClassC_0", u"Lesson 1: into the special"},
      {"TUT_ClassC_0T", u"Chain normal attacks into the special move."},
      {"TUT_ClassC_1", u"Lesson 2: into the heat move"},
      {"TUT_ClassC_1T", u"End a chain with the heat move."},
      {"TUT_ClassC_2", u"Lesson 3: dash in"},
      {"TUT_ClassC_2T", u"Dash in and start a chain at once."},
      {"TSM_Start", u"Start"},
      {"TSM_StartT", u"Start the lesson."},
      {"TSM_Music", u"Music"},
      {"TSM_MusicT", u"Choose the music of the lesson."},
      {"TMEM_Next", u"Next lesson"},
      {"TMEM_NextT", u"Go on to the next lesson."},
      {"TMEM_TutorialMenu", u"Tutorial menu"},
      {"TMEM_TutorialMenuT", u"Go back to the tutorial menu."},
      {"TMEM_MainMenu", u"Main menu"},
      {"TMEM_MainMenuT", u"Go back to the main menu."},
      {"TMEM_ReturnToTutorialMenuYesNo", u"Go back to the tutorial menu?"},
      {"MSG_TutorialClassAClear", u"Every lesson of class A is cleared!"},
      {"MSG_TutorialClassBClear", u"Every lesson of class B is cleared!"},
      {"MSG_TutorialClassCClear", u"Every lesson of class C is cleared!"},
      {"MSG_TutorialClassDClear", u"Every fighter's lesson is cleared!"},
  };
  for (uint32_t fighter = 0; fighter < uint32_t(kRosterFighters); ++fighter) {
    // The number is not padded here, unlike in the script labels: fighter 7 gives TUT_ClassD_7,
    // with the help line under TUT_ClassD_7T.
    const std::string id = "TUT_ClassD_" + std::to_string(fighter);
    texts.push_back({id, RosterName(fighter) + u": " + kClassDTexts[fighter].name});
    texts.push_back({id + "T", kClassDTexts[fighter].help});
  }
  return texts;
}

std::vector<std::pair<std::string, HipImage>> LessonFrameImages() {
  // The three frames have the same size and differ in name and colour.
  return {{"cpef_les_wakublue.hip", FramedImage(64, 16, 0xC0203C80)},
          {"cpef_cha_waku.hip", FramedImage(64, 16, 0xC0303030)},
          {"cpef_cha_wakuiro.hip", FramedImage(64, 16, 0xC0806020)}};
}

bool WriteSampleLessons(const std::string& dataRoot) {
  const std::string event = dataRoot + "/tutorial/event/", sample = dataRoot + "/tutorial/sample/";
  std::vector<PacEntry> classA;
  std::vector<std::string> classAPrefixes;
  // The scripts become mission00.scr to mission04.scr; the prefixes are collected in the same
  // order for the demos below.
  for (uint32_t position = 0; position < kClassAMissions; ++position) {
    classA.push_back({"mission" + TwoDigits(position) + ".scr", CompileLesson(SampleLessonClassASource(position))});
    classAPrefixes.push_back(ClassPrefix(0, position));
  }
  bool ok = WriteFile(event + "tutscr_lesson01.pac", WritePac(classA));
  // One play for each position: the first attack for 0 to 2, then the second attack for 3 and the
  // third for 4. Positions 1 and 2 ask for the chain, but their demo shows only the first attack.
  std::vector<std::vector<uint32_t>> classAPlays(kClassARecipeEnd, SampleAttackDemo());
  classAPlays.push_back(TwoPresses(kAttackB));
  classAPlays.push_back(TwoPresses(kAttackC));
  ok &= WriteDemoPacks(sample, "tutsam_lesson01", classAPrefixes, classAPlays);
  // Holds a single entry, named as the first lesson's script asks for it. The same bytes go into
  // all six voice files, two folders with three lessons each.
  const Bytes voices = WriteSoundPack({{"tut01_00_01", 22050, 262.0f}}, SoundCodec::Wave, 1, 22050);
  // Classes B and C say nothing, but their battles look for a voice pack all the same.
  for (const char* folder : {"/tutorial/voice/", "/tutorial/voiceeng/"})
    for (const char* lesson : {"lesson01", "lesson02", "lesson03"})
      ok &= WriteFile(dataRoot + folder + "tutvoi_" + lesson + ".pac", voices);
  // Classes B and C: a mission per lesson, its entry numbered by its position, and its demos.
  const struct {
    // The class counts from 0, so 1 and 2 stand for B and C. The last member is the function that
    // returns the script source for a position.
    uint32_t lessonClass, lessons;
    std::string (*source)(uint32_t);
  } classes[] = {{1, kClassBLessons, SampleLessonClassBSource}, {2, kClassCLessons, SampleLessonClassCSource}};
  for (const auto& c : classes) {
    std::vector<PacEntry> missions;
    std::vector<std::string> prefixes;
    std::vector<std::vector<uint32_t>> plays;
    // Script, prefix and play are added in the same round, which keeps the three lists in step for
    // WriteDemoPacks.
    for (uint32_t position = 0; position < c.lessons; ++position) {
      missions.push_back({"mission" + TwoDigits(position) + ".scr", CompileLesson(c.source(position))});
      prefixes.push_back(ClassPrefix(c.lessonClass, position));
      plays.push_back(SampleLessonPlay(c.lessonClass, position));
    }
    const std::string name = "lesson0" + std::to_string(c.lessonClass + 1);
    ok &= WriteFile(event + "tutscr_" + name + ".pac", WritePac(missions));
    ok &= WriteDemoPacks(sample, "tutsam_" + name, prefixes, plays);
  }
  // A class-D lesson's pack: the battle starts its entry 0, and a restart from the pause
  // menu attaches the entry of the lesson's position in the class (the fighter's index), so
  // every entry up to that one holds the lesson.
  for (int fighter = 0; fighter < kRosterFighters; ++fighter) {
    const std::string code = Lower(kRosterCodes[fighter]);
    // Compiled once and copied into each entry, so all entries of a fighter's pack are identical.
    const Bytes lesson = CompileLesson(SampleLessonClassDSource(uint32_t(fighter)));
    std::vector<PacEntry> entries;
    // The end is inclusive: fighter 0 gets mission00.scr alone, fighter 3 gets mission00.scr to
    // mission03.scr.
    for (int entry = 0; entry <= fighter; ++entry) entries.push_back({"mission" + TwoDigits(uint32_t(entry)) + ".scr", lesson});
    ok &= WriteFile(event + "tutscr_lesson04_" + code + ".pac", WritePac(entries));
    // The demos need no copies. The script asks for them by its prefix, which is the same in each
    // entry.
    ok &= WriteDemoPacks(sample, "tutsam_lesson04_" + code, {ClassPrefix(3, uint32_t(fighter))},
                         {SampleLessonClassDPlay(uint32_t(fighter))});
  }
  // The lessons' extra HUD images: an inner pack of pictures.
  const auto images = [](const char* name, uint32_t colour) {
    // Wraps the picture twice: the outer pack holds "inner.pac", and that holds the image.
    return WritePac({{"inner.pac", WritePac({{name, WriteHip(FramedImage(32, 32, colour))}})}});
  };
  ok &= WriteFile(dataRoot + "/etc/cockpit_img_tutorial.pac", images("cp_tutorial.hip", 0xFF804060));
  return ok;
}

}  // namespace kit
