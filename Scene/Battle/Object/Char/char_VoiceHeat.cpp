// The fighter's voice slots and heat as the battle core calls them: stand-ins until the
// fighter's voice and gauge rules exist.
#include "Scene/Battle/Object/Char/char_Base.h"

namespace {

constexpr int32_t kHeatMaximum = 10000;

}  // namespace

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

void OBJ_CCharBase::AddHeatGauge(int32_t amount, uint32_t) {
  const int64_t heat = int64_t(heatGauge) + amount;
  heatGauge = heat < 0 ? 0 : heat > kHeatMaximum ? kHeatMaximum : static_cast<int32_t>(heat);
}

void OBJ_CCharBase::SetHeatGauge(int32_t heat) {
  heatGauge = heat < 0 ? 0 : heat > kHeatMaximum ? kHeatMaximum : heat;
}
