// Common commands 0 to 48: children, waits and jumps, animations and textures, texts and
// sounds, sides, flags and attachments.
#include <cstring>

#include "engine/core/name_buffer.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/ui/etc_command_values.h"
#include "game/ui/etc_manager.h"

using etc::InRange;
using etc::SetFlag;

namespace {

// PlaySound and PlayMenuSound differ only in which of these two kinds they hand to PlayCue.
constexpr uint32_t kSoundKindObject = 6;
constexpr uint32_t kSoundKindMenu = 2;
constexpr uint32_t kAnchorKind = 2;

// Anchor k of the object's layout, added to its position; 0 when the layout has no anchor k.
int Anchor(const GAME_CETCObjParam* o, int32_t k, VX_Vector2* out) {
  // Only the box's x and y are used, and they are offsets from the object: one at (100, 50) with
  // an anchor at (20, -10) answers (120, 40).
  VX_CollisionRect point;
  // The sign is tested before the cast, since -1 as an unsigned index would be 4294967295. On
  // failure *out is left unwritten, so callers must return on 0 before reading it.
  if (k < 0 || !o->layout.GetBox(&point, kAnchorKind, uint32_t(k))) {
    ETC_Warning("anchor point %d is out of range", k);
    return 0;
  }
  *out = {o->position.x + point.x, o->position.y + point.y};
  return 1;
}

// Script name n of the object's layer; null (with a warning) when there is none.
const char* Name(const GAME_CETCObjParam* o, int32_t n) {
  // A negative n never reaches the manager. The lookup goes by the object's layer, so the same n
  // can mean another name in another layer.
  const char* name = n >= 0 ? GAME_CETCManager::GetInstance()->GetScriptName(uint32_t(n), o->layer) : nullptr;
  if (!name) ETC_Warning("script name %d does not exist", n);
  return name;
}

// A missing name has already been warned about by Name, and then no cue is played.
void PlayCue(const GAME_CETCObjParam* o, int32_t n, uint32_t kind) {
  if (const char* name = Name(o, n)) {
    VX_String32 cue;
    cue.Assign(name);
    PlaySoundCue(kSoundOwnerSystem, kind, cue.c_str(), nullptr, nullptr, 0);
  }
}

}  // namespace

// The child keeps whatever CreateChildByID gave it; the variants below change single fields on the
// object it returns, and do nothing more when it returns null.
void GAME_CETCObjectBase::CreateChild(int32_t entry) { currentObject->CreateChildByID(uint32_t(entry)); }

// The anchor is resolved before the child is created, so a bad anchor leaves no child behind
// instead of one in the wrong place.
void GAME_CETCObjectBase::CreateChildAtAnchor(int32_t entry, int32_t k) {
  VX_Vector2 at;
  if (!Anchor(currentObject, k, &at)) return;
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) child->position = at;
}

// x and y are whole units with no fixed-point flag, and they replace the child's position without
// adding the creator's own.
void GAME_CETCObjectBase::CreateChildAt(int32_t entry, int32_t x, int32_t y) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) child->position = {float(x), float(y)};
}

void GAME_CETCObjectBase::CreateChildForSide(int32_t entry, int32_t side) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) child->side = uint32_t(side);
}

// As in CreateChildAtAnchor, a bad anchor ends the command before any child exists, so the side is
// not applied either.
void GAME_CETCObjectBase::CreateChildForSideAtAnchor(int32_t entry, int32_t side, int32_t k) {
  VX_Vector2 at;
  if (!Anchor(currentObject, k, &at)) return;
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) {
    child->position = at;
    child->side = uint32_t(side);
  }
}

void GAME_CETCObjectBase::CreateChildForSideAt(int32_t entry, int32_t side, int32_t x, int32_t y) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) {
    child->position = {float(x), float(y)};
    child->side = uint32_t(side);
  }
}

void GAME_CETCObjectBase::CreateChildAnimated(int32_t entry, int32_t anim) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) child->SetAnimation(anim);
}

// k comes before anim here, while the form that takes coordinates has anim last, after x and y.
void GAME_CETCObjectBase::CreateChildAnimatedAtAnchor(int32_t entry, int32_t k, int32_t anim) {
  VX_Vector2 at;
  if (!Anchor(currentObject, k, &at)) return;
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) {
    child->SetAnimation(anim);
    child->position = at;
  }
}

void GAME_CETCObjectBase::CreateChildAnimatedAt(int32_t entry, int32_t x, int32_t y, int32_t anim) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) {
    child->SetAnimation(anim);
    child->position = {float(x), float(y)};
  }
}

// The side is read from the creator at this moment; a later SetSide on the creator does not reach
// back into the child through this command.
void GAME_CETCObjectBase::CreateChildSameSide(int32_t entry) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) child->side = currentObject->side;
}

void GAME_CETCObjectBase::CreateChildSameSideAt(int32_t entry, int32_t x, int32_t y) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) {
    child->position = {float(x), float(y)};
    child->side = currentObject->side;
  }
}

void GAME_CETCObjectBase::CreateChildMirrored(int32_t entry, int32_t m) {
  if (GAME_CETCObjParam* child = currentObject->CreateChildByID(uint32_t(entry))) child->mirror = uint32_t(m);
}

void GAME_CETCObjectBase::DeleteChildren() { GAME_CETCManager::GetInstance()->DeleteDescendants(currentObject->handle); }

// One command does two jobs: with wait at 0 it stores the count, and with wait above 0 it ignores
// its argument and counts down. For Wait(3), four calls in a row leave wait at 3, 2, 1 and 0.
void GAME_CETCObjectBase::Wait(int32_t frames) {
  // A negative count is no wait: kept, the next wait would count it down without end.
  if (currentObject->wait != 0)
    --currentObject->wait;
  else
    currentObject->wait = frames > 0 ? frames : 0;
}

void GAME_CETCObjectBase::ChangeAnimation(int32_t anim) { currentObject->SetAnimation(anim); }

// Any side other than 0 picks anim1, not just side 1.
void GAME_CETCObjectBase::ChangeAnimationBySide(int32_t anim0, int32_t anim1) {
  currentObject->SetAnimation(currentObject->side ? anim1 : anim0);
}

// The name is looked up first and the slot is checked only if it exists, so a command that is
// wrong in both gives one warning, and the texture stays as it was.
void GAME_CETCObjectBase::ChangeTexture(int32_t slot, int32_t name) {
  const char* image = Name(currentObject, name);
  if (image && InRange(slot, GAME_CETCObjParam::kImages, "image slot")) currentObject->SetTexture(uint32_t(slot), image);
}

// A label is recorded when this command runs, not when the script is loaded. A jump to a label the
// script has not yet passed uses whatever labels[i] held before.
void GAME_CETCObjectBase::SetLabel(int32_t i) {
  if (InRange(i, GAME_CETCObjParam::kLabels, "label")) currentObject->labels[i] = currentObject->pc;
}

void GAME_CETCObjectBase::JumpToLabel(int32_t i) {
  if (InRange(i, GAME_CETCObjParam::kLabels, "label")) currentObject->pc = currentObject->labels[i];
}

// Switches and loop counters share the labels' bound, kLabels. Both indices are checked before
// either array is read.
void GAME_CETCObjectBase::JumpIfSwitch(int32_t i, int32_t s) {
  if (!InRange(i, GAME_CETCObjParam::kLabels, "label") || !InRange(s, GAME_CETCObjParam::kLabels, "switch")) return;
  if (currentObject->switches[s]) currentObject->pc = currentObject->labels[i];
}

// The counter is compared before it is raised. With count 3 and the counter at 0 the jump is taken
// at 0, 1 and 2, so the commands between label and loop run four times in all. The counter then
// stays at 3: this command does not put it back to 0.
void GAME_CETCObjectBase::LoopToLabel(int32_t i, int32_t c, int32_t count) {
  if (!InRange(i, GAME_CETCObjParam::kLabels, "label") || !InRange(c, GAME_CETCObjParam::kLabels, "loop counter"))
    return;
  if (currentObject->loopCounters[c] < count) {
    currentObject->pc = currentObject->labels[i];
    ++currentObject->loopCounters[c];
  }
}

// The value is stored whole, and JumpIfSwitch takes any nonzero value as on.
void GAME_CETCObjectBase::SetSwitch(int32_t s, int32_t v) {
  if (InRange(s, GAME_CETCObjParam::kLabels, "switch")) currentObject->switches[s] = uint32_t(v);
}

// The walk covers the current object's layer and matches on the parent handle, so direct children
// get the value but their own children do not.
void GAME_CETCObjectBase::SetChildrenSwitch(int32_t s, int32_t v) {
  if (!InRange(s, GAME_CETCObjParam::kLabels, "switch")) return;
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  for (GAME_CETCObjParam* r = manager->First(currentObject->layer); r; r = GAME_CETCManager::Next(r))
    if (r->parentHandle == currentObject->handle) r->switches[s] = uint32_t(v);
}

// The parent is looked up by handle each time, within the same layer; if it is not found, nothing
// is written.
void GAME_CETCObjectBase::SetParentSwitch(int32_t s, int32_t v) {
  if (!InRange(s, GAME_CETCObjParam::kLabels, "switch")) return;
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  if (GAME_CETCObjParam* parent = manager->FindObjectByHandle(currentObject->parentHandle, currentObject->layer))
    parent->switches[s] = uint32_t(v);
}

// Moves the object to another entry of its layer's script. Only the entry, its commands, the wait
// and the program counter change; labels, switches, loop counters and all animated values carry
// over. An entry out of range is ignored without a warning.
void GAME_CETCObjectBase::RestartOnEntry(int32_t entry) {
  GAME_CETCObjParam* o = currentObject;
  const CETCScriptFile* script = GAME_CETCManager::GetInstance()->GetScriptFile(o->layer);
  if (entry < 0 || uint32_t(entry) >= script->GetEntryCount()) return;
  // The index is widened before the multiplication, so the byte offset into the table is computed
  // in 64 bits.
  o->entry = script->entryTable + uint64_t(entry) * GAME_CETCEntry::kSize;
  o->commands = script->GetFirstCommand(uint32_t(entry));
  // A wait left over from the old entry would otherwise be counted down by the first Wait of the
  // new one.
  o->wait = 0;
  // This is one before command 0, so an increment after this command lands on the new entry's
  // first command.
  o->pc = -1;
}

// Takes its argument and changes nothing, so a script that holds this command simply runs on.
void GAME_CETCObjectBase::Nop25(int32_t) {}

void GAME_CETCObjectBase::SetText(int32_t name) {
  const char* source = Name(currentObject, name);
  if (!source) return;
  GAME_CETCObjParam* o = currentObject;
  const size_t length = std::strlen(source);
  // One byte is kept back for the closing zero, so a text of exactly kTextBytes - 1 bytes still
  // fits whole and a longer one is cut there.
  const size_t n = length < GAME_CETCObjParam::kTextBytes - 1 ? length : GAME_CETCObjParam::kTextBytes - 1;
  std::memcpy(o->text, source, n);
  o->text[n] = 0;
  // The text goes into slot 0, which is reset first so that no setting of an earlier text
  // survives. The slot is given the object's own buffer, not the script's string.
  ETCTextSlot& slot = o->textSlots[0];
  slot.Reset();
  slot.text = o->text;
  slot.fontSelector = 17;
  slot.flags = 257;
  // The count becomes 1 whatever it was, so slots after the first no longer count.
  o->textSlotCount = 1;
}

void GAME_CETCObjectBase::PlaySound(int32_t name) { PlayCue(currentObject, name, kSoundKindObject); }

void GAME_CETCObjectBase::PlayMenuSound(int32_t name) { PlayCue(currentObject, name, kSoundKindMenu); }

void GAME_CETCObjectBase::SetPriority(int32_t p) { currentObject->priority = float(p); }

void GAME_CETCObjectBase::SetMirror(int32_t m) { currentObject->mirror = uint32_t(m); }

// This clears as well as sets: on any other side mirror becomes 0, even if SetMirror had turned it
// on.
void GAME_CETCObjectBase::MirrorForSide(int32_t s) { currentObject->mirror = currentObject->side == uint32_t(s) ? 1 : 0; }

// The four blend commands write the same field, so the last one run decides.
void GAME_CETCObjectBase::SetBlend1() { currentObject->blendMode = 1; }

void GAME_CETCObjectBase::SetBlend2() { currentObject->blendMode = 2; }

void GAME_CETCObjectBase::SetBlend8() { currentObject->blendMode = 8; }

void GAME_CETCObjectBase::SetBlend0() { currentObject->blendMode = 0; }

void GAME_CETCObjectBase::SetSide(int32_t s) { currentObject->side = uint32_t(s); }

// Reads the game's current side once; if that changes later, the object keeps the side stored
// here.
void GAME_CETCObjectBase::SetCurrentSide() { currentObject->side = uint32_t(GAME_GetGameWork().CurrentSide); }

void GAME_CETCObjectBase::SetVisible(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kVisible, on); }

void GAME_CETCObjectBase::SetDoubleDraw(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kDoubleDraw, on); }

void GAME_CETCObjectBase::SetAltShader(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kAltShader, on); }

// The arguments come as left, top, right, bottom but are stored as left, right, top, bottom, and
// code reading uvInset must use that order. (10, 20, 30, 40) is stored as 0.01, 0.03, 0.02, 0.04.
void GAME_CETCObjectBase::SetUvInset(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  GAME_CETCObjParam* o = currentObject;
  o->flags |= GAME_CETCObjParam::kUvInset;
  o->uvInset[0] = float(left) / 1000.0f;
  o->uvInset[1] = float(right) / 1000.0f;
  o->uvInset[2] = float(top) / 1000.0f;
  o->uvInset[3] = float(bottom) / 1000.0f;
}

void GAME_CETCObjectBase::SetFollowParent(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kFollowParent, on); }

void GAME_CETCObjectBase::SetParentAlpha(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kParentAlpha, on); }

// Unlike the flag commands above, this one takes no argument and can only turn its flag on.
void GAME_CETCObjectBase::SetDimShadow() { currentObject->flags |= GAME_CETCObjParam::kDimShadow; }

// Both names are looked up before either is tested, so each missing one gets its own warning. A
// model is attached only when both exist.
void GAME_CETCObjectBase::AttachModel(int32_t model, int32_t motion) {
  const char* modelName = Name(currentObject, model);
  const char* motionName = Name(currentObject, motion);
  if (modelName && motionName) currentObject->AttachModel(modelName, motionName);
}

void GAME_CETCObjectBase::DetachModel() { currentObject->DetachModel(); }

void GAME_CETCObjectBase::StartEffect(int32_t name) {
  if (const char* effect = Name(currentObject, name)) currentObject->StartEffect(effect);
}

void GAME_CETCObjectBase::StopEffect() { currentObject->StopEffect(); }
