/*
 * Runs compiled event scripts in a fixed set of slots. AttachScript checks the file and has Link
 * turn each line's command name into an index and its labels into line numbers; StartEvent then
 * places a slot on a label, and StepAll runs each slot through its handlers until one waits or
 * ends. Handlers steer only through the slot they are given: its line, waiting and ended fields.
 * All slots share one script, so detaching it ends every event.
 */
#include "game/modes/story/event_script_base.h"

#include <cstdint>
#include <cstring>

#include "engine/core/fatal_error.h"
#include "engine/core/name_buffer.h"
#include "game/ui/etc_manager.h"

GAME_CEventScriptBase::GAME_CEventScriptBase(const GAME_EventCommand* commands, uint32_t count)
    : commands_(commands), commandCount_(count) {
  StopAll();
  // Linked lines hold this index and Step uses it directly as a position in the command array, so
  // each row's index must equal its place in the table.
  for (uint32_t i = 0; i < count; ++i) RegisterCommand(commands[i].index, commands[i].name);
}

GAME_CEventScriptBase::~GAME_CEventScriptBase() { StopAll(); }

void GAME_CEventScriptBase::RegisterCommand(uint32_t index, const char* name) {
  commandTable_.InsertName(name, index);
  commandTable_.Rehash();
}

int GAME_CEventScriptBase::AttachScript(const void* data, size_t size) {
  if (!data) return 0;
  if (script_) StopAll();
  const char* why = "";
  if (!view_.Open(data, size, &why)) {
    VX_LogError("Event script refused: %s", why);
    return 0;
  }
  // Link appends these names to a prefix without testing them, so every line is checked
  // beforehand.
  for (uint32_t i = 0; i < view_.LineCount(); ++i) {
    if (view_.String(view_.Line(i).U32(0))) continue;
    VX_LogError("Event script refused: the command name of line %u leaves the file", i);
    view_.Close();
    return 0;
  }
  script_ = data;
  // LinkLines writes by line number, so the table must have its full size before Link runs, and
  // script_ must already be set.
  lineCommands_.assign(view_.LineCount(), 0);
  if (Link()) return 1;
  StopAll();
  return 0;
}

// Joins prefix and name, so "Label" with "Evt_" is looked up as "Evt_Label". A label line must
// also be a registered command. `block` follows the latest label for the error text only.
int GAME_CEventScriptBase::LinkLines(const char* prefix, LabelKind (*labelOf)(const char* fullName),
                                     bool namesPosition) {
  if (!script_) return 0;
  VX_String32 block;
  for (uint32_t i = 0; i < view_.LineCount(); ++i) {
    const GAME_EventLine line = Line(i);
    VX_String32 full;
    full.Assign(prefix);
    full.Append(view_.String(line.Word(0)));
    const LabelKind kind = labelOf(full.text);
    if (kind == kLabelArgument) {
      const char* label = line.Word(1) ? view_.String(line.Word(1)) : nullptr;
      if (line.Word(1) == 0) return VX_FatalError("NoNameLabel!!"), 0;
      if (!label) return VX_LogError("Event script refused: the label of line %u leaves the file", i), 0;
      labels_.InsertName(label, i);
      block.Assign(label);
    } else if (kind == kLabelMainhead) {
      labels_.InsertName("mainhead", i);
      block.Assign("mainhead");
    }
    if (kind != kNoLabel) labels_.Rehash();
    const int64_t index = commandTable_.FindValue(full.text);
    if (index < 0) {
      if (namesPosition)
        VX_FatalError("NoRegistCommand!! %s (pos=%u)(block=%s)", full.text, i, block.text);
      else
        VX_FatalError("NoRegistCommand!! %s", full.text);
      return 0;
    }
    lineCommands_[i] = uint32_t(index);
  }
  return 1;
}

const char* GAME_CEventScriptBase::GetString(uint32_t id) const {
  if (!script_) return nullptr;
  const char* text = view_.String(id);
  return text ? text : "";
}

int32_t GAME_CEventScriptBase::FindLabel(const char* name) const {
  if (!script_ || !name) return -1;
  return int32_t(labels_.FindValue(name));
}

int32_t GAME_CEventScriptBase::FindCommand(const char* name) const { return int32_t(commandTable_.FindValue(name)); }

// The slot runs when StepAll next reaches it: started from a handler in slot 3, an event in slot 5
// runs in the same frame, one in slot 1 in the next.
int32_t GAME_CEventScriptBase::StartEvent(const char* label, uint32_t keep) {
  const int32_t line = FindLabel(label);
  if (line < 0) return -1;
  for (int32_t i = 0; i < kSlots; ++i) {
    GAME_CEventSlot& slot = slots_[i];
    if (slot.active) continue;
    slot.line = uint32_t(line);
    slot.keep = keep;
    slot.active = 1;
    return i;
  }
  return -1;
}

GAME_CEventSlot* GAME_CEventScriptBase::FindSlotByName(const char* name) {
  VX_String32 wanted;
  wanted.Assign(name);
  for (GAME_CEventSlot& slot : slots_)
    if (slot.active && slot.name == wanted) return &slot;
  return nullptr;
}

void GAME_CEventScriptBase::Step(GAME_CEventSlot& slot) {
  if (!slot.active) return;
  for (uint32_t run = 0; !slot.ended; ++run) {
    // Checked before every line, since jumps, loaded slots and a script without a final end can
    // all lead past the last one.
    if (slot.line >= view_.LineCount()) {
      VX_LogError("Event script: an event ran past the last line (%u) and was ended", view_.LineCount());
      slot.ended = 1;
      break;
    }
    if (run == kLinesPerFrame) {
      VX_LogError("Event script: an event ran %u lines in one frame and was ended (line %u)", run, slot.line);
      slot.ended = 1;
      break;
    }
    const uint32_t command = lineCommands_[slot.line];
    if (command < commandCount_) commands_[command].handler(*this, slot, Line(slot.line));
    if (slot.waiting || slot.ended) break;
    ++slot.line;
  }
  // A kept slot stays occupied once ended, and runs nothing more, until its parent clears keep.
  if (slot.ended && !slot.keep) EndSlot(slot);
}

void GAME_CEventScriptBase::StepAll() {
  if (!script_) return;
  for (GAME_CEventSlot& slot : slots_) Step(slot);
}

void GAME_CEventScriptBase::EndSlot(GAME_CEventSlot& slot) {
  GAME_CETCManager* ui = GAME_CETCManager::GetInstance();
  for (int32_t handle : slot.objects)
    if (handle != -1 && handle != 0) ui->DeleteObjectByHandle(uint32_t(handle));
  for (int32_t handle : slot.specialObjects)
    if (handle != -1 && handle != 0) ui->DeleteObjectByHandle(uint32_t(handle));
  for (int32_t child : slot.children) {
    // Loaded slots come from a save: an index outside the table is skipped.
    if (child < 0 || child >= kSlots) continue;
    // Children are only marked here; each releases its own objects when it is next stepped, which
    // carries the ending down to its own children.
    slots_[child].ended = 1;
    slots_[child].keep = 0;
  }
  slot.Reset();
}

int GAME_CEventScriptBase::StopAll() {
  for (GAME_CEventSlot& slot : slots_) EndSlot(slot);
  labels_.DeleteAll();
  script_ = nullptr;
  view_.Close();
  lineCommands_.clear();
  lineCommands_.shrink_to_fit();
  return 1;
}

// Copies the raw slots, so `dest` needs kSavedBytes. The script is not included, and the saved
// line numbers fit only the script they came from.
void GAME_CEventScriptBase::SaveSlots(void* dest) const { std::memcpy(dest, slots_, kSavedBytes); }

// Overwrites the slots without releasing what they held.
void GAME_CEventScriptBase::LoadSlots(const void* src) {
  std::memcpy(slots_, src, kSavedBytes);
  // Saved slots come from a file: a name always ends inside its buffer.
  for (GAME_CEventSlot& slot : slots_) slot.name.text[sizeof slot.name.text - 1] = 0;
}

// Wait 3 arms on its first frame and counts 2, 1, 0 on the next three; the script goes on in the
// frame that reaches 0. Counts of 1 or less still hold it for one frame.
void GAME_CEventScriptBase::Wait(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine& l) {
  if (!s.waiting) {
    s.waitCounter = l.Int(1);
    s.waiting = 1;
  } else {
    // A counter at its lowest (a wait of INT32_MIN frames, or a loaded slot) stays there.
    if (s.waitCounter > INT32_MIN) --s.waitCounter;
    if (s.waitCounter < 1) s.waiting = 0;
  }
}

// An unknown label leaves the line as it is, so the script carries on below the Goto.
void GAME_CEventScriptBase::Goto(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  const int32_t target = e.FindLabel(e.GetString(l.Word(1)));
  if (target >= 0) s.line = uint32_t(target);
}

void GAME_CEventScriptBase::Call(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l) {
  if (s.depth >= GAME_CEventSlot::kStack) return;
  const int32_t target = e.FindLabel(e.GetString(l.Word(1)));
  if (target < 0) return;
  // The line of the call itself is saved; Step moves past it after EventEnd restores it. With a
  // full stack or an unknown label the call is skipped.
  s.returnStack[s.depth++] = s.line;
  s.line = uint32_t(target);
}

// Serves as both return and end: inside a call it goes back to the caller, at depth 0 it ends the
// event.
void GAME_CEventScriptBase::EventEnd(GAME_CEventScriptBase&, GAME_CEventSlot& s, const GAME_EventLine&) {
  // A loaded slot may carry any depth: one beyond the stack ends the event.
  if (s.depth > 0 && s.depth <= GAME_CEventSlot::kStack)
    s.line = s.returnStack[--s.depth];
  else
    s.ended = 1;
}

// Lets a command link and be stepped over without any effect.
void GAME_CEventScriptBase::Empty(GAME_CEventScriptBase&, GAME_CEventSlot&, const GAME_EventLine&) {}
