// Story voices: file names by key, case variant and line; the variant the lip files choose;
// skipping and switched-off speakers; lip packs whose files do not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/fatal_error.h"
#include "engine/core/task_list.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/test/assert_log.h"
#include "game/modes/story/test/story_sound_fixture.h"
#include "tools/kit/lip_file.h"
#include "tools/kit/pac.h"
#include "tools/kit/sound_pack.h"

namespace {

using story_test::AssertLog;

TEST(StoryVoiceNames, KeysVariantsAndLines) {
  struct Case {
    std::string key;
    uint32_t variant, line;
    std::string voice, lip;
  };
  const std::string forty = "ev01_" + std::string(35, 'x');
  const std::string twentyEight = "Ev01_" + std::string(23, 'y');
  const Case cases[] = {
      {"Ev01_A", 0, 0, "Ev01_A.wav", "Ev01_A.lip"},
      {"Ev01_A", 0, 2, "Ev01_A_C2.wav", "Ev01_A_C2.lip"},
      {"Ev01_A", 1, 1, "ev01_a_C1.wav", "ev01_a_C1.lip"},
      {"Ev01_A", 2, 3, "EV01_A_c3.wav", "EV01_A_c3.lip"},
      {forty, 0, 0, forty.substr(0, 28) + ".wav", forty.substr(0, 28) + ".lip"},
      {twentyEight, 0, 2, twentyEight + "_C2.wav", twentyEight + "_C2.lip"},  // keeps its suffix
  };
  for (const Case& c : cases) {
    char voice[kVoiceNameBytes], lip[kVoiceNameBytes];
    MakeVoiceFileName(voice, c.key.c_str(), c.variant, c.line);
    MakeLipFileName(lip, c.key.c_str(), c.variant, c.line);
    EXPECT_EQ(voice, c.voice);
    EXPECT_EQ(lip, c.lip);
  }
}

class StoryVoice : public ::testing::Test {
 protected:
  void SetUp() override {
    VX_ResetErrorLog();
    story = GAME_CAdvModeInfo::GetInstance();
    story->InitStory();
    story->message.Reset();
    pack = kit::WritePac({{"ab_C1.lip", kit::WriteLip({0, 1, 0, 0, 1})},
                          {"CD_c1.lip", kit::WriteLip({1})},
                          {"cd.lip", kit::WriteLip({1, 1})},
                          {"bad.lip", kit::WriteLipClaiming({1, 1}, 3)}});
  }
  void TearDown() override {
    story->EndScene();
    story->Close();
  }
  // A message of the key on the page, at voice line `line`.
  void Speak(const char* key, uint32_t line, int32_t speaker) {
    std::snprintf(story->message.key, sizeof story->message.key, "%s", key);
    story->message.voiceLine = line;
    story->message.speaker = speaker;
  }
  GAME_CAdvModeInfo* story = nullptr;
  kit::Bytes pack;
};

TEST_F(StoryVoice, LipFilesChooseTheVariantAndAFileThatDoesNotFitIsRefused) {
  EXPECT_EQ(story->LoadLipPack(pack.data(), pack.size()), 3u);
  EXPECT_EQ(story->FindLipIndex("bad.lip"), -1) << "3 frames claimed, 2 there";
  EXPECT_NE(AssertLog().find("bad.lip"), std::string::npos);
  EXPECT_EQ(story->FindLipIndex(nullptr), -1);

  // Only the upper-case lip file exists for line 1 of "cd": the voice is "CD_c1.wav".
  Speak("cd", 1, 7);
  EXPECT_EQ(story->PlayMessageVoice(1, 1), 0) << "no voice bank: silent";
  EXPECT_NE(AssertLog().find("\"CD_c1.wav\""), std::string::npos) << AssertLog();
  EXPECT_EQ(story->voiceSpeaker[0], -1) << "a voice that did not sound keeps channel 0 as it was";
  EXPECT_EQ(story->message.voiceLine, 2u);

  // A speaker whose voice is switched off still moves the mouth.
  Speak("Ab", 1, 5);
  EXPECT_EQ(story->PlayMessageVoice(0, 1), 1);
  EXPECT_EQ(story->voiceLip[0], story->FindLipIndex("ab_C1.lip")) << "the lower-case variant";
  EXPECT_EQ(story->voiceSpeaker[0], 5);
  EXPECT_EQ(story->GetVoiceLipIndex(5), story->voiceLip[0]);
  EXPECT_EQ(story->GetVoiceLipIndex(6), -1);
  EXPECT_EQ(story->lipData.FrameByte(story->voiceLip[0], 1), 1);
  EXPECT_EQ(story->lipData.FrameByte(story->voiceLip[0], 5), 0) << "past the file's end";

  // Skipping: silent, channel 0 keeps the last voiced message's lip, the clock restarts.
  story->message.skipMode = 1;
  story->message.voiceFrame = 40;
  Speak("cd", 0, 9);
  EXPECT_EQ(story->PlayMessageVoice(1, 1), 0);
  EXPECT_EQ(story->voiceSpeaker[0], 5);
  EXPECT_EQ(story->message.voiceFrame, 0u);

  // Without lip sync the channel is cleared.
  Speak("cd", 0, 9);
  story->PlayMessageVoice(0, 0);
  EXPECT_EQ(story->voiceLip[0], -1);
  EXPECT_EQ(story->voiceSpeaker[0], 0);
  story->EndScene();
  EXPECT_EQ(story->FindLipIndex("cd.lip"), -1) << "lip data ends with the scene";
}

// The voice channels play Ogg Vorbis at 44,100 frames a second: one second and half a
// second are 60 and 30 frames.
class StoryVoicePlaying : public StoryVoice {
 protected:
  void SetUp() override {
    StoryVoice::SetUp();
    voices = kit::WriteSoundPack({{"Ev01.wav", 44100, 300}, {"Ev01_C1.wav", 22050, 400}},
                                 kit::SoundCodec::OggVorbis, 1, 44100);
    StartTestSound(&tasks, voices);
  }
  void TearDown() override {
    StopTestSound();
    StoryVoice::TearDown();
  }
  VX_TaskList tasks;
  kit::Bytes voices;
};

TEST_F(StoryVoicePlaying, TheLongestLineOfAPageSetsTheVoiceLength) {
  story->message.voiceLength = 0;
  Speak("Ev01", 0, 3);
  EXPECT_NE(story->PlayMessageVoice(1, 1), 0);
  EXPECT_EQ(story->message.voiceLength, 60);
  EXPECT_EQ(story->voiceSpeaker[0], 3);
  EXPECT_EQ(story->voiceLip[0], -1) << "no lip file: the mouth stays shut";
  EXPECT_NE(story->PlayMessageVoice(1, 1), 0) << "line 1";
  EXPECT_EQ(story->message.voiceLength, 60) << "a shorter line keeps the longest";
  EXPECT_EQ(story->PlayMessageVoice(1, 1), 0) << "there is no line 2";
  story->StopVoices();
  EXPECT_EQ(story->message.voiceLength, 0);
}

}  // namespace
