// The fighter's voices and the voice commands: files chosen by opponent and voice set,
// lengths from hand-written WAVE headers, repeat windows, weighted and paired choices
// with their generator draws, common-voice variants in order, the knock-out silence and
// a story battle's voice off.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/test/object_fixture.h"
#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_player_list.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_cues.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A RIFF WAVE file of silent 16-bit PCM, laid out by hand: the "fmt " chunk (format tag
// 1, channels, rate, bytes per second, block align, bits) and the "data" chunk.
Bytes HandWave(uint32_t samples, uint32_t rate, uint16_t channels = 1) {
  // Two bytes for each 16-bit sample times the channels, so stereo gives 4. With 22050 stereo
  // samples the data chunk is 22050 * 4 = 88200 bytes.
  const uint32_t blockAlign = 2u * channels;
  const uint32_t dataBytes = samples * blockAlign;
  // The 44 header bytes and the samples start as zeros. Only the header is written below, so the
  // samples stay silent.
  Bytes b(44 + dataBytes, 0);
  // Writes the low `bytes` bytes of v, lowest first, because WAVE header fields are little-endian.
  // The width must match the field: 2 for the format tag, channels, block align and bits, 4 for
  // the others.
  auto put = [&b](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  auto tag = [&b](size_t at, const char* t) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(t[i]);
  };
  tag(0, "RIFF");
  // The RIFF size leaves out the 8 bytes of the tag and of this field itself: 44 + dataBytes - 8 =
  // 36 + dataBytes.
  put(4, 36 + dataBytes, 4);
  tag(8, "WAVE");
  tag(12, "fmt ");
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, channels, 2);
  put(24, rate, 4);
  put(28, rate * blockAlign, 4);
  put(32, blockAlign, 2);
  put(34, 16, 2);
  tag(36, "data");
  put(40, dataBytes, 4);
  return b;
}

// A file of `frames` 60ths of a second at 6000 Hz (100 samples a frame).
Bytes FramesLong(uint32_t frames) { return HandWave(frames * 100, 6000); }

OBJ_String16 Name16(const char* text) {
  OBJ_String16 n;
  n.Assign(text);
  return n;
}

// Fighter 0 ("vs") does the speaking and fighter 1 ("pk") is its opponent, whose code takes part
// in choosing the file. A test that checks lengths first fills side 0's bank through VoiceBank.
// The others check only names, windows and cool-downs, which are set without a file too.
class VoiceTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    manager->sequence.phase = BATTLE_CSequence::kFight;
    a = Fighter(0);
    d = Fighter(1);
    for (OBJ_CCharBase* f : {a, d}) {
      f->MatchInit(0);
      f->maxHealth = f->health = 10000;
    }
    a->charCode.Assign("vs");
    d->charCode.Assign("pk");
    AssignObjectRef(a->opponent, d);
    AssignObjectRef(d->opponent, a);
    VX_SoundBankTable::Get().Create(4);
  }
  // The bank table, the routing, the battle slot and the rule flags outlive a test, so what a test
  // changed in them is put back here. The banks go while data_ still exists, because their sounds
  // point into it. The base tear-down comes last, after the last use of manager.
  void TearDown() override {
    VX_SoundBankTable::Get().Clear();
    *GetSoundRouting() = GAME_CSoundRouting();
    GAME_GetGameWork().BattleSlot[0] = GAME_CBattleSlot();
    manager->ruleFlags = 0;
    ObjectTest::TearDown();
  }

  // Side 0's voice bank (routing entry 5) holding the files given.
  void VoiceBank(const std::vector<std::pair<std::string, Bytes>>& files) {
    VX_SoundBankTable& banks = VX_SoundBankTable::Get();
    VX_CSoundListFactory lists;
    uint32_t index = 0;
    // A failed ASSERT in this helper returns from the helper only, and the calling test goes on
    // without a full bank.
    ASSERT_EQ(banks.Add(&lists, &index), 1);
    VX_CSoundList* bank = banks.Get(index);
    bank->Reserve(uint32_t(files.size()));
    VX_CSoundFactory sounds;
    for (const auto& [name, bytes] : files) {
      // The sound gets a bare pointer and a size, so the bytes have to live as long as the bank.
      // The deque keeps earlier elements in place while later files are added.
      data_.push_back(bytes);
      uint32_t at = 0;
      bank->AddSound(&sounds, name.c_str(), &at);
      bank->GetSound(at)->data = data_.back().data();
      bank->GetSound(at)->size = uint32_t(data_.back().size());
    }
    ASSERT_EQ(SetSoundRoutingEntry(GetSoundRouting(), &index, 5), 1);
  }
  // Generator 1's next number, leaving the generator as it was.
  static uint32_t PeekDraw() {
    // The whole generator state is copied, one number is drawn and the copy is put back. A test
    // can then compare its own later draw with this number to see whether the code between them
    // drew.
    const VX_MTRandom saved = VX_Random::GetTable()[1];
    const uint32_t r = VX_Random::Next(1);
    VX_Random::GetTable()[1] = saved;
    return r;
  }
  // Steps the fighter's per-frame voice rules n times: the object step's slots and
  // channels, then the frame state's windows and cool-downs.
  void Frames(OBJ_CCharBase* f, int n) {
    for (int i = 0; i < n; ++i) {
      f->Execute();
      f->StepVoiceChannels();
    }
  }

  OBJ_CCharBase* a = nullptr;
  OBJ_CCharBase* d = nullptr;
  // Owns the bytes of the files that VoiceBank hands out by pointer.
  std::deque<Bytes> data_;
};

TEST_F(VoiceTest, LengthsComeFromTheWaveHeaderRoundedUpToWholeFrames) {
  // Frames are samples * 60 / rate, rounded up. 8001 samples at 8000 Hz are 60.0075 frames and
  // count as 61, and a single sample at 44100 Hz still counts as 1. The stereo case has 22050
  // samples per channel, half a second, so 30 frames: the channels must not double the length.
  struct Case {
    uint32_t samples, rate;
    uint16_t channels;
    int32_t frames;
  } cases[] = {{8000, 8000, 1, 60}, {8001, 8000, 1, 61}, {1, 44100, 1, 1}, {0, 8000, 1, 0}, {22050, 44100, 2, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    const Bytes wav = HandWave(c.samples, c.rate, c.channels);
    VX_CSound sound;
    sound.data = wav.data();
    sound.size = uint32_t(wav.size());
    EXPECT_EQ(GetSoundLengthFrames(&sound), c.frames);
  }
  // 64 bytes are more than the 44 of a full header, so the 0 comes from the content and not from a
  // short file.
  const Bytes notWave(64, 'x');
  VX_CSound sound;
  sound.data = notWave.data();
  sound.size = uint32_t(notWave.size());
  EXPECT_EQ(GetSoundLengthFrames(&sound), 0);
  EXPECT_EQ(GetSoundLengthFrames(nullptr), 0);
}

TEST_F(VoiceTest, TheOpponentFileWinsOverTheVoiceSetFile) {
  // Each file has its own length, so voiceFrames tells which one was chosen. Against "pk", "hello"
  // takes hellopk.wav (12) although helloa.wav exists. "bye" has no file for "pk" and falls to the
  // set's byeb.wav (5). Against "zz", "hello" falls to hellob.wav (9), and not to helloa.wav (7),
  // since the set is "b" by then.
  VoiceBank({{"hellopk.wav", FramesLong(12)}, {"helloa.wav", FramesLong(7)}, {"hellob.wav", FramesLong(9)},
             {"byeb.wav", FramesLong(5)}});
  a->PlayVoice(Name16("hello"), 0, 0, 1);
  EXPECT_EQ(a->voiceChannels[0].voiceFrames, 12);
  GAME_GetGameWork().BattleSlot[0].IntroVariant = 1;  // voice set "b"
  a->PlayVoice(Name16("bye"), 0, 0, 1);
  EXPECT_EQ(a->voiceChannels[0].voiceFrames, 5);
  d->charCode.Assign("zz");
  a->PlayVoice(Name16("hello"), 0, 1, 1);
  EXPECT_EQ(a->voiceChannels[1].voiceFrames, 9) << "no file against this opponent: the set's";
}

TEST_F(VoiceTest, AMissingFileLeavesTheNameAndARepeatWindowAndNoLength) {
  VoiceBank({{"herea.wav", FramesLong(30)}});
  // A voice with a known length goes first on the same channel, so the 0 checked below shows that
  // a missing file clears the old length.
  a->PlayVoice(Name16("here"), 0, 2, 1);
  ASSERT_EQ(a->voiceChannels[2].voiceFrames, 30);
  // The repeat window is drawn at random from 20 to 60, so the bounds are checked over many plays.
  for (int i = 0; i < 200; ++i) {
    a->PlayVoice(Name16("gone"), 0, 2, 1);
    const OBJ_CCharBase::VoiceChannel& c = a->voiceChannels[2];
    EXPECT_EQ(c.voiceName, Name16("gone"));
    EXPECT_GE(c.repeatTimer, 20);
    EXPECT_LE(c.repeatTimer, 60);
    EXPECT_EQ(c.voiceFrames, 0);
  }
  // The window belongs to the channel: "gone" is blocked on channel 2, where it was said, and free
  // on channel 1.
  EXPECT_FALSE(a->IsVoiceFree(Name16("gone"), 2));
  EXPECT_TRUE(a->IsVoiceFree(Name16("gone"), 1));
  a->PlayVoice(Name16("far"), 0, 3, 1);  // no channel 3: nothing at all
  EXPECT_EQ(a->voiceChannels[2].voiceName, Name16("gone"));
}

TEST_F(VoiceTest, AKnockedOutFighterUnderRuleFlag40SpeaksOnlyWhatIgnoresTheKnockOut) {
  a->health = 0;
  for (uint32_t rules : {0x40u, 0u}) {
    SCOPED_TRACE(rules);
    manager->ruleFlags = rules;
    // Fresh channels for each pass, or a name left by the pass before could be taken for a voice
    // of this one.
    for (OBJ_CCharBase::VoiceChannel& c : a->voiceChannels) c = OBJ_CCharBase::VoiceChannel();
    const bool silent = rules != 0;
    a->PlayVoice(Name16("plain"), 0, 0, 1);
    EXPECT_EQ(a->voiceChannels[0].voiceName == Name16("plain"), !silent);
    const OBJ_CCharBase::VoiceChoice choices[4] = {{Name16("random"), 1}, {}, {}, {}};
    a->PlayRandomVoice(0, choices, 1);
    EXPECT_EQ(a->voiceChannels[1].voiceName == Name16("random"), !silent);
    // The second argument is the ignore-knock-out flag. With 1 the voice is heard under both rule
    // settings.
    a->PlayVoice(Name16("ignores"), 1, 2, 1);
    EXPECT_EQ(a->voiceChannels[2].voiceName, Name16("ignores"));
  }
  // Common voices and slots carry the ignore-knock-out flag along.
  manager->ruleFlags = 0x40;
  // The loop's last pass ran without the rule and left "plain", "random" and "ignores" on channels
  // 0 to 2. Under the rule, "ko" replaces the first and "slot8" the second, as both carry the
  // flag. "slot0" does not carry it, so channel 2 still says "ignores".
  a->SetCommonVoice(73, Name16("ko"), 0, -1);
  a->PlayCommonVoice(73, 1);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16("ko"));
  a->SetVoiceRecord(0, Name16("slot8"), 1, 0, OBJ_CCharBase::VoiceSlot::kIgnoreKnockOut);
  a->SetVoiceRecord(1, Name16("slot0"), 2, 0, 0);
  a->PlayVoiceSlot(0);
  a->PlayVoiceSlot(1);
  EXPECT_EQ(a->voiceChannels[1].voiceName, Name16("slot8"));
  EXPECT_EQ(a->voiceChannels[2].voiceName, Name16("ignores"));
}

TEST_F(VoiceTest, WeightsChooseByShareAndAllZeroChoosesNothing) {
  // The weights add up to 4, so "one" should come in 1/4 of the calls and "four" in 3/4, and the
  // two entries of weight 0 not once. Over 4000 calls the standard deviation of the share is about
  // 0.007, well inside the 0.03 allowed.
  const OBJ_CCharBase::VoiceChoice choices[4] = {{Name16("one"), 1}, {Name16("two"), 0}, {Name16("three"), 0}, {Name16("four"), 3}};
  int counts[2] = {};
  constexpr int kCalls = 4000;
  for (int i = 0; i < kCalls; ++i) {
    a->PlayRandomVoice(0, choices, 0);
    const OBJ_String16& said = a->voiceChannels[0].voiceName;
    ASSERT_TRUE(said == Name16("one") || said == Name16("four"));
    ++counts[said == Name16("one") ? 0 : 1];
  }
  EXPECT_NEAR(double(counts[0]) / kCalls, 0.25, 0.03);
  const OBJ_CCharBase::VoiceChoice none[4] = {{Name16("one"), 0}, {Name16("two"), 0}, {Name16("three"), 0}, {Name16("four"), 0}};
  a->voiceChannels[0] = OBJ_CCharBase::VoiceChannel();
  const uint32_t next = PeekDraw();
  a->PlayRandomVoice(0, none, 0);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16(""));
  EXPECT_EQ(VX_Random::Next(1), next) << "nothing to choose from draws nothing";
}

TEST_F(VoiceTest, ModeOneNeverRepeatsAVoiceInItsWindow) {
  // By weight alone "again" would win about 1000 times in 1001. Fifty choices of "other" in a row
  // therefore show that a voice in its window is taken out before the weights count.
  const OBJ_CCharBase::VoiceChoice choices[4] = {{Name16("again"), 1000}, {Name16("other"), 1}, {}, {}};
  for (int i = 0; i < 50; ++i) {
    // Set again in each pass, because the pass before left "other" on the channel.
    a->voiceChannels[0].voiceName = Name16("again");
    a->voiceChannels[0].repeatTimer = 1;
    a->PlayRandomVoice(1, choices, 0);
    EXPECT_EQ(a->voiceChannels[0].voiceName, Name16("other"));
  }
  const OBJ_CCharBase::VoiceChoice allAgain[4] = {{Name16("again"), 1}, {Name16("again"), 2}, {Name16("again"), 3}, {Name16("again"), 4}};
  a->voiceChannels[0].voiceName = Name16("again");
  a->voiceChannels[0].repeatTimer = 5;
  a->PlayRandomVoice(1, allAgain, 0);
  // A voice that plays gets a window of at least 20, so a timer still at 5 means nothing was
  // played. The name could not tell, as it is "again" either way.
  EXPECT_EQ(a->voiceChannels[0].repeatTimer, 5) << "all in the window: nothing plays";
  a->voiceChannels[0].repeatTimer = 0;  // the window is over
  a->PlayRandomVoice(1, allAgain, 0);
  EXPECT_GE(a->voiceChannels[0].repeatTimer, 20);
}

TEST_F(VoiceTest, ThreeVariantsPlayOneAfterTheOther) {
  VoiceBank({{"v0a.wav", FramesLong(10)}, {"v1a.wav", FramesLong(20)}, {"v2a.wav", FramesLong(30)}});
  // The variants use channels 0, 1 and 2, so each start shows on a channel of its own. "v1" starts
  // after the 10 frames of "v0", and "v2" after 20 more, at frame 30. "v2" is added with 0 instead
  // of -1 as its last argument and still waits for the end of "v1".
  ASSERT_EQ(a->SetCommonVoice(5, Name16("v0"), 0, -1), 1);
  ASSERT_EQ(a->AddCommonVoiceVariant(5, Name16("v1"), 1, -1), 1);
  ASSERT_EQ(a->AddCommonVoiceVariant(5, Name16("v2"), 2, 0), 1);
  EXPECT_EQ(a->AddCommonVoiceVariant(5, Name16("v3"), 0, 0), 0) << "three variants at most";
  a->PlayCommonVoice(5, 0);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16("v0"));
  Frames(a, 9);
  EXPECT_EQ(a->voiceChannels[1].voiceName, Name16("")) << "variant 1 waits for variant 0's 10 frames";
  Frames(a, 1);
  EXPECT_EQ(a->voiceChannels[1].voiceName, Name16("v1"));
  Frames(a, 19);
  EXPECT_EQ(a->voiceChannels[2].voiceName, Name16(""));
  Frames(a, 1);
  EXPECT_EQ(a->voiceChannels[2].voiceName, Name16("v2"));
  EXPECT_EQ(a->voiceChannels[2].voiceFrames, 30);

  // Variant 1's own delay starts it early.
  a->SetCommonVoice(6, Name16("v0"), 0, -1);
  a->AddCommonVoiceVariant(6, Name16("v1"), 1, -1);
  // "v0" lasts 10 frames, so a start at frame 4 can only come from this delay. The channels are
  // cleared before the play because "v1" still stands on channel 1 from the first part.
  a->commonVoices[6][1].delay = 4;
  for (OBJ_CCharBase::VoiceChannel& c : a->voiceChannels) c = OBJ_CCharBase::VoiceChannel();
  a->PlayCommonVoice(6, 0);
  Frames(a, 4);
  EXPECT_EQ(a->voiceChannels[1].voiceName, Name16("v1"));
}

TEST_F(VoiceTest, OnlyChannelZeroStartsAFaceScript) {
  VX_String128 script;
  script.Assign("A5B5");
  // The names go in out of alphabetical order, and the table is sorted before a voice is played.
  a->AddFaceScript(Name16("talk"), script);
  a->AddFaceScript(Name16("alpha"), script);
  a->SortFaceScriptTable();
  // Channel 1 has to be tried first: once channel 0 has set the script, an unchanged faceScript
  // would prove nothing.
  a->PlayVoice(Name16("talk"), 0, 1, 1);
  EXPECT_EQ(a->faceScript, VX_String128());
  a->PlayVoice(Name16("talk"), 0, 0, 1);
  EXPECT_EQ(a->faceScript, script);
}

TEST_F(VoiceTest, EntriesOf75AreRefused) {
  // Entries run from 0 to 74 and variants from 0 to 2. The setters refuse entry 75 by returning 0,
  // while the commands below raise a fatal report, counted against the number before.
  EXPECT_EQ(a->SetCommonVoice(75, Name16("x"), 0, -1), 0);
  EXPECT_EQ(a->AddCommonVoiceVariant(75, Name16("x"), 0, -1), 0);
  EXPECT_EQ(a->SetCommonVoice(74, Name16("x"), 0, -1), 1);
  EXPECT_EQ(a->GetCommonVoice(74, 3), nullptr);
  const uint32_t reports = VX_FatalReportCount();
  a->Command7010(75, Name16("y"));
  EXPECT_EQ(VX_FatalReportCount(), reports + 1) << "InitCommonVoice Error";
  a->Command9012(80, 0, Name16("y"), 0);
  EXPECT_EQ(VX_FatalReportCount(), reports + 2);
  a->Command7010(uint32_t(-1), Name16("y"));  // a negative entry: nothing, no report
  EXPECT_EQ(VX_FatalReportCount(), reports + 2);
  a->Command7010(3, Name16("three"));
  EXPECT_EQ(a->commonVoices[3][0].voiceName, Name16("three"));
  EXPECT_EQ(a->commonVoices[3][0].channel, 0u);
  EXPECT_EQ(a->commonVoices[3][0].delay, -1);
}

TEST_F(VoiceTest, PairedVoicesByChancePlayIn61And76Of100) {
  a->SetCommonVoice(54, Name16("k0a"), 0, -1);
  a->SetCommonVoice(55, Name16("k0b"), 0, -1);
  a->SetCommonVoice(56, Name16("k1a"), 0, -1);
  a->SetCommonVoice(57, Name16("k1b"), 0, -1);
  constexpr int kCalls = 20000;
  for (int kind : {0, 1}) {
    int plays = 0;
    for (int i = 0; i < kCalls; ++i) {
      // An empty name before each call makes a non-empty one afterwards mean that this call
      // played.
      a->voiceChannels[0] = OBJ_CCharBase::VoiceChannel();
      a->Command7009(kind);
      if (a->voiceChannels[0].voiceName.text[0]) {
        ++plays;
        EXPECT_EQ(a->actionVoiceCooldown(), 20);
      }
    }
    // Over 20000 calls the standard deviation is about 0.0035, so 0.015 leaves room for chance and
    // still keeps 0.61 and 0.76 well apart.
    EXPECT_NEAR(double(plays) / kCalls, kind == 0 ? 0.61 : 0.76, 0.015) << kind;
  }
}

TEST_F(VoiceTest, PairedHitVoiceFallsBackToItsPartnerOnlyWithoutTheFlag) {
  a->SetCommonVoice(15, Name16("hitA"), 0, -1);
  a->SetCommonVoice(16, Name16("hitB"), 0, -1);
  int played[2][3] = {};  // flag; nothing, A, B
  for (uint32_t flag : {0u, 1u})
    for (int i = 0; i < 200; ++i) {
      a->voiceChannels[0] = OBJ_CCharBase::VoiceChannel();
      a->voiceChannels[0].voiceName = Name16("hitA");  // A is still in its window
      a->voiceChannels[0].repeatTimer = 10;
      a->Command7008(flag, 0);
      const OBJ_String16& said = a->voiceChannels[0].voiceName;
      // The timer was set to 10 and a new voice's window is at least 20, so a 10 means silence.
      // The name cannot show that, since "hitA" stands there before the call.
      const int outcome = a->voiceChannels[0].repeatTimer == 10 ? 0 : said == Name16("hitB") ? 2 : 1;
      ++played[flag][outcome];
      EXPECT_EQ(a->hitVoiceCooldown(), outcome ? 30 : 0);
    }
  EXPECT_EQ(played[0][2], 200) << "without the flag B speaks every time";
  EXPECT_EQ(played[1][1], 0);
  // With the flag the outcome depends on which of the two is drawn first: "hitA" is busy and gives
  // silence, "hitB" plays. The floor of 50 in 200 only checks that both happen often.
  EXPECT_GT(played[1][0], 50) << "with the flag a busy first choice is silence";
  EXPECT_GT(played[1][2], 50);

  // Both busy: nothing, and the cool-down stays.
  a->SetCommonVoice(16, Name16("hitA"), 0, -1);
  a->voiceChannels[0].voiceName = Name16("hitA");
  a->voiceChannels[0].repeatTimer = 10;
  a->hitVoiceCooldown() = 0;
  a->Command7008(0, 0);
  EXPECT_EQ(a->voiceChannels[0].repeatTimer, 10);
  EXPECT_EQ(a->hitVoiceCooldown(), 0);
}

TEST_F(VoiceTest, PairedVoicesDrawOnceEvenWhenACoolDownBlocks) {
  a->hitVoiceCooldown() = 5;
  a->actionVoiceCooldown() = 5;
  // A copy of generator 1 is moved on by one number for each command and then compared with the
  // real one. A command that skipped its draw, or drew twice, would put the two out of step. So
  // the draw must stay ahead of the cool-down check.
  VX_MTRandom expected = VX_Random::GetTable()[1];
  expected.Next31();
  a->Command7008(1, 0);
  a->Command7009(0);
  expected.Next31();
  EXPECT_EQ(VX_Random::Next(1), expected.Next31()) << "one draw each";
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16(""));
}

TEST_F(VoiceTest, TheFlaggedHitVoiceWaitsForItsCoolDownAndWindow) {
  a->SetCommonVoice(35, Name16("skel"), 0, -1);
  a->hitVoiceCooldown() = 1;
  a->Command7013(1, 35);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16(""));
  a->hitVoiceCooldown() = 0;
  a->Command7013(1, 35);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16("skel"));
  EXPECT_EQ(a->hitVoiceCooldown(), 70);
  // A received attack flagged 0x10 keeps the hit voices silent, not the others.
  a->voiceChannels[0] = OBJ_CCharBase::VoiceChannel();
  // The entry decides who is silenced: with the same flag and on the same channel, entry 35 stays
  // quiet and entry 36 is heard.
  a->receivedAttack.words[AttackData::kFlags] = 0x10;
  a->PlayCommonVoice(35, 0);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16(""));
  a->SetCommonVoice(36, Name16("other"), 0, -1);
  a->PlayCommonVoice(36, 0);
  EXPECT_EQ(a->voiceChannels[0].voiceName, Name16("other"));
}

TEST_F(VoiceTest, CommandsPlayOnTheirChannelsAndQueueTheFollowUp) {
  VoiceBank({{"nowa.wav", FramesLong(8)}, {"nexta.wav", FramesLong(3)}});
  a->Command9007(2, Name16("now"));
  EXPECT_EQ(a->voiceChannels[2].voiceName, Name16("now"));
  a->Command9008(2, Name16("now"));  // still in its window
  EXPECT_EQ(a->voiceChannels[2].voiceFrames, 8);
  // 9011: the follow-up's name is the four words b to e, on channel a, when this one ends.
  uint32_t words[4] = {};
  // Only the first word is filled. The three zero words after it end the name, so the 16 bytes
  // read as "next".
  std::memcpy(words, "next", 4);
  a->Command9011(0, Name16("now"), 1, words[0], words[1], words[2], words[3]);
  const OBJ_CCharBase::VoiceSlot& slot = a->voiceSlots[0];
  EXPECT_EQ(slot.voiceName, Name16("next"));
  EXPECT_EQ(slot.channel, 1);
  // The timer is the length of nowa.wav, 8 frames, so the follow-up starts on the eighth step
  // below, on channel 1 and with its own 3 frames.
  EXPECT_EQ(slot.timer, 8);
  EXPECT_EQ(slot.flags, OBJ_CCharBase::VoiceSlot::kPlayOnTimer);
  Frames(a, 8);
  EXPECT_EQ(a->voiceChannels[1].voiceName, Name16("next"));
  EXPECT_EQ(a->voiceChannels[1].voiceFrames, 3);
  // There is no slot 5. Setting it reports failure with 0, playing it with -1.
  EXPECT_EQ(a->SetVoiceRecord(5, Name16("x"), 0, 0, 0), 0);
  EXPECT_EQ(a->PlayVoiceSlot(5), -1);
}

// A player of a voice channel that keeps the levels it is set to; it takes any file,
// with no device behind it.
class LevelRecorder : public VXDX_CSoundPlayer {
 public:
  int Load(const void* data, uint32_t) override { return data != nullptr; }
  // The level is noted and then passed on, so the base player keeps its own state as usual.
  int SetPlayVolume(uint32_t percent) override {
    levels.push_back(percent);
    return VXDX_CSoundPlayer::SetPlayVolume(percent);
  }
  std::vector<uint32_t> levels;
};

class LevelRecorderFactory : public VX_CSoundPlayerFactory {
 public:
  VX_CSoundPlayer* Create() override { return new LevelRecorder; }
};

TEST_F(VoiceTest, AStoryBattleWithVoiceOffSilencesOnlyThatSidesVoice) {
  constexpr uint32_t kSide0VoiceChannel = 16;  // owner 0, kind 3
  VoiceBank({{"helloa.wav", FramesLong(12)}});
  VX_SoundPlayerTable& players = VX_SoundPlayerTable::Get();
  players.Create(1);
  VX_CSoundPlayerListFactory lists;
  uint32_t list = 0, index = 0;
  ASSERT_EQ(players.Add(&lists, &list), 1);
  players.GetList(list)->Reserve(1);
  LevelRecorderFactory recorders;
  ASSERT_EQ(players.GetList(list)->Add(&recorders, &index), 1);
  ASSERT_EQ(SetSoundRoutingEntry(GetSoundRouting(), &list, kSide0VoiceChannel), 1);
  // The cast holds because the list's one player came from LevelRecorderFactory.
  auto* player = static_cast<LevelRecorder*>(players.GetList(list)->GetSound(index));
  AdvBattleSettings& story = GAME_CAdvModeInfo::GetInstance()->battle;
  GAME_CGameWork& work = GAME_GetGameWork();

  // Fighter 0 speaks in each case. Only its own switch in story mode silences it: the other side's
  // switch does not, and in versus mode both switches are ignored.
  struct Case {
    uint32_t mode;
    int32_t off[2];
    bool silenced;
  } cases[] = {{kModeStory, {1, 0}, true}, {kModeStory, {0, 1}, false}, {kModeVersus, {1, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " off " << c.off[0] << c.off[1]);
    work.GameMode = c.mode;
    story.voiceOff[0] = c.off[0];
    story.voiceOff[1] = c.off[1];
    // The levels are emptied and the player stopped, so what is compared below belongs to this
    // case's voice.
    player->levels.clear();
    player->Stop();
    a->PlayVoice(Name16("hello"), 0, 0, 1);
    // Checked before the levels, since a voice that never started would also leave them empty.
    ASSERT_STREQ(player->GetName()->text, "helloa.wav") << "the voice started";
    // Silencing is a single volume call with 0. A voice that is heard gets no volume call here at
    // all.
    EXPECT_EQ(player->levels, c.silenced ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
    EXPECT_EQ(a->voiceChannels[0].voiceFrames, 12) << "a silenced voice lasts as long in the battle";
  }
  // TearDown does not reset the game mode, the story settings or the player table, so the test
  // puts them back itself.
  work.GameMode = 0;
  story.Reset();
  players.Destroy();
}

}  // namespace
