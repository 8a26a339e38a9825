// The story scenes' tables: the scenario table's packs, and a story battle's set-up from the
// story's battle settings (sides, colours, voice sets, boss voice, stage, music, controls).
#include <gtest/gtest.h>

#include <string>

#include "game/framework/game_work.h"
#include "game/framework/match_setup.h"
#include "game/modes/story/adv_battle_settings.h"
#include "game/modes/story/adv_battle_setup.h"
#include "game/modes/story/scene_adv_movie.h"
#include "game/modes/story/story_scenario_table.h"

namespace {

// Rows 24 to 31 have a script pack each but share one text pack, while rows 32 to 36 share a text
// pack of their own.
TEST(StoryScenarioTable, RowsNameTheirScriptAndTextPacks) {
  EXPECT_STREQ(GetStoryScriptPack(0), "storyscr_maindv.pac");
  EXPECT_STREQ(GetStoryTextPack(17), "storytext_mainod.pac");
  EXPECT_STREQ(GetStoryScriptPack(21), "storyscr_vesperline.pac");
  for (int32_t s = 24; s <= 31; ++s) {
    EXPECT_STREQ(GetStoryTextPack(s), "storytext_tips.pac") << s;
    // s - 23 turns row 24 into tips01 and row 31 into tips08. The literal 0 before the number
    // holds because the range ends below ten.
    EXPECT_EQ(std::string(GetStoryScriptPack(s)), "storyscr_tips0" + std::to_string(s - 23) + ".pac");
  }
  for (int32_t s = 32; s <= 36; ++s) EXPECT_STREQ(GetStoryTextPack(s), "storytext_tips15.pac") << s;
  EXPECT_STREQ(GetStoryScriptPack(36), "storyscr_tips15.pac");
  EXPECT_STREQ(GetStoryTextPack(42), "storytext_ex05.pac");
  EXPECT_EQ(GetStoryScriptPack(43), nullptr) << "43: entered from the main menu, no scenario";
  EXPECT_EQ(GetStoryTextPack(-1), nullptr);
}

// A value of -1 marks a side left open. With equal fighters it gets 0, or 1 where the other side
// already has 0; with different fighters it gets 0 even beside another 0. Values given for both
// sides pass through.
TEST(StoryBattleSetUp, PairsAreCompletedSoEqualFightersNeverShareTheDefault) {
  const struct {
    int32_t own, other;
    bool equal;
    int32_t wantOwn, wantOther;
  } cases[] = {
      {3, 5, true, 3, 5},     {0, -1, true, 0, 1},   {0, -1, false, 0, 0}, {2, -1, true, 2, 0},
      {-1, 0, true, 1, 0},    {-1, 4, true, 0, 4},   {-1, -1, true, 0, 1}, {-1, -1, false, 0, 0},
  };
  for (const auto& c : cases) {
    // The pair is completed in place through the pointers, so the row is copied and its input
    // stays readable in the failure messages.
    int32_t own = c.own, other = c.other;
    AdvCompleteSidePair(&own, &other, c.equal);
    EXPECT_EQ(own, c.wantOwn) << c.own << "," << c.other << " equal " << c.equal;
    EXPECT_EQ(other, c.wantOther) << c.own << "," << c.other << " equal " << c.equal;
  }
}

TEST(StoryBattleSetUp, TheCurrentSideTakesTheStorysFighterWithItsControls) {
  GAME_CGameWork work;
  work.CurrentSide = 1;
  AdvBattleSettings settings;
  settings.fighter[0] = 11;
  settings.fighter[1] = 11;
  settings.voice[0] = 0;
  settings.boss[1] = 1;
  // The second argument asks for beginner controls: 1 stores style 2 for the current side, and the
  // second call's 0 stores 0 again.
  AdvSetUpStoryBattle(settings, 1, work);
  EXPECT_EQ(work.BattleSlot[1].Fighter, 11);
  EXPECT_EQ(work.BattleSlot[0].Fighter, 11);
  EXPECT_EQ(work.BattleSlot[1].Colour, 0) << "the menu player's side";
  EXPECT_EQ(work.BattleSlot[0].Colour, 1);
  // The 1 is paired with the given 0. Beside the boss's 2 the pair rule would have left 0 here, so
  // the boss voice does not take part in completing the pair.
  EXPECT_EQ(work.BattleSlot[1].IntroVariant, 1) << "only the other side's voice set 0 given, equal fighters";
  EXPECT_EQ(work.BattleSlot[0].IntroVariant, 2) << "fighter 11 as the boss speaks with voice set 2";
  EXPECT_EQ(work.BattleSlot[1].Committed, 1u);
  EXPECT_EQ(work.BattleSlot[0].Committed, 0u);
  EXPECT_EQ(work.StageId, GAME_GetStageForCharacter(11, 11)) << "no stage named: the pair's";
  EXPECT_EQ(work.MusicId, GAME_GetPairMusicId(11, 11));
  EXPECT_EQ(work.PlayerRecord[1].ControlStyle, 2u) << "beginner controls";
  EXPECT_EQ(work.PlayerRecord[0].ControlStyle, 0u);

  // The second set-up reuses the same work object, so it must replace what the first one stored. A
  // named stage and music now win over the pair's.
  settings.stage = 5;
  settings.bgm = 9;
  settings.boss[1] = 0;
  settings.voice[0] = 1;
  AdvSetUpStoryBattle(settings, 0, work);
  EXPECT_EQ(work.StageId, 5);
  EXPECT_EQ(work.MusicId, 9);
  EXPECT_EQ(work.BattleSlot[0].IntroVariant, 1);
  EXPECT_EQ(work.BattleSlot[1].IntroVariant, 0) << "the other side's voice set 1 given: this side gets 0";
  EXPECT_EQ(work.PlayerRecord[1].ControlStyle, 0u);
}

// The caller passes the bare movie name and its own buffer; folder and extension are added, with
// language 1 reading from movieeng and 0 from movie.
TEST(StoryMovieScene, TheMovieComesFromTheVoiceLanguagesFolder) {
  char path[256];
  SCENE_CAdvMovie::MoviePath("ks15story00", 1, path, sizeof path);
  EXPECT_STREQ(path, "data/movieeng/ks15story00.wmv");
  SCENE_CAdvMovie::MoviePath("ks15story00", 0, path, sizeof path);
  EXPECT_STREQ(path, "data/movie/ks15story00.wmv");
}

}  // namespace
