// A fuzzed save block. Input byte i lands at (i * 7919) mod the block size, so a short
// input reaches every region of the 953,128-byte block, and the rest of the block stays
// zero. When the first byte is odd the header and checksum are made right, so the input
// passes the reader's checks and reaches the accessors. The harness writes only what the
// input changes and keeps the block's word sum as it goes, so an input costs about what
// the reader itself does.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/framework/game_env.h"
#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"

namespace {

constexpr size_t kLongestInput = 1 << 14;
constexpr uint32_t kStride = 7919;

uint32_t SpreadPosition(size_t i) { return static_cast<uint32_t>((i * kStride) % kSaveBlockSize); }

// The block with the plain sum of its little-endian 16-bit words, kept up to date by Put.
class SumKeepingBlock {
 public:
  explicit SumKeepingBlock(CSaveDataBlock& io) : io_(io) {
    std::memset(io_.bytes, 0, kSaveBlockSize);
    total_ = 0;
  }
  static_assert(kSaveBlockSize % 2 == 0, "every byte belongs to a word");
  void Put(uint32_t at, uint8_t value) {
    total_ += (int64_t(value) - int64_t(io_.bytes[at])) * (at % 2 ? 256 : 1);
    io_.bytes[at] = value;
  }
  void PutU32(uint32_t at, uint32_t value) {
    for (uint32_t k = 0; k < 4; ++k) Put(at + k, uint8_t(value >> (8 * k)));
  }
  // What SaveDataChecksum writes with the time 0, from the kept sum.
  void StampChecksum() {
    PutU32(0, 0);
    PutU32(4, 0);
    const uint32_t sum = total_ == 0 ? 0 : uint32_t((total_ - 1) % 0xFFFF) + 1;
    const uint16_t check = static_cast<uint16_t>(~sum);
    Put(0, uint8_t(check));
    Put(1, uint8_t(check >> 8));
  }

 private:
  CSaveDataBlock& io_;
  int64_t total_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSaveDataManager* m = CSaveDataManager::GetInstance();
  static SumKeepingBlock block(m->IoBlock());
  static size_t lastSize = 0;
  if (size > kLongestInput) size = kLongestInput;
  for (size_t i = 0; i < lastSize; ++i) block.Put(SpreadPosition(i), 0);
  block.PutU32(0, 0), block.PutU32(4, 0), block.PutU32(kSaveSize, 0), block.PutU32(kSaveVersionField, 0);
  for (size_t i = 0; i < size; ++i) block.Put(SpreadPosition(i), data[i]);
  lastSize = size;
  if (size && (data[0] & 1)) {
    block.PutU32(kSaveSize, kSaveBlockSize);
    block.PutU32(kSaveVersionField, 7000 + data[0]);
    block.StampChecksum();
  }
  if (!m->ApplyLoadedSave()) return 0;
  m->ValidateOptions();
  volatile int sink = GAME_GetVersusRoundTime() + GAME_GetArcadeRounds() + GAME_GetLanguageIndex();
  sink = sink + GAME_GetLanguageCodeCurrent()[0] + GAME_GetVoiceFolder(0)[0];
  char date[32];
  for (int n = -1; n <= 6; ++n) {
    sink = sink + m->GetStorySlotValue(n) + m->GetStorySlotName(n)[0];
    m->GetStorySlotDate(n, date, sizeof date);
  }
  for (int i = 0; i < 43; ++i) sink = sink + m->GetProgressPercent(i);
  for (int i = 0; i < 32; ++i) sink = sink + GAME_IsSystemVoiceAvailable(i) + GAME_IsCharacterSelectableAndUnlocked(i);
  GAME_GetGameEnv()->SelectForScene();
  sink = sink + m->GetLevel() + m->TestKeyBits(3, 1);
  return 0;
}
