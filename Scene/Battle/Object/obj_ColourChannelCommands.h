// The six commands of one colour channel, for the object colour and the additive colour
// alike: set, add to and scale the channel's byte (wrapping modulo 256), then set, add to
// and scale its per-frame step. Expand it in a file that uses ks_cmd_math.
#pragma once

#define KS_COLOUR_CHANNEL_COMMANDS(record, set, add, scale, setStep, addStep, scaleStep, value, step)          \
  void OBJ_CBase::Command##set(uint32_t v) { record.value = static_cast<uint8_t>(v); }                         \
  void OBJ_CBase::Command##add(uint32_t v) {                                                                   \
    record.value = static_cast<uint8_t>(int64_t(record.value) + Signed(v));                                    \
  }                                                                                                            \
  void OBJ_CBase::Command##scale(uint32_t percent) {                                                           \
    record.value = static_cast<uint8_t>(Percent(record.value, percent));                                       \
  }                                                                                                            \
  void OBJ_CBase::Command##setStep(uint32_t v) { record.step = Signed(v); }                                    \
  void OBJ_CBase::Command##addStep(uint32_t v) { record.step = Add(record.step, v); }                          \
  void OBJ_CBase::Command##scaleStep(uint32_t percent) { record.step = Percent(record.step, percent); }
