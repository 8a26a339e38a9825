// The sound start-up ("InitSound"): the bank and player tables, the device, the main
// player and the streaming thread, the seventeen channels with their players and
// decoders, the system banks, the sound controller task, the saved volumes and the
// cabinet pan. Any failing step makes the whole start-up answer 0. Main thread.
#pragma once
#include <cstdint>

class VX_TaskList;

struct GAME_SoundChannel {
  uint32_t entry;    // routing entry
  uint32_t players;
  uint16_t channels;
  uint32_t rate;
  int32_t lowerBound;  // 1/100 dB
  uint32_t factor;     // per mille
  bool ogg;
  bool loops;
};

constexpr uint32_t kSoundChannelCount = 17;
// In list order: list i is channel i.
extern const GAME_SoundChannel kSoundChannels[kSoundChannelCount];

constexpr uint32_t kSoundBankCapacity = 20;
constexpr uint32_t kSoundListCapacity = 64;
constexpr uint32_t kSoundChannelBufferBytes = 131072;

// Runs the whole start-up; the controller task goes into `tasks`. The instance and
// window are handed to the device.
int GAME_InitSound(VX_TaskList* tasks, void* instance, void* window);
