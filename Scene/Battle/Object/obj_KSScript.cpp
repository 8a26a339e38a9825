/*
 * Checks a script when it is loaded, indexes its actions and functions by name, and finds the
 * positions between which the interpreter moves. Build completes its checks before it points any
 * member at the data, so a lookup never meets a half-checked file. The tables hold offsets from
 * the code start, which the lookups turn back into pointers into the file, so the file must stay
 * in memory as long as the script is used. SkipBlock and FindLabel advance by command size, as
 * Build does, and so stay on command starts when they begin on one.
 */
#include "Scene/Battle/Object/obj_KSScript.h"

#include <cstdio>
#include <vector>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/Object/obj_ScriptRun.h"
#include "engine/core/byte_view.h"
#include "game/framework/shared_services.h"

namespace {

// The closer of an opener.
uint32_t CloserOf(uint32_t opener) {
  // In every case the closer is the opener's id plus one: 0 gives 1, 4 gives 5, 54 gives 55.
  switch (opener) {
    case 0:
      return 1;
    case 54:
      return 55;
    case 56:
      return 57;
    default:
      return opener + 1;  // 4, 8 and 15
  }
}

}  // namespace

// Reports an unknown id, unlike KS_CommandSize, which Build calls directly because it describes
// the problem in its refusal.
uint32_t GetCommandSize(uint32_t id) {
  const uint32_t size = KS_CommandSize(id);
  if (size == 0) KS_Assert(kScriptSourcePath, __LINE__, "0x%04xは登録されていないコマンドIDです。", id);
  return size;
}

KSScript::KSScript() = default;

// With both code pointers null, Contains is false for every position, so walks and lookups stop
// without a separate check.
void KSScript::Clear() {
  actionTable.DeleteAll();
  functionTable.DeleteAll();
  file = codeStart = entryTable = codeEnd = nullptr;
  actionCount = functionCount = 0;
}

// Answers 0 so that Build can return the call directly. Clear also drops names already added when
// memory runs out halfway; the refusal text is optional.
int KSScript::Refuse(const char* reason, uint64_t offset, VX_String128* refusal) {
  Clear();
  if (refusal) {
    char text[sizeof(VX_String128)];
    std::snprintf(text, sizeof(text), "%s (offset %llu)", reason, static_cast<unsigned long long>(offset));
    refusal->Assign(text);
  }
  return 0;
}

int KSScript::Build(const uint8_t* data, uint32_t size, VX_String128* refusal) {
  Clear();

  const VX_ByteView view(data, size);
  if (!view.Has(0, 4)) return Refuse("no action count", 0, refusal);
  const uint32_t count = view.U32(0);
  // Computed in 64 bits, since a damaged count times 36 could wrap in 32 bits and seem to fit. Two
  // entries put the code at 4 + 72 = 76.
  const uint64_t codeOffset = 4 + uint64_t(kEntryBytes) * count;
  if (!view.Has(0, codeOffset)) return Refuse("the action entries do not fit in the file", 0, refusal);

  // Walk the code once: every command must be known and lie inside the file. Command
  // starts are remembered (code offsets are multiples of 4) for the entry check below.
  const uint64_t codeBytes = size - codeOffset;
  std::vector<bool> starts(codeBytes / 4 + 1, false);
  std::vector<uint32_t> functions;
  for (uint64_t at = 0; at < codeBytes;) {
    // The id must be readable before the size can be looked up; the second check then covers the
    // whole command.
    if (!view.Has(codeOffset + at, 4))
      return Refuse("a command is cut off by the end of the file", codeOffset + at, refusal);
    const uint32_t id = view.U32(codeOffset + at);
    const uint32_t commandSize = KS_CommandSize(id);
    // Refusing size 0 also guarantees that the walk moves forward and ends.
    if (commandSize == 0) return Refuse("unknown command id", codeOffset + at, refusal);
    if (!view.Has(codeOffset + at, commandSize))
      return Refuse("a command is cut off by the end of the file", codeOffset + at, refusal);
    starts[at / 4] = true;
    if (id == ks_cmd::kFunctionBegin) functions.push_back(static_cast<uint32_t>(at));
    at += commandSize;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t entry = 4 + uint64_t(kEntryBytes) * i;
    // The offset follows the 32-byte name. Entry 1 starts at 4 + 36 = 40, so its offset is read at
    // 72.
    const uint32_t offset = view.U32(entry + 32);
    // The range test must come first, as it protects the index into starts. The starts test is
    // needed because the state-begin id is 0: a zero argument inside another command would
    // otherwise pass for one.
    if (offset >= codeBytes || offset % 4 != 0 || !starts[offset / 4] ||
        view.U32(codeOffset + offset) != ks_cmd::kStateBegin)
      return Refuse("an action entry does not point at a state-begin command", entry, refusal);
  }

  file = data;
  actionCount = count;
  entryTable = data + 4;
  codeStart = data + codeOffset;
  codeEnd = data + size;
  // Nodes enter their buckets in order of appending, so the first of equal names is found.
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = entryTable + kEntryBytes * i;
    if (!AddName(actionTable, entry, KS_ReadU32(entry + 32))) return Refuse("out of memory for the action table", 0, refusal);
  }
  actionTable.Rehash();
  // The function's name follows the 4-byte id, while the stored value is the offset of the command
  // itself.
  for (uint32_t at : functions)
    if (!AddName(functionTable, codeStart + at + 4, at)) return Refuse("out of memory for the function table", 0, refusal);
  functionTable.Rehash();
  functionCount = static_cast<uint32_t>(functions.size());
  return 1;
}

// The node is inserted empty and gets its name afterwards, so Build must call Rehash once the
// names are in and before the first Find.
bool KSScript::AddName(VX_HashTable& table, const uint8_t* name, uint32_t value) {
  CHashNodeFactoryC32BYTEtoU32 factory;
  auto* node = static_cast<CHashNodeC32BYTEtoU32*>(table.Insert(&factory));
  if (!node) return false;
  node->value = value;
  node->key.name = KS_ReadName<VX_String32>(name);
  return true;
}

const uint8_t* KSScript::FindFunction(const VX_String32& name) const {
  // Hooks are looked up at every action change; a script without functions answers at once.
  if (functionCount == 0) return nullptr;
  const auto* node = static_cast<const CHashNodeC32BYTEtoU32*>(functionTable.Find(CHashKeyC32BYTE(name.c_str())));
  return node ? codeStart + node->value : nullptr;
}

const uint8_t* KSScript::FindActionCommand(const VX_String32& name) const {
  if (!IsBuilt()) return nullptr;
  const auto* node = static_cast<const CHashNodeC32BYTEtoU32*>(actionTable.Find(CHashKeyC32BYTE(name.c_str())));
  return node ? codeStart + node->value : nullptr;
}

// Answers the position after the closer that matches the opener at command. An opener holding one
// nested block counts 1, 2, 1, 0 and stops at 0; a command that is neither opener nor closer is
// simply stepped over.
const uint8_t* OBJ_CBase::SkipBlock(const uint8_t* command) {
  OBJ_ScriptRunScope scope;
  const bool opens = script && script->Contains(command) && KS_BlockStep(CommandId(command)) > 0;
  const uint32_t closer = opens ? CloserOf(CommandId(command)) : 0;
  int depth = 0;
  const uint8_t* p = command;
  do {
    if (!script || !script->Contains(p)) {
      // The position returned here may lie outside the code, so callers must test KS_RunEnded
      // before they use it.
      EndRun("A block has no closer before the end of the script.");
      return p;
    }
    const uint32_t id = CommandId(p);
    const uint32_t size = CommandSize(p);
    if (size == 0) return p;
    depth += KS_BlockStep(id);
    // A block is closed by its own closer; any other closer means its closer is missing.
    if (depth == 0 && opens && id != closer) {
      EndRun("Block 0x%04x is closed by 0x%04x: its closer is missing.", CommandId(command), id);
      return p;
    }
    p += size;
  } while (depth != 0);
  return p;
}

const uint8_t* OBJ_CBase::FindAction(const VX_String32& name, uint32_t) {
  if (!script || !script->IsBuilt()) return nullptr;
  VX_String32 lookup = name;
  // Only a name starting with an underscore is rewritten, and only in the copy: the report below
  // shows the name as it was requested.
  if (lookup.text[0] == '_') lookup = RewriteActionName(lookup);
  if (const uint8_t* start = script->FindActionCommand(lookup)) return start;
  Assert(kScriptSourcePath, __LINE__, "アクションがないか、つづりを間違えています。%s", name.c_str());
  return nullptr;
}

const uint8_t* OBJ_CBase::FindLabel(const uint8_t* from, uint32_t label) {
  OBJ_ScriptRunScope scope;
  // Labels are compared by their low 16 bits, so 0x10005 finds label 5.
  const uint16_t wanted = static_cast<uint16_t>(label);
  for (const uint8_t* p = from; script && script->Contains(p);) {
    const uint32_t id = CommandId(p);
    if (id == ks_cmd::kLabel && static_cast<uint16_t>(KS_ReadU32(p + 4)) == wanted) return p;
    // The search ends with the action, so a label of a later action is not found.
    if (id == ks_cmd::kStateEnd) break;
    const uint32_t size = CommandSize(p);
    if (size == 0) return nullptr;
    p += size;
  }
  // Reports but does not end the run; ScriptStep then keeps its old resume position.
  KS_ScriptAssert(__LINE__, "存在しないLabel 0x%04x にGotoしています。", wanted);
  return nullptr;
}
