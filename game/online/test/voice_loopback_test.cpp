// Voice chat between two machines on loopback: the game signed in as "alba" hosts a room
// with a scripted microphone; "bram", a bare client on the same hub, speaks with
// hand-compressed voice frames and listens for alba's. The sound output is SDL's dummy
// driver, so played buffers end on its mixer thread.
#include <cmath>
#include <cstdlib>

#include "engine/platform/sound_device.h"
#include "engine/platform/voice_sound.h"
#include "game/online/network_mode.h"
#include "game/online/test/server_lobby_fixture.h"
#include "game/online/voice_chat_manager.h"
#include "host/online/voice_capture.h"
#include "host/online/voice_codec.h"

namespace {

using namespace serverlobby;

uint64_t g_now = 50000;
uint64_t TestClock() { return g_now; }

std::vector<int16_t> Tone() {
  std::vector<int16_t> tone(host::online::kVoiceRate);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(8000 * std::sin(i * 0.25));
  return tone;
}

class VoiceLoopback : public ServerLobbyTest {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::SelectAudioBackend(host::AudioBackend::Sdl);
    VX_SoundChannelConfig primary;
    ASSERT_EQ(VXDX_CSoundDevice::Get().Init(nullptr, nullptr, &primary), 1);
    ASSERT_EQ(VXSTEAM_CVoiceSound::Get()->Init(), 1);
  }
  static void TearDownTestSuite() { VXDX_CSoundDevice::Get().Release(); }
  void SetUp() override {
    ServerLobbyTest::SetUp();
    voice().SetClock(TestClock);
  }
  void TearDown() override {
    voice().SetClock(nullptr);
    host::online::SetScriptedVoice({});
    ServerLobbyTest::TearDown();
  }
  static VXSTEAM_CVoiceChatManager& voice() { return *VXSTEAM_CVoiceChatManager::Get(); }
  void Seat(int index, uint64_t id, uint16_t flags) { room_.records[index] = {true, flags, VX_NetAddress::FromId(id), {}}; }
  // Bram speaks a tenth of a second of voice.
  void BramSpeaks() {
    const std::vector<int16_t> tone = Tone();
    std::vector<uint8_t> m(8 + 1024);
    size_t used = 0;
    const size_t length = codec_.Compress(tone.data(), tone.size() / 10, m.data() + 8, 1024, &used);
    ASSERT_GT(length, 0u);
    m.resize(8 + length);
    m[0] = uint8_t(m.size()), m[1] = uint8_t(m.size() >> 8), m[2] = 0x01, m[3] = 0xFF;
    m[4] = uint8_t(length), m[5] = uint8_t(length >> 8), m[6] = m[7] = 0;
    BramSend(m);
  }
  // Frames until the condition holds; how many it took (-1: never).
  template <class Condition>
  int FramesUntil(Condition done, int limit = 3000) {
    for (int n = 0; n <= limit; ++n) {
      if (done()) return n;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }

  host::online::VoiceCodec codec_;
};

TEST_F(VoiceLoopback, MembersHearEachOtherAndNobodyElse) {
  host::online::SetScriptedVoice(Tone());
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(4, 2, 0));
  ASSERT_TRUE(voice().IsActive());
  Seat(0, AlbaId(), 0x2);

  // Bram is in the lobby but not yet in the room: its voice is dropped, and none goes to it.
  BramSpeaks();
  for (int i = 0; i < 30; ++i) Frame(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(voice().HasPeer(bram_.Id()));
  EXPECT_EQ(GAME_IsPeerSpeaking(bram_.Id()), 0);

  // In the room: bram is heard on a voice of its own.
  Seat(1, bram_.Id(), GAME_CServerRoomView::kFlagMember);
  Frame();
  ASSERT_TRUE(voice().HasPeer(bram_.Id()));
  BramSpeaks();
  ASSERT_GE(FramesUntil([&] { return voice().PeerVoice(bram_.Id()) != 0; }), 0);
  EXPECT_NE(GAME_IsPeerSpeaking(bram_.Id()), 0);
  g_now += 249;
  EXPECT_NE(GAME_IsPeerSpeaking(bram_.Id()), 0);
  g_now += 1;
  EXPECT_EQ(GAME_IsPeerSpeaking(bram_.Id()), 0) << "off 250 ms after the last voice";

  // Alba's scripted microphone reaches bram as frames whose length is their size.
  const std::vector<uint8_t> frame = BramAwait(0xFF01);
  ASSERT_GE(frame.size(), 8u);
  const uint32_t length = frame[4] | frame[5] << 8 | uint32_t(frame[6]) << 16 | uint32_t(frame[7]) << 24;
  EXPECT_EQ(frame.size(), 8 + length);
  EXPECT_EQ(size_t(frame[0] | frame[1] << 8), frame.size());
  EXPECT_LE(length, 1024u);
  std::vector<int16_t> heard(11000);
  size_t samples = 0;
  ASSERT_TRUE(codec_.Decompress(frame.data() + 8, length, heard.data(), heard.size(), &samples));
  ASSERT_GT(samples, 0u);
  int peak = 0;
  for (size_t i = 0; i < samples; ++i) peak = std::max(peak, std::abs(int(heard[i])));
  EXPECT_GT(peak, 1000) << "the tone, not silence";
  // The frame read may have been sent before the clock moved; the next ones carry the new time.
  EXPECT_GE(FramesUntil([&] { return GAME_IsPeerSpeaking(AlbaId()) != 0; }, 500), 0)
      << "alba shows as talking while she sends";
  g_now += 250;
  EXPECT_EQ(GAME_IsPeerSpeaking(AlbaId()), 0);

  // Bram leaves the room: its voice is gone by the next capture step.
  room_.records[1] = FakeRoom::Record();
  Frame();
  Frame();
  EXPECT_FALSE(voice().HasPeer(bram_.Id()));
  EXPECT_EQ(voice().PeerCount(), 0u);
}

// A member's copy of the room keeps its own seat without an address. That seat is this
// machine: no voice goes to it, none is played back from it, and it shows the own voice.
TEST_F(VoiceLoopback, TheOwnSeatWithoutAnAddressIsNoPeer) {
  host::online::SetScriptedVoice(Tone());
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(4, 2, 0));
  Seat(0, 0, GAME_CServerRoomView::kFlagMember);
  Seat(1, bram_.Id(), GAME_CServerRoomView::kFlagMember);
  const uint32_t voices = VXSTEAM_CVoiceSound::Get()->VoiceCount();
  ASSERT_GE(BramAwait(0xFF01).size(), 8u) << "the microphone is heard by the other member";
  for (int i = 0; i < 10; ++i) Frame(), std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(voice().HasPeer(0));
  EXPECT_EQ(voice().PeerCount(), 1u);
  EXPECT_EQ(VXSTEAM_CVoiceSound::Get()->VoiceCount(), voices) << "the own voice is not played back";
  EXPECT_GE(FramesUntil([&] { return GAME_IsPeerSpeaking(0) != 0; }, 500), 0) << "the own seat shows the own voice";
}

TEST_F(VoiceLoopback, RemovingTheLastMicrophoneStopsRecordingWithin61Frames) {
  host::online::SetScriptedVoice(Tone());
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(4, 2, 0));
  ASSERT_TRUE(host::online::Capturing());
  ASSERT_GE(FramesUntil([&] { return voice().HasCaptureDevice(); }, 61), 0);
  host::online::SetScriptedVoice({});
  const int frames = FramesUntil([&] { return !host::online::Capturing(); }, 100);
  EXPECT_GE(frames, 1);
  EXPECT_LE(frames, 61);
  EXPECT_FALSE(voice().IsRecording());
  EXPECT_FALSE(voice().HasCaptureDevice());
  // Plugged in again, it records again at the next count.
  host::online::SetScriptedVoice(Tone());
  EXPECT_LE(FramesUntil([&] { return host::online::Capturing(); }, 100), 61);
}

TEST_F(VoiceLoopback, LeavingTheLobbyStopsVoice) {
  host::online::SetScriptedVoice(Tone());
  ASSERT_NO_FATAL_FAILURE(HostRoomWithBram(4, 2, 0));
  ASSERT_TRUE(voice().IsActive());
  ASSERT_EQ(server_->StartCloseRoom(), 0);
  ASSERT_EQ(PollUntilDone([&] { return server_->PollCloseRoom(); }), 0);
  EXPECT_FALSE(voice().IsActive());
  EXPECT_FALSE(host::online::Capturing());
}

}  // namespace
