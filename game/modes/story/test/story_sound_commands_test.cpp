// Story scripts fading the screen, playing sounds and voices, starting movies and
// unlocking gallery items and awards, against the values the commands' rules give.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/pac_archive.h"
#include "engine/core/task_list.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/achievement_queue.h"
#include "game/framework/fade_controller.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/speaker_codes.h"
#include "game/modes/story/story_script.h"
#include "game/modes/story/test/story_sound_fixture.h"
#include "tools/kit/event_script.h"
#include "tools/kit/lip_file.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"

namespace {

// Runs short story scripts against the story singleton. The singleton outlives each test, so the
// tear-down stops the events, closes the story and puts the scenario back to 0.
class StoryCues : public ::testing::Test {
 protected:
  void SetUp() override {
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    // Movie commands clear this and wait for it to return, so each test begins with it set.
    story->inputEnabled = 1;
  }
  void TearDown() override {
    engine.StopAll();
    story->Close();
    story->scenario = 0;
  }
  // Wraps the lines in a mainhead event, compiles and starts it, but steps no frame, so a test can
  // still change state before the first command runs. Each call overwrites bytes, which the engine
  // was handed for the previous script, so let one event finish before starting the next.
  GAME_CEventSlot& Start(const std::string& source) {
    std::string error;
    EXPECT_TRUE(kit::CompileEventScript("mainhead\n" + source + "mainend\n", kit::EventSet::kStory, &bytes, &error))
        << error;
    EXPECT_EQ(engine.AttachScript(bytes.data(), bytes.size()), 1);
    return *engine.GetEvent(engine.StartEvent("mainhead", 1));
  }
  // Frames until the event ends, at most 200.
  int Frames(GAME_CEventSlot& slot) {
    // The count starts at 1: an event that ends on its first step gives 1, and a wait of 30 frames
    // gives 31. An event still running after 200 steps gives -1.
    for (int frame = 1; frame <= 200; ++frame) {
      engine.StepAll();
      if (slot.ended) return frame;
    }
    return -1;
  }

  kit::Bytes bytes;
  GAME_CStoryScript engine;
  GAME_CAdvModeInfo* story = nullptr;
};

TEST_F(StoryCues, FadeFramesDefaultTo30AndFadeInResetsThem) {
  // A frame count of 0 is stored as 0, yet the fade-out waits the default 30 frames.
  GAME_CEventSlot& out = Start("set_fadeframe 0\nset_fadetype 1\nfadeout\n");
  EXPECT_EQ(Frames(out), 31) << "the fade-out waits 30 frames, then the event ends";
  EXPECT_EQ(story->fadeFrames, 0) << "the fade-out keeps the frames and type";
  EXPECT_EQ(story->fadeType, 1);
  // Type 1 is still in force from the fade-out when this script starts, so the reset checked below
  // is the work of fadein. Its own 12 frames are used before they go back to 30.
  GAME_CEventSlot& in = Start("set_fadeframe 12\nfadein\n");
  EXPECT_EQ(Frames(in), 13);
  EXPECT_EQ(story->fadeFrames, 30);
  EXPECT_EQ(story->fadeType, 0);
}

// moviestart leaves a scene request and a pending mark, then holds the event while input is off.
// The test stands in for the scenes by setting inputEnabled itself.
TEST_F(StoryCues, MoviesRequestTheMovieSceneAndMarkTheirGalleryItems) {
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  GAME_CEventSlot& slot = Start("moviestart \"ks15story03\"\n");
  engine.StepAll();
  EXPECT_EQ(story->sceneRequest, 17);
  EXPECT_EQ(story->moviePending, 1u);
  EXPECT_EQ(story->inputEnabled, 0u);
  EXPECT_STREQ(story->movieName.text, "ks15story03");
  EXPECT_EQ(story->movieTextPos.y, 384.0f);
  // The movie's number is added to 364, so ks15story03 marks item 367.
  EXPECT_EQ(save->IsSeen(367), 1);
  engine.StepAll();
  EXPECT_FALSE(slot.ended) << "it waits for the scene after the movie";
  // Giving input back is what the event waits for, so it ends on the very next step.
  story->inputEnabled = 1;
  EXPECT_EQ(Frames(slot), 1);

  const int seenBefore = save->IsSeen(364 + 13) + save->IsSeen(377 + 5);
  GAME_CEventSlot& other = Start("moviestart \"ks15story13\"\nmoviestart \"ksvlstory5\"\n");
  story->inputEnabled = 1;
  Frames(other);
  EXPECT_EQ(save->IsSeen(377) + save->IsSeen(364 + 13) + save->IsSeen(377 + 5), seenBefore + 0)
      << "names outside the table unlock nothing";
  GAME_CEventSlot& finish = Start("moviestop\nwait_moviefinish\n");
  // Set after Start but before the first step, so that moviestop has a pending movie to clear.
  // Input goes off as well, and wait_moviefinish holds until it is back.
  story->moviePending = 1;
  engine.StepAll();
  EXPECT_EQ(story->moviePending, 0u);
  EXPECT_EQ(story->inputEnabled, 0u);
  story->inputEnabled = 1;
  // Frames gives -1 for an event that does not end, so a result above 0 is enough to show that the
  // wait was released.
  EXPECT_GT(Frames(finish), 0);
}

TEST_F(StoryCues, AvatarAwardsNeedEveryMainStory) {
  AchievementManager* awards = GetAchievementManager();
  const uint32_t* unlocks = awards->GetScriptUnlocks();
  // Searches the whole unlock array, so the test does not depend on the position an award is
  // stored at. The pointer is fetched once and read again after later scripts.
  auto has = [&](uint32_t award) {
    for (int i = 0; i < AchievementManager::kScriptUnlocks; ++i)
      if (unlocks[i] == award) return true;
    return false;
  };
  // Flags 350 to 363 belong to main scenarios 0 to 13. They are cleared by hand so that the check
  // for scenario 20, which lies outside that range, starts from a known state.
  for (int32_t s = 0; s < 14; ++s) story->commonFlags.data[350 + s] = 0;
  story->scenario = 20;
  Frames(Start("open_avatarawards 1\n"));
  for (int32_t s = 0; s < 14; ++s) EXPECT_EQ(story->commonFlags.data[350 + s], 0) << "scenario 20 sets no flag";
  const bool hadThree = has(3);
  // The loop stops at scenario 12 and leaves flag 363 unset. The command run as scenario 13 sets
  // 350 + 13 = 363 itself and so completes the set that award 3 needs.
  for (int32_t s = 0; s < 13; ++s) story->commonFlags.data[350 + s] = 1;
  story->scenario = 13;
  Frames(Start("open_avatarawards 1\nopen_avatarawards 0\nopen_avatarawards 5\n"));
  EXPECT_EQ(story->commonFlags.data[363], 1);
  EXPECT_TRUE(has(3)) << "350 to 363 all set gives award 3";
  EXPECT_TRUE(has(2));
  (void)hadThree;
  Frames(Start("open_spcg 3\n"));
  EXPECT_EQ(CSaveDataManager::GetInstance()->IsSeen(209), 1);
}

// Sounds on the manual mixer: a story effect bank in routing entry 11, voices in 10.
class StoryCueSounds : public StoryCues {
 protected:
  // The base set-up comes first, then the sound start-up, and the effect list last, since it is
  // created in the routing that the start-up prepares.
  void SetUp() override {
    StoryCues::SetUp();
    voices = kit::WriteSoundPack({{"v1.wav", 4410, 300}, {"v2.wav", 4410, 300}}, kit::SoundCodec::Wave, 1, 44100);
    StartTestSound(&tasks, voices);
    effects = kit::WriteSoundPack({{"hum.wav", 4410, 200}}, kit::SoundCodec::Wave, 1, 44100);
    const VX_PacArchive pack(effects.data(), effects.size());
    ASSERT_EQ(CreateSoundList(11, &pack, 1, 0), 1);
  }
  // Undoes the set-up in reverse: the sound stops before the story closes, and both happen while
  // the pack bytes still exist.
  void TearDown() override {
    StopTestSound();
    StoryCues::TearDown();
  }
  // Goes from routing entry to list number to player list, and gives null when the entry cannot be
  // read.
  VX_CSoundPlayerList* Players(uint32_t entry) {
    uint32_t list = 0;
    if (!GetSoundRoutingEntry(GetSoundRouting(), &list, entry)) return nullptr;
    return VX_SoundPlayerTable::Get().GetList(list);
  }
  // The play flags a run of the lines stores in the players of a routing entry's list.
  std::vector<uint32_t> PlayFlags(uint32_t entry, const std::string& source) {
    constexpr uint32_t kUntouched = 0x80000000;  // no flag the player reads
    VX_CSoundPlayerList* players = Players(entry);
    // Each player is marked before the run, so a player whose flags were set to 0 can be told from
    // one that was not played.
    for (uint32_t i = 0; players && i < players->GetCount(); ++i) players->GetSound(i)->SetPlayFlags(kUntouched);
    Frames(Start(source));
    std::vector<uint32_t> flags;
    for (uint32_t i = 0; players && i < players->GetCount(); ++i)
      if (players->GetSound(i)->GetPlayFlags() != kUntouched) flags.push_back(players->GetSound(i)->GetPlayFlags());
    return flags;
  }
  VX_TaskList tasks;
  // Members and not locals of SetUp, because the packs must live as long as the sound lists made
  // from them.
  kit::Bytes voices, effects;
};

TEST_F(StoryCueSounds, PlayModesGiveThePlayFlags) {
  struct Case {
    int mode;
    uint32_t flags;
  };
  // Modes 1 and 2 give flags 2 and 4; modes 0 and 3 both give 0.
  for (const Case& c : {Case{1, 2}, Case{2, 4}, Case{0, 0}, Case{3, 0}}) {
    const std::vector<uint32_t> flags = PlayFlags(22, "bgse \"hum\" " + std::to_string(c.mode) + "\n");
    ASSERT_EQ(flags.size(), 1u) << "mode " << c.mode;
    EXPECT_EQ(flags[0], c.flags) << "mode " << c.mode;
  }
}

TEST_F(StoryCueSounds, ASwitchedOffVoiceLeavesTheChannelsVoice) {
  const kit::Bytes lips = kit::WritePac({{"v1.lip", kit::WriteLip({1, 0})}});
  story->LoadLipPack(lips.data(), lips.size());
  CSaveDataManager::GetInstance()->SetColorDefaults(-1);
  // The numbers after the name are the channel and the speaker: channel 2, speaker 5.
  Frames(Start("voice \"v1\" 2 5\n"));
  EXPECT_EQ(story->voiceSpeaker[2], 5);
  EXPECT_EQ(story->voiceLip[2], story->FindLipIndex("v1.lip"));
  // Every speaker's voice switched off.
  CSaveDataBlock* save = CSaveDataManager::GetSaveData();
  std::vector<uint32_t> kept;
  // The save data is shared with other tests, so the 28 switch words, four bytes apart, are kept
  // and put back.
  for (uint32_t w = 0; w < 28; ++w) kept.push_back(save->GetU32(kSaveSpeakerVoiceSwitches + 4 * w));
  for (uint32_t w = 0; w < 28; ++w) save->SetU32(kSaveSpeakerVoiceSwitches + 4 * w, 0);
  // Confirms that the cleared words really switch speaker 6 off, without which the next script
  // would prove nothing.
  ASSERT_EQ(IsSpeakerVoiceOn(6), 0);
  Frames(Start("voice \"v2\" 2 6\n"));
  for (uint32_t w = 0; w < 28; ++w) save->SetU32(kSaveSpeakerVoiceSwitches + 4 * w, kept[w]);
  // The switches are back on by now, so it is the channel number 9 that gets this voice refused.
  Frames(Start("voice \"v2\" 9 5\n"));
  EXPECT_EQ(story->voiceSpeaker[2], 5) << "speaker 6's voice is switched off; channel 9 is none";
  EXPECT_EQ(story->voiceLip[2], story->FindLipIndex("v1.lip"));
  Frames(Start("voice \"v2\" 2 5\n"));
  // A voice that is accepted replaces the channel's lip even when it has none of its own, so v1's
  // mouth movement does not run on under v2.
  EXPECT_EQ(story->voiceLip[2], -1) << "v2 has no lip file";
}

}  // namespace
