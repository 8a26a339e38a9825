/*
 * Builds the challenge missions of the two sample fighters from one table of recipes. A mission's
 * recipe gives both the steps its event script asks for and the button presses of its sample play,
 * so the two cannot drift apart. WriteSampleChallengePacks goes through each fighter and mission,
 * compiles the script, encodes the sample plays and writes them as three packs per fighter. The
 * texts are made separately and meet the scripts only through their ids, which both sides must
 * format alike.
 */
#include "tools/kit/challenge_packs.h"

#include <cstdio>

#include "tools/kit/battle_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/hip.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/pac.h"
#include "tools/kit/recipe_presses.h"
#include "tools/kit/sample_fighter.h"

namespace kit {

namespace {

// The throw's step is met by its execution's hit (the grip lands none).
constexpr SampleRecipeStep kLight{"NmlAtk5A", "CHA_STEP_5A"}, kMedium{"NmlAtk5B", "CHA_STEP_5B"},
    kHeavy{"NmlAtk5C", "CHA_STEP_5C"}, kSpecialStep{"Special", "CHA_STEP_SPECIAL"},
    kThrowStep{kSampleThrowExe, "CHA_STEP_THROW"}, kHeatStep{"HeatMove", "CHA_STEP_HEAT"};

// The missions from the first to the last: each move alone, then longer chains, the throw,
// and chains into the heat move.
const std::vector<SampleRecipeStep>& Recipe(int mission) {
  // Static, so the references handed out stay valid after the call. A recipe must have at least
  // one step, because SampleChallengeKeepsHeat looks at the last one.
  static const std::vector<SampleRecipeStep> kRecipes[kSampleChallengeMissions] = {
      {kLight},
      {kMedium},
      {kLight, kMedium, kHeavy},
      {kMedium, kHeavy, kSpecialStep},
      {kHeavy, kSpecialStep},
      {kThrowStep},
      {kLight, kMedium, kHeavy, kSpecialStep},
      {kHeavy, kHeatStep},
      {kMedium, kHeavy, kHeatStep},
      {kLight, kMedium, kHeavy, kHeatStep}};
  // A mission number out of range gets the first recipe instead of reading past the table.
  return kRecipes[mission < 0 || mission >= kSampleChallengeMissions ? 0 : mission];
}

// Frames of walking from the start positions into the reach of the normals.
constexpr uint32_t kWalkIn = 200;

// Any code but "vs" counts as fighter 4, so a third sample fighter would need a case of its own.
int ChallengeFighterNumber(const std::string& code) { return code == "vs" ? 2 : 4; }

// Shifts each letter by the distance between the cases, "vs" to "VS". It holds for lower-case
// letters only: a digit would turn into another character.
std::string ChallengeCode(std::string code) {
  for (char& c : code) c = char(c - 'a' + 'A');
  return code;
}

Bytes ChallengeMark() {
  HipImage image;
  image.width = image.height = 16;
  image.pixels.assign(256, 0xFFE0C040u);
  return WriteHip(image);
}

}  // namespace

std::vector<SampleRecipeStep> SampleChallengeRecipe(int mission) { return Recipe(mission); }

// Only the last step counts, which is the heat move in missions 7, 8 and 9. The moves are compared
// as text, not as pointers.
bool SampleChallengeKeepsHeat(int mission) { return std::string(Recipe(mission).back().move) == kHeatStep.move; }

// The source has two events, the mission under "00" and its end under "ED". Mission 3 of "vs" has
// the label "Challenge_02_03_" and the title id "CLMSN_VS_03".
std::string SampleChallengeMissionSource(const std::string& code, int mission) {
  char label[32], title[32];
  std::snprintf(label, sizeof label, "Challenge_%02d_%02d_", ChallengeFighterNumber(code), mission);
  std::snprintf(title, sizeof title, "CLMSN_%s_%02d", ChallengeCode(code).c_str(), mission);
  std::string s = std::string("EventHead \"") + label + "00\"\nBtl_SetLessonType 0 \"MAINLAST\"\nBtl_TitleText 0 \"" +
                  title + "\"\nBtl_AllClearFigure 0 1\nBtl_EnemyStatus 0 \"STAND\"\nBtl_HpHeal 0 \"ON\"\n";
  if (SampleChallengeKeepsHeat(mission)) s += "Btl_HeatSet 0 100\nBtl_HeatHeal 0 \"ON\"\n";
  // One line per step in recipe order, each with the move that meets it and the id of its text.
  for (const SampleRecipeStep& step : SampleChallengeRecipe(mission))
    s += std::string("Btl_SuccessComboSet 0 \"") + step.move + "\" \"" + step.text + "\"\n";
  // These names must match the entries WriteSampleChallengePacks puts into the sample packs, such
  // as "chasam_vs_03_pl" and "chasam_vs_03_co".
  char demo[32];
  std::snprintf(demo, sizeof demo, "chasam_%s_%02d", code.c_str(), mission);
  s += std::string("Btl_SetPlayerSample 0 \"") + demo + "_pl\"\nBtl_SetCoachSample 0 \"" + demo + "_co\"\n";
  return s + "Wait 2\nEventEnd\nEventHead \"" + label + "ED\"\nWait 2\nEventEnd\n";
}

std::vector<uint32_t> SampleChallengeDemo(int mission) {
  using namespace demo_input;
  // The walk comes first, since the normals don't reach from the start positions; ten neutral
  // frames then part the walk from the first press. The same input serves both fighters.
  std::vector<uint32_t> codes = DemoRuns({{kToward, kWalkIn}, {kNeutral, 10}});
  for (const SampleRecipeStep& step : Recipe(mission)) AppendRecipeStepPresses(step.move, codes);
  codes.insert(codes.end(), 90, kNeutral);  // the last hit's success shows before the sample play ends
  return codes;
}

LocalizeEntries ChallengeTexts() {
  // A step's text id must be the one its recipe step names, and the same id with "_CMD" holds its
  // input. A new step needs both here.
  LocalizeEntries texts = {
      {"CMEM_Next", u"Next mission"},
      {"CMEM_NextT", u"Go on to the next mission."},
      {"CMEM_Select", u"Mission"},
      {"CMEM_SelectT", u"Choose a mission of this fighter."},
      {"CMEM_ChallengeMenu", u"Challenge menu"},
      {"CMEM_ChallengeMenuT", u"Go back to the character select."},
      {"CMEM_MainMenu", u"Main menu"},
      {"CMEM_MainMenuT", u"Go back to the main menu."},
      {"CMEM_ReturnToChallengeMenuYesNo", u"Go back to the challenge menu?"},
      // The control line of "Mission", the mission-end row that steps with left and right.
      {"CTRL_UD_LR_OK", u"^mUpDown; Select  ^mLeftRight; Change  ^mOK; Decide"},
      {"CHA_STEP_5A", u"Light attack"},
      {"CHA_STEP_5A_CMD", u"A"},
      {"CHA_STEP_5B", u"Medium attack"},
      {"CHA_STEP_5B_CMD", u"B"},
      {"CHA_STEP_5C", u"Heavy attack"},
      {"CHA_STEP_5C_CMD", u"C"},
      {"CHA_STEP_SPECIAL", u"Special move"},
      {"CHA_STEP_SPECIAL_CMD", u"Down, down-forward, forward + A"},
      {"CHA_STEP_THROW", u"Throw"},
      {"CHA_STEP_THROW_CMD", u"B + C up close"},
      {"CHA_STEP_HEAT", u"Heat move"},
      {"CHA_STEP_HEAT_CMD", u"Down, down-forward, forward + C"},
  };
  // The rows follow the order of kSampleFighters and the columns the order of the recipes, so
  // changing a recipe means changing its name in both rows and its help line.
  static constexpr const char16_t* kNames[2][kSampleChallengeMissions] = {
      {u"Open with a light attack", u"Land a medium attack", u"Chain light, medium, heavy", u"Chain into the special",
       u"Heavy into special", u"Grab and throw", u"Four-hit chain", u"Heavy into heat", u"Medium, heavy, heat",
       u"The full heat chain"},
      {u"A quick jab", u"A firm strike", u"Three in a row", u"Finish with the special", u"Heavy, then special",
       u"The throw", u"Four in a row", u"Heat after heavy", u"Two hits into heat", u"Everything into heat"}};
  // A mission's help line: its inputs, the same for both fighters.
  static constexpr const char16_t* kHelp[kSampleChallengeMissions] = {
      u"Walk in and hit with the light attack (A).",
      u"Walk in and hit with the medium attack (B).",
      u"Chain A, B and C in one combo.",
      u"Chain B and C, then cancel into the special.",
      u"Hit with C, then cancel into the special.",
      u"Walk up close and throw with B + C.",
      u"Chain A, B and C, then cancel into the special.",
      u"Hit with C, then cancel into the heat move.",
      u"Chain B and C, then cancel into the heat move.",
      u"Chain A, B and C, then cancel into the heat move."};
  for (int f = 0; f < 2; ++f) {
    for (int m = 0; m < kSampleChallengeMissions; ++m) {
      char id[32];
      // The same format as the title in SampleChallengeMissionSource; the help line's id adds a
      // "T", as in "CLMSN_VS_03T".
      std::snprintf(id, sizeof id, "CLMSN_%s_%02d", ChallengeCode(kSampleFighters[f]).c_str(), m);
      texts.push_back({id, kNames[f][m]});
      texts.push_back({std::string(id) + "T", kHelp[m]});
    }
  }
  return texts;
}

bool WriteSampleChallengePacks(const std::string& dataRoot) {
  // A file that can't be written turns the answer false but the rest are still tried.
  bool ok = true;
  for (const char* fighter : kSampleFighters) {
    const std::string code = fighter;
    std::vector<PacEntry> scripts, player, coach;
    for (int m = 0; m < kSampleChallengeMissions; ++m) {
      Bytes script;
      std::string error;
      // A script that doesn't compile ends the whole run before this fighter's packs are written;
      // those of the fighter before it are already on disk.
      if (!CompileEventScript(SampleChallengeMissionSource(code, m), EventSet::kLesson, &script, &error)) return false;
      // The mission number has no leading zero here, "chascr_vs_3", unlike in the sample plays'
      // names below.
      scripts.push_back({"chascr_" + code + "_" + std::to_string(m), script});
      char demo[32];
      std::snprintf(demo, sizeof demo, "chasam_%s_%02d", code.c_str(), m);
      player.push_back({std::string(demo) + "_pl", WriteDemo(SampleChallengeDemo(m))});
      // The coach's sample play is a single neutral input, as only the player acts in these
      // missions.
      coach.push_back({std::string(demo) + "_co", WriteDemo({demo_input::kNeutral})});
    }
    ok &= WriteFile(dataRoot + "/challenge/event/chascr_" + code + ".pac", WritePac(scripts));
    ok &= WriteFile(dataRoot + "/challenge/sample/chasam_" + code + "_pl.pac", WritePac(player));
    ok &= WriteFile(dataRoot + "/challenge/sample/chasam_" + code + "_co.pac", WritePac(coach));
  }
  // Written once, outside the loop, as both fighters share it. The image sits in an inner pack,
  // which is the outer pack's one entry.
  ok &= WriteFile(dataRoot + "/etc/cockpit_img_15cons.pac",
                  WritePac({{"cockpit_img_15cons", WritePac({{"cons_mark.hip", ChallengeMark()}})}}));
  return ok;
}

}  // namespace kit
