// The voice-chat manager fed hand-made voice frames: who is heard, which frames are used,
// how long a speaker shows as talking and when a peer's voice goes. Offline, on the
// manual sound output and a clock of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/refusal_log.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/voice_sound.h"
#include "game/online/network_mode.h"
#include "game/online/voice_chat_manager.h"
#include "host/online/voice_capture.h"
#include "host/online/voice_codec.h"

namespace {

using Manager = VXSTEAM_CVoiceChatManager;

uint64_t g_now = 10000;
uint64_t TestClock() { return g_now; }

// A frame as the manager sends one: size word, type, length, voice.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& voice, int sizeDelta = 0, int64_t length = -1) {
  std::vector<uint8_t> m(8 + voice.size());
  const uint32_t size = uint32_t(8 + voice.size() + sizeDelta);
  const uint32_t said = length < 0 ? uint32_t(voice.size()) : uint32_t(length);
  m[0] = uint8_t(size), m[1] = uint8_t(size >> 8), m[2] = 0x01, m[3] = 0xFF;
  std::memcpy(m.data() + 4, &said, 4);
  std::copy(voice.begin(), voice.end(), m.begin() + 8);
  return m;
}

// A tenth of a second of a tone, compressed the way the platform compresses voice.
std::vector<uint8_t> SpokenVoice() {
  std::vector<int16_t> tone(host::online::kVoiceRate / 10);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(6000 * std::sin(i * 0.25));
  host::online::VoiceCodec codec;
  std::vector<uint8_t> out(1024);
  size_t used = 0;
  out.resize(codec.Compress(tone.data(), tone.size(), out.data(), out.size(), &used));
  return out;
}

class VoiceChat : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::SelectAudioBackend(host::AudioBackend::Manual);
    VX_SoundChannelConfig primary;
    ASSERT_EQ(VXDX_CSoundDevice::Get().Init(nullptr, nullptr, &primary), 1);
    ASSERT_EQ(VXSTEAM_CVoiceSound::Get()->Init(), 1);
  }
  void SetUp() override {
    g_now = 10000;
    m().SetClock(TestClock);
    m().Start();
  }
  void TearDown() override {
    PlayOut();
    m().Stop();
    m().SetClock(nullptr);
  }
  static Manager& m() { return *Manager::Get(); }
  static void PlayOut() { VXDX_CSoundDevice::Get().GetDevice()->Advance(44100 * 2); }
  bool Receive(const std::vector<uint8_t>& frame, uint64_t from) {
    return m().Receive(frame.data(), uint32_t(frame.size()), from);
  }
};

TEST_F(VoiceChat, AMembersVoiceIsPlayedOnItsOwnVoiceAndAStrangersIsDropped) {
  const std::vector<uint8_t> voice = SpokenVoice();
  ASSERT_FALSE(voice.empty());
  m().MarkPeer(7);
  const uint32_t voicesBefore = VXSTEAM_CVoiceSound::Get()->VoiceCount();

  EXPECT_TRUE(Receive(Frame(voice), 9)) << "a voice frame is consumed whoever sent it";
  EXPECT_FALSE(m().HasPeer(9));
  EXPECT_EQ(VXSTEAM_CVoiceSound::Get()->VoiceCount(), voicesBefore);
  EXPECT_FALSE(m().IsTalking(9));

  EXPECT_TRUE(Receive(Frame(voice), 7));
  const uint32_t id = m().PeerVoice(7);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(VXSTEAM_CVoiceSound::Get()->Queued(id), 1u);
  EXPECT_TRUE(m().IsTalking(7));
  EXPECT_NE(GAME_IsPeerSpeaking(7), 0);
  EXPECT_EQ(GAME_IsPeerSpeaking(9), 0);
  EXPECT_TRUE(Receive(Frame(voice), 7));
  EXPECT_EQ(m().PeerVoice(7), id) << "one voice per speaking peer";
  EXPECT_EQ(VXSTEAM_CVoiceSound::Get()->Queued(id), 2u);

  const uint8_t keepAlive[8] = {8, 0, 0x01, 0, 0, 0, 0, 0};
  EXPECT_FALSE(m().Receive(keepAlive, 8, 7)) << "other types are the caller's";
}

// Written from the frame's layout: the length word must account for the frame exactly
// and be at most 1,024; the decoder's opinion of the bytes does not matter for that.
TEST_F(VoiceChat, AFrameIsUsedOnlyWhenItsLengthAccountsForItsSizeExactly) {
  struct Case {
    const char* what;
    std::vector<uint8_t> frame;
    uint32_t bytes;  // what arrived; 0: the whole frame
    bool used;
  };
  const std::vector<uint8_t> bytes1024(1024, 0x5A), bytes1025(1025, 0x5A), some(40, 0x33);
  const Case cases[] = {
      {"size one more than 8 + length", Frame(some, 1), 0, false},
      {"size one less than 8 + length", Frame(some, -1), 0, false},
      {"length 1,025 in a frame of 1,033", Frame(bytes1025), 0, false},
      {"length near 2^32 with a matching 16-bit size", Frame(some, 0, 40 + 65536), 0, false},
      {"fewer bytes arrived than the size says", Frame(some), 30, false},
      {"a head cut short", Frame(some), 6, false},
      {"length 1,024 in a frame of 1,032", Frame(bytes1024), 0, true},
      {"40 bytes in a frame of 48", Frame(some), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m().Stop();
    m().Start();
    m().MarkPeer(7);
    const uint32_t refusals = VX_RefusalCount("voice frames");
    EXPECT_TRUE(m().Receive(c.frame.data(), c.bytes ? c.bytes : uint32_t(c.frame.size()), 7));
    // An accepted frame records its time before it is decoded, so its sender shows as talking.
    EXPECT_EQ(m().IsTalking(7), c.used);
    EXPECT_EQ(VX_RefusalCount("voice frames"), refusals + (c.used ? 0 : 1));
  }
}

TEST_F(VoiceChat, AnEmptyFrameOpensThePeersSessionButIsNotVoice) {
  m().MarkPeer(7);
  EXPECT_TRUE(Receive(Frame({}), 7));
  EXPECT_FALSE(m().IsTalking(7));
  EXPECT_EQ(m().PeerVoice(7), 0u);
}

TEST_F(VoiceChat, TheTalkingIndicatorGoesOff250MillisecondsAfterTheLastVoice) {
  m().MarkPeer(7);
  ASSERT_TRUE(Receive(Frame(SpokenVoice()), 7));
  g_now += 249;
  EXPECT_TRUE(m().IsTalking(7));
  g_now += 1;
  EXPECT_FALSE(m().IsTalking(7));
  ASSERT_TRUE(Receive(Frame(SpokenVoice()), 7));
  EXPECT_TRUE(m().IsTalking(7)) << "new voice turns it on again";
}

// Peers leave in id order, one a capture step, each with its voice.
TEST_F(VoiceChat, AMemberWhoLeftLosesItsVoiceAtTheNextCaptureStepOneAFrame) {
  for (uint64_t id : {5, 7, 8}) {
    m().MarkPeer(id);
    ASSERT_TRUE(Receive(Frame(SpokenVoice()), id));
  }
  const uint32_t voices = VXSTEAM_CVoiceSound::Get()->VoiceCount();
  PlayOut();
  m().ClearMarks();
  m().MarkPeer(5);  // still in the room
  m().Update();
  EXPECT_TRUE(m().HasPeer(5));
  EXPECT_FALSE(m().HasPeer(7));
  EXPECT_TRUE(m().HasPeer(8));
  EXPECT_EQ(VXSTEAM_CVoiceSound::Get()->VoiceCount(), voices - 1);
  m().Update();
  EXPECT_FALSE(m().HasPeer(8));
  EXPECT_EQ(m().PeerCount(), 1u);
  EXPECT_EQ(VXSTEAM_CVoiceSound::Get()->VoiceCount(), voices - 2);
}

TEST_F(VoiceChat, OnlyAnActiveManagerTakesPeersAndStoppingDropsThemAll) {
  m().MarkPeer(7);
  ASSERT_TRUE(Receive(Frame(SpokenVoice()), 7));
  PlayOut();
  m().Stop();
  EXPECT_EQ(m().PeerCount(), 0u);
  m().MarkPeer(7);
  EXPECT_EQ(m().PeerCount(), 0u);
  EXPECT_TRUE(Receive(Frame(SpokenVoice()), 7));
  EXPECT_FALSE(m().IsTalking(7));
}

// Every 61st capture step counts the microphones: the scripted one, then none.
TEST_F(VoiceChat, TheCaptureDeviceCountIsTakenEvery61stFrame) {
  host::online::SetScriptedVoice(std::vector<int16_t>(1100, 100));
  for (int i = 0; i < 61 && !m().HasCaptureDevice(); ++i) m().Update();
  EXPECT_TRUE(m().HasCaptureDevice());
  EXPECT_NE(GAMESTEAM_CVoiceChatManager::Get()->HasCaptureDevice(), 0);
  host::online::SetScriptedVoice({});
  int frames = 0;
  while (m().HasCaptureDevice() && frames < 100) m().Update(), ++frames;
  EXPECT_EQ(frames, 61);
  EXPECT_FALSE(m().IsRecording());
  EXPECT_EQ(GAMESTEAM_CVoiceChatManager::Get()->HasCaptureDevice(), 0);
}

}  // namespace
