// The voice-chat playback object of online play, started as the last step of the sound
// start-up, which ignores its answer. A stand-in until online play exists: this platform
// has no voice-chat output, so Init answers 0; it counts its calls.
#pragma once
#include <cstdint>

class VXSTEAM_CVoiceSound {
 public:
  static VXSTEAM_CVoiceSound* Get() {
    static VXSTEAM_CVoiceSound voice;
    return &voice;
  }
  int Init() {
    ++initCalls;
    return 0;
  }

  uint32_t initCalls = 0;
};
