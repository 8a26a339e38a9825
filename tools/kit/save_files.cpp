#include "tools/kit/save_files.h"

#include <cstring>

#include "game/framework/save_checksum.h"

namespace kit {

namespace {

constexpr uint32_t kSaveSize = 953128;
constexpr uint32_t kReplaySize = 361960;
constexpr uint32_t kReplayHeader = 8;
constexpr uint32_t kReplayHeaderSize = 528;
constexpr uint32_t kLanguageWord = 88;
constexpr uint32_t kAbyssSlotStates = 930284 + 84;
constexpr uint32_t kSpeakerVoices = 116, kSpeakerColours = 228, kSpeakers = 28;

void Put32(Bytes& b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The key configuration of a new save: each pad's record of logical key ids (attack
// buttons A to D, the fifth button, four shortcuts, two more buttons), the same ids as
// the pad tables of players 1 and 2, three key words with bits 0 and 1 set, and the two
// players' keyboard tables (up, down, left, right, then the keys of the record's entries;
// 0xFFFFFFFF for none).
constexpr uint32_t kKeyRecords = 921776, kKeyWords = 921856, kKeyboardTables = 952808, kPadTables = 952968;
constexpr uint8_t kKeyRecord[11] = {14, 11, 13, 12, 16, 18, 35, 36, 20, 15, 17};
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kKeyboardKeys[2][15] = {
    {200, 208, 203, 205, 71, 72, 73, 75, 79, kNone, kNone, kNone, kNone, 76, 77},
    {17, 31, 30, 32, 22, 23, 24, 36, 50, kNone, kNone, kNone, kNone, 37, 38},
};

void PutKeyConfiguration(Bytes& save) {
  for (uint32_t pad = 0; pad < 4; ++pad) std::memcpy(save.data() + kKeyRecords + 20 * pad, kKeyRecord, sizeof kKeyRecord);
  for (uint32_t word : {0u, 3u, 11u}) Put32(save, kKeyWords + 4 * word, 3);
  for (uint32_t player = 0; player < 2; ++player)
    for (uint32_t entry = 0; entry < 15; ++entry) {
      if (entry < 11) Put32(save, kPadTables + 80 * player + 4 * entry, kKeyRecord[entry]);
      Put32(save, kKeyboardTables + 80 * player + 4 * entry, kKeyboardKeys[player][entry]);
    }
}

// Training's settings and recordings as a new save holds them: the rows with a default
// other than 0 (both health limits, the barrier and guard-primer limits, the computer's
// level, one fighter's nail count) and four empty recording slots.
constexpr uint32_t kTrainingSettings = 927828, kSlotFighters = 932488, kSlotLengths = 932520;
constexpr uint32_t kTrainingDefaults[][2] = {{12, 100}, {13, 100}, {16, 100}, {22, 10}, {32, 50}, {72, 12}};

void PutTrainingDefaults(Bytes& save) {
  for (const auto& [row, value] : kTrainingDefaults) Put32(save, kTrainingSettings + 4 * row, value);
  for (uint32_t slot = 0; slot < 4; ++slot) {
    Put32(save, kSlotFighters + 4 * slot, kNone);
    Put32(save, kSlotLengths + 4 * slot, kNone);
  }
}

void ChecksumKeepingTheTimeStamp(Bytes& save) {
  uint32_t stamp = 0;
  std::memcpy(&stamp, save.data() + 4, 4);
  SaveDataChecksum(save.data(), kSaveSize, stamp);
}

}  // namespace

Bytes WriteDefaultSave(int64_t time, uint32_t language, const std::vector<std::pair<uint32_t, uint32_t>>& options) {
  Bytes save(kSaveSize, 0);
  std::memcpy(save.data() + 8, "Save", 4);
  Put32(save, 12, kSaveSize);
  Put32(save, 16, 7000);
  // Option words of a new save: offset, value.
  static constexpr uint32_t kOptions[][2] = {
      {20, 2},      {24, 1},      {28, 1},      {36, 4},      {40, 4},      {76, 75},     {80, 75},
      {84, 75},     {92, 1},      {100, 1},     {104, 1},     {112, 25},    {927820, 1},  {927824, 1},
      {930060, 1},  {930068, 5},  {930084, 1},  {930088, 1},
  };
  for (const auto& o : kOptions) Put32(save, o[0], o[1]);
  // Every speaker's story text white and voice on.
  for (uint32_t speaker = 0; speaker < kSpeakers; ++speaker) {
    Put32(save, kSpeakerVoices + 4 * speaker, 1);
    Put32(save, kSpeakerColours + 4 * speaker, 0x00FFFFFFu);
  }
  Put32(save, kLanguageWord, language);
  for (const auto& [offset, value] : options) Put32(save, offset, value);
  // As the game's new save: the first ATK, DEF, HET and SPD items of the abyss shop are
  // available (item slots 0, 9, 18 and 27 of the abyss block in state 2).
  for (uint32_t slot : {0u, 9u, 18u, 27u}) Put32(save, kAbyssSlotStates + 4 * slot, 2);
  PutKeyConfiguration(save);
  PutTrainingDefaults(save);
  SaveDataChecksum(save.data(), kSaveSize, time);
  return save;
}

bool AddMissingTrainingDefaults(Bytes& save) {
  if (save.size() != kSaveSize) return false;
  // No save the game writes holds a health limit of 0.
  for (uint32_t at = kTrainingSettings; at < kTrainingSettings + 360; ++at)
    if (save[at] != 0) return false;
  PutTrainingDefaults(save);
  ChecksumKeepingTheTimeStamp(save);
  return true;
}

bool AddMissingSpeakerVoices(Bytes& save) {
  if (save.size() != kSaveSize) return false;
  for (uint32_t at = kSpeakerVoices; at < kSpeakerVoices + 4 * kSpeakers; ++at)
    if (save[at] != 0) return false;
  for (uint32_t speaker = 0; speaker < kSpeakers; ++speaker) Put32(save, kSpeakerVoices + 4 * speaker, 1);
  ChecksumKeepingTheTimeStamp(save);
  return true;
}

bool AddMissingKeyConfiguration(Bytes& save) {
  if (save.size() != kSaveSize) return false;
  for (uint32_t at = kKeyboardTables; at < kKeyboardTables + 160; ++at)
    if (save[at] != 0) return false;
  PutKeyConfiguration(save);
  ChecksumKeepingTheTimeStamp(save);
  return true;
}

Bytes WriteReplayFile(int64_t saveTime, uint32_t salt) {
  Bytes replay(kReplaySize, 0);
  for (uint32_t i = kReplayHeader + kReplayHeaderSize; i < kReplaySize; ++i)
    replay[i] = static_cast<uint8_t>((i * 7 + salt) & 0xFF);
  uint8_t* header = replay.data() + kReplayHeader;
  Put32(replay, kReplayHeader + 8, 1);  // present
  uint64_t t = static_cast<uint64_t>(saveTime);
  for (int i = 0; i < 8; ++i) header[80 + i] = static_cast<uint8_t>(t >> (8 * i));
  std::memcpy(header + 148, "Dummy", 5);
  std::memcpy(header + 180, "Dummy", 5);
  SaveDataChecksum(header, kReplayHeaderSize, saveTime);
  SaveDataChecksum(replay.data(), kReplaySize, saveTime);
  return replay;
}

}  // namespace kit
