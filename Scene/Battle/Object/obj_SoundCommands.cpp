// The sound and voice commands: sound effects by file name on the routed channels, and
// the owner fighter's voices (named, on a channel, chosen by weight, paired by chance and
// from its common-voice entries). Draw counts of the battle generator are part of each
// command's behaviour: the paired voices draw first, even when a cool-down blocks them.
#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_CommandMath.h"
#include "engine/core/random.h"
#include "engine/platform/sound_request.h"
#include "game/framework/sound_routing.h"

using namespace ks_cmd_math;

namespace {

constexpr uint32_t kEffectKind = 2;
constexpr uint32_t kSystemVoiceKind = 6;
constexpr uint32_t kLoopKind = 9;
constexpr int32_t kPairedHitVoices = 15;
constexpr int32_t kPairedActionVoices = 54;
constexpr uint8_t kPairedHitCooldown = 30;
constexpr uint8_t kPairedActionCooldown = 20;
constexpr uint8_t kFlaggedHitCooldown = 70;

OBJ_CCharBase* OwningFighter(OBJ_CBase* o) { return AsFighter(o->owner.Get()); }

// The command's name with ".wav", cut at 31 characters; an empty name stays empty.
VX_String32 Cue(const VX_String32& name) {
  VX_String32 cue = name;
  if (cue.text[0]) cue.Append(".wav");
  return cue;
}

uint32_t SoundOwner(const OBJ_CBase* o) { return static_cast<uint32_t>(o->player); }

// True when the first variant of common voice `entry` is free on its channel; an entry
// outside 0..74 has no voice and is never free.
bool CommonVoiceFree(const OBJ_CCharBase* f, int32_t entry) {
  const OBJ_CCharBase::CommonVoiceVariant* v = f->GetCommonVoice(entry, 0);
  return v && f->IsVoiceFree(v->voiceName, v->channel);
}

// The voice of a pair (first + 0 or 1) chosen by the draw's low bit, or its partner when
// `partnerToo`; -1 when neither is free.
int32_t PairedEntry(const OBJ_CCharBase* f, int32_t first, uint32_t draw, bool partnerToo) {
  const int32_t bit = static_cast<int32_t>(draw & 1);
  if (CommonVoiceFree(f, first + bit)) return first + bit;
  if (partnerToo && CommonVoiceFree(f, first + 1 - bit)) return first + 1 - bit;
  return -1;
}

// "InitCommonVoice Error" for an entry of 75 or more; true when the entry may be written.
bool CommonVoiceEntryOk(OBJ_CBase* o, uint32_t entry) {
  const int32_t e = Signed(entry);
  if (e >= OBJ_CCharBase::kCommonVoices) {
    o->Assert("Scene/Battle/Object/Char/char_Command", __LINE__, "InitCommonVoice Error");
    return false;
  }
  return e >= 0;
}

void RandomVoice(OBJ_CBase* o, uint32_t mode, uint32_t channel, const OBJ_String16 (&names)[4],
                 const uint32_t (&weights)[4]) {
  OBJ_CCharBase* f = OwningFighter(o);
  if (!f) return;
  OBJ_CCharBase::VoiceChoice choices[4];
  for (int i = 0; i < 4; ++i) choices[i] = {names[i], Signed(weights[i])};
  f->PlayRandomVoice(mode, choices, channel);
}

}  // namespace

void OBJ_CBase::Command7000(VX_String32 name) {
  uint32_t list = 0, sound = 0;
  if (PlaySoundCue(kSoundOwnerSystem, kEffectKind, Cue(name).text, &list, &sound, 0x40000))
    VX_Sound::SetPlayerVolume(100, &list, &sound);
}

void OBJ_CBase::Command7001(OBJ_String16 voice) {
  if (OBJ_CCharBase* f = OwningFighter(this)) f->PlayVoice(voice, 0, 0, 1);
}

void OBJ_CBase::Command7002(VX_String32 name) {
  PlaySoundCue(kSoundOwnerSystem, kSystemVoiceKind, Cue(name).text, nullptr, nullptr, 0x20000);
}

void OBJ_CBase::Command7003(VX_String32 name) {
  PlaySoundCue(SoundOwner(this), kEffectKind, Cue(name).text, nullptr, nullptr, 0x40000);
}

void OBJ_CBase::Command7004(OBJ_String16 voice) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (f && f->IsVoiceFree(voice, 0)) f->PlayVoice(voice, 0, 0, 1);
}

void OBJ_CBase::Command7006(OBJ_String16 n0, uint32_t w0, OBJ_String16 n1, uint32_t w1, OBJ_String16 n2, uint32_t w2,
                            OBJ_String16 n3, uint32_t w3) {
  RandomVoice(this, 0, 0, {n0, n1, n2, n3}, {w0, w1, w2, w3});
}

void OBJ_CBase::Command7007(OBJ_String16 n0, uint32_t w0, OBJ_String16 n1, uint32_t w1, OBJ_String16 n2, uint32_t w2,
                            OBJ_String16 n3, uint32_t w3) {
  RandomVoice(this, 1, 0, {n0, n1, n2, n3}, {w0, w1, w2, w3});
}

void OBJ_CBase::Command7008(uint32_t flag, int32_t kind) {
  const uint32_t draw = VX_Random::Next(1);
  OBJ_CCharBase* f = OwningFighter(this);
  if (!f || (flag && f->hitVoiceCooldown() > 0)) return;
  const int32_t entry = PairedEntry(f, Wrap(kPairedHitVoices + 2 * int64_t(kind)), draw, !flag);
  if (entry < 0) return;
  f->hitVoiceCooldown() = kPairedHitCooldown;
  f->PlayCommonVoice(entry, 0);
}

void OBJ_CBase::Command7009(int32_t kind) {
  const uint32_t draw = VX_Random::Next(1);
  OBJ_CCharBase* f = OwningFighter(this);
  if (!f || f->actionVoiceCooldown() > 0) return;
  // Kinds 0 and 1 speak in 61 and 76 of 100 cases.
  if (kind == 0 && VX_Random::Next(1) % 100 > 60) return;
  if (kind == 1 && VX_Random::Next(1) % 100 > 75) return;
  const int32_t entry = PairedEntry(f, Wrap(kPairedActionVoices + 2 * int64_t(kind)), draw, true);
  if (entry < 0) return;
  f->actionVoiceCooldown() = kPairedActionCooldown;
  f->PlayCommonVoice(entry, 0);
}

void OBJ_CBase::Command7010(uint32_t entry, OBJ_String16 voice) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (f && CommonVoiceEntryOk(this, entry)) f->SetCommonVoice(Signed(entry), voice, 0, -1);
}

void OBJ_CBase::Command7011(uint32_t entry) {
  if (OBJ_CCharBase* f = OwningFighter(this)) f->PlayCommonVoice(Signed(entry), 0);
}

void OBJ_CBase::Command7012(uint32_t entry) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (f && CommonVoiceFree(f, Signed(entry))) f->PlayCommonVoice(Signed(entry), 0);
}

void OBJ_CBase::Command7013(uint32_t flag, uint32_t entry) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (!f || (flag && (f->hitVoiceCooldown() > 0 || !CommonVoiceFree(f, Signed(entry))))) return;
  f->PlayCommonVoice(Signed(entry), 0);
  f->hitVoiceCooldown() = kFlaggedHitCooldown;
}

void OBJ_CBase::Command7014(VX_String32 name) {
  PlaySoundCue(SoundOwner(this), kLoopKind, Cue(name).text, nullptr, nullptr, 4);
}

void OBJ_CBase::Command7015() { StopSoundCue(SoundOwner(this), kLoopKind); }

void OBJ_CBase::Command9007(uint32_t channel, OBJ_String16 voice) {
  if (OBJ_CCharBase* f = OwningFighter(this)) f->PlayVoice(voice, 0, channel, 1);
}

void OBJ_CBase::Command9008(uint32_t channel, OBJ_String16 voice) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (f && f->IsVoiceFree(voice, channel)) f->PlayVoice(voice, 0, channel, 1);
}

void OBJ_CBase::Command9009(uint32_t channel, OBJ_String16 n0, uint32_t w0, OBJ_String16 n1, uint32_t w1,
                            OBJ_String16 n2, uint32_t w2, OBJ_String16 n3, uint32_t w3) {
  RandomVoice(this, 0, channel, {n0, n1, n2, n3}, {w0, w1, w2, w3});
}

void OBJ_CBase::Command9010(uint32_t channel, OBJ_String16 n0, uint32_t w0, OBJ_String16 n1, uint32_t w1,
                            OBJ_String16 n2, uint32_t w2, OBJ_String16 n3, uint32_t w3) {
  RandomVoice(this, 1, channel, {n0, n1, n2, n3}, {w0, w1, w2, w3});
}

void OBJ_CBase::Command9011(uint32_t channel, OBJ_String16 voice, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                            uint32_t e) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (!f) return;
  f->PlayVoice(voice, 0, channel, 1);
  f->ClearVoiceRecords();
  // The follow-up voice's name is the four words b to e.
  char text[17] = {};
  const uint32_t words[4] = {b, c, d, e};
  for (int w = 0; w < 4; ++w)
    for (int i = 0; i < 4; ++i) text[4 * w + i] = static_cast<char>(words[w] >> (8 * i));
  OBJ_String16 next;
  next.Assign(text);
  const int32_t frames = channel < uint32_t(OBJ_CCharBase::kVoiceChannels) ? f->voiceChannels[channel].voiceFrames : 0;
  f->SetVoiceRecord(0, next, Signed(a), frames, OBJ_CCharBase::VoiceSlot::kPlayOnTimer);
}

void OBJ_CBase::Command9012(uint32_t entry, uint32_t a, OBJ_String16 voice, uint32_t b) {
  OBJ_CCharBase* f = OwningFighter(this);
  if (f && CommonVoiceEntryOk(this, entry)) f->AddCommonVoiceVariant(Signed(entry), voice, a, Signed(b));
}
