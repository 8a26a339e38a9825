/*
 * Checks which files a battle asks for: target number, file slot and path of each row that the
 * load task lists for the stage and for the fighters. A test sets the shared game work, save data
 * or mode objects, then calls Stage() or Fighters(), which build a new task and return its rows.
 * The task is kept, so sizes and optional flags can be read afterwards. State must be set before
 * the listing, because the rows are built from it at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_load_task.h"
#include "Scene/Battle/test/load_fixture.h"
#include "game/framework/game_env.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/challenge_menus.h"
#include "game/modes/training_mode_info.h"

namespace {

using Rows = std::vector<LoadRow>;

// Each listing starts from a new task; voices are in the first language unless a test
// says otherwise.
class LoadListTest : public LoadFolderTest {
 protected:
  // The base class sets up first; the language is then written to the shared save data, so a test
  // that switched to English does not affect the next one.
  void SetUp() override {
    LoadFolderTest::SetUp();
    CSaveDataManager::GetSaveData()->SetU32(kSaveVoiceLanguage, 0);
  }
  // Replaces the previous task, so rows from an earlier listing cannot mix with the new ones.
  // Sizes and flags read from the task belong to the latest call.
  Rows Stage() {
    task = std::make_unique<BATTLE_CLoadTask>();
    task->ListStageFiles();
    return ListedRows(*task, BATTLE_CLoadTask::kStageTargets);
  }
  Rows Fighters() {
    task = std::make_unique<BATTLE_CLoadTask>();
    task->ListFighterFiles();
    return ListedRows(*task, BATTLE_CLoadTask::kFighterTargets);
  }
  static void SetEnglishVoices(uint32_t on) { CSaveDataManager::GetSaveData()->SetU32(kSaveVoiceLanguage, on); }
  // The rows of the given targets only.
  static Rows Only(const Rows& rows, std::vector<uint32_t> targets) {
    // Keeps the order of the listing, not that of the given targets. A target without a row is
    // simply absent, so asking for one too many also proves that it is not listed.
    Rows out;
    for (const LoadRow& row : rows)
      for (uint32_t t : targets)
        if (row.target == t) out.push_back(row);
    return out;
  }
  static bool Lists(const Rows& rows, uint32_t target) { return !Only(rows, {target}).empty(); }

  GAME_CGameWork& work = GAME_GetGameWork();
  std::unique_ptr<BATTLE_CLoadTask> task;
};

TEST_F(LoadListTest, StageSetOfStageZero) {
  const Rows& expected = StageSetRows();
  EXPECT_EQ(Stage(), expected);
  // Nothing exists here: every listed file reports the reader's "cannot open" size.
  for (const LoadRow& row : expected) EXPECT_EQ(task->targets[row.target].size, BATTLE_CLoadTask::kUnsized);
  EXPECT_EQ(task->targets[0].optional, 0u);
}

// Target 6 is listed for these five stages only as an optional file. For the others the row is
// missing altogether, not present with an empty name.
TEST_F(LoadListTest, LensFlareOnlyOnItsStagesAndAStageOutsideTheTableHasNoPacks) {
  for (int32_t stage : {1, 8, 10, 17, 19}) {
    work.StageId = stage;
    EXPECT_EQ(Only(Stage(), {6}), (Rows{{6, 105, "data/etc/bgeff_lensflare.pac"}})) << stage;
    EXPECT_EQ(task->targets[6].optional, 1u);
  }
  for (int32_t stage : {0, 2, 40}) {
    work.StageId = stage;
    EXPECT_FALSE(Lists(Stage(), 6)) << stage;
  }
  // Stage 41 finds no pack name, so only the folder is left as the path. The rows stay in the
  // list, and the size shows that nothing could be opened.
  work.StageId = 41;
  EXPECT_EQ(Only(Stage(), {0, 14}), (Rows{{0, 104, "data/bg/"}, {14, 62, "data/bg/"}}));
  EXPECT_EQ(task->targets[0].size, BATTLE_CLoadTask::kUnsized);
}

TEST_F(LoadListTest, FighterSetOfAVersusBattle) {
  // Targets follow the listing order, while slots are grouped by owner: side 0 has 80 to 87, side
  // 1 the same kinds of file 8 higher (88 to 95), and e0 has 96 to 100. The script pack of side 0
  // is in 81, so that of side 1 is in 89.
  const Rows expected = {
      {0, 80, "data/char/char_vs_img.pac"},
      {1, 87, "data/char/char_vs_vri.pac"},
      {2, 88, "data/char/char_pk_img.pac"},
      {3, 95, "data/char/char_pk_vri.pac"},
      {4, 96, "data/char/char_e0_img.pac"},
      {5, 100, "data/char/char_e0_vri.pac"},
      {6, 81, "data/char/char_vs_scr.pac"},
      {7, 89, "data/char/char_pk_scr.pac"},
      {8, 97, "data/char/char_e0_scr.pac"},
      {9, 82, "data/char/char_vs_pal.pac"},
      {10, 90, "data/char/char_pk_pal.pac"},
      {11, 98, "data/char/char_e0_pal.pac"},
      {12, 83, "data/char/char_vs_col.pac"},
      {13, 91, "data/char/char_pk_col.pac"},
      {14, 99, "data/char/char_e0_col.pac"},
      {15, 84, "data/sound/voice/vbtl_vs_0.pac"},
      {16, 92, "data/sound/voice/vbtl_pk_0.pac"},
      {17, 85, "data/sound/voice/vbtl_vs_pk.pac"},  // the sample pair speaks to each other
      {18, 93, "data/sound/voice/vbtl_pk_vs.pac"},
      {19, 86, "data/sound/se/sevs.pac"},
      {20, 94, "data/sound/se/sepk.pac"},
      {21, 111, "data/etc/cockpit.pac"},
      {22, 75, "data/sound/bgm/24_bgm_pk.pac"},
      {23, 76, "data/sound/bgm/53_ts_vo_loop.pac"},
      {24, 77, "data/sound/bgm/72_ah_1_175.pac"},
      {25, 78, "data/sound/bgm/73_ah_2_175.pac"},
      {26, 79, "data/sound/bgm/74_ah_3_175.pac"},
  };
  EXPECT_EQ(Fighters(), expected);
  // One script set for each of side 0, side 1 and e0, as all three have script packs of their own
  // here.
  const int32_t* sets = BATTLE_CObjectManager::GetInstance()->scriptSetIndex;
  EXPECT_EQ((std::vector<int32_t>{sets[0], sets[1], sets[2]}), (std::vector<int32_t>{0, 1, 2}));
  // Voices, sound effects and music are the optional files of the set.
  for (const LoadRow& row : expected)
    EXPECT_EQ(task->targets[row.target].optional, (row.target >= 15 && row.target <= 20) || row.target >= 22 ? 1u : 0u)
        << row.target;
}

TEST_F(LoadListTest, SideOnesPacksAreReadOnlyWhenTheSidesDiffer) {
  const std::vector<uint32_t> sideOne = {2, 3, 7, 10, 13};
  // Both sides are now fighter 2 in the same version. Side 1 lists no packs, its target numbers
  // stay unused, and its script set index points to set 0.
  work.BattleSlot[1].Fighter = 2;
  EXPECT_TRUE(Only(Fighters(), sideOne).empty());
  EXPECT_EQ(BATTLE_CObjectManager::GetInstance()->scriptSetIndex[1], 0);

  work.BattleSlot[1].BossFlag = 1;  // versus: the battle slot decides the boss version
  EXPECT_EQ(Only(Fighters(), sideOne), (Rows{{2, 88, "data/char/char_vs_img.pac"},
                                             {3, 95, "data/char/char_vs_vri.pac"},
                                             {7, 89, "data/char/char_vs_scr.pac"},
                                             {10, 90, "data/char/char_vs_pal.pac"},
                                             {13, 91, "data/char/char_vs_col.pac"}}));
  // The same fighter in another version counts as different, so side 1 gets its own packs and
  // script set again, even though the paths still say "vs".
  EXPECT_EQ(BATTLE_CObjectManager::GetInstance()->scriptSetIndex[1], 1);
}

TEST_F(LoadListTest, BossVersionsOfTheirOwnScriptAndPalette) {
  // The boss version changes the two packs in different ways: the script name gets "boss" and the
  // palette name gets "old". A fighter without such packs keeps the normal names despite the flag.
  work.BattleSlot[0].Fighter = 11;
  work.BattleSlot[0].BossFlag = 1;
  work.BattleSlot[1].BossFlag = 1;  // fighter 4 has no boss script pack
  EXPECT_EQ(Only(Fighters(), {6, 7, 9, 10}), (Rows{{6, 81, "data/char/char_boss_iv_scr.pac"},
                                                    {7, 89, "data/char/char_pk_scr.pac"},
                                                    {9, 82, "data/char/char_old_iv_pal.pac"},
                                                    {10, 90, "data/char/char_pk_pal.pac"}}));
}

TEST_F(LoadListTest, VoiceSetVoiceLanguageAndMusicOutsideTheTable) {
  SetEnglishVoices(1);
  // The intro variant is the digit at the end of the voice file: side 1 asks for pk_1, while side
  // 0 stays at vs_0.
  work.BattleSlot[1].IntroVariant = 1;
  // Number 85 has no file name, so the path ends at the music folder and the size stays unset.
  work.MusicId = 85;
  EXPECT_EQ(Only(Fighters(), {15, 16, 22}), (Rows{{15, 84, "data/sound/voice_eng/vbtl_vs_0.pac"},
                                            {16, 92, "data/sound/voice_eng/vbtl_pk_1.pac"},
                                            {22, 75, "data/sound/bgm/"}}));
  EXPECT_EQ(task->targets[22].size, BATTLE_CLoadTask::kUnsized);
}

TEST_F(LoadListTest, ArcadeEventPacksOfTheCurrentSide) {
  work.ArcadeEventOn = 1;
  // The current side picks both the player record and the fighter, so all names carry "pk" and the
  // event is read from record 1.
  work.CurrentSide = 1;
  // The text file counts from 1: event 4 gives arcevepk05 and event 0 gives arcevepk01. The voice
  // file does not follow that count: it is "end" for event 4 and "b04" for event 0.
  work.PlayerRecord[1].StageEvent = 4;
  const std::string text = std::string("data/etc/text/") + GAME_GetLanguageCodeCurrent() + "/";
  EXPECT_EQ(Only(Fighters(), {27, 28, 29, 30}), (Rows{{27, 113, text + "arcevepk05.pac"},
                                                      {28, 114, "data/event/event_arcpk.pac"},
                                                      {29, 115, "data/etc/cmn_ch_p.pac"},
                                                      {30, 116, "data/sound/voice/varc_pk_end.pac"}}));
  work.PlayerRecord[1].StageEvent = 0;
  EXPECT_EQ(Only(Fighters(), {27, 30}), (Rows{{27, 113, text + "arcevepk01.pac"},
                                              {30, 116, "data/sound/voice/varc_pk_b04.pac"}}));
  // An event number outside the table names no text and no voices.
  work.PlayerRecord[1].StageEvent = 5;
  EXPECT_EQ(Only(Fighters(), {27, 30}), (Rows{{27, 113, text}, {30, 116, "data/sound/voice/"}}));
  EXPECT_EQ(task->targets[27].size, BATTLE_CLoadTask::kUnsized);
}

// The progress and the settings are shared objects that outlive a test, so they are copied in
// SetUp and put back in TearDown. Only the counts of class 1 are saved, as no others are changed
// here.
class TutorialListTest : public LoadListTest {
 protected:
  void SetUp() override {
    LoadListTest::SetUp();
    work.TutorialOn = 1;
    saved = *progress;
    savedCounts = settings->Tutorial_Class[1];
  }
  void TearDown() override {
    *progress = saved;
    // Restored while the fixture is still set up, before the base class takes down its own part.
    settings->Tutorial_Class[1] = savedCounts;
    LoadListTest::TearDown();
  }

  GAME_CTutorialProgress* progress = GAME_CTutorialProgress::GetInstance();
  GAME_CMissionModeInfo* mission = GAME_CMissionModeInfo::GetInstance();
  GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  GAME_CTutorialProgress saved;
  GAME_CSystemSettings::TutorialClass savedCounts;
};

// The position is the mission start plus the counts of lessons 0 and 1: 5 + 3 - 2 = 6. Counts are
// signed bytes, so 0xFE lowers the sum; adding the current lesson as well would give 46.
TEST_F(TutorialListTest, BasicLessonStartsAfterTheEntriesOfTheLessonsBeforeIt) {
  progress->tutorialClass = 1;
  progress->lesson = 2;
  progress->missionStart = 5;
  settings->Tutorial_Class[1].entries[0][0] = 3;
  settings->Tutorial_Class[1].entries[1][0] = 0xFE;  // -2
  settings->Tutorial_Class[1].entries[2][0] = 40;    // the current lesson's own count is not added
  EXPECT_EQ(Only(Fighters(), {27, 28, 29, 30, 31, 32, 33, 34}),
            (Rows{{28, 114, "data/tutorial/event/tutscr_lesson02.pac"},
                  {29, 115, "data/etc/cmn_ch_p.pac"},
                  {30, 116, "data/tutorial/voice/tutvoi_lesson02.pac"},
                  {31, 117, "data/tutorial/sample/tutsam_lesson02_pl.pac"},
                  {32, 118, "data/tutorial/sample/tutsam_lesson02_co.pac"},
                  {33, 119, "data/etc/cockpit_img_15cons.pac"},
                  {34, 120, "data/etc/cockpit_img_tutorial.pac"}}));
  EXPECT_EQ(mission->missionNumber, 6);
  EXPECT_EQ(mission->lessonPosition, 6);
  EXPECT_EQ(task->targets[30].optional, 1u);
}

TEST_F(TutorialListTest, FighterLessonNamesTheFighterAndHasNoVoices) {
  SetEnglishVoices(1);
  progress->tutorialClass = 3;
  progress->lesson = 4;
  progress->missionStart = 9;
  // Target 30 is asked for but has no row: the voices are left out even with English switched on.
  EXPECT_EQ(Only(Fighters(), {28, 30, 31}), (Rows{{28, 114, "data/tutorial/event/tutscr_lesson04_pk.pac"},
                                            {31, 117, "data/tutorial/sample/tutsam_lesson04_pk_pl.pac"}}));
  // In this class no counts are added: the mission number is the start value 9 and the position is
  // the lesson number 4.
  EXPECT_EQ(mission->missionNumber, 9);
  EXPECT_EQ(mission->lessonPosition, 4);

  // Class 0 has voices again. Lesson 0 reads lesson01, while lesson 2 of class 1 reads lesson02,
  // so the number in the file name is not the lesson number in every class. The English folder is
  // "voiceeng" here, but "voice_eng" for battle voices.
  progress->tutorialClass = 0;
  progress->lesson = 0;
  EXPECT_EQ(Only(Fighters(), {30}), (Rows{{30, 116, "data/tutorial/voiceeng/tutvoi_lesson01.pac"}}));
}

TEST_F(LoadListTest, ChallengeMissionOfSideZerosFighter) {
  work.ChallengeOn = 1;
  // 0x10004 & 0xFFFF is 4, the fighter with the code "pk", so the higher bits must not reach the
  // name lookup.
  work.BattleSlot[0].Fighter = 0x10004;  // only the low 16 bits name the fighter
  GetChallengeMainMenu()->cursor = 7;
  // The slots match those of a tutorial (114, 117, 118, 119), but the targets are lower:
  // cockpit_img_15cons is target 30 here and 33 there. Code that needs a file should therefore go
  // by slot, not by target.
  EXPECT_EQ(Only(Fighters(), {27, 28, 29, 30, 31}), (Rows{{27, 114, "data/challenge/event/chascr_pk.pac"},
                                                          {28, 117, "data/challenge/sample/chasam_pk_pl.pac"},
                                                          {29, 118, "data/challenge/sample/chasam_pk_co.pac"},
                                                          {30, 119, "data/etc/cockpit_img_15cons.pac"}}));
  // The menu cursor is taken over unchanged as both mission number and position.
  EXPECT_EQ(GAME_CMissionModeInfo::GetInstance()->missionNumber, 7);
  EXPECT_EQ(GAME_CMissionModeInfo::GetInstance()->lessonPosition, 7);
  // The menu object is shared and the fixture does not restore it, so the test sets the cursor
  // back itself.
  GetChallengeMainMenu()->cursor = 0;
}

}  // namespace
