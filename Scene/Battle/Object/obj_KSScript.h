// A loaded fighter or effect script ("scr_*.bin", "ea.bin"): N action entries (a 32-byte
// name and the offset of the action's state-begin command in the code) followed by the
// code, commands back to back. KSScript indexes one loaded file by action and function
// name; it neither owns nor changes the file, and commands run in place.
//
// Build checks the whole file before indexing it: the entries fit, every command walked
// by its size lies inside the file, and every action offset is a state-begin command of
// that walk. A refused file leaves the script empty (IsBuilt() false) and says why, for the
// loader to report with the file's name: objects bound to it stay idle.
// Every command position a battle object keeps therefore lies on a checked command of its
// script.
#pragma once
#include <cstdint>
#include <new>

#include "engine/core/hash_table.h"
#include "engine/core/name_buffer.h"

// A node of the script's two name tables: an action or function name and its offset from
// the code start.
class CHashNodeC32BYTEtoU32 : public CHashNodeC32BYTE {};

// Makes the tables' nodes, each with an empty name and value 0; null when memory runs out.
class CHashNodeFactoryC32BYTEtoU32 : public CHashNodeFactory {
 public:
  CHashNode* Create() override { return new (std::nothrow) CHashNodeC32BYTEtoU32; }
};

class KSScript {
 public:
  static constexpr uint32_t kEntryBytes = 36;
  static constexpr uint32_t kBuckets = 64;

  KSScript();
  KSScript(const KSScript&) = delete;
  KSScript& operator=(const KSScript&) = delete;

  // Records the file and (re)builds both tables; answers 1, or 0 for a refused file, which
  // leaves the script empty and says why (with the offset in the file) in `refusal`.
  int Build(const uint8_t* data, uint32_t size, VX_String128* refusal = nullptr);
  // Forgets the file: the script is empty (IsBuilt() false) and its objects stay idle.
  void Clear();
  // The function-begin command of the first function of that name in code order, or null.
  const uint8_t* FindFunction(const VX_String32& name) const;
  // The state-begin command of the first action entry of that name, or null; reports nothing.
  const uint8_t* FindActionCommand(const VX_String32& name) const;

  bool IsBuilt() const { return codeStart != nullptr; }
  // True for a position inside the code (a command may start there).
  bool Contains(const uint8_t* p) const { return p >= codeStart && p < codeEnd; }

  const uint8_t* file = nullptr;
  const uint8_t* codeStart = nullptr;
  uint32_t actionCount = 0;
  const uint8_t* entryTable = nullptr;
  VX_HashTable actionTable{kBuckets};    // action name -> offset from the code start
  VX_HashTable functionTable{kBuckets};  // function name -> offset of its function-begin command
  uint32_t functionCount = 0;
  const uint8_t* codeEnd = nullptr;  // the end of the file

 private:
  int Refuse(const char* reason, uint64_t offset, VX_String128* refusal);
  // Appends a node of that name and value to the table; false when memory ran out.
  static bool AddName(VX_HashTable& table, const uint8_t* name, uint32_t value);
};

// The ids of the commands that give a script its structure.
namespace ks_cmd {
inline constexpr uint32_t kStateBegin = 0;
inline constexpr uint32_t kStateEnd = 1;
inline constexpr uint32_t kCellBegin = 2;
inline constexpr uint32_t kBoundary = 3;
inline constexpr uint32_t kIf = 4;
inline constexpr uint32_t kLabel = 6;
inline constexpr uint32_t kFunctionBegin = 8;
inline constexpr uint32_t kFunctionEnd = 9;
inline constexpr uint32_t kStop = 12;
inline constexpr uint32_t kInterruptBegin = 15;
inline constexpr uint32_t kClearRedirect = 35;
inline constexpr uint32_t kIfNot = 54;
inline constexpr uint32_t kElse = 56;
}  // namespace ks_cmd

// Size in bytes of a command with this id; an unknown id is reported and answers 0.
uint32_t GetCommandSize(uint32_t id);

// The six block openers (action, conditional, negated conditional, else, function, event
// block) count +1, their closers -1, any other command 0.
inline int KS_BlockStep(uint32_t id) {
  constexpr uint64_t kOpeners = 1ull << 0 | 1ull << 4 | 1ull << 54 | 1ull << 56 | 1ull << 8 | 1ull << 15;
  constexpr uint64_t kClosers = 1ull << 1 | 1ull << 5 | 1ull << 55 | 1ull << 57 | 1ull << 9 | 1ull << 16;
  if (id >= 64) return 0;
  return static_cast<int>(kOpeners >> id & 1) - static_cast<int>(kClosers >> id & 1);
}
