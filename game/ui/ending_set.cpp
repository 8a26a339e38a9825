/*
 * Carries out the ending script's commands on the current object and shows the texts they ask for.
 * Text works in two stages: a command creates a child and stores a label's index in it, then the
 * child's first update copies the label into its own buffer and fills its text slots. The packs
 * searched come from the EndingState in the UI manager, so their indices must be set before a text
 * command runs. Commands that start a sound turn a script string into a name and pass it to the
 * sound routing.
 */
#include "game/ui/ending_set.h"

#include <algorithm>

#include "engine/core/name_buffer.h"
#include "engine/core/text_table.h"
#include "engine/platform/sound_request.h"
#include "game/framework/game_work.h"
#include "game/framework/scene_resources.h"
#include "game/framework/sound_routing.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kEndingCentredFlags = 0x20101, kEndingLeftFlags = 0x20100;
constexpr float kEndingSecondLineOffset = 24.0f;
// Sound routing: (category, sub-kind).
constexpr uint32_t kEndingEffectKind = 11, kEndingVoiceOwner = 2, kEndingVoiceKind = 10, kEndingMusicOwner = 2, kEndingMusicKind = 0;
constexpr uint32_t kEndingVoicePlayer4 = 4;

GAME_CETCManager* SetUi() { return GAME_CETCManager::GetInstance(); }
EndingState& SetState() { return SetUi()->endingState; }

// The cast checks the type as well, so an entry of another kind gives null just as an absent one
// does; both callers test for it.
const VX_CText_ATF* EndingTable(uint32_t text) {
  return dynamic_cast<const VX_CText_ATF*>(GAME_SceneTextTable::Get().Get(text));
}

// A missing table or name gives -1. The commands keep the result in an unsigned user value, where
// -1 becomes 0xFFFFFFFF; the cast back before CopyEndingLabel restores -1, which is refused there.
int32_t EndingLabel(uint32_t text, const char* name) {
  const VX_CText_ATF* table = EndingTable(text);
  return table && name ? table->FindLabel(name) : -1;
}

const char* EndingScriptName(int32_t string) {
  return string >= 0 ? SetUi()->GetScriptName(uint32_t(string), GAME_CETCManager::kSceneLayer) : nullptr;
}

// A name of the script's table as a sound name: cut at 31 characters, zero-filled.
VX_String32 EndingSoundName(int32_t string) { return VX_String32::Of(EndingScriptName(string)); }

// Copies the label's units into `out`, at most `units` of them and a closing zero;
// the table, or null when it has no such label.
const VX_CText_ATF* CopyEndingLabel(uint32_t text, int32_t label, char16_t* out, uint32_t units) {
  const VX_CText_ATF* table = EndingTable(text);
  uint32_t length = 0;
  const char16_t* source = table && label >= 0 ? table->GetTextByIndex(uint32_t(label), &length) : nullptr;
  if (!source) return nullptr;
  // The cut comes before the copy because the closing zero lands at out[length]: `out` needs room
  // for units + 1. With 127 units the zero falls at index 127 at the latest, just before a second
  // line starting at 128.
  length = std::min(length, units);
  std::copy(source, source + length, out);
  out[length] = 0;
  return table;
}

// Appends at textSlotCount, so callers zero the count first and then add one or two slots. The
// text they pass lies in the object's own buffer and therefore lasts as long as the object shows
// it.
void FillEndingSlot(GAME_CETCObjParam& o, const VX_CText_ATF& table, const char16_t* text, uint32_t flags, float y) {
  ETCTextSlot& slot = o.textSlots[o.textSlotCount++];
  slot.Reset();
  slot.text = reinterpret_cast<const char*>(text);
  slot.fontSelector = table.fontId + 16;
  slot.flags = flags;
  slot.offset = {0.0f, y};
}

}  // namespace

// The cases are generated from the same command list that declares the methods in the class, so
// both stay in step. An opcode without a case there goes on to the common commands.
int Ending_CBase::Execute(uint32_t opcode, const uint32_t* args) {
  switch (opcode) {
#define ETC_COMMAND ETC_DISPATCH_CASE
#include "game/ui/ending_commands.def"
#undef ETC_COMMAND
  }
  return ExecuteCommon(opcode, args);
}

void Ending_CBase::UpdateKind() {
  switch (currentObject->kind) {
    case kEndingText:
    case kStaffTextB:
      return UpdateText();
    case kStaffText:
      return UpdateStaffText();
    default:
      return;
  }
}

void Ending_CBase::Draw() { currentObject->DrawSprite(); }

void Ending_CBase::UpdateText() {
  GAME_CETCObjParam& o = *currentObject;
  // For kinds 1 and 3 userState[0] is a latch: the text is built once. It is set before the
  // lookup, so a label that isn't found leaves the object without text and is not tried again.
  if (o.userState[0]) return;
  o.userState[0] = 1;
  o.textSlotCount = 0;
  const EndingState& s = SetState();
  const uint32_t text = o.kind == kEndingText ? s.arcadeText : s.staffText2;
  auto* out = reinterpret_cast<char16_t*>(o.text);
  // The buffer size is in bytes: half of it is the number of UTF-16 units, less one for the
  // closing zero.
  if (const VX_CText_ATF* table = CopyEndingLabel(text, int32_t(o.userInt[0]), out, GAME_CETCObjParam::kTextBytes / 2 - 1))
    FillEndingSlot(o, *table, out, kEndingCentredFlags, 0.0f);
}

void Ending_CBase::UpdateStaffText() {
  GAME_CETCObjParam& o = *currentObject;
  // The latch is userState[1] here, because StaffChild has already put the centring choice in
  // userState[0].
  if (o.userState[1]) return;
  o.userState[1] = 1;
  o.textSlotCount = 0;
  const EndingState& s = SetState();
  const uint32_t flags = o.userState[0] == 1 ? kEndingCentredFlags : kEndingLeftFlags;
  auto* out = reinterpret_cast<char16_t*>(o.text);
  if (const VX_CText_ATF* table = CopyEndingLabel(s.staffText0, int32_t(o.userInt[0]), out, kFirstLineUnits))
    FillEndingSlot(o, *table, out, flags, 0.0f);
  // Only language index 0 gets the line beneath; in the others the object keeps a single slot.
  if (GAME_GetLanguageIndex() != 0) return;
  // The second pack holds its labels in the first's order, so the index found there serves.
  if (const VX_CText_ATF* table =
          CopyEndingLabel(s.staffText1, int32_t(o.userInt[1]), out + kSecondLineAt, kSecondLineUnits))
    FillEndingSlot(o, *table, out + kSecondLineAt, flags, kEndingSecondLineOffset);
}

// Null for a negative entry or a failed creation, so callers test it before storing anything. The
// kind set here decides which update the child gets.
GAME_CETCObjParam* Ending_CBase::Child(int32_t entry, uint32_t kind) {
  GAME_CETCObjParam* child = entry >= 0 ? currentObject->CreateChildByID(uint32_t(entry)) : nullptr;
  if (child) child->kind = kind;
  return child;
}

void Ending_CBase::EdRenderLayer36() { currentObject->renderLayer = 36; }
void Ending_CBase::EdRenderLayer37() { currentObject->renderLayer = 37; }
void Ending_CBase::EdRenderLayer38() { currentObject->renderLayer = 38; }

void Ending_CBase::EdChildEndingText(int32_t a0, int32_t a1) {
  GAME_CETCObjParam* child = Child(a0, kEndingText);
  if (child) child->userInt[0] = uint32_t(EndingLabel(SetState().arcadeText, EndingScriptName(a1)));
}

// One index, looked up in the first staff pack, is stored for both lines; UpdateStaffText reads
// the text later.
void Ending_CBase::StaffChild(int32_t entry, int32_t string, int32_t x, int32_t y, uint32_t centred) {
  GAME_CETCObjParam* child = Child(entry, kStaffText);
  if (!child) return;
  child->userInt[0] = child->userInt[1] = uint32_t(EndingLabel(SetState().staffText0, EndingScriptName(string)));
  child->userState[0] = centred;
  child->position = {float(x), float(y)};
}

void Ending_CBase::EdChildStaffText(int32_t a0, int32_t a1, int32_t a2, int32_t a3) { StaffChild(a0, a1, a2, a3, 0); }
void Ending_CBase::EdChildStaffTextCentred(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  StaffChild(a0, a1, a2, a3, 1);
}

// Leaves userState[0] alone, unlike StaffChild: this kind goes through UpdateText, which takes a
// nonzero value there to mean that the text is already built.
void Ending_CBase::EdChildStaffTextB(int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  GAME_CETCObjParam* child = Child(a0, kStaffTextB);
  if (!child) return;
  child->userInt[0] = uint32_t(EndingLabel(SetState().staffText2, EndingScriptName(a1)));
  child->position = {float(a2), float(a3)};
}

void Ending_CBase::EdPlayEffect(int32_t a0) { PlaySoundCue(0, kEndingEffectKind, EndingSoundName(a0).c_str(), nullptr, nullptr, 0); }

// The script picks the first routing value, which EdPlayEffect fixes at 0. The name is a temporary
// that lives only until the call returns.
void Ending_CBase::EdPlaySound(int32_t a0, int32_t a1) {
  PlaySoundCue(uint32_t(a1), kEndingEffectKind, EndingSoundName(a0).c_str(), nullptr, nullptr, 0);
}

// `list` and `player` receive the started voice's identifiers for a caller that goes on to change
// it; the others pass null.
void Ending_CBase::PlayVoice(int32_t string, uint32_t* list, uint32_t* player, uint32_t flags) {
  PlaySoundCue(kEndingVoiceOwner, kEndingVoiceKind, EndingSoundName(string).c_str(), list, player, flags);
}

void Ending_CBase::EdPlayVoice(int32_t a0) { PlayVoice(a0, nullptr, nullptr, 0); }

void Ending_CBase::EdPlayVoiceFadeIn(int32_t a0, int32_t a1) {
  uint32_t list = 0, player = 0;
  PlayVoice(a0, &list, &player, 0);
  // Volume goes to 0 before the fade to 100 begins, so the voice rises from silence. A negative
  // length is raised to 0, since -1 cast to unsigned would ask for 4294967295.
  VX_Sound::SetPlayerFadeVolume(0, &list, &player);
  VX_Sound::FadePlayer(100, uint32_t(std::max(a1, 0)), &list, &player);
}

void Ending_CBase::EdPlayVoiceOnPlayer4(int32_t a0) { PlayVoice(a0, nullptr, nullptr, kEndingVoicePlayer4); }
void Ending_CBase::EdStopVoice() { StopSoundCue(kEndingVoiceOwner, kEndingVoiceKind); }

void Ending_CBase::EdVoiceVolume(int32_t a0, int32_t a1) {
  FadeSoundCue(kEndingVoiceOwner, kEndingVoiceKind, uint32_t(a0), uint32_t(a1));
}

// Script names for music come without the extension, which is added here before the bank call.
void Ending_CBase::EdPlayMusic(int32_t a0) {
  VX_String32 name = EndingSoundName(a0);
  name.Append(".ogg");
  PlaySoundBank4(name, nullptr, nullptr, 0);
}

void Ending_CBase::EdMusicVolume(int32_t a0, int32_t a1) {
  FadeSoundCue(kEndingMusicOwner, kEndingMusicKind, uint32_t(a0), uint32_t(a1));
}

void Ending_CBase::EdStopMusic() { StopSoundEntry12(); }
