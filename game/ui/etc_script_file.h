// The script file of a UI layout pack: named entries, each a run of 32-byte commands, and
// a table of names (images, texts, sounds, effects, models) that commands refer to by
// index. The view reads the file in place; the file must outlive the attachment. Attach
// checks every header offset, entry range and name against the file's size: a file that
// does not fit attaches empty (no entries, no names) and the error is logged.
#pragma once
#include <cstddef>
#include <cstdint>

// One command: an opcode and seven argument words.
struct GAME_CETCCommand {
  static constexpr uint32_t kSize = 32;
  static constexpr uint32_t kArgs = 7;

  uint32_t opcode = 0;
  uint32_t args[kArgs] = {};
};

// One entry of the entry table: name (compared on its first 31 characters), first
// command and command count (signed against the program counter).
struct GAME_CETCEntry {
  static constexpr uint32_t kSize = 40;
  static constexpr uint32_t kNameSize = 32;

  char name[kNameSize] = {};
  uint32_t firstCommand = 0;
  int32_t commandCount = 0;
};

class CETCScriptFile {
 public:
  // Header words.
  static constexpr uint32_t kEntryCountAt = 8;
  static constexpr uint32_t kEntryTableAt = 16;
  static constexpr uint32_t kCommandBlockAt = 24;
  static constexpr uint32_t kNameTableAt = 32;
  static constexpr uint32_t kNameCountAt = 36;
  static constexpr uint32_t kStringBlockAt = 40;
  static constexpr uint32_t kHeaderSize = 44;
  static constexpr uint32_t kNameItemSize = 8;

  // 1 when the file fits; 0 (the view left empty) when it does not. Null detaches.
  int Attach(const void* data, size_t size);
  uint32_t GetEntryCount() const { return entryCount_; }
  // The entry's record copied out; index must be below the entry count.
  GAME_CETCEntry GetEntry(uint32_t index) const;
  // Address of the entry's first command; index must be below the entry count.
  const uint8_t* GetFirstCommand(uint32_t index) const;
  // The string of name index, null at or past the name count.
  const char* GetName(uint32_t index) const;

  // Command pc of a run starting at `first` (the caller keeps pc inside the entry).
  static GAME_CETCCommand ReadCommand(const uint8_t* first, int32_t pc);

  // The six words of the view: file start, header word 4, entry table, command block,
  // name-offset table, string block (all null until an attach succeeds).
  const uint8_t* file = nullptr;
  const uint8_t* header = nullptr;
  const uint8_t* entryTable = nullptr;
  const uint8_t* commandBlock = nullptr;
  const uint8_t* nameTable = nullptr;
  const uint8_t* stringBlock = nullptr;

 private:
  void Detach();

  uint32_t entryCount_ = 0;
  uint32_t nameCount_ = 0;
};

static_assert(sizeof(GAME_CETCCommand) == GAME_CETCCommand::kSize);
