// Story commands that steer the script: block ends, other events, conditional sections
// (a false condition skips to the next "else", "endif" or block end; a false case stops
// at the next case of its kind), random numbers, the three flag stores and progress.
#include <cstring>

#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_handlers.h"

namespace story_cmd {
namespace {

constexpr int32_t kReserveFlag = 400;
// Each operand takes two words, a kind and a value, from word 2 on, so six operands reach up to
// word 13.
constexpr uint32_t kMaxOperands = 6;
constexpr uint32_t kTipsKeyContext = 14;


// Flag indexes come from the script: one outside the stores is reported and the command
// does nothing.
bool FlagIndexOk(int32_t index, const char* command) {
  // One bound serves the common, local and temporary stores alike; the highest valid index is
  // kFlags - 1.
  if (index >= 0 && uint32_t(index) < GAME_CAdvModeInfo::kFlags) return true;
  VX_LogError("Story: %s ignored: flag %d is outside 0 to %u", command, index, GAME_CAdvModeInfo::kFlags - 1);
  return false;
}

// The block ends are included so that a section without an "endif" cannot make the search run on
// into the following block.
bool EndsSection(uint32_t command) {
  return command == kElse || command == kEndif || command == kMainend || command == kSubend;
}

// After a false condition: continue after the next section end; a case (caseCommand)
// also stops before the next case of its kind so that case is tested next. Without
// either the next line runs.
void Skip(E& e, S& s, uint32_t caseCommand = UINT32_MAX) {
  // The search starts after the current line, so a case does not find itself. The nearest marker
  // wins, and no nesting depth is counted.
  for (uint32_t line = s.line + 1; line < e.LineCount(); ++line) {
    const uint32_t command = e.GetLineCommand(line);
    if (command == caseCommand) {
      // One line short of the case, whereas a section end below is stepped over by pointing at it.
      s.line = line - 1;
      return;
    }
    if (EndsSection(command)) {
      s.line = line;
      return;
    }
  }
}

void Condition(E& e, S& s, bool holds) {
  if (!holds) Skip(e, s);
}

// The 64-bit value holds signed and unsigned 32-bit numbers alike, so the comparison with the
// script's signed operand converts neither of them wrongly.
void Case(E& e, S& s, const L& l, uint32_t command, int64_t value) {
  if (value != l.Int(1)) Skip(e, s, command);
}

// The expression of "if" and "ifnot"; false in *ok when an operand names a flag outside
// its store.
bool Expression(const L& l, bool* ok) {
  // Word 1 picks the test and the operands follow as pairs up to the first kind 0. Operands that
  // are not given stay 0, so a comparison with a single operand compares it with 0.
  GAME_CAdvModeInfo& story = Story();
  int32_t operands[kMaxOperands] = {};
  uint32_t count = 0;
  *ok = true;
  for (; count < kMaxOperands; ++count) {
    const uint32_t kind = l.Word(2 + 2 * count);
    if (kind == 0) break;
    const int32_t value = l.Int(3 + 2 * count);
    // Kinds 2 to 4 use the value as an index, so it is checked before the switch reads a store;
    // kind 1 is a plain number and needs no check.
    if (kind >= 2 && kind <= 4 && !FlagIndexOk(value, "Str_if")) return *ok = false;
    switch (kind) {
      case 1: operands[count] = value; break;
      case 2: operands[count] = int32_t(story.tmpValues.data[value]); break;
      case 3: operands[count] = story.commonFlags.data[value]; break;
      case 4: operands[count] = story.localFlags.data[value]; break;
      default: operands[count] = 0; break;  // an unknown kind keeps its place
    }
  }
  // A zero operand clears all and a nonzero one clears none. With operands 1 and 0 both end up
  // false, so tests 0, 1 and 3 fail and test 2 holds. With no operands both stay true, so tests 0,
  // 1 and 3 hold and test 2 fails.
  bool all = true, none = true;
  for (uint32_t k = 0; k < count; ++k) (operands[k] ? none : all) = false;
  switch (l.Word(1)) {
    case 0:
    case 3: return all;
    case 1: return none;
    case 2: return !none;
    // The comparisons look at the first two operands only and are signed, so a temporary value
    // with its top bit set counts as negative.
    case 4: return operands[0] < operands[1];
    case 5: return operands[0] > operands[1];
    case 6: return operands[0] <= operands[1];
    case 7: return operands[0] >= operands[1];
    case 8: return operands[0] == operands[1];
    default: return false;
  }
}

template <typename T>
T* FlagSlot(AdvStore<T>& store, int32_t index, const char* command) {
  // A null result means the index was already logged; callers test the pointer and do nothing
  // more.
  return FlagIndexOk(index, command) ? &store.data[index] : nullptr;
}

void Sensor(const L& l, int axis, const char* command) {
  GAME_CAdvModeInfo& story = Story();
  // The index is checked before the sensor is read. The reading goes to the temporary store, where
  // the script's conditions can test it.
  if (uint32_t* value = FlagSlot(story.tmpValues, l.Int(1), command)) *value = uint32_t(story.GetSensorValue(axis));
}

// Turns a scenario number into progress flags in the common store. The true-ending argument
// matters for scenarios 0 to 17 only, and a number outside 0 to 42 changes nothing.
void ClearScenario(int32_t s, bool trueEnding) {
  GAME_CAdvModeInfo& story = Story();
  CSaveDataManager* save = CSaveDataManager::GetInstance();
  uint8_t* flags = story.commonFlags.data;
  constexpr uint32_t kClearCounter = 10;
  if (s >= 0 && s <= 17) {
    flags[100 + s] = 1;
    if (trueEnding) {
      flags[50 + s] = 1;
      save->CountPlay(kClearCounter, uint32_t(s));
    }
    // Flags 64 to 67 are the true endings of scenarios 14 to 17. They are tested after the flag
    // above is set, so the clear that completes the four already counts.
    if (flags[64] && flags[65] && flags[66] && flags[67]) CSaveDataManager::PushFromSave(16);
    return;
  }
  switch (s) {
    case 18: flags[120] = 1; break;
    case 19:
      flags[121] = 1;
      save->CountPlay(kClearCounter, 19);
      CSaveDataManager::PushFromSave(17);
      break;
    case 20: flags[122] = 1; break;
    case 21:
      flags[123] = 1;
      CSaveDataManager::PushFromSave(15);
      break;
    case 22:
    case 23:
      // Scenarios 22 and 23 set flags 124 and 125.
      flags[102 + s] = 1;
      save->CountPlay(kClearCounter, uint32_t(s));
      break;
    default:
      // The three ranges land on separate runs of flags: 24 to 31 on 131 to 138, 32 to 36 on 141
      // to 145, and 37 to 42 on 150 to 155.
      if (s >= 24 && s <= 31) flags[s + 107] = 1;
      if (s >= 32 && s <= 36) flags[s + 109] = 1;
      if (s >= 37 && s <= 42) flags[s + 113] = 1;
      break;
  }
}

}  // namespace

void Mainhead(E&, S& s, const L&) { s.main = 1; }

// A slot with a depth above 0 leaves the end to EventEnd and goes on. At depth 0 the slot itself
// ends, and only one marked by Mainhead also requests a scene.
void BlockEnd(E& e, S& s, const L& l) {
  if (s.depth > 0) return E::EventEnd(e, s, l);
  if (s.main) Story().sceneRequest = 4;
  s.ended = 1;
}

// Starts the event at the label and gives its slot the name by which Delete finds it later. An
// existing slot named KKWND_IN_WAKU is ended first, so the lookup does not meet the old one.
void Create(E& e, S&, const L& l) {
  const char* label = e.GetString(l.Word(1));
  const char* name = e.GetString(l.Word(2));
  if (std::strcmp(name, "KKWND_IN_WAKU") == 0)
    if (S* old = e.FindSlotByName(name)) e.EndSlot(*old);
  // Only the first 8 characters are compared, so any name beginning with Sub_Tips switches the key
  // context and locks it.
  if (std::strncmp(name, "Sub_Tips", 8) == 0) {
    GAME_SetMenuKeyContext(kTipsKeyContext);
    GAME_LockMenuKeyContext();
  }
  if (S* started = e.GetEvent(e.StartEvent(label, 0))) started->name.Assign(name);
}

void Delete(E& e, S&, const L& l) {
  if (S* slot = e.FindSlotByName(e.GetString(l.Word(1)))) e.EndSlot(*slot);
}

void If(E& e, S& s, const L& l) {
  bool ok = true;
  const bool holds = Expression(l, &ok);
  // After a bad flag index the line is left alone, so the section runs as if the condition held;
  // IfNot does the same.
  if (ok) Condition(e, s, holds);
}

void IfNot(E& e, S& s, const L& l) {
  bool ok = true;
  const bool holds = Expression(l, &ok);
  if (ok) Condition(e, s, !holds);
}

void IfCmnFlag(E& e, S& s, const L& l) {
  if (const uint8_t* flag = FlagSlot(Story().commonFlags, l.Int(1), "Str_if_cmnflag"))
    Condition(e, s, *flag == l.Int(2));
}

void IfLocalFlag(E& e, S& s, const L& l) {
  if (const uint8_t* flag = FlagSlot(Story().localFlags, l.Int(1), "Str_if_localflag"))
    Condition(e, s, *flag == l.Int(2));
}

void IfTmpFlag(E& e, S& s, const L& l) {
  if (const uint32_t* value = FlagSlot(Story().tmpValues, l.Int(1), "Str_if_tmpflag"))
    Condition(e, s, *value == l.Word(2));
}

void IfSelect(E& e, S& s, const L& l) { Case(e, s, l, kIfSelect, Story().message.choiceCursor); }

void IfRand(E& e, S& s, const L& l) { Case(e, s, l, kIfRand, Story().randomValue); }

void IfScenario(E& e, S& s, const L& l) { Case(e, s, l, kIfScenario, Story().scenario); }

void IfBattleReport(E& e, S& s, const L& l) {
  const AdvBattleSettings& b = Story().battle;
  bool holds = false;
  switch (l.Word(1)) {
    case 0: holds = b.battleResult != 0; break;
    case 1: holds = b.finishKind3 != 0; break;
    case 2: holds = b.finishKind4 != 0; break;
    case 3: {
      VX_String32 name;
      name.Assign(e.GetString(l.Word(2)));
      holds = b.finishAction == name;
      break;
    }
    // An unknown selector leaves holds false, so its section is skipped.
    default: break;
  }
  Condition(e, s, holds);
}

void IfNever(E& e, S& s, const L&) { Condition(e, s, false); }

void IfSensorEnable(E& e, S& s, const L&) { Condition(e, s, Story().IsSensorEnabled() != 0); }

// Reached when the section before the "else" has run, so the rest is jumped over. Unlike Skip, it
// does not stop at another "else".
void Else(E& e, S& s, const L&) {
  for (uint32_t line = s.line + 1; line < e.LineCount(); ++line) {
    const uint32_t command = e.GetLineCommand(line);
    if (command == kEndif || command == kMainend || command == kSubend) {
      s.line = line;
      return;
    }
  }
}

void Rand(E&, S&, const L& l) {
  const int32_t n = l.Int(1);
  if (n < 1) return;
  GAME_CAdvModeInfo& story = Story();
  // The upper bound is included: an operand of 3 gives 0 to 3. An operand below 1 returned earlier
  // and keeps the previous number.
  story.randomValue = story.NextRandom31() % (uint32_t(n) + 1);
}

void LockMenu(E&, S&, const L& l) { Story().menuLocked = l.Word(1) != 0; }

void FlagCmn(E&, S&, const L& l) {
  const int32_t index = l.Int(1);
  if (index > kReserveFlag) VX_FatalError("Story::Can Not Use ReserveFlag %d \n", index);
  // The store holds bytes, so only the low 8 bits of the script's word are kept: 256 is stored as
  // 0.
  if (uint8_t* flag = FlagSlot(Story().commonFlags, index, "Str_flag_cmn")) *flag = uint8_t(l.Word(2));
}

void FlagLocal(E&, S&, const L& l) {
  if (uint8_t* flag = FlagSlot(Story().localFlags, l.Int(1), "Str_flag_local")) *flag = uint8_t(l.Word(2));
}

void FlagTmp(E&, S&, const L& l) {
  if (uint32_t* value = FlagSlot(Story().tmpValues, l.Int(1), "Str_flag_tmp")) *value = l.Word(2);
}

void AddFlagCmn(E&, S&, const L& l) {
  const int32_t index = l.Int(1);
  if (index < kReserveFlag) VX_FatalError("Story::Can Not Use ReserveFlag %d\n", index);
  if (uint8_t* flag = FlagSlot(Story().commonFlags, index, "Str_addflag_cmn")) *flag = uint8_t(*flag + l.Word(2));
}

void AddFlagLocal(E&, S&, const L& l) {
  // The sum wraps at 8 bits: 250 plus 10 leaves 4.
  if (uint8_t* flag = FlagSlot(Story().localFlags, l.Int(1), "Str_addflag_local")) *flag = uint8_t(*flag + l.Word(2));
}

void AddFlagTmp(E&, S&, const L& l) {
  // The sum wraps at 32 bits, so adding a word of all ones subtracts 1.
  if (uint32_t* value = FlagSlot(Story().tmpValues, l.Int(1), "Str_addflag_tmp")) *value += l.Word(2);
}

void SavePoint(E& e, S&, const L& l) {
  VX_String32 title;
  title.Assign(e.GetString(l.Word(1)));
  // While saving is blocked the command leaves the story state as it was. Otherwise it only
  // records a state and a title; no save data is written here.
  if (CSaveDataManager::GetInstance()->savingBlocked) return;
  GAME_CAdvModeInfo& story = Story();
  story.saveState = 1;
  story.saveTitle = title;
}

void GameOver(E&, S& s, const L&) {
  Story().sceneRequest = 14;
  s.ended = 1;
}

void GameClear(E&, S& s, const L& l) {
  GAME_CAdvModeInfo& story = Story();
  // Progress is recorded in story mode alone, but the scene request and the end of the slot follow
  // in every mode.
  if (GAME_GetGameWork().GameMode == kModeStory) ClearScenario(story.scenario, l.Word(1) != 0);
  story.sceneRequest = 5;
  s.ended = 1;
}

void Checkpoint(E&, S& s, const L&) { Story().PassCheckpoint(s.line); }

void SensorX(E&, S&, const L& l) { Sensor(l, 0, "Str_set_sensorx"); }
void SensorY(E&, S&, const L& l) { Sensor(l, 1, "Str_set_sensory"); }
void SensorZ(E&, S&, const L& l) { Sensor(l, 2, "Str_set_sensorz"); }

void Vibration(E&, S&, const L& l) {
  GAME_KeyControler* pad = GetFirstPlayerPad();
  if (!pad) return;
  const int32_t mode = l.Int(1);
  // A mode outside 1 to 5 is stored as 0, while the value is stored as given.
  pad->vibrationMode = mode >= 1 && mode <= 5 ? uint32_t(mode) : 0;
  pad->vibrationValue = l.Int(2);
}

}  // namespace story_cmd
