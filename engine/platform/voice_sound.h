// The chat-voice player: one stream source on the game's sound output per speaking peer,
// mono 16-bit at 11,000 Hz. The main thread creates, feeds and destroys voices by id; the
// mixer thread frees each played buffer and signals its voice, nothing more. Init (the
// last step of the sound start-up) answers 1 when the sound output exists.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "host/audio/stream_source.h"
#include "host/sync/event.h"

// One voice: its source and the event its played buffers signal.
class VXSTEAM_CVoiceContext : public host::StreamSourceListener {
 public:
  void OnBufferEnd(void* buffer) override;

  host::AutoResetEvent played;
  std::unique_ptr<host::StreamSource> source;
};

class VXSTEAM_CVoiceSound {
 public:
  static constexpr uint32_t kRate = 11000;

  static VXSTEAM_CVoiceSound* Get();
  virtual ~VXSTEAM_CVoiceSound();

  int Init();
  // A new voice id; 0 when there is no output.
  uint32_t CreateVoice();
  // Waits until the voice's queued buffers have played (or the output stopped playing
  // them), then stops and forgets it.
  void DestroyVoice(uint32_t id);
  // Copies the samples into a new buffer and queues it; 0 when refused.
  int Submit(uint32_t id, const void* data, uint32_t bytes);

  uint32_t VoiceCount() const { return uint32_t(voices_.size()); }
  // Buffers of the voice waiting or playing (0 for an unknown id).
  uint32_t Queued(uint32_t id) const;

 private:
  bool initialised_ = false;
  uint32_t nextId_ = 0;
  std::map<uint32_t, std::unique_ptr<VXSTEAM_CVoiceContext>> voices_;
};
