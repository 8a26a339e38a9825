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

void Put32(Bytes& b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

Bytes WriteDefaultSave(int64_t time, uint32_t language) {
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
  Put32(save, kLanguageWord, language);
  SaveDataChecksum(save.data(), kSaveSize, time);
  return save;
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
