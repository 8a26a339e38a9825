// The sound page with its players on the manual mixer: packs read from a working folder by
// the file reader, each kind played on its own channel, the music's repeat and stop rules,
// the rows' stepping rules, and the page held while a read is under way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/engine_controllers.h"
#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/task_list.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "game/framework/test/scripted_menu_keys.h"
#include "game/modes/gallery_sound_task.h"
#include "tools/kit/sound_pack.h"

namespace {

using kit::SoundCodec;

void PutSystemSoundSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

void WriteSoundDataFile(const std::string& relative, const kit::Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
  std::ofstream out(relative, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

kit::Bytes SoundTones(const std::string& stem, int count, uint32_t frames) {
  std::vector<kit::ToneEntry> tones;
  for (int i = 0; i < count; ++i) tones.push_back({stem + std::to_string(i), frames, 300.0f + 20.0f * float(i)});
  return kit::WriteSoundPack(tones, SoundCodec::Wave, 1, 16000);
}

class GallerySoundTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_gallery_sound_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    VX_FileRequestQueue::Get()->Create(VX_FileRequestQueue::kRecordCount);
    ASSERT_EQ(files_.Init(VXWin_CFileReader_Thread::Get(), VX_CFileController::kHandleCount), 1);
    tasks.AddTask(&files_, VX_CFileController::kPriority);

    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundStream::Get().StartManual();
    PutSystemSoundSlot(3, SoundTones("se", 6, 400));
    PutSystemSoundSlot(8, SoundTones("sv", 4, 400));
    PutSystemSoundSlot(4, SoundTones("rannyu", 1, 400));
    PutSystemSoundSlot(5, SoundTones("select", 1, 400));
    ASSERT_EQ(GAME_InitSound(&tasks, nullptr, nullptr), 1);

    GAME_CGameWork& work = GAME_GetGameWork();
    work.CurrentSide = 0;
    work.PadOfSide[0] = 0;
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    CSaveDataManager::GetInstance()->ResetAndDefaults();
    Gallery::SetBgmSuspended(false);

    // Two music tracks of a second each (the music channel plays stereo Ogg Vorbis at 44.1 kHz), fighter 2's first voice pack and effect pack.
    WriteSoundDataFile("data/sound/bgm/01_opening.pac", kit::WriteSoundPack({{"opening", 44100, 220.0f}}, SoundCodec::OggVorbis, 2, 44100));
    WriteSoundDataFile("data/sound/bgm/02_title.pac", kit::WriteSoundPack({{"title", 44100, 330.0f}}, SoundCodec::OggVorbis, 2, 44100));
    WriteSoundDataFile("data/sound/voice/vbtl_vs_0.pac", SoundTones("vs_voice", 3, 800));
    WriteSoundDataFile("data/sound/se/sevs.pac", SoundTones("vs_se", 13, 800));

    task.reset(CreateSoundTask());
    ASSERT_NE(task, nullptr);
    task->Activate();
    Frame();
    ASSERT_EQ(task->state, SoundTask::kRun);
  }
  void TearDown() override {
    keys.Hold(0);
    if (task) task.release()->Release();
    VX_SoundStream::Get().StopThread();
    VX_SoundPlayerTable::Get().Destroy();
    VX_SoundBankTable::Get().Clear();
    *GetSoundRouting() = GAME_CSoundRouting();
    tasks.DeleteAll();
    VX_FileRequestQueue::Get()->Reset();
    GAME_GetFileSlotTable()->FreeAll();
    VXDX_CSoundDevice::Get().Release();
    *GetUIExclusiveNameStack() = UIExclusiveNameStack();
    CSaveDataManager::GetInstance()->ResetAndDefaults();
    Gallery::SetBgmSuspended(false);
    ASSERT_EQ(::chdir(previous_), 0);
    std::filesystem::remove_all(root_);
  }

  // One frame: the page, then the file controller and the sound update.
  void Frame() {
    task->Update();
    tasks.Run();
  }
  void Press(uint32_t mask) {
    keys.Hold(mask);
    Frame();
    keys.Hold(0);
    Frame();
  }
  // Decide on the row, then frames until the pack has arrived and the cue started.
  void DecideOn(int32_t row) {
    task->row = row;
    Press(ScriptedMenuKeys::kDecide);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (task->loadState == 1 && std::chrono::steady_clock::now() < limit) {
      Frame();
      std::this_thread::yield();
    }
    ASSERT_EQ(task->loadState, 0) << "the pack never arrived";
    tasks.Run();
  }
  SoundPlayer& Player(SoundPlayer::Kind kind) { return *task->players[kind]; }
  static VX_CSoundPlayerList* Channel(uint32_t entry) {
    uint32_t list = 0;
    return GetSoundRoutingEntry(GetSoundRouting(), &list, entry) ? VX_SoundPlayerTable::Get().GetList(list) : nullptr;
  }
  // The name of what the player's voice plays on its channel, "" when nothing.
  std::string Playing(SoundPlayer::Kind kind, uint32_t entry) {
    const SoundPlayer& p = Player(kind);
    VX_CSoundPlayer* voice = p.voice == SoundPlayer::kNone ? nullptr : Channel(entry)->GetSound(p.voice);
    if (!voice || voice->GetState() == VX_CSoundPlayer::kIdle) return "";
    return voice->GetName()->text;
  }

  VX_CFileCtrlFactory files_;
  VX_TaskList tasks;
  ScriptedMenuKeys keys;
  std::unique_ptr<SoundTask> task;
  std::string root_;
  char previous_[4096] = {};
};

TEST_F(GallerySoundTaskTest, EachRowPlaysItsPackOnItsPlayersChannel) {
  DecideOn(SoundTask::kTrack);
  EXPECT_EQ(Playing(SoundPlayer::kBGM, 12), "opening");
  EXPECT_EQ(task->records[SoundPlayer::kBGM].file, "01_opening.pac");

  task->values[SoundTask::kFighter] = 2;
  task->values[SoundTask::kVoice] = 2;
  DecideOn(SoundTask::kVoice);
  EXPECT_EQ(Playing(SoundPlayer::kCharaVoice, 16), "vs_voice2");
  EXPECT_EQ(task->records[SoundPlayer::kCharaVoice].directory, "sound/voice/");

  task->values[SoundTask::kFighterEffect] = 12;
  DecideOn(SoundTask::kFighterEffect);
  EXPECT_EQ(Playing(SoundPlayer::kCharaSE, 14), "vs_se12");

  task->values[SoundTask::kCommonEffect] = 5;
  DecideOn(SoundTask::kCommonEffect);
  EXPECT_EQ(Playing(SoundPlayer::kCommonSE, 14), "se5");
  EXPECT_EQ(Player(SoundPlayer::kCommonSE).GetCount(), 6) << "the common effect bank's sounds";

  task->values[SoundTask::kCommonVoice] = 3;
  DecideOn(SoundTask::kCommonVoice);
  EXPECT_EQ(Playing(SoundPlayer::kCommonVoice, 15), "sv3");
}

TEST_F(GallerySoundTaskTest, APackHeldIsNotReadAgainAndAMissingOnePlaysNothing) {
  task->values[SoundTask::kFighter] = 2;
  DecideOn(SoundTask::kVoice);
  EXPECT_EQ(Playing(SoundPlayer::kCharaVoice, 16), "vs_voice0");
  // The same pack again: no read, the cue starts in the frame of the press.
  task->values[SoundTask::kVoice] = 1;
  keys.Hold(ScriptedMenuKeys::kDecide);
  task->Update();
  EXPECT_EQ(task->loadState, 0);
  EXPECT_EQ(task->records[SoundPlayer::kCharaVoice].fileRequest, GalleryPackRecord::kNoRequest);
  keys.Hold(0);
  tasks.Run();
  EXPECT_EQ(Playing(SoundPlayer::kCharaVoice, 16), "vs_voice1");

  // English voices were never written: nothing is read and nothing plays.
  task->values[SoundTask::kLanguage] = 1;
  DecideOn(SoundTask::kVoice);
  EXPECT_EQ(task->records[SoundPlayer::kCharaVoice].directory, "sound/voice_eng/");
  EXPECT_EQ(Playing(SoundPlayer::kCharaVoice, 16), "");
  EXPECT_TRUE(task->CanLeave());
}

TEST_F(GallerySoundTaskTest, ThePageCannotBeLeftWhileAPackIsRead) {
  task->row = SoundTask::kTrack;
  keys.Hold(ScriptedMenuKeys::kDecide);
  task->Update();  // the read is queued; the file controller has not run
  keys.Hold(0);
  EXPECT_EQ(task->loadState, 1);
  EXPECT_FALSE(task->CanLeave());
  task->Draw();
  EXPECT_EQ(task->waitAlpha, 1.0f) << "the wait screen covers the read";
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (task->loadState == 1 && std::chrono::steady_clock::now() < limit) Frame();
  EXPECT_TRUE(task->CanLeave());
  EXPECT_EQ(task->waitFrames, 0);
}

TEST_F(GallerySoundTaskTest, RepeatOffRestartsTheTrackAndRepeatOneStopsIt) {
  // Off: a playing track never counts as playing, so decide starts it again.
  DecideOn(SoundTask::kTrack);
  ASSERT_EQ(Playing(SoundPlayer::kBGM, 12), "opening");
  EXPECT_FALSE(Player(SoundPlayer::kBGM).IsPlaying());
  keys.Hold(ScriptedMenuKeys::kDecide);
  task->Update();
  keys.Hold(0);
  EXPECT_EQ(Channel(12)->GetSound(Player(SoundPlayer::kBGM).voice)->GetState(), VX_CSoundPlayer::kStartRequested);
  tasks.Run();

  // One: row 1 hands the setting to the player at once, so the track now counts as
  // playing and decide stops it.
  task->row = SoundTask::kRepeat;
  Press(ScriptedMenuKeys::kRight);
  EXPECT_EQ(task->values[SoundTask::kRepeat], 1);
  task->row = SoundTask::kTrack;
  Frame();
  EXPECT_TRUE(Player(SoundPlayer::kBGM).IsPlaying());
  EXPECT_STREQ(GetControlTipsLine()->text.text, "GS_ControlTips00Stop");
  EXPECT_STREQ(GetHelpLine()->text.text, "GS_TextTips00Stop");
  Press(ScriptedMenuKeys::kDecide);
  EXPECT_FALSE(Player(SoundPlayer::kBGM).IsPlaying());
  EXPECT_EQ(Playing(SoundPlayer::kBGM, 12), "");
  EXPECT_EQ(static_cast<BGMPlayer&>(Player(SoundPlayer::kBGM)).repeat, 0) << "stopping clears the player's setting";
  EXPECT_EQ(task->values[SoundTask::kRepeat], 1) << "while the row still shows One";
  EXPECT_STREQ(GetControlTipsLine()->text.text, "GS_ControlTips00");
  EXPECT_STREQ(GetHelpLine()->text.text, "GS_BGM01");
  DecideOn(SoundTask::kTrack);
  EXPECT_EQ(static_cast<BGMPlayer&>(Player(SoundPlayer::kBGM)).repeat, 1) << "the next request takes the row's value";
  EXPECT_TRUE(Player(SoundPlayer::kBGM).IsPlaying());
}

TEST_F(GallerySoundTaskTest, TheMusicStartsAgainWhenItEndsOnlyWithRepeatOne) {
  for (int32_t repeat : {0, 1}) {
    SCOPED_TRACE(repeat);
    task->values[SoundTask::kRepeat] = repeat;
    DecideOn(SoundTask::kTrack);
    BGMPlayer& bgm = static_cast<BGMPlayer&>(Player(SoundPlayer::kBGM));
    ASSERT_NE(bgm.voice, SoundPlayer::kNone);
    VX_CSoundPlayer* voice = Channel(12)->GetSound(bgm.voice);
    voice->Stop();  // the track has come to its end
    Frame();
    if (repeat) {
      EXPECT_NE(bgm.voice, SoundPlayer::kNone);
      EXPECT_EQ(Playing(SoundPlayer::kBGM, 12), "opening");
    } else {
      EXPECT_EQ(bgm.voice, SoundPlayer::kNone) << "forgotten";
    }
  }
  // While the scene holds the music back, an ended track is neither repeated nor forgotten.
  BGMPlayer& bgm = static_cast<BGMPlayer&>(Player(SoundPlayer::kBGM));
  Gallery::SetBgmSuspended(true);
  EXPECT_FALSE(bgm.IsPlaying());
  Channel(12)->GetSound(bgm.voice)->Stop();
  Frame();
  EXPECT_EQ(Playing(SoundPlayer::kBGM, 12), "");
  EXPECT_NE(bgm.voice, SoundPlayer::kNone);
}

TEST_F(GallerySoundTaskTest, RowsStepByTheirRules) {
  // The music: the first listed track shows "00", hidden tracks are passed, and the list
  // wraps at both ends.
  char text[48];
  task->ValueText(SoundTask::kTrack, text, sizeof text);
  EXPECT_STREQ(text, "00");
  struct Step {
    int32_t from, delta, to;
  } const steps[] = {{31, 1, 38}, {38, -1, 31}, {38, 1, 43}, {84, 1, 0}, {0, -1, 84}, {61, 1, 66}};
  for (const Step& s : steps) {
    task->values[SoundTask::kTrack] = s.from;
    task->StepValue(SoundTask::kTrack, s.delta);
    EXPECT_EQ(task->values[SoundTask::kTrack], s.to) << s.from << " " << s.delta;
  }
  task->values[SoundTask::kTrack] = 38;
  task->ValueText(SoundTask::kTrack, text, sizeof text);
  EXPECT_STREQ(text, "32");
  task->StepValue(SoundTask::kTrack, 5);
  EXPECT_EQ(task->values[SoundTask::kTrack], 43) << "a step is one, whatever is asked";
  EXPECT_EQ(task->rightFlash[SoundTask::kTrack], 1.0f);
  task->StepValue(SoundTask::kTrack, -1);
  EXPECT_EQ(task->leftFlash[SoundTask::kTrack], 1.0f);

  // Another fighter resets voice type, voice number and effect number.
  task->values[SoundTask::kVoiceType] = 4;
  task->values[SoundTask::kVoice] = 3;
  task->values[SoundTask::kFighterEffect] = 2;
  task->StepValue(SoundTask::kFighter, 1);
  EXPECT_EQ(task->values[SoundTask::kFighter], 1);
  for (int32_t r : {SoundTask::kVoiceType, SoundTask::kVoice, SoundTask::kFighterEffect}) EXPECT_EQ(task->values[r], 0);
  task->StepValue(SoundTask::kFighter, -1);
  task->StepValue(SoundTask::kFighter, -1);
  EXPECT_EQ(task->values[SoundTask::kFighter], 18) << "wraps";

  // Fighter 0's voice types: A, B, then the first opponent it has voices against.
  task->values[SoundTask::kFighter] = 0;
  task->values[SoundTask::kVoiceType] = 1;
  task->values[SoundTask::kVoice] = 5;
  task->StepValue(SoundTask::kVoiceType, 1);
  EXPECT_EQ(task->values[SoundTask::kVoiceType], 4);
  EXPECT_EQ(task->values[SoundTask::kVoice], 0);
  task->values[SoundTask::kVoiceType] = 0;
  task->StepValue(SoundTask::kVoiceType, -1);
  EXPECT_EQ(task->values[SoundTask::kVoiceType], 20);
  task->values[SoundTask::kVoice] = 4;
  task->StepValue(SoundTask::kLanguage, 1);
  EXPECT_EQ(task->values[SoundTask::kLanguage], 1);
  EXPECT_EQ(task->values[SoundTask::kVoiceType], 0);
  EXPECT_EQ(task->values[SoundTask::kVoice], 0);
  task->values[SoundTask::kVoice] = 106;
  task->StepValue(SoundTask::kVoice, 1);
  EXPECT_EQ(task->values[SoundTask::kVoice], 0) << "fighter 0's type A has 107 voices";

  // A fighter without sound effects: the row shows "-", does not step and plays nothing.
  GAME_CSystemSettings* settings = GAME_GetCurrentSystemSettings();
  const int32_t kept = settings->PersonalSENum[0];
  settings->PersonalSENum[0] = 0;
  task->values[SoundTask::kFighter] = 15;
  task->StepValue(SoundTask::kFighterEffect, 1);
  EXPECT_EQ(task->values[SoundTask::kFighterEffect], 0);
  task->ValueText(SoundTask::kFighterEffect, text, sizeof text);
  EXPECT_STREQ(text, "-");
  task->row = SoundTask::kFighterEffect;
  Press(ScriptedMenuKeys::kDecide);
  EXPECT_EQ(task->loadState, 0);
  EXPECT_EQ(task->records[SoundPlayer::kCharaSE].file, "");
  settings->PersonalSENum[0] = kept;

  // Rows wrap within nine rows; the interview row makes ten.
  task->row = 0;
  Press(ScriptedMenuKeys::kUp);
  EXPECT_EQ(task->row, 8);
  task->secretRow = 1;
  Press(ScriptedMenuKeys::kDown);
  EXPECT_EQ(task->row, 9);
  Press(ScriptedMenuKeys::kDown);
  EXPECT_EQ(task->row, 0);
}

}  // namespace
