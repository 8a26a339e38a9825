// The event-script engine shared by the arcade-event, story and lesson interpreters: the
// engine's command table, 32 event slots stepped side by side, and the attached compiled
// script (64-byte lines, a string-reference table and a string pool) with its labels.
// The script is read in place: the caller's buffer must stay alive and unchanged while it
// is attached. A file whose offsets, lines or strings leave its size is refused whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/hash_table.h"
#include "game/modes/story/event_command.h"
#include "game/modes/story/event_script_view.h"
#include "game/modes/story/event_slot.h"

class BATTLE_CStateVisitor;

class GAME_CEventScriptBase {
 public:
  static constexpr int32_t kSlots = 32;
  static constexpr uint32_t kBuckets = 64;
  // A slot that runs this many lines in one frame is ended: it would never yield.
  static constexpr uint32_t kLinesPerFrame = 10000;

  GAME_CEventScriptBase(const GAME_EventCommand* commands, uint32_t count);
  virtual ~GAME_CEventScriptBase();
  GAME_CEventScriptBase(const GAME_CEventScriptBase&) = delete;
  GAME_CEventScriptBase& operator=(const GAME_CEventScriptBase&) = delete;

  // Attaches and links a compiled script; 1 when it runs. A null buffer answers 0 and
  // changes nothing; a script already attached is stopped first. A file that does not fit
  // its size, or that does not link, is reported, left detached and answers 0.
  int AttachScript(const void* data, size_t size);
  // Resolves every line's command and registers the labels; 0 on a fatal error.
  virtual int Link() = 0;
  // Runs one slot for this frame.
  virtual void Step(GAME_CEventSlot& slot);
  void StepAll();
  // Ends every slot, empties the labels and detaches the script. Answers 1.
  int StopAll();

  // The string of an id; null with no script, "" for an id the file does not hold.
  const char* GetString(uint32_t id) const;
  uint32_t GetLineCommand(uint32_t line) const { return line < lineCommands_.size() ? lineCommands_[line] : 0; }
  int32_t FindLabel(const char* name) const;
  int32_t FindCommand(const char* name) const;
  void RegisterCommand(uint32_t index, const char* name);

  // The lowest free slot, started at the label's line; -1 without script, label or slot.
  int32_t StartEvent(const char* label, uint32_t keep);
  GAME_CEventSlot* GetEvent(int32_t index) { return index >= 0 && index < kSlots ? &slots_[index] : nullptr; }
  const GAME_CEventSlot* GetEvent(int32_t index) const {
    return index >= 0 && index < kSlots ? &slots_[index] : nullptr;
  }
  GAME_CEventSlot* FindSlotByName(const char* name);
  void ResetSlot(GAME_CEventSlot& slot) { slot.Reset(); }
  // Releases the slot's objects, tells its children to end, and resets it.
  void EndSlot(GAME_CEventSlot& slot);

  static constexpr size_t kSavedBytes = sizeof(GAME_CEventSlot) * kSlots;
  void SaveSlots(void* dest) const;
  void LoadSlots(const void* src);

  // The active slots into the battle's state hash. UI handles go in as whether the slot
  // holds one: their values are the UI manager's allocation counters.
  void VisitState(BATTLE_CStateVisitor& v) const;

  bool HasScript() const { return script_ != nullptr; }
  uint32_t LineCount() const { return view_.LineCount(); }
  GAME_EventLine Line(uint32_t index) const { return {view_.Line(index)}; }
  uint32_t CommandCount() const { return commandCount_; }
  const GAME_EventCommand* Commands() const { return commands_; }

  // Shared handlers (several command sets use them).
  static void Wait(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void Goto(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void Call(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void EventEnd(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);
  static void Empty(GAME_CEventScriptBase& e, GAME_CEventSlot& s, const GAME_EventLine& l);

  // Which lines define labels, for the shared linker.
  enum LabelKind { kNoLabel, kLabelArgument, kLabelMainhead };

 protected:
  // The shared linker: prefix before every command name, label rule, and whether errors
  // name the line and block.
  int LinkLines(const char* prefix, LabelKind (*labelOf)(const char* fullName), bool namesPosition);

 private:
  const GAME_EventCommand* commands_;
  uint32_t commandCount_;
  VX_HashTable commandTable_{kBuckets};
  GAME_CEventSlot slots_[kSlots];
  VX_HashTable labels_{kBuckets};
  std::vector<uint32_t> lineCommands_;
  const void* script_ = nullptr;
  GAME_EventScriptView view_;
};
