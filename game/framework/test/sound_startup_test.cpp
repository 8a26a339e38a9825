// The sound start-up when no sound output can be opened: it answers failure (which the
// preload task turns into the fatal "InitSound") instead of going on without a device.
#include "game/framework/sound_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/sound_routing.h"
#include "host/audio/sound_device.h"

namespace {

// SDL's audio driver is named by the environment, which outranks the device's own fallback
// to the silent driver: a driver that does not exist leaves no output at all.
class NoSoundOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) previousDriver_ = driver;
    ::setenv("SDL_AUDIODRIVER", "ks-no-such-driver", 1);
    host::SelectAudioBackend(host::AudioBackend::Sdl);
    VX_SoundStream::Get().StartManual();
  }
  void TearDown() override {
    VX_SoundStream::Get().StopThread();
    VX_SoundPlayerTable::Get().Destroy();
    VX_SoundBankTable::Get().Clear();
    *GetSoundRouting() = GAME_CSoundRouting();
    VXDX_CSoundDevice::Get().Release();
    if (previousDriver_.empty())
      ::unsetenv("SDL_AUDIODRIVER");
    else
      ::setenv("SDL_AUDIODRIVER", previousDriver_.c_str(), 1);
  }

  std::string previousDriver_;
};

TEST_F(NoSoundOutput, TheSoundStartUpFails) {
  EXPECT_EQ(GAME_InitSound(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VXDX_CSoundDevice::Get().GetDevice(), nullptr);
}

}  // namespace
