// Arbitrary bytes offered to the voice-chat manager as a voice frame from a room member:
// a frame it takes must say exactly how much voice it carries, and no bytes are read past
// what arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/online/voice_chat_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1290) return 0;
  VXSTEAM_CVoiceChatManager* voice = VXSTEAM_CVoiceChatManager::Get();
  voice->Start();
  voice->MarkPeer(7);
  // A copy of exactly the arrived size, so a read past it is caught.
  std::unique_ptr<uint8_t[]> frame(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(frame.get(), data, size);
  const bool voiceType = size >= 4 && frame[2] == 0x01 && frame[3] == 0xFF;
  if (voice->Receive(frame.get(), uint32_t(size), 7) != voiceType) abort();
  return 0;
}
