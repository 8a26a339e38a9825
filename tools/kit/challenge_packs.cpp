#include "tools/kit/challenge_packs.h"

#include <cstdio>

#include "tools/kit/battle_packs.h"
#include "tools/kit/event_script.h"
#include "tools/kit/hip.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

// Each mission asks for one of the sample fighter's normal attacks.
constexpr const char* kChallengeMissionMoves[kSampleChallengeMissions] = {"NmlAtk5A", "NmlAtk5B"};

int ChallengeFighterNumber(const std::string& code) { return code == "vs" ? 2 : 4; }

std::string ChallengeCode(std::string code) {
  for (char& c : code) c = char(c - 'a' + 'A');
  return code;
}

// "Challenge_FF_MM_SS" and "Challenge_FF_MM_ED" of one mission.
std::string ChallengeMissionSource(const std::string& code, int mission) {
  char intro[32], ending[32], title[32];
  std::snprintf(intro, sizeof intro, "Challenge_%02d_%02d_00", ChallengeFighterNumber(code), mission);
  std::snprintf(ending, sizeof ending, "Challenge_%02d_%02d_ED", ChallengeFighterNumber(code), mission);
  std::snprintf(title, sizeof title, "CLMSN_%s_%02d", ChallengeCode(code).c_str(), mission);
  return std::string("EventHead \"") + intro + "\"\n" + "Btl_SetLessonType 0 \"MAINLAST\"\n" +
         "Btl_TitleText 0 \"" + title + "\"\n" + "Btl_EnemyStatus 0 \"STAND\"\n" +
         "Btl_SuccessComboSet 0 \"" + kChallengeMissionMoves[mission] + "\" \"CHA_STEP_" +
         std::to_string(mission) + "\"\n" + "Wait 2\nEventEnd\n" + "EventHead \"" + ending +
         "\"\nWait 2\nEventEnd\n";
}

// Two frames of input codes and the end mark, little-endian.
Bytes ChallengeDemo(uint32_t code) { return {uint8_t(code), uint8_t(code >> 8), 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}; }

Bytes ChallengeMark() {
  HipImage image;
  image.width = image.height = 16;
  image.pixels.assign(256, 0xFFE0C040u);
  return WriteHip(image);
}

}  // namespace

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
      {"CHA_STEP_0", u"Light attack"},
      {"CHA_STEP_0_CMD", u"A"},
      {"CHA_STEP_1", u"Medium attack"},
      {"CHA_STEP_1_CMD", u"B"},
  };
  static constexpr const char* kNames[2][kSampleChallengeMissions] = {
      {"Open with a light attack", "Land a medium attack"}, {"A quick jab", "A firm strike"}};
  for (int f = 0; f < 2; ++f) {
    for (int m = 0; m < kSampleChallengeMissions; ++m) {
      char id[32];
      std::snprintf(id, sizeof id, "CLMSN_%s_%02d", ChallengeCode(kSampleFighters[f]).c_str(), m);
      const std::string name = kNames[f][m];
      texts.push_back({id, std::u16string(name.begin(), name.end())});
      texts.push_back({std::string(id) + "T", u"Clear the mission's steps in order."});
    }
  }
  return texts;
}

bool WriteSampleChallengePacks(const std::string& dataRoot) {
  bool ok = true;
  for (const char* fighter : kSampleFighters) {
    const std::string code = fighter;
    std::vector<PacEntry> scripts;
    for (int m = 0; m < kSampleChallengeMissions; ++m) {
      Bytes script;
      std::string error;
      if (!CompileEventScript(ChallengeMissionSource(code, m), EventSet::kLesson, &script, &error)) return false;
      scripts.push_back({"chascr_" + code + "_" + std::to_string(m), script});
    }
    ok &= WriteFile(dataRoot + "/challenge/event/chascr_" + code + ".pac", WritePac(scripts));
    ok &= WriteFile(dataRoot + "/challenge/sample/chasam_" + code + "_pl.pac",
                    WritePac({{"chasam_" + code + "_pl", ChallengeDemo(0x16)}}));
    ok &= WriteFile(dataRoot + "/challenge/sample/chasam_" + code + "_co.pac",
                    WritePac({{"chasam_" + code + "_co", ChallengeDemo(0x14)}}));
  }
  ok &= WriteFile(dataRoot + "/etc/cockpit_img_15cons.pac",
                  WritePac({{"cockpit_img_15cons", WritePac({{"cons_mark.hip", ChallengeMark()}})}}));
  return ok;
}

}  // namespace kit
