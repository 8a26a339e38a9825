// The fighter's five timed voice slots and its 75 common voices of up to three variants:
// a common voice plays its first variant at once and queues the other two in slots 0 and
// 1, the second when the first ends (or after its own delay), the third when the second
// ends. The object step counts the slots down (obj_FrameStep.cpp).
#include "Scene/Battle/Object/Char/char_Base.h"

namespace {

constexpr int kVariants = 3;
// The received attack's flag that keeps the hit voices silent, and those voices.
constexpr uint32_t kAttackNoHitVoice = 0x10;
constexpr bool IsHitVoice(int32_t entry) {
  return (entry >= 15 && entry <= 22) || (entry >= 28 && entry <= 32) || entry == 35 || entry == 42 || entry == 52;
}

}  // namespace

int32_t OBJ_CCharBase::SetVoiceRecord(uint32_t n, const OBJ_String16& name, int32_t channel, int32_t timer,
                                      uint32_t flags) {
  if (n >= uint32_t(kVoiceSlots)) return 0;
  voiceSlots[n].voiceName = name;
  voiceSlots[n].channel = channel;
  voiceSlots[n].timer = timer;
  voiceSlots[n].flags = flags;
  return 1;
}

void OBJ_CCharBase::ClearVoiceRecords() {
  for (VoiceSlot& slot : voiceSlots) slot = VoiceSlot();
}

void OBJ_CCharBase::ClearVoiceSlot(int32_t n) {
  if (n >= 0 && n < kVoiceSlots) voiceSlots[n] = VoiceSlot();
}

int32_t OBJ_CCharBase::PlayVoiceSlot(int32_t n) {
  if (n < 0 || n >= kVoiceSlots) return -1;
  VoiceSlot& slot = voiceSlots[n];
  const uint32_t channel = static_cast<uint32_t>(slot.channel);
  if (channel >= uint32_t(kVoiceChannels)) return -1;
  PlayVoice(slot.voiceName, (slot.flags & VoiceSlot::kIgnoreKnockOut) ? 1 : 0, channel, 0);
  if (slot.timer <= 0) slot.timer = voiceChannels[channel].voiceFrames;
  slot.flags |= VoiceSlot::kPlayed;
  return 0;
}

void OBJ_CCharBase::ClearCommonVoices() {
  for (auto& voice : commonVoices)
    for (CommonVoiceVariant& variant : voice) variant = CommonVoiceVariant();
}

int32_t OBJ_CCharBase::SetCommonVoice(int32_t entry, const OBJ_String16& name, uint32_t channel, int32_t delay) {
  if (entry < 0 || entry >= kCommonVoices) return 0;
  commonVoices[entry][0] = {name, channel, delay};
  return 1;
}

int32_t OBJ_CCharBase::AddCommonVoiceVariant(int32_t entry, const OBJ_String16& name, uint32_t channel,
                                             int32_t delay) {
  if (entry < 0 || entry >= kCommonVoices) return 0;
  for (CommonVoiceVariant& variant : commonVoices[entry])
    if (variant.voiceName.text[0] == 0) {
      variant = {name, channel, delay};
      return 1;
    }
  return 0;
}

const OBJ_CCharBase::CommonVoiceVariant* OBJ_CCharBase::GetCommonVoice(int32_t entry, int32_t variant) const {
  if (entry < 0 || entry >= kCommonVoices || variant < 0 || variant >= kVariants) return nullptr;
  return &commonVoices[entry][variant];
}

int32_t OBJ_CCharBase::PlayCommonVoice(int32_t entry, int32_t ignoreKnockOut) {
  if ((static_cast<uint32_t>(receivedAttack.words[AttackData::kFlags]) & kAttackNoHitVoice) && IsHitVoice(entry))
    return 0;
  // Scripts name entries 0 to 74; any other plays nothing.
  if (entry < 0 || entry >= kCommonVoices) return 0;
  const CommonVoiceVariant(&v)[kVariants] = commonVoices[entry];
  const uint32_t ignore = ignoreKnockOut ? 1 : 0;
  PlayVoice(v[0].voiceName, ignore, v[0].channel, 1);
  if (v[1].voiceName.text[0] == 0) return 0;
  const int32_t first = v[0].channel < uint32_t(kVoiceChannels) ? voiceChannels[v[0].channel].voiceFrames : 0;
  const uint32_t keep = ignore ? VoiceSlot::kIgnoreKnockOut : 0;
  SetVoiceRecord(0, v[1].voiceName, static_cast<int32_t>(v[1].channel), v[1].delay >= 1 ? v[1].delay : first,
                 VoiceSlot::kPlayOnTimer | VoiceSlot::kPlayNext | keep);
  if (v[2].voiceName.text[0] != 0)
    SetVoiceRecord(1, v[2].voiceName, static_cast<int32_t>(v[2].channel), v[2].delay, keep);
  return 0;
}
