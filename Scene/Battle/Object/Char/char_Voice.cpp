// The fighter's voice channels: starting a voice (the opponent's or the voice set's file,
// the repeat window, the face script of channel 0, the length that becomes battle state),
// the weighted choice among four voices and the channels' per-frame count-down. Whether a
// voice played and how long it lasts come from the loaded packs alone (sound_cues.h), so
// every run of a battle agrees whatever the audio device does.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/core/random.h"
#include "engine/platform/sound_request.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_cues.h"
#include "game/framework/sound_routing.h"
#include "game/modes/story/adv_mode_info.h"

namespace {

constexpr uint32_t kRuleSilenceKnockedOut = 0x40;
constexpr uint32_t kFirstVoiceKind = 3;  // channels 0, 1, 2 play sound kinds 3, 4, 5
constexpr int32_t kStoryBossKind = 18;
constexpr int32_t kStoryPartnerKind = 11;

bool SilencedByKnockOut(const OBJ_CCharBase* f) {
  return f->IsHealthDepleted() && (BATTLE_CObjectManager::GetInstance()->ruleFlags & kRuleSilenceKnockedOut);
}

VX_String32 CueName(const OBJ_String16& voice, const char* suffix) {
  VX_String32 cue;
  cue.Assign(voice.text);
  cue.Append(suffix);
  cue.Append(".wav");
  return cue;
}

// The face script of a voice by bisection over the table's sorted order; null when absent.
const VX_String128* FindFaceScript(const OBJ_CCharBase::FaceScriptTable& t, const OBJ_String16& voice) {
  int32_t low = 0, high = t.count - 1;
  while (low <= high && high < OBJ_CCharBase::FaceScriptTable::kEntries) {
    const int32_t mid = low + (high - low) / 2;
    const int32_t entry = t.order[mid];
    if (entry < 0 || entry >= OBJ_CCharBase::FaceScriptTable::kEntries) return nullptr;
    const int c = std::strcmp(voice.text, t.names[entry].text);
    if (c == 0) return &t.scripts[entry];
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return nullptr;
}

}  // namespace

int32_t OBJ_CCharBase::PlayVoice(const OBJ_String16& name, uint32_t ignoreKnockOut, uint32_t channel,
                                 uint32_t clearSlots) {
  if (!ignoreKnockOut && SilencedByKnockOut(this)) return 0;
  if (channel >= uint32_t(kVoiceChannels)) return 0;
  StartVoice(name, channel);
  if (clearSlots) ClearVoiceRecords();
  return 0;
}

void OBJ_CCharBase::StartVoice(const OBJ_String16& name, uint32_t channel) {
  VoiceChannel& c = voiceChannels[channel];
  c.voiceName = name;
  c.repeatTimer = 20 + static_cast<int32_t>(VX_Random::Next(1) % 101) * 40 / 100;

  const uint32_t owner = uint32_t(player & 1);
  const uint32_t soundKind = kFirstVoiceKind + channel;
  const GAME_CGameWork& work = GAME_GetGameWork();
  const OBJ_CCharBase* opponent = GetOpponentFighter();
  const VX_CSound* sound = nullptr;
  VX_String32 cue;
  if (opponent && !(kind == kStoryBossKind && opponent->kind == kStoryPartnerKind && work.IsSideActive(player))) {
    cue = CueName(name, opponent->charCode.text);
    sound = FindSoundCue(owner, soundKind, cue.text);
  }
  if (!sound) {
    // Voice sets 0 to 3 read the files "a" to "d".
    const int32_t set = work.BattleSlot[owner].IntroVariant;
    const char suffix[2] = {static_cast<char>('a' + (set >= 0 && set <= 3 ? set : 0)), 0};
    cue = CueName(name, suffix);
    sound = FindSoundCue(owner, soundKind, cue.text);
  }
  // The device may refuse or drop the sound; the battle goes by the pack's file.
  uint32_t list = 0, soundPlayer = 0;
  const int started = sound ? PlaySoundCue(owner, soundKind, cue.text, &list, &soundPlayer, 0) : 0;

  if (channel == 0)
    if (const VX_String128* script = FindFaceScript(faceScriptTable, name)) {
      VX_String128 copy = *script;
      copy.text[sizeof copy.text - 1] = 0;
      Command18003(copy);
    }
  if (started && work.GameMode == kModeStory && GAME_CAdvModeInfo::GetInstance()->battle.voiceOff[owner])
    VX_Sound::SetPlayerVolume(0, &list, &soundPlayer);
  c.voiceFrames = GetSoundLengthFrames(sound);
}

int32_t OBJ_CCharBase::PlayRandomVoice(uint32_t mode, const VoiceChoice (&choices)[4], uint32_t channel) {
  int32_t weights[4];
  for (int i = 0; i < 4; ++i) weights[i] = choices[i].weight;
  if (mode && channel < uint32_t(kVoiceChannels)) {
    const VoiceChannel& c = voiceChannels[channel];
    for (int i = 0; i < 4; ++i)
      if (choices[i].voiceName == c.voiceName && c.repeatTimer > 0) weights[i] = 0;
  }
  uint32_t total = 0;
  for (int32_t w : weights) total += static_cast<uint32_t>(w);
  if (total == 0) return 0;
  const uint32_t pick = VX_Random::Next(1) % total;
  uint32_t running = 0;
  int chosen = -1;
  for (int i = 0; i < 4 && chosen < 0; ++i) {
    running += static_cast<uint32_t>(weights[i]);
    if (weights[i] > 0 && pick < running) chosen = i;
  }
  if (chosen < 0 || choices[chosen].voiceName.text[0] == 0) return 0;
  if (SilencedByKnockOut(this) || channel >= uint32_t(kVoiceChannels)) return 0;
  StartVoice(choices[chosen].voiceName, channel);
  ClearVoiceRecords();
  return 0;
}

bool OBJ_CCharBase::IsVoiceFree(const OBJ_String16& name, uint32_t channel) const {
  if (channel >= uint32_t(kVoiceChannels)) return true;
  const VoiceChannel& c = voiceChannels[channel];
  return !(c.voiceName == name && c.repeatTimer >= 1);
}

void OBJ_CCharBase::StepVoiceChannels() {
  for (VoiceChannel& c : voiceChannels) {
    if (c.repeatTimer > 0) --c.repeatTimer;
    if (c.hitCooldown > 0) --c.hitCooldown;
    if (c.actionCooldown > 0) --c.actionCooldown;
  }
}
