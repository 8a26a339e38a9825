/*
 * Lays a read-only view over a script file held in memory. Attach proves that the entry table,
 * each entry's commands and each name lie inside the given size, and only then sets the pointers
 * and counts that the getters use. The getters therefore check little themselves, and the caller
 * must keep the file's memory alive while the view is attached.
 */
#include "game/ui/etc_script_file.h"

#include <cstring>

#include "engine/core/byte_view.h"
#include "engine/core/refusal_log.h"

namespace {

int Refuse(const void* data, const char* what, size_t size) {
  VX_LogDataRefusal(data, "UI script: %s does not fit the file of %zu bytes; attached empty", what, size);
  return 0;
}

}  // namespace

void CETCScriptFile::Detach() {
  file = header = entryTable = commandBlock = nameTable = stringBlock = nullptr;
  entryCount_ = nameCount_ = 0;
}

int CETCScriptFile::Attach(const void* data, size_t size) {
  Detach();
  // Null data answers 1, since an empty view is what the caller asked for; every refusal further
  // down answers 0.
  if (!data) return 1;
  const VX_ByteView view(data, size);
  if (!view.Has(0, kHeaderSize)) return Refuse(data, "the header", size);
  const uint32_t entries = view.U32(kEntryCountAt);
  const uint64_t entryAt = view.U32(kEntryTableAt);
  const uint64_t blockAt = view.U32(kCommandBlockAt);
  const uint64_t nameAt = view.U32(kNameTableAt);
  const uint32_t names = view.U32(kNameCountAt);
  const uint64_t stringAt = view.U32(kStringBlockAt);
  // The product is taken in 64 bits because a large entry count times 40 would wrap in 32.
  if (!view.Has(entryAt, uint64_t(entries) * GAME_CETCEntry::kSize)) return Refuse(data, "the entry table", size);
  if (!view.Has(blockAt, 0)) return Refuse(data, "the command block", size);
  const uint64_t blockSize = size - blockAt;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint64_t at = entryAt + uint64_t(i) * GAME_CETCEntry::kSize;
    const uint64_t first = uint64_t(view.U32(at + 32)) * GAME_CETCCommand::kSize;
    const int32_t count = view.I32(at + 36);
    // A zero or negative count runs no commands, so it needs no room, but its first command must
    // still start within the block.
    const uint64_t length = count > 0 ? uint64_t(count) * GAME_CETCCommand::kSize : 0;
    // An entry with first command 10 and count 3 starts 320 bytes into the block and needs 96
    // more. Subtracting after the first test keeps the difference from going below zero.
    if (first > blockSize || length > blockSize - first) return Refuse(data, "an entry's commands", size);
  }
  if (!view.Has(nameAt, uint64_t(names) * kNameItemSize)) return Refuse(data, "the name table", size);
  if (!view.Has(stringAt, 0)) return Refuse(data, "the string block", size);
  for (uint32_t j = 0; j < names; ++j) {
    const uint64_t at = stringAt + view.U32(nameAt + uint64_t(j) * kNameItemSize);
    // Name offsets count from the string block. A zero byte must follow before the file ends, so
    // that GetName can hand out a plain C string.
    if (at >= size || !std::memchr(view.Data() + at, 0, size - at)) return Refuse(data, "a name", size);
  }
  const uint8_t* bytes = view.Data();
  file = bytes;
  header = bytes + 16;
  entryTable = bytes + entryAt;
  commandBlock = bytes + blockAt;
  nameTable = bytes + nameAt;
  stringBlock = bytes + stringAt;
  entryCount_ = entries;
  nameCount_ = names;
  return 1;
}

GAME_CETCEntry CETCScriptFile::GetEntry(uint32_t index) const {
  GAME_CETCEntry entry;
  // Fields are copied with memcpy because the file promises no alignment for them.
  const uint8_t* at = entryTable + uint64_t(index) * GAME_CETCEntry::kSize;
  std::memcpy(entry.name, at, GAME_CETCEntry::kNameSize);
  std::memcpy(&entry.firstCommand, at + 32, 4);
  std::memcpy(&entry.commandCount, at + 36, 4);
  return entry;
}

const uint8_t* CETCScriptFile::GetFirstCommand(uint32_t index) const {
  return commandBlock + uint64_t(GetEntry(index).firstCommand) * GAME_CETCCommand::kSize;
}

const char* CETCScriptFile::GetName(uint32_t index) const {
  if (index >= nameCount_) return nullptr;
  uint32_t offset;
  std::memcpy(&offset, nameTable + uint64_t(index) * kNameItemSize, 4);
  return reinterpret_cast<const char*>(stringBlock + offset);
}

GAME_CETCCommand CETCScriptFile::ReadCommand(const uint8_t* first, int32_t pc) {
  GAME_CETCCommand command;
  std::memcpy(&command, first + uint64_t(pc) * GAME_CETCCommand::kSize, GAME_CETCCommand::kSize);
  return command;
}
