// Story scripts naming packs, setting up the next battle and handing over to other
// scenes, against a fake adventure scene that builds the requested scene a few frames
// later and opens the keys again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_avatar_info.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_script.h"
#include "game/modes/story/test/assert_log.h"
#include "tools/kit/event_script.h"

namespace {

using story_test::AssertLog;

// Each test compiles a few script commands with Start, steps them with Frame and reads the result
// from the story singleton. The event engine is the fixture's own, while the story, save manager,
// game work and portrait list are shared and outlast it, so SetUp and TearDown bring back what a
// test changes. Nothing here calls story->Update, so saveState stays where a command puts it.
class StoryScene : public ::testing::Test {
 protected:
  // The error log is emptied first, so that text found through AssertLog comes from the running
  // test.
  void SetUp() override {
    VX_ResetErrorLog();
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->inputEnabled = 1;
    CSaveDataManager::GetInstance()->savingBlocked = 0;
  }
  // Events stop before the story they act on is closed. The scenario and CurrentSide are set by
  // single tests and would otherwise carry over into the next one.
  void TearDown() override {
    engine.StopAll();
    story->Close();
    story->scenario = 0;
    GAME_GetGameWork().CurrentSide = 0;
  }
  // Wraps the source in a main block, compiles it and starts it; no command runs until the next
  // Frame. Story state is not reset, so a second Start in a test builds on what the first one
  // left. The checks are EXPECT because gtest's ASSERT macros need a function returning void.
  GAME_CEventSlot& Start(const std::string& source) {
    std::string error;
    EXPECT_TRUE(kit::CompileEventScript("mainhead\n" + source + "mainend\n", kit::EventSet::kStory, &bytes, &error))
        << error;
    EXPECT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    return *engine.GetEvent(engine.StartEvent("mainhead", 1));
  }
  // One frame: the events step, then the fake scene acts on a request by building the
  // next scene `buildFrames` frames later.
  void Frame() {
    engine.StepAll();
    // -1 means no request. Putting it back after recording makes each request count once.
    if (story->sceneRequest != -1) {
      requests.push_back(story->sceneRequest);
      story->sceneRequest = -1;
      building = buildFrames;
    }
    // The countdown already runs in the frame of the request: with buildFrames 5, a request in
    // frame 1 opens the keys at the end of frame 5, and events first see that in frame 6.
    if (building > 0 && --building == 0) story->inputEnabled = 1;
  }
  // Returns the number of frames stepped, counting from 1, or -1 after 100 frames, so a script
  // stuck waiting fails the test instead of hanging it.
  int FramesUntilEnded(GAME_CEventSlot& slot) {
    for (int frame = 1; frame <= 100; ++frame) {
      Frame();
      if (slot.ended) return frame;
    }
    return -1;
  }

  // Declared before the engine and so destroyed after it: the attached buffer outlives the engine.
  kit::Bytes bytes;
  GAME_CStoryScript engine;
  GAME_CAdvModeInfo* story = nullptr;
  std::vector<int32_t> requests;
  int buildFrames = 5, building = 0;
};

TEST_F(StoryScene, BattleSetUpGoesThroughItsTables) {
  story->scenario = 15;
  // None of these commands waits, so a single Frame runs them all. The out-of-table stage and
  // music come last, when there is an earlier valid value for them to leave alone.
  GAME_CEventSlot& slot = Start(
      "setbtl_id 7\nsetbtl_roundnum 2\nsetbtl_time 60\nsetbtl_stage 12\nsetbtl_bgm 20\nsetbtl_cpulv 1\n"
      "setbtl_char 26 3\nsetbtl_color 1 2\nsetbtl_voice 0 1\nsetbtl_life 50 1\nsetbtl_finlife 10 20\n"
      "setbtl_boss 0 1\nsetbtl_heatrecover 1 0\nsetbtl_voiceoff 0 1\nsetbtl_shadow 0 1\nsetbtl_exsetting 1 0\n"
      "setbtl_stage 30\nsetbtl_bgm 37\n");
  Frame();
  ASSERT_EQ(slot.ended, 1u);
  const AdvBattleSettings& b = story->battle;
  EXPECT_EQ(b.battleId, 7);
  EXPECT_EQ(b.roundCount, 2);
  EXPECT_EQ(b.timeLimit, 60);
  EXPECT_EQ(b.stage, 14) << "stage 12, and 30 leaves it";
  EXPECT_EQ(b.bgm, 49) << "music 20, and 37 leaves it";
  EXPECT_EQ(b.cpuLevel, 0);
  EXPECT_EQ(b.fighter[0], 18) << "fighter 26 in scenario 15";
  EXPECT_EQ(b.fighter[1], 3);
  EXPECT_EQ(b.color[1], 2);
  EXPECT_EQ(b.voice[1], 1);
  EXPECT_EQ(b.life[0], 50);
  EXPECT_EQ(b.finishLife[1], 20);
  EXPECT_EQ(b.boss[1], 1);
  EXPECT_EQ(b.heatRecover[0], 1);
  EXPECT_EQ(b.voiceOff[1], 1);
  EXPECT_EQ(b.shadow[1], 1);
  EXPECT_EQ(b.exSetting[0], 1);

  // Fighter 26 becomes 18 in scenarios 14 to 17. The cases test both edges from each side, and use
  // side 1 where the script above used side 0.
  struct Case {
    int32_t scenario, fighter;
  } cases[] = {{13, 26}, {14, 18}, {17, 18}, {18, 26}};
  for (const Case& c : cases) {
    story->scenario = c.scenario;
    Start("setbtl_char 1 26\n");
    Frame();
    EXPECT_EQ(b.fighter[1], c.fighter) << "scenario " << c.scenario;
  }
}

TEST_F(StoryScene, SkillCountersPerSideUpToSixteen) {
  GAME_GetGameWork().CurrentSide = 1;
  std::string lines = "setbtl_addskillcounter 1 \"Upper\" 30\n";
  // Argument 0 means the current side, here 1. The flags run from 0 to 15, so entry 15 holding
  // flag 15 shows that the order is kept and the sixteenth entry fits.
  for (int i = 0; i < 16; ++i) lines += "setbtl_addskillcounter 0 \"Kick\" " + std::to_string(i) + "\n";
  const uint32_t fatals = VX_FatalReportCount();
  Start(lines);
  Frame();
  const AdvBattleSettings& b = story->battle;
  EXPECT_EQ(b.skillCount[0], 1u) << "argument 1 not 0: the other side";
  EXPECT_STREQ(b.skillName[0][0].text, "Upper");
  EXPECT_EQ(b.skillCount[1], 16u);
  EXPECT_EQ(b.skillFlag[1][15], 15u);
  EXPECT_EQ(VX_FatalReportCount(), fatals) << "the 16th is accepted";
  // Two refused lines but only one more fatal report: the full table raises it, while the bad flag
  // is just logged. Side 0 has room left, so its refusal can only come from the flag.
  Start("setbtl_addskillcounter 0 \"Kick\" 16\nsetbtl_addskillcounter 1 \"Kick\" 1024\n");
  Frame();
  EXPECT_EQ(VX_FatalReportCount(), fatals + 1);
  EXPECT_NE(AssertLog().find("SkillCounter Over!!"), std::string::npos);
  EXPECT_EQ(b.skillCount[1], 16u);
  EXPECT_EQ(b.skillCount[0], 1u) << "a flag outside the store is refused";
  EXPECT_NE(AssertLog().find("Str_setbtl_addskillcounter ignored: flag 1024"), std::string::npos);
}

TEST_F(StoryScene, PackNamesAndTheirLimits) {
  // Names are cut to 31 characters. Slots 4 and -1 lie just outside the valid 0 to 3, and the
  // untouched slots are checked afterwards to show that a refused name lands nowhere else.
  Start("set_cmnpac \"cmn_pack_with_a_name_longer_than_31\"\nset_imagepac \"img\"\nset_sepac \"se\"\n"
        "set_voicepac \"vo\"\nset_fullcgpac \"cg\"\nset_bg \"a2\" \"b2\" 2\nset_bg \"a4\" \"b4\" 4\nset_bg \"m\" \"m\" -1\n"
        "changebg 3\n");
  Frame();
  const AdvPackNames& n = story->packNames;
  EXPECT_EQ(std::string(n.common.text), std::string("cmn_pack_with_a_name_longer_than_31").substr(0, 31));
  EXPECT_STREQ(n.image.text, "img");
  EXPECT_STREQ(n.soundEffects.text, "se");
  EXPECT_STREQ(n.voice.text, "vo");
  EXPECT_STREQ(n.fullPicture.text, "cg");
  EXPECT_STREQ(n.backgroundA[2].text, "a2");
  EXPECT_STREQ(n.backgroundB[2].text, "b2");
  for (int slot : {0, 1, 3}) EXPECT_STREQ(n.backgroundA[slot].text, "NoName") << slot;
  EXPECT_NE(AssertLog().find("Str_set_bg ignored: slot 4"), std::string::npos);
  EXPECT_NE(AssertLog().find("Str_set_bg ignored: slot -1"), std::string::npos);
  EXPECT_EQ(story->bgVariant, 3);

  std::string bgm;
  for (int i = 0; i < 11; ++i) bgm += "add_bgmpac \"bgm" + std::to_string(i) + "\"\n";
  Start(bgm);
  Frame();
  EXPECT_EQ(story->bgmPackCount, 10u);
  EXPECT_STREQ(n.bgm[9].text, "bgm9");
  EXPECT_NE(AssertLog().find("BGM pack \"bgm10\" ignored"), std::string::npos);
  // Only part of the names is dropped: music and backgrounds go back to NoName, while the image
  // pack stays.
  Start("resetscene\n");
  Frame();
  EXPECT_EQ(story->bgmPackCount, 0u);
  EXPECT_STREQ(n.bgm[0].text, "NoName");
  EXPECT_STREQ(n.backgroundA[2].text, "NoName");
  EXPECT_STREQ(n.image.text, "img");
}

TEST_F(StoryScene, SceneCommandsWaitUntilTheNextSceneIsBuilt) {
  GAME_CEventSlot& slot = Start("initscene 0\nextrascene 2\nstaffrollscene\n");
  // Each command finishes in the frame after the keys open, and the next one makes its request in
  // that same frame. With 5 build frames the requests fall in frames 1, 6 and 11 and the block
  // ends in frame 16, which is 3 * 6 - 2.
  EXPECT_EQ(FramesUntilEnded(slot), 3 * (buildFrames + 1) - 2);
  EXPECT_EQ(requests, (std::vector<int32_t>{17, 16, 15, 4})) << "then the main block ends";
  EXPECT_EQ(story->extraStage, 2);
  EXPECT_EQ(story->saveState, 0u) << "no title key: no save question";

  // The keys now open within the very Frame that sees the request, the shortest build possible;
  // the command must still not end before frame 2.
  buildFrames = 1;
  GAME_CEventSlot& quick = Start("initscene 0\n");
  EXPECT_GE(FramesUntilEnded(quick), 2) << "at least one frame of waiting";
}

TEST_F(StoryScene, AScenesTitleKeyAsksTheSaveQuestionUnlessSavingIsOff) {
  Start("initscene \"CH_02\"\n");
  Frame();
  EXPECT_EQ(story->saveState, 1u);
  EXPECT_STREQ(story->saveTitle.text, "CH_02");
  // Both values are overwritten by hand so that leftovers from the first scene cannot pass for the
  // outcome of the second.
  story->saveState = 0;
  story->saveTitle.Assign("STRSAVE_NODATA");
  CSaveDataManager::GetInstance()->savingBlocked = 1;
  Start("initscene \"CH_03\"\n");
  Frame();
  EXPECT_EQ(story->saveState, 0u);
  EXPECT_STREQ(story->saveTitle.text, "STRSAVE_NODATA");
  CSaveDataManager::GetInstance()->savingBlocked = 0;
}

TEST_F(StoryScene, ABattleClearsTheReportAndResetsTheSettingsAfterwards) {
  // A stale report from an earlier battle, which the command has to clear when it makes its
  // request.
  story->battle.battleResult = 1;
  story->battle.finishKind4 = 1;
  GAME_CEventSlot& slot = Start(
      "setbtl_roundnum 3\nbattlescene\nif_btlrep 0\nflag_tmp 1 1\nendif\nif_btlrep 3 \"Finisher\"\nflag_tmp 2 1\n"
      "endif\n");
  Frame();
  EXPECT_EQ(requests, std::vector<int32_t>{11});
  EXPECT_EQ(story->battle.battleResult, 0u);
  EXPECT_EQ(story->battle.finishKind4, 0u);
  EXPECT_STREQ(story->battle.finishAction.text, "Non");
  EXPECT_EQ(story->battle.roundCount, 3) << "the battle reads its settings while the command waits";
  // The battle reports back.
  story->battle.battleResult = 1;
  story->battle.finishAction.Assign("Finisher");
  EXPECT_GT(FramesUntilEnded(slot), 0);
  EXPECT_EQ(story->battle.roundCount, 1) << "set-up starts afresh";
  EXPECT_EQ(story->tmpValues.data[1], 1u);
  EXPECT_EQ(story->tmpValues.data[2], 1u);
}

TEST_F(StoryScene, PortraitPacksRecordTheirSpeakersUpToFifteen) {
  Adv_CAvatarInfo* avatars = Adv_CAvatarInfo::GetInstance();
  ASSERT_EQ(avatars->packCount, 0u) << "a story starts with none";
  // Covers a known alternate, a 0 for none, and codes that match no speaker; the last still takes
  // up a pack entry.
  Start("add_avatarpac \"avatar_pack_with_a_name_longer_than_31\" \"pk\" \"naration\"\n"
        "add_avatarpac \"alone\" \"od\" 0\nadd_avatarpac \"nobody\" \"zz\" \"qq\"\n");
  Frame();
  ASSERT_EQ(avatars->packCount, 3u);
  const AvatarPackRecord* p = avatars->packs;
  EXPECT_EQ(std::string(p[0].packName.text), std::string("avatar_pack_with_a_name_longer_than_31").substr(0, 31));
  EXPECT_EQ(p[0].mainSpeaker, 4);
  EXPECT_EQ(p[0].altCount, 1u);
  EXPECT_EQ(p[0].altSpeakers[0], 39);
  EXPECT_STREQ(p[1].packName.text, "alone");
  EXPECT_EQ(p[1].mainSpeaker, 26);
  EXPECT_EQ(p[1].altCount, 0u) << "0 names no alternate";
  EXPECT_EQ(p[2].mainSpeaker, -1) << "unknown codes are kept as no speaker";
  EXPECT_EQ(p[2].altSpeakers[0], -1);
  EXPECT_STREQ(p[3].packName.text, "Non");

  std::string more;
  // Numbering starts at 3 to follow the three packs above, so each name matches its index: pack14
  // fills the fifteenth and last entry and pack15 is one too many.
  for (int i = 3; i < 16; ++i) more += "add_avatarpac \"pack" + std::to_string(i) + "\" \"dv\" 0\n";
  Start(more);
  Frame();
  EXPECT_EQ(avatars->packCount, 15u);
  EXPECT_STREQ(p[14].packName.text, "pack14");
  EXPECT_NE(AssertLog().find("portrait pack \"pack15\" ignored"), std::string::npos);
  Start("resetscene\n");
  Frame();
  EXPECT_EQ(avatars->packCount, 0u) << "a new scene registers its own";
  EXPECT_STREQ(p[0].packName.text, "Non");
}

}  // namespace
