// Challenge mode by hand from its rules: the mission menu's rows and wrap, the clear marks
// and the update tag, the completion figure, the panel's figures, and the mission-end
// menu's rows, reloads and questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/pac_archive.h"
#include "engine/core/test/temp_folder.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/challenge_menus.h"
#include "game/modes/challenge_mode.h"
#include "game/modes/training_mode_info.h"
#include "tools/kit/battle_packs.h"
#include "tools/kit/boot_packs.h"
#include "tools/kit/challenge_packs.h"
#include "tools/kit/env_catalogue.h"
#include "tools/kit/event_script.h"
#include "tools/kit/front_end_packs.h"

namespace {

// The fighter used in these tests: index 2, whose rows are labelled CLMSN_VS_.
constexpr uint32_t kVS = 2;
// One byte per mission: 19 fighters with 20 missions each, 380 bytes in all.
constexpr uint32_t kMarkBytes = 19 * 20;

class ChallengeModeTest : public ::testing::Test {
 protected:
  // Keeps a copy of the live settings and empties the mission lists, so that each test declares
  // only the counts it needs. The marks are zeroed with 16 extra bytes on both sides, which lets a
  // test notice a write that lands just outside the table. An applied index of 0 means that no
  // mission starts out as new.
  void SetUp() override {
    saved = *Settings();
    for (auto& c : Settings()->Challenges) c = {};
    Save().Fill(kSaveChallengeMarks - 16, 0, kMarkBytes + 32);
    GAME_GetGameEnv()->AppliedIndex = 0;
    GAME_GetGameWork().GameMode = kModeChallenge;
    GAME_GetGameWork().BattleSlot[0].Fighter = kVS;
    ResetChallengeState(GetChallengeState());
    GetUIInputState()->ResetUIState();
    *GAME_CMissionModeInfo::GetInstance() = GAME_CMissionModeInfo();
    BATTLE_CObjectManager::GetInstance()->sequence = BATTLE_CSequence();
  }
  // Undoes what the tests change in shared objects: the settings copy goes back, the marks are
  // cleared, and the mode, the requested mode and the menu cursor return to 0.
  void TearDown() override {
    GetUIInputState()->ResetUIState();
    *Settings() = saved;
    Save().Fill(kSaveChallengeMarks - 16, 0, kMarkBytes + 32);
    GAME_GetGameWork().GameMode = 0;
    GAME_GetGameWork().RequestedTopMode = 0;
    GetChallengeMainMenu()->cursor = 0;
  }
  static GAME_CSystemSettings* Settings() { return GAME_GetCurrentSystemSettings(); }
  static CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
  // Writes the mark byte straight into the save instead of calling MarkChallengeMissionCleared, so
  // the tests that read marks do not depend on the code that sets them.
  static void Clear(uint32_t fighter, uint32_t mission) {
    Save().SetU8(kSaveChallengeMarks + 20 * fighter + mission, 0x1);
  }
  // The cast is not checked at run time, so it holds only as long as the getter returns an object
  // of this class.
  static CChallengeMissionEndMenuManager* EndMenu() {
    return static_cast<CChallengeMissionEndMenuManager*>(GetChallengeMissionEndMenu());
  }
  GAME_CSystemSettings saved;
};

TEST_F(ChallengeModeTest, TwelveMissionsShowTwelveRowsThatWrapAndHideTheRest) {
  Settings()->Challenges[kVS].count = 12;
  SelectChallengeFighter(GetChallengeState(), int32_t(kVS));
  CChallengeMainMenuManager* menu = GetChallengeMainMenu();
  ASSERT_TRUE(menu->active);
  EXPECT_STREQ(menu->window.name.text, "Mission Select");
  for (int32_t m = 0; m < 20; ++m) {
    const CMenuItem& row = menu->rows[m];
    // Rows 12 to 19 still exist in the menu but must be hidden. Their labels are not looked at.
    EXPECT_EQ(row.TestFlags(CMenuItem::kShown) != 0, m < 12) << m;
    if (m >= 12) continue;
    char label[32];
    std::snprintf(label, sizeof label, "CLMSN_VS_%02d", m);
    EXPECT_STREQ(row.label.text, label);
    EXPECT_EQ(row.id, m);
  }
  // The wrap joins the first and last shown rows, 0 and 11, so the cursor cannot reach a hidden
  // row.
  EXPECT_EQ(menu->rows[11].linkDown, 0) << "the 12th wraps to the 1st";
  EXPECT_EQ(menu->rows[0].linkUp, 11);
  EXPECT_EQ(menu->cursor, 0);
  EXPECT_EQ(IsChallengeMenuActive(), 1);
  // The menu itself stays active here; only the game mode changes, and that alone turns the answer
  // to 0.
  GAME_GetGameWork().GameMode = kModeVersus;
  EXPECT_EQ(IsChallengeMenuActive(), 0) << "only challenge mode holds the select";
}

// The menu does not start the battle itself. It leaves decided or cancelled set in the challenge
// state, and the mission is read from the cursor.
TEST_F(ChallengeModeTest, DecideAndCancelLeaveTheirWordForTheCharacterSelect) {
  Settings()->Challenges[kVS].count = 3;
  GAME_CChallengeState* state = GetChallengeState();
  SelectChallengeFighter(state, int32_t(kVS));
  CChallengeMainMenuManager* menu = GetChallengeMainMenu();
  menu->cursor = 2;
  menu->Decide();
  EXPECT_EQ(state->decided, 1u);
  EXPECT_EQ(menu->closing, 1) << "the menu closes after its 8-frame delay";
  EXPECT_EQ(GetSelectedChallengeMission(), 2) << "the battle loads the cursor's mission";

  // The first menu is still closing, so the UI state is reset before the fighter is chosen again.
  // The decided word is cleared by hand as well, since otherwise the later check for 0 would see
  // the earlier decision.
  GetUIInputState()->ResetUIState();
  Settings()->Challenges[kVS].count = 0;
  state->decided = 0;
  SelectChallengeFighter(state, int32_t(kVS));
  for (const CMenuItem& row : menu->rows) EXPECT_FALSE(row.TestFlags(CMenuItem::kShown));
  menu->Decide();
  EXPECT_EQ(state->decided, 0u) << "a fighter without missions has nothing to start";
  // Cancel still works with no rows shown, so an empty list cannot trap the player.
  menu->Cancel();
  EXPECT_EQ(state->cancelled, 1u);
}

// A fighter's marks start 20 bytes after the previous fighter's. A mission is new only while its
// settings value equals the applied index: with value 1, the indexes 0 and 2 say no and 1 says
// yes.
TEST_F(ChallengeModeTest, ClearMarksAndTheUpdateTagFollowTheSaveAndTheSettingsIndex) {
  Settings()->Challenges[kVS].count = 3;
  Clear(kVS, 1);
  EXPECT_FALSE(IsChallengeMissionCleared(kVS, 0));
  EXPECT_TRUE(IsChallengeMissionCleared(kVS, 1));
  EXPECT_FALSE(IsChallengeMissionCleared(kVS + 1, 1)) << "the next fighter's byte is its own";
  Settings()->Challenges[kVS].values[2] = 1;
  const struct {
    int index;
    bool isNew;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    GAME_GetGameEnv()->AppliedIndex = c.index;
    EXPECT_EQ(IsChallengeMissionNew(kVS, 2), c.isNew) << c.index;
  }
  // Value and index are now both 0 and therefore equal, yet the mission must not be new. Zero
  // needs its own check, apart from the comparison.
  Settings()->Challenges[kVS].values[2] = 0;
  GAME_GetGameEnv()->AppliedIndex = 0;
  EXPECT_FALSE(IsChallengeMissionNew(kVS, 2)) << "an index of 0 never marks a mission new";
}

// The figure is cleared x 100 / total, rounded down. With 15 fighters of 20 missions the total is
// 300, so 1 cleared gives 0 and 4 cleared give 1.
TEST_F(ChallengeModeTest, CompletionTruncatesOverEveryFighterAndCountsAbove20ReadAs20) {
  for (uint32_t f = 0; f < 15; ++f) Settings()->Challenges[f].count = 20;
  Clear(0, 0);
  EXPECT_EQ(GetChallengeCompletionPercent(), 0) << "1 of 300";
  for (uint32_t m = 0; m < 3; ++m) Clear(1, m);
  EXPECT_EQ(GetChallengeCompletionPercent(), 1) << "4 of 300";
  // Taken as it stands, a count of 400 would raise the total to 680 and 4 cleared would read 0
  // percent. Limited to 20, the total stays at 300 and the figure at 1.
  Settings()->Challenges[0].count = 400;
  EXPECT_EQ(GetChallengeMissionCount(0), 20u);
  EXPECT_EQ(GetChallengeCompletionPercent(), 1) << "still 4 of 300";
  // With no missions the total is 0, so the figure has to be settled without dividing.
  for (auto& c : Settings()->Challenges) c.count = 0;
  EXPECT_EQ(GetChallengeCompletionPercent(), 0) << "no missions at all";
}

TEST_F(ChallengeModeTest, NoMarkIsWrittenOutsideItsFightersTwentyBytes) {
  // Mission 20 of fighter 2 would be byte 2 x 20 + 20 = 60, the first byte of fighter 3. Fighter
  // 19 would begin at byte 380, just past the table.
  MarkChallengeMissionCleared(kVS, 20);
  MarkChallengeMissionCleared(19, 0);
  MarkChallengeMissionCleared(0xFFFFFFFFu, 3);
  // Covers the 380 mark bytes and the 16 zeroed bytes on either side.
  for (uint32_t at = kSaveChallengeMarks - 16; at < kSaveChallengeMarks + kMarkBytes + 16; ++at)
    EXPECT_EQ(Save().GetU8(at), 0) << at;
  // Mission 19 is the last valid one: byte 59 is set and byte 60, the next fighter's first, stays
  // 0.
  MarkChallengeMissionCleared(kVS, 19);
  EXPECT_EQ(Save().GetU8(kSaveChallengeMarks + 20 * kVS + 19), 0x1);
  EXPECT_EQ(Save().GetU8(kSaveChallengeMarks + 20 * (kVS + 1)), 0);
}

// The panel is updated once per frame with the fighter under the cursor. On a change of fighter
// the old figures move to the previous fields before the new ones are counted, so both are
// available; before any change the previous fighter is -1.
TEST_F(ChallengeModeTest, ThePanelKeepsTheFigureShownBeforeAndFadesTheUpdateTagIn) {
  GAME_CChallengeState* state = GetChallengeState();
  Settings()->Challenges[0].count = 4;
  Clear(0, 0);
  Settings()->Challenges[kVS].count = 2;
  Settings()->Challenges[kVS].values[1] = 1;
  GAME_GetGameEnv()->AppliedIndex = 1;
  UpdateChallengeSelectPanel(state, 0);
  EXPECT_EQ(state->clearedCount, 1u);
  EXPECT_EQ(state->missionCount, 4u);
  EXPECT_EQ(state->previousFighter, -1);
  UpdateChallengeSelectPanel(state, int32_t(kVS));
  EXPECT_EQ(state->previousFighter, 0);
  EXPECT_EQ(state->previousCleared, 1u);
  EXPECT_EQ(state->previousCount, 4u);
  // The frame of the change already counts as 1.
  EXPECT_EQ(state->framesSinceChange, 1u);
  EXPECT_EQ(state->hasUpdate, 1u);
  for (int frame = 0; frame < 20; ++frame) UpdateChallengeSelectPanel(state, int32_t(kVS));
  EXPECT_EQ(state->updateFade, 8u) << "in over 8 frames, held at 8";
  // Removing the update makes the fade run backwards by one a frame: 8 - 3 = 5.
  GAME_GetGameEnv()->AppliedIndex = 0;
  for (int frame = 0; frame < 3; ++frame) UpdateChallengeSelectPanel(state, int32_t(kVS));
  EXPECT_EQ(state->updateFade, 5u);
  // By now 1 + 20 + 3 + 10100 = 10124 frames have passed for this fighter, but the counter stops
  // at 10001.
  for (int frame = 0; frame < 10100; ++frame) UpdateChallengeSelectPanel(state, int32_t(kVS));
  EXPECT_EQ(state->framesSinceChange, 10001u);
}

// With three missions, numbers 0 and 1 have a next one. Number 2 is the last, so row 0 is hidden
// and the cursor starts on row 1.
TEST_F(ChallengeModeTest, TheEndMenuHidesNextOnTheLastMissionAndStartsOnTheMission) {
  Settings()->Challenges[kVS].count = 3;
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  const struct {
    uint32_t number;
    bool nextShown;
    int32_t cursor;
  } cases[] = {{0, true, 0}, {1, true, 0}, {2, false, 1}};
  for (const auto& c : cases) {
    GetUIInputState()->ResetUIState();
    // Set before the menu opens, because opening copies the mission number into the select row.
    mission->missionNumber = c.number;
    EndMenu()->SetActive(1);
    EXPECT_EQ(EndMenu()->rows[0].TestFlags(CMenuItem::kShown) != 0, c.nextShown) << c.number;
    EXPECT_EQ(EndMenu()->cursor, c.cursor) << c.number;
    const CMenuItem& select = EndMenu()->rows[1];
    EXPECT_EQ(select.value, int32_t(c.number));
    EXPECT_EQ(select.storedValue, int32_t(c.number));
    // Mission numbers start at 0, so three missions give a range of 0 to 2.
    EXPECT_EQ(select.max, 2);
    EXPECT_EQ(select.min, 0);
    EXPECT_TRUE(select.TestFlags(CMenuItem::kSteps));
  }
  // Runs after the last case, with the Next row hidden, and shows that the four rows are still
  // linked as one plain ring.
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(EndMenu()->rows[i].linkUp, (i + 3) % 4);
    EXPECT_EQ(EndMenu()->rows[i].linkDown, (i + 1) % 4);
  }
}

// Starting from mission 1, Next goes to 2 whatever the select row says, while Select goes to the
// number in its row: 4 is the last of five and 0 is the first.
TEST_F(ChallengeModeTest, NextAndSelectReloadTheMissionInPlace) {
  Settings()->Challenges[kVS].count = 5;
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  BATTLE_CSequence& sequence = BATTLE_CObjectManager::GetInstance()->sequence;
  const struct {
    int32_t row, selectValue;
    uint32_t number, position;
  } cases[] = {{0, 0, 2, 2}, {1, 4, 4, 4}, {1, 0, 0, 0}};
  for (const auto& c : cases) {
    GetUIInputState()->ResetUIState();
    // The mission and the battle sequence are filled with leftovers of a finished try in each
    // pass. Without that, the second and third passes would find the values the first reload left
    // behind, and the checks would prove nothing.
    mission->missionNumber = mission->lessonPosition = 1;
    mission->stepsDone = 3;
    mission->flags = GAME_CMissionModeInfo::kMainLast | GAME_CMissionModeInfo::kComboRule;
    mission->gaugeFlags = 5;
    sequence.phase = BATTLE_CSequence::kMatchEndEvent;
    sequence.step = 4;
    sequence.flags = BATTLE_CSequence::kNoRoundCall | BATTLE_CSequence::kMatchOver | BATTLE_CSequence::kFighting |
                     BATTLE_CSequence::kChallenge;
    EndMenu()->SetActive(1);
    EndMenu()->cursor = c.row;
    // Has to come after SetActive, which sets this value to the current mission.
    EndMenu()->rows[1].value = c.selectValue;
    EndMenu()->Decide();
    EXPECT_EQ(mission->missionNumber, c.number) << c.row;
    EXPECT_EQ(mission->lessonPosition, c.position) << c.row;
    EXPECT_EQ(mission->stepsDone, 0u);
    // The flags are replaced as a whole: the two set above are gone and only the hidden guide
    // remains.
    EXPECT_EQ(mission->flags, GAME_CMissionModeInfo::kGuideHidden);
    EXPECT_EQ(mission->gaugeFlags, 0u);
    EXPECT_EQ(sequence.phase, BATTLE_CSequence::kResult);
    EXPECT_EQ(sequence.step, 1);
    // The three flags of the finished fight must be cleared, while the challenge flag stays so
    // that the battle goes on in this mode.
    EXPECT_EQ(sequence.flags & (BATTLE_CSequence::kNoRoundCall | BATTLE_CSequence::kMatchOver |
                                BATTLE_CSequence::kFighting),
              0u);
    EXPECT_TRUE(sequence.flags & BATTLE_CSequence::kChallenge);
    EXPECT_EQ(EndMenu()->closing, 1);
  }
}

// Both leaving rows ask first. Button 2 means no and leaves the requested mode at 0; button 1
// means yes, and by the time IsInputBlocked returns 1 the new mode has been requested.
TEST_F(ChallengeModeTest, YesToAQuestionChangesTheTopModeAndHoldsTheMenuThatFrame) {
  Settings()->Challenges[kVS].count = 2;
  const struct {
    int32_t row;
    const char* question;
    uint32_t topMode;
  } cases[] = {{2, "CMEM_ReturnToChallengeMenuYesNo", 8}, {3, "BTPM_ReturnToMainMenuYesNo", 2}};
  for (const auto& c : cases) {
    GetUIInputState()->ResetUIState();
    GAME_GetGameWork().RequestedTopMode = 0;
    EndMenu()->SetActive(1);
    EndMenu()->cursor = c.row;
    EndMenu()->Decide();
    const MsgWindow* window = GetMessageWindow(0);
    ASSERT_TRUE(window->open);
    EXPECT_STREQ(window->request.text.text, c.question);
    EXPECT_EQ(EndMenu()->IsInputBlocked(), 0) << "no answer yet";
    GetMessageWindow(0)->Answer(2);
    EXPECT_EQ(EndMenu()->IsInputBlocked(), 0) << "no is no change";
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, 0u);
    // The no has used up the first question, so the row is decided again to ask it a second time.
    EndMenu()->Decide();
    GetMessageWindow(0)->Answer(1);
    EXPECT_EQ(EndMenu()->IsInputBlocked(), 1);
    EXPECT_EQ(GAME_GetGameWork().RequestedTopMode, c.topMode);
  }
}

// The sample: the kit's missions for each sample fighter in the record the game runs, none
// for the others, a name for every mission row and a text for every mission-end row.
TEST_F(ChallengeModeTest, TheSampleListsItsNamedMissionsPerSampleFighter) {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  constexpr int kAll = GAME_CGameEnv::kRecords + 1;
  // The catalogue is parsed into the environment that other tests use too, so its settings records
  // and newest version are copied first and put back below. The checks in between use EXPECT,
  // because a failed ASSERT would return from the test and skip the restore.
  std::vector<GAME_CSystemSettings> before(env->Settings, env->Settings + kAll);
  const int32_t newest = env->NewestVersion;
  const std::string text = kit::SampleCatalogueText();
  env->ParseCatalogueText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (uint32_t f = 0; f < 19; ++f) EXPECT_EQ(GetChallengeMissionCount(f), f == 2 || f == 4 ? uint32_t(kit::kSampleChallengeMissions) : 0u) << f;
  // With index 1 applied, mission 1 is new for fighter 4 but not for fighter 2, so the sample
  // covers both answers.
  env->AppliedIndex = 1;
  EXPECT_TRUE(IsChallengeMissionNew(4, 1));
  EXPECT_FALSE(IsChallengeMissionNew(2, 1));
  std::copy(before.begin(), before.end(), env->Settings);
  env->NewestVersion = newest;
  const kit::LocalizeEntries texts = kit::ChallengeTexts();
  auto has = [&](const std::string& id) {
    for (const auto& [key, value] : texts)
      if (key == id) return true;
    return false;
  };
  for (const char* id : {"CLMSN_VS_00", "CLMSN_VS_01", "CLMSN_PK_00", "CLMSN_PK_01", "CMEM_Next", "CMEM_Select",
                         "CMEM_ChallengeMenu", "CMEM_MainMenu", "CMEM_ReturnToChallengeMenuYesNo"})
    EXPECT_TRUE(has(id)) << id;
}

// The sample's lists as the game reads them: in the settings record the game runs, each
// sample fighter holds as many missions as a record gives a fighter by default and every
// other fighter none; each listed mission has its name and help line in every language's
// texts, its script in the fighter's pack (in list order) with every text it shows and the
// demos it names in the sample packs, and a recipe no other mission of the list has.
class SampleChallengeListTest : public TempFolderTest {};

TEST_F(SampleChallengeListTest, EachListHoldsTheDefaultCountOfMissionsWithTheirTextsAndPacks) {
  // A local environment is enough here, since the settings are read from it directly and nothing
  // shared needs restoring.
  GAME_CGameEnv env;
  const std::string catalogue = kit::SampleCatalogueText();
  env.ParseCatalogueText(reinterpret_cast<const uint8_t*>(catalogue.data()), catalogue.size());
  const GAME_CSystemSettings& settings = env.Settings[env.GetDefaultIndex()];
  // A freshly reset record supplies the default count, so the expected number follows the code's
  // default instead of being typed in here.
  GAME_CSystemSettings defaults;
  defaults.Reset();
  ASSERT_TRUE(kit::WriteSampleChallengePacks(root_));
  struct Language {
    const char* name;
    std::set<std::string> keys;
  } languages[] = {{"English", {}}, {"Japanese", {}}};
  for (const auto& [key, text] : kit::SampleEnglishTexts()) languages[0].keys.insert(key);
  for (const auto& [key, text] : kit::SampleJapaneseTexts()) languages[1].keys.insert(key);
  // The first pattern captures a title's text id. The second skips the first quoted string of a
  // combo step and captures the next. The third captures the side, Player or Coach, and then the
  // name of its demo.
  const std::regex shown("Btl_TitleText \\d+ \"([^\"]+)\""),
      step("Btl_SuccessComboSet \\d+ \"[^\"]+\" \"([^\"]+)\""),
      demo("Btl_Set(Player|Coach)Sample \\d+ \"([^\"]+)\"");
  uint32_t listed = 0;
  for (uint32_t f = 0; f < uint32_t(kit::kRosterFighters); ++f) {
    std::string code = kit::kRosterCodes[f];
    // tolower must not be given a negative value, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    SCOPED_TRACE(code);
    const uint32_t count = settings.Challenges[f].count;
    if (code != kit::kSampleFighters[0] && code != kit::kSampleFighters[1]) {
      EXPECT_EQ(count, 0u) << "a fighter without sample missions lists none";
      continue;
    }
    EXPECT_EQ(count, defaults.Challenges[f].count);
    EXPECT_EQ(count, uint32_t(kit::kSampleChallengeMissions));
    const std::vector<uint8_t> scripts = Get("challenge/event/chascr_" + code + ".pac"),
                               player = Get("challenge/sample/chasam_" + code + "_pl.pac"),
                               coach = Get("challenge/sample/chasam_" + code + "_co.pac");
    const VX_PacArchive scriptPack(scripts.data(), scripts.size()), playerPack(player.data(), player.size()),
        coachPack(coach.data(), coach.size());
    // Stops the test on a mismatch, because the loop below reads entry m for each listed mission.
    ASSERT_EQ(scriptPack.GetCount(), count);
    std::set<std::string> recipes;
    for (uint32_t m = 0; m < count; ++m, ++listed) {
      SCOPED_TRACE(m);
      char row[32];
      // Text ids use the roster code as it is stored, while the pack file names above use its
      // lower-case form.
      std::snprintf(row, sizeof row, "CLMSN_%s_%02u", kit::kRosterCodes[f], m);
      const std::string source = kit::SampleChallengeMissionSource(code, int(m));
      // Gathers the text ids this mission needs: the row's name, its help line with a T added, the
      // titles in the script, and for each step both its text and the same id with _CMD. The
      // source is kept in a variable because the regex iterators point into it.
      std::vector<std::string> keys = {row, std::string(row) + "T"};
      for (std::sregex_iterator i(source.begin(), source.end(), shown), end; i != end; ++i) keys.push_back((*i)[1]);
      for (std::sregex_iterator i(source.begin(), source.end(), step), end; i != end; ++i) {
        keys.push_back((*i)[1]);
        keys.push_back(std::string((*i)[1]) + "_CMD");
      }
      // The name and help line make 2 ids, a title adds 1 and a recipe step 2, so a mission with
      // all of them has at least 5.
      EXPECT_GT(keys.size(), 4u) << "no title or recipe in the script";
      for (const Language& language : languages)
        for (const std::string& key : keys) EXPECT_TRUE(language.keys.count(key)) << language.name << ": " << key;
      kit::Bytes compiled;
      std::string error;
      // The script is compiled again and compared byte for byte with entry m, so a pack with the
      // right scripts in the wrong order fails too.
      ASSERT_TRUE(kit::CompileEventScript(source, kit::EventSet::kLesson, &compiled, &error)) << error;
      EXPECT_EQ(std::vector<uint8_t>(scriptPack.GetData(m), scriptPack.GetData(m) + scriptPack.GetSize(m)), compiled)
          << "entry " << m << " of the pack is not this mission's script";
      // A demo is looked up in the pack of the side that plays it, and a mission must name exactly
      // two.
      uint32_t demos = 0;
      for (std::sregex_iterator i(source.begin(), source.end(), demo), end; i != end; ++i, ++demos)
        EXPECT_GE(((*i)[1] == "Player" ? playerPack : coachPack).Find(std::string((*i)[2]).c_str()), 0) << (*i)[2];
      EXPECT_EQ(demos, 2u);
      // The moves are joined with a space after each, so that two different recipes cannot run
      // together into the same string. Inserting into the set then fails for a recipe that was
      // already there.
      std::string recipe;
      for (const kit::SampleRecipeStep& s : kit::SampleChallengeRecipe(int(m))) recipe += std::string(s.move) + " ";
      EXPECT_TRUE(recipes.insert(recipe).second) << "a second mission of " << recipe;
    }
  }
  // Guards against a loop that checked nothing: if neither sample code matched the roster, the
  // body would be skipped for every fighter and listed would stay 0.
  EXPECT_EQ(listed, 2u * uint32_t(kit::kSampleChallengeMissions));
}

}  // namespace
