#include "tools/kit/challenge_packs.h"

#include <cstdio>

#include "tools/kit/battle_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/hip.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

constexpr SampleRecipeStep kLight{"NmlAtk5A", "CHA_STEP_5A"}, kMedium{"NmlAtk5B", "CHA_STEP_5B"},
    kHeavy{"NmlAtk5C", "CHA_STEP_5C"}, kSpecialStep{"Special", "CHA_STEP_SPECIAL"};

// Frames of walking from the start positions into the reach of the normals.
constexpr uint32_t kWalkIn = 200;

int ChallengeFighterNumber(const std::string& code) { return code == "vs" ? 2 : 4; }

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

std::vector<SampleRecipeStep> SampleChallengeRecipe(int mission) {
  switch (mission) {
    case 0: return {kLight};
    case 1: return {kMedium};
    case 2: return {kLight, kMedium, kHeavy};
    default: return {kMedium, kHeavy, kSpecialStep};
  }
}

std::string SampleChallengeMissionSource(const std::string& code, int mission) {
  char label[32], title[32];
  std::snprintf(label, sizeof label, "Challenge_%02d_%02d_", ChallengeFighterNumber(code), mission);
  std::snprintf(title, sizeof title, "CLMSN_%s_%02d", ChallengeCode(code).c_str(), mission);
  std::string s = std::string("EventHead \"") + label + "00\"\nBtl_SetLessonType 0 \"MAINLAST\"\nBtl_TitleText 0 \"" +
                  title + "\"\nBtl_AllClearFigure 0 1\nBtl_EnemyStatus 0 \"STAND\"\nBtl_HpHeal 0 \"ON\"\n";
  for (const SampleRecipeStep& step : SampleChallengeRecipe(mission))
    s += std::string("Btl_SuccessComboSet 0 \"") + step.move + "\" \"" + step.text + "\"\n";
  char demo[32];
  std::snprintf(demo, sizeof demo, "chasam_%s_%02d", code.c_str(), mission);
  s += std::string("Btl_SetPlayerSample 0 \"") + demo + "_pl\"\nBtl_SetCoachSample 0 \"" + demo + "_co\"\n";
  return s + "Wait 2\nEventEnd\nEventHead \"" + label + "ED\"\nWait 2\nEventEnd\n";
}

std::vector<uint32_t> SampleChallengeDemo(int mission) {
  using namespace demo_input;
  std::vector<uint32_t> codes = DemoRuns({{kToward, kWalkIn}, {kNeutral, 10}});
  const auto add = [&codes](std::initializer_list<std::pair<uint32_t, uint32_t>> runs) {
    const std::vector<uint32_t> more = DemoRuns(runs);
    codes.insert(codes.end(), more.begin(), more.end());
  };
  // Each press is held two frames; a chained one comes in the hit stop of the attack before.
  switch (mission) {
    case 0: add({{kNeutral | kButtonA, 2}, {kNeutral, 20}}); break;
    case 1: add({{kNeutral | kButtonB, 2}, {kNeutral, 20}}); break;
    case 2: add({{kNeutral | kButtonA, 2}, {kNeutral, 10}, {kNeutral | kButtonB, 2}, {kNeutral, 10},
                 {kNeutral | kButtonC, 2}, {kNeutral, 30}}); break;
    default: add({{kNeutral | kButtonB, 2}, {kNeutral, 10}, {kNeutral | kButtonC, 2}, {kNeutral, 10}, {kDown, 2},
                  {kDownToward, 2}, {kToward | kButtonA, 2}, {kNeutral, 40}}); break;
  }
  add({{kNeutral, 60}});
  return codes;
}

LocalizeEntries ChallengeTexts() {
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
      {"CHA_STEP_5A", u"Light attack"},
      {"CHA_STEP_5A_CMD", u"A"},
      {"CHA_STEP_5B", u"Medium attack"},
      {"CHA_STEP_5B_CMD", u"B"},
      {"CHA_STEP_5C", u"Heavy attack"},
      {"CHA_STEP_5C_CMD", u"C"},
      {"CHA_STEP_SPECIAL", u"Special move"},
      {"CHA_STEP_SPECIAL_CMD", u"Down, down-forward, forward + A"},
  };
  static constexpr const char* kNames[2][kSampleChallengeMissions] = {
      {"Open with a light attack", "Land a medium attack", "Chain light, medium, heavy", "Chain into the special"},
      {"A quick jab", "A firm strike", "Three in a row", "Finish with the special"}};
  for (int f = 0; f < 2; ++f) {
    for (int m = 0; m < kSampleChallengeMissions; ++m) {
      char id[32];
      std::snprintf(id, sizeof id, "CLMSN_%s_%02d", ChallengeCode(kSampleFighters[f]).c_str(), m);
      const std::string name = kNames[f][m];
      texts.push_back({id, std::u16string(name.begin(), name.end())});
      texts.push_back({std::string(id) + "T", u"Land the steps' attacks in one combo."});
    }
  }
  return texts;
}

bool WriteSampleChallengePacks(const std::string& dataRoot) {
  bool ok = true;
  for (const char* fighter : kSampleFighters) {
    const std::string code = fighter;
    std::vector<PacEntry> scripts, player, coach;
    for (int m = 0; m < kSampleChallengeMissions; ++m) {
      Bytes script;
      std::string error;
      if (!CompileEventScript(SampleChallengeMissionSource(code, m), EventSet::kLesson, &script, &error)) return false;
      scripts.push_back({"chascr_" + code + "_" + std::to_string(m), script});
      char demo[32];
      std::snprintf(demo, sizeof demo, "chasam_%s_%02d", code.c_str(), m);
      player.push_back({std::string(demo) + "_pl", WriteDemo(SampleChallengeDemo(m))});
      coach.push_back({std::string(demo) + "_co", WriteDemo({demo_input::kNeutral})});
    }
    ok &= WriteFile(dataRoot + "/challenge/event/chascr_" + code + ".pac", WritePac(scripts));
    ok &= WriteFile(dataRoot + "/challenge/sample/chasam_" + code + "_pl.pac", WritePac(player));
    ok &= WriteFile(dataRoot + "/challenge/sample/chasam_" + code + "_co.pac", WritePac(coach));
  }
  ok &= WriteFile(dataRoot + "/etc/cockpit_img_15cons.pac",
                  WritePac({{"cockpit_img_15cons", WritePac({{"cons_mark.hip", ChallengeMark()}})}}));
  return ok;
}

}  // namespace kit
