// The sample's lesson and challenge scripts as the lesson engine runs them: their labels are
// the ones the battle flow starts, and a challenge mission fills the mission runtime with
// its three-hit recipe, its flags and texts and the demos of its sample packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/test/temp_folder.h"
#include "game/framework/game_env.h"
#include "game/modes/story/event_manager.h"
#include "game/modes/training_mode_info.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/challenge_packs.h"
#include "tools/kit/env_catalogue.h"
#include "tools/kit/event_script.h"
#include "tools/kit/lesson_packs.h"
#include "tools/kit/pac.h"

namespace {

using Mission = GAME_CMissionModeInfo;

// Runs compiled scripts in the shared lesson engine. The engine, the mission record and the file
// slots outlive a test, so each test starts from a default mission record, and TearDown stops the
// events, frees the two slots filled with demo packs and resets the record again.
class SampleLessonsTest : public ::testing::Test {
 protected:
  void SetUp() override { *Mission::GetInstance() = Mission(); }
  void TearDown() override {
    Engine().StopAll();
    for (uint32_t slot : {117u, 118u}) GAME_GetFileSlotTable()->Free(slot);
    *Mission::GetInstance() = Mission();
  }
  static GAME_CEventScriptBase& Engine() { return GAME_CEventManager::GetInstance()->lessonEngine; }
  // Compiles the source with the lesson command set and hands it to the engine. A failing ASSERT
  // returns from this helper and not from the test, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop there as well.
  void Attach(const std::string& source) {
    std::string error;
    ASSERT_TRUE(kit::CompileEventScript(source, kit::EventSet::kLesson, &script_, &error)) << error;
    ASSERT_EQ(Engine().AttachScript(script_.data(), script_.size()), 1);
  }
  // Puts a pack into a file slot as if it had been loaded. The slot is freed first so that a
  // buffer from an earlier use does not stand in the way, and the bytes are copied, so the caller
  // may pass a temporary.
  static void Fill(uint32_t slot, const kit::Bytes& bytes) {
    GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
    slots->Free(slot);
    ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
    std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
  }

  // A member and not a local of Attach, so the bytes whose address the engine was given outlive
  // that call. The next Attach overwrites them.
  kit::Bytes script_;
};

TEST_F(SampleLessonsTest, EachMissionHoldsTheLabelsTheBattleStarts) {
  // One script with the labels it must hold. The numbers in a label are the class or fighter and
  // then the mission: position 1 of class A gives Tutorial01_01_01, and mission 3 of "pk" gives
  // Challenge_04_03_00.
  struct Row {
    std::string source;
    const char* first;
    const char* ending;
    const char* second = nullptr;  // a later step's label
  };
  const Row rows[] = {{kit::SampleLessonClassASource(0), "Tutorial01_00_01", "Tutorial01_00_ED", "Tutorial01_00_02"},
                      {kit::SampleLessonClassASource(1), "Tutorial01_01_01", "Tutorial01_01_ED"},
                      {kit::SampleLessonClassASource(2), "Tutorial01_02_01", "Tutorial01_02_ED"},
                      {kit::SampleLessonClassASource(3), "Tutorial01_03_01", "Tutorial01_03_ED"},
                      {kit::SampleLessonClassASource(4), "Tutorial01_04_01", "Tutorial01_04_ED"},
                      {kit::SampleLessonClassBSource(0), "Tutorial02_00_01", "Tutorial02_00_ED"},
                      {kit::SampleLessonClassBSource(6), "Tutorial02_06_01", "Tutorial02_06_ED"},
                      {kit::SampleLessonClassCSource(0), "Tutorial03_00_01", "Tutorial03_00_ED"},
                      {kit::SampleLessonClassCSource(2), "Tutorial03_02_01", "Tutorial03_02_ED"},
                      {kit::SampleLessonClassDSource(4), "Tutorial04_04_01", "Tutorial04_04_ED"},
                      {kit::SampleChallengeMissionSource("pk", 3), "Challenge_04_03_00", "Challenge_04_03_ED"},
                      {kit::SampleChallengeSource(2), "Challenge_02_00_00", "Challenge_02_00_ED"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    ASSERT_NO_FATAL_FAILURE(Attach(row.source));
    // FindLabel answers the label's place, where 0 is a valid one, so a missing label shows as a
    // negative number.
    EXPECT_GE(Engine().FindLabel(row.first), 0);
    EXPECT_GE(Engine().FindLabel(row.ending), 0);
    // The first row alone names a second label. In the others the pointer stays null and must not
    // be passed on.
    if (row.second) {
      EXPECT_GE(Engine().FindLabel(row.second), 0);
    }
  }
}

// Every text a sample lesson or mission shows (its title, guides, success text and recipe
// rows with their command notation) is in the kit's localisation.
TEST_F(SampleLessonsTest, EveryTextTheSampleLessonsAndMissionsShowIsLocalised) {
  // Merges the ids of the lesson and the challenge texts, because the scripts of both kinds are
  // searched together below.
  std::set<std::string> known;
  for (const auto& entries : {kit::LessonTexts(), kit::ChallengeTexts()})
    for (const auto& [id, text] : entries) known.insert(id);
  // Gathers every script the sample can produce: each mission of class A, each lesson of B and C,
  // one class-D lesson for each roster fighter, and the missions of the two challenge fighters.
  std::vector<std::string> sources;
  for (uint32_t position = 0; position < kit::kSampleClassAMissions; ++position)
    sources.push_back(kit::SampleLessonClassASource(position));
  for (uint32_t position = 0; position < kit::kSampleClassBLessons; ++position)
    sources.push_back(kit::SampleLessonClassBSource(position));
  for (uint32_t position = 0; position < kit::kSampleClassCLessons; ++position)
    sources.push_back(kit::SampleLessonClassCSource(position));
  for (uint32_t fighter = 0; fighter < uint32_t(kit::kRosterFighters); ++fighter)
    sources.push_back(kit::SampleLessonClassDSource(fighter));
  for (const char* code : {"vs", "pk"})
    for (int m = 0; m < kit::kSampleChallengeMissions; ++m) sources.push_back(kit::SampleChallengeMissionSource(code, m));
  // In the first pattern group 1 is the command and group 2 the text id. In the second the action
  // name is matched without a group, so group 1 is the row's text id. The spelling of
  // RequstMessage has to match the script command.
  const std::regex shown("Btl_(TitleText|SuccessText|RequstMessage) \\d+ \"([^\"]+)\""),
      step("Btl_SuccessComboSet \\d+ \"[^\"]+\" \"([^\"]+)\"");
  size_t texts = 0;
  for (const std::string& source : sources) {
    for (std::sregex_iterator i(source.begin(), source.end(), shown), end; i != end; ++i, ++texts)
      EXPECT_TRUE(known.count((*i)[2])) << (*i)[2];
    // A recipe row counts twice because it shows two texts: its own id and the same id with _CMD
    // for the notation, such as CHA_00_NmlAtk5A and CHA_00_NmlAtk5A_CMD.
    for (std::sregex_iterator i(source.begin(), source.end(), step), end; i != end; ++i, texts += 2) {
      EXPECT_TRUE(known.count((*i)[1])) << (*i)[1];
      EXPECT_TRUE(known.count(std::string((*i)[1]) + "_CMD")) << (*i)[1] << "_CMD";
    }
  }
  // Without this check a change in the script's wording could leave the patterns without a match,
  // and the loops above would pass having compared nothing.
  EXPECT_GT(texts, 60u) << "the sources' texts were not found";
}

TEST_F(SampleLessonsTest, AChallengeMissionSetsItsRecipeFlagsTextsAndDemos) {
  const kit::Bytes player = kit::WriteDemo(kit::SampleAttackDemo());
  // The wanted demo is the second entry, behind one named "other", so a runtime that took the
  // first entry of the pack would fail the length check below.
  Fill(117, kit::WritePac({{"other", kit::WriteDemo({5})}, {"cha_00_pl", player}}));
  Fill(118, kit::WritePac({{"cha_00_co", kit::WriteDemo({5, 0x15})}}));
  ASSERT_NO_FATAL_FAILURE(Attach(kit::SampleChallengeSource(4)));
  ASSERT_GE(Engine().StartEvent("Challenge_04_00_00", 1), 0);
  // One step is enough for the event to run its set-up commands, and the mission record is read
  // right after it.
  Engine().StepAll();
  const Mission& m = *Mission::GetInstance();
  // An ASSERT, because the loop below reads three conditions and their contents mean nothing if
  // the count is wrong.
  ASSERT_EQ(m.conditionCount, 3u);
  const char* const attacks[] = {"NmlAtk5A", "NmlAtk5B", "NmlAtk5C"};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(m.conditions[i].name.text, attacks[i]);
    EXPECT_EQ(std::string(m.conditions[i].textId.text), std::string("CHA_00_") + attacks[i]);
    EXPECT_EQ(std::string(m.conditions[i].commandTextId.text), std::string("CHA_00_") + attacks[i] + "_CMD");
    EXPECT_EQ(m.conditions[i].stepFlags, 0u) << "each step is met by the attack that hits";
  }
  // Compares the whole word, so a flag too many fails as surely as a missing one.
  EXPECT_EQ(m.flags, Mission::kComboRule | Mission::kMainLast | Mission::kEnemyStand | Mission::kHpHeal);
  EXPECT_EQ(m.stepsTarget, 1u);
  EXPECT_STREQ(m.titleShown.text, "CHA_00_TITLE");
  EXPECT_STREQ(m.successText.text, "CHA_00_SUCCESS");
  EXPECT_STREQ(m.flashIcons[0].name.text, "CMDA");
  // A demo has four bytes to a code and ends in a terminator that Length leaves out. The coach's
  // demo shows the same: two codes were written and the length is 2.
  EXPECT_EQ(m.playerDemo.Length(), uint32_t(player.size() / 4 - 1));
  EXPECT_EQ(m.coachDemo.Length(), 2u);
  EXPECT_EQ(m.coachDemo.At(1), 0x15u);
}

// A lesson restarted from the pause menu attaches its first mission again by the lesson
// table's positions (the start of the lesson within its class), from the pack the battle
// loaded for the class, or for a class-D lesson the fighter's own pack: in the sample every
// lesson of every class finds its first step there.
class SampleLessonPacksTest : public TempFolderTest {
 protected:
  // The catalogue parsed by these tests overwrites the settings records and the version fields, so
  // they are copied first. The copy takes kRecords + 1 records, which includes the one at index
  // kRecords.
  void SetUp() override {
    TempFolderTest::SetUp();
    env_ = GAME_GetGameEnv();
    saved_.assign(env_->Settings, env_->Settings + GAME_CGameEnv::kRecords + 1);
    newest_ = env_->NewestVersion;
    applied_ = env_->AppliedIndex;
    progress_ = *GAME_CTutorialProgress::GetInstance();
  }
  void TearDown() override {
    // The events are stopped before the slot is freed, because the script they run was taken from
    // the pack in that slot. The base class is torn down last, in the reverse of the set-up.
    GAME_CEventManager::GetInstance()->lessonEngine.StopAll();
    GAME_GetFileSlotTable()->Free(kLessonSlot);
    std::copy(saved_.begin(), saved_.end(), env_->Settings);
    env_->NewestVersion = newest_;
    env_->AppliedIndex = applied_;
    *GAME_CTutorialProgress::GetInstance() = progress_;
    *Mission::GetInstance() = Mission();
    TempFolderTest::TearDown();
  }
  // The slot LoadTutorialLessonScript takes the lesson pack from. The tests fill it themselves in
  // place of the battle's loader.
  static constexpr uint32_t kLessonSlot = 114;

  GAME_CGameEnv* env_ = nullptr;
  std::vector<GAME_CSystemSettings> saved_;
  int32_t newest_ = 0, applied_ = 0;
  GAME_CTutorialProgress progress_;
};

TEST_F(SampleLessonPacksTest, ARestartedLessonOfEveryClassFindsItsFirstStep) {
  ASSERT_TRUE(kit::WriteSampleLessons(root_));
  const std::string catalogue = kit::SampleCatalogueText();
  env_->ParseCatalogueText(reinterpret_cast<const uint8_t*>(catalogue.data()), catalogue.size());
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  ASSERT_NE(settings, nullptr);
  uint32_t lessonsTried = 0;
  for (uint32_t c = 0; c < 4; ++c) {
    const GAME_CSystemSettings::TutorialClass& table = settings->Tutorial_Class[c];
    // The position of the lesson's first mission within its class, kept as a running sum of the
    // mission counts before it. Lessons with 1 and 2 missions would put the third at 3.
    uint32_t start = 0;
    for (uint32_t lesson = 0; lesson < table.count; ++lesson, ++lessonsTried) {
      // The roster code in lower case makes the name of a class-D pack. The remainder keeps the
      // index inside the roster for any lesson count, and classes A to C ignore the code.
      std::string code = kit::kRosterCodes[lesson % kit::kRosterFighters];
      for (char& ch : code) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      const std::string name = c < 3 ? "lesson0" + std::to_string(c + 1) : "lesson04_" + code;
      SCOPED_TRACE("class " + std::to_string(c) + " " + name);
      const std::vector<uint8_t> pack = Get("tutorial/event/tutscr_" + name + ".pac");
      ASSERT_FALSE(pack.empty());
      GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
      slots->Free(kLessonSlot);
      ASSERT_EQ(slots->Store(kLessonSlot, uint32_t(pack.size())), 1);
      std::memcpy(slots->GetBuffer(kLessonSlot), pack.data(), pack.size());
      // Class and position must be set before the load below, which finds the lesson through them.
      // Class D has a pack for each fighter, so its position is the lesson number and not a sum of
      // missions.
      GAME_CTutorialProgress::GetInstance()->tutorialClass = c;
      Mission& mission = *Mission::GetInstance();
      mission.lessonPosition = c < 3 ? start : lesson;  // as the battle loader puts it
      LoadTutorialLessonScript();
      char label[32];
      // The label is built from the position as the loader left it, so a wrong start shows up as a
      // label that is not found. The first lesson of class A asks for Tutorial01_00_01.
      std::snprintf(label, sizeof label, "Tutorial0%u_%02u_01", c + 1, mission.lessonPosition);
      EXPECT_GE(GAME_CEventManager::GetInstance()->lessonEngine.StartEvent(label, 1), 0) << label;
      GAME_CEventManager::GetInstance()->lessonEngine.StopAll();
      start += uint32_t(int32_t(int8_t(table.entries[lesson][0])));
    }
  }
  // Guards against empty tables, which would skip the loops and let the test pass without trying
  // one of the 33 lessons.
  EXPECT_EQ(lessonsTried, 4u + 7u + 3u + 19u);
}

// The tutorial as the sample lists it: each class holds as many lessons as the class's
// completion counts (A 4, B 7, C 3, D 19), each lesson's row and help line are localised, its
// class's script, demo and (below class D) voice packs are written, the pack holds the
// lesson's missions, each mission's texts are localised and the demos it names are in the
// demo packs, and no two lessons of a class teach the same rule or recipe.
TEST_F(SampleLessonPacksTest, EveryClassHoldsItsLessonsWithTheirTextsAndPacks) {
  ASSERT_TRUE(kit::WriteSampleLessons(root_));
  const std::string catalogue = kit::SampleCatalogueText();
  env_->ParseCatalogueText(reinterpret_cast<const uint8_t*>(catalogue.data()), catalogue.size());
  const GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  ASSERT_NE(settings, nullptr);
  std::set<std::string> known;
  for (const auto& [id, text] : kit::LessonTexts()) known.insert(id);
  // The expected count of each class beside the function that writes its scripts. They share one
  // signature, so the loop can call them alike, but class D takes the lesson where the others take
  // the mission's position.
  const struct {
    char letter;
    uint32_t lessons;
    std::string (*source)(uint32_t);  // a mission's script by its position (class D: the lesson)
  } classes[] = {{'A', 4, kit::SampleLessonClassASource},
                 {'B', 7, kit::SampleLessonClassBSource},
                 {'C', 3, kit::SampleLessonClassCSource},
                 {'D', 19, kit::SampleLessonClassDSource}};
  // Here the recipe pattern has two groups: 1 is the move, needed for comparing lessons, and 2 is
  // the text id. The demo pattern's group 1 says whose demo it is and so which pack must hold it.
  const std::regex shown("Btl_(TitleText|SuccessText|RequstMessage) \\d+ \"([^\"]+)\""),
      step("Btl_SuccessComboSet \\d+ \"([^\"]+)\" \"([^\"]+)\""), rule("Btl_SuccessCondition \\d+ \"([^\"]+)\""),
      demo("Btl_Set(Player|Coach)Sample \\d+ \"([^\"]+)\"");
  for (uint32_t c = 0; c < 4; ++c) {
    const GAME_CSystemSettings::TutorialClass& table = settings->Tutorial_Class[c];
    EXPECT_EQ(table.count, classes[c].lessons) << "class " << classes[c].letter;
    // Starts empty for each class, so the same rule may be taught once in two different classes.
    std::set<std::string> taught;
    uint32_t start = 0;
    for (uint32_t lesson = 0; lesson < table.count; ++lesson) {
      const std::string row = std::string("TUT_Class") + classes[c].letter + "_" + std::to_string(lesson);
      SCOPED_TRACE(row);
      EXPECT_TRUE(known.count(row) && known.count(row + "T"));
      // The fighter comes from the lesson's entry, so the pack's name must agree with the settings
      // and not just with the lesson's place in the list.
      std::string code = kit::kRosterCodes[table.entries[lesson][1] % kit::kRosterFighters];
      for (char& ch : code) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      const std::string name = c < 3 ? "lesson0" + std::to_string(c + 1) : "lesson04_" + code;
      std::vector<std::string> files = {"event/tutscr_" + name + ".pac", "sample/tutsam_" + name + "_pl.pac",
                                        "sample/tutsam_" + name + "_co.pac"};
      if (c < 3) files.insert(files.end(), {"voice/tutvoi_" + name + ".pac", "voiceeng/tutvoi_" + name + ".pac"});
      // Keeps the order of `files`: 0 is the script pack, 1 the player's demos and 2 the coach's.
      // The checks below rely on these indices.
      std::vector<std::vector<uint8_t>> packs;
      for (const std::string& file : files) {
        packs.push_back(Get("tutorial/" + file));
        EXPECT_FALSE(packs.back().empty()) << file;
      }
      // The packs are parsed from here on, so the test ends if a text or a file was missing.
      if (HasFailure()) return;
      const uint32_t missions = uint32_t(int32_t(int8_t(table.entries[lesson][0])));
      const uint32_t first = c < 3 ? start : lesson;
      // The pack is indexed by position within the class, so it needs an entry for the last
      // mission too: a lesson starting at 2 with 3 missions requires at least 5 entries.
      EXPECT_GE(VX_PacArchive(packs[0].data(), packs[0].size()).GetCount(), first + missions);
      for (uint32_t position = first; position < first + missions; ++position) {
        const std::string source = classes[c].source(position);
        for (std::sregex_iterator i(source.begin(), source.end(), shown), end; i != end; ++i)
          EXPECT_TRUE(known.count((*i)[2])) << (*i)[2];
        for (std::sregex_iterator i(source.begin(), source.end(), step), end; i != end; ++i)
          EXPECT_TRUE(known.count((*i)[2]) && known.count(std::string((*i)[2]) + "_CMD")) << (*i)[2];
        for (std::sregex_iterator i(source.begin(), source.end(), demo), end; i != end; ++i) {
          const std::vector<uint8_t>& pack = packs[(*i)[1] == "Player" ? 1 : 2];
          EXPECT_GE(VX_PacArchive(pack.data(), pack.size()).Find(std::string((*i)[2]).c_str()), 0) << (*i)[2];
        }
      }
      // What the lesson's first mission asks for: its rule, or its recipe's moves.
      const std::string source = classes[c].source(first);
      // Joins the rule names and the moves into one key, such as +NmlAtk5A+NmlAtk5B for a recipe
      // of two moves. The insert reports false when an earlier lesson of the class gave the same
      // key. Order matters, so the same moves in another order make a different key.
      std::string asked;
      for (std::sregex_iterator i(source.begin(), source.end(), rule), end; i != end; ++i) asked += (*i)[1];
      for (std::sregex_iterator i(source.begin(), source.end(), step), end; i != end; ++i) asked += "+" + (*i)[1].str();
      EXPECT_TRUE(taught.insert(asked).second) << "a second lesson of " << asked;
      start += missions;
    }
  }
}

}  // namespace
