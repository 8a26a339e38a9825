// The fighter's voice slots as the battle core calls them: stand-ins until the fighter's
// voice rules exist.
#include "Scene/Battle/Object/Char/char_Base.h"

int32_t OBJ_CCharBase::PlayVoiceSlot(int32_t n) {
  if (n < 0 || n >= kVoiceSlots || voiceSlots[n].channel < 0 || voiceSlots[n].channel >= 3) return -1;
  VoiceSlot& slot = voiceSlots[n];
  // No voice plays in the stand-in: the channel's voice lasts 0 frames.
  voiceChannels[slot.channel].voiceFrames = 0;
  if (slot.timer <= 0) slot.timer = voiceChannels[slot.channel].voiceFrames;
  slot.flags |= 1;
  return 0;
}

void OBJ_CCharBase::ClearVoiceSlot(int32_t n) {
  if (n >= 0 && n < kVoiceSlots) voiceSlots[n] = VoiceSlot();
}
