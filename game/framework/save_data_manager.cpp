/*
 * Moves saved state between its owners, the live block and the I/O block. A write gathers the play
 * record and story state into the live block, snapshots that into the I/O block with a checksum
 * when it is a system save, and posts a request. A load runs the other way: ApplyLoadedSave checks
 * the I/O block, replaces the live block and spreads its parts to their owners. Requests share a
 * single record, so a new one is taken only while that record is idle.
 */
#include "game/framework/save_data_manager.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/fatal_error.h"
#include "engine/core/refusal_log.h"
#include "engine/core/timer.h"
#include "game/framework/game_work.h"
#include "game/framework/key_assign.h"
#include "game/framework/key_config.h"
#include "game/modes/abyss_mode.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/training_mode_info.h"

namespace {

// Story state and save block exchange the common flags and the 43 pairs of checkpoint
// (area 0) and read (area 1) bits; each copy happens only when its store fits the region.
template <typename Copy>
void ForEachStoryRegion(Copy copy) {
  GAME_CAdvModeInfo* story = GAME_CAdvModeInfo::GetInstance();
  if (story->commonFlags.size <= kSaveStoryFlagBytes) copy(kSaveStoryFlags, story->commonFlags);
  for (int32_t s = 0; s < GAME_CAdvModeInfo::kScenarios; ++s) {
    // Scenarios have a fixed stride, so a store shorter than its place leaves the bytes behind it
    // untouched and never shifts the next scenario.
    const uint32_t at = uint32_t(s) * kSaveStoryArrayBytes;
    if (story->checkpointBits[s].size <= kSaveStoryArrayBytes) copy(kSaveStoryArrays0 + at, story->checkpointBits[s]);
    if (story->readBits[s].size <= kSaveStoryArrayBytes) copy(kSaveStoryArrays1 + at, story->readBits[s]);
  }
}

}  // namespace

// Sets no defaults: the live block has no tag, size or version until SetDefaults or a successful
// ApplyLoadedSave fills it.
CSaveDataManager::CSaveDataManager() {
  std::memset(&live_, 0, sizeof live_);
  std::memset(&io_, 0, sizeof io_);
  ResetRuntime();
}

CSaveDataManager* CSaveDataManager::GetInstance() {
  static CSaveDataManager* manager = new CSaveDataManager;
  return manager;
}

CSaveDataBlock* CSaveDataManager::GetSaveData() { return &GetInstance()->live_; }

int CSaveDataManager::TouchGameWork() {
  GAME_GetGameWork();
  return 1;
}

void CSaveDataManager::ResetRuntime() {
  // The cleared record has state 0, which is kRequestIdle, so a request still under way is
  // forgotten and the next Post succeeds.
  request = CSaveRequest{};
  request.replayIndex = -1;
  resetMarker = 0;
}

// Stricter than LoadedSaveRefusal about the checksum, as a checksum word of 0 gets no exemption
// here, but it does not look at the tag.
int CSaveDataManager::IsValid() {
  if (io_.GetU32(kSaveSize) != kSaveBlockSize) return 0;
  uint32_t version = io_.GetU32(kSaveVersionField);
  if (version / 1000 != kSaveVersion / 1000) return 0;
  return SaveDataChecksumOK(io_.bytes, kSaveBlockSize);
}

void CSaveDataManager::ResetAndDefaults() {
  resetMarker = 0;
  SetDefaults();
}

void CSaveDataManager::SetDefaults() {
  std::memset(&live_, 0, sizeof live_);
  // The flag bits live outside the block, so the memset does not reach them. kFirstStartDone is a
  // bit index: 0 gives the mask 1.
  flagBits &= ~(1u << kFirstStartDone);
  live_.SetU32(kSaveVersionField, kSaveVersion);
  std::memcpy(live_.bytes + kSaveTag, "Save", 4);
  live_.SetU32(kSaveSize, kSaveBlockSize);
  SetGameOptionDefaults();
  SetGame2OptionDefaults();
  SetSoundOptionDefaults();
  SetStoryOptionDefaults();
  SetColorDefaults(-1);
  // The wipe left the slots' other fields at 0. The copied size includes the terminating zero, 15
  // bytes in all.
  for (uint32_t n = 0; n < kSaveStorySlotCount; ++n)
    live_.CopyIn(kSaveStorySlots + n * kSaveStorySlotSize + kSlotName, "STRSAVE_NODATA", sizeof "STRSAVE_NODATA");
  for (int player = 0; player < 4; ++player) ResetKeyConfig(player);
  // Sets the two low bits of the words at byte offsets 0, 12 and 44 and keeps their other bits.
  for (uint32_t word : {0u, 3u, 11u}) live_.SetU32(kSaveKeyWords + 4 * word, live_.GetU32(kSaveKeyWords + 4 * word) | 3u);
  for (int player = 0; player < 2; ++player) {
    GAME_DefaultKeyAssign(player);
    GAME_ApplyPadAssign(player);
  }
  SetSystemOptionDefaults();
  SetNetworkOptionDefaults();
  GAME_CTrainingModeInfo::ApplyDefaults();
  // The owner is reset as well as the block, because GatherIntoLive copies the owner's record over
  // the block at the next write.
  GAME_GetGameWork().ResetPlayRecord();
  live_.CopyIn(kSavePlayRecord, &GAME_GetGameWork().PlayRecord, sizeof(GAME_CPlayRecord));
  // Copies outwards, for the same reason: old flags left in the story state would return to the
  // block at the next write.
  ForEachStoryRegion([this](uint32_t at, const AdvStore<uint8_t>& span) { live_.CopyOut(at, span.data, span.size); });
  ApplyVolumes();
  live_.SetU8(714, 1);
  live_.SetU8(715, 1);
  live_.SetU8(kSaveCharacterUnlocks + 23, 1);
  ClearAbyssSaveData();
}

// Only state kept outside the block needs gathering; options, money and counters are changed in
// the live block directly.
void CSaveDataManager::GatherIntoLive() {
  live_.CopyIn(kSavePlayRecord, &GAME_GetGameWork().PlayRecord, sizeof(GAME_CPlayRecord));
  ForEachStoryRegion([this](uint32_t at, const AdvStore<uint8_t>& span) { live_.CopyIn(at, span.data, span.size); });
}

void CSaveDataManager::SpreadFromLive() {
  live_.CopyOut(kSavePlayRecord, &GAME_GetGameWork().PlayRecord, sizeof(GAME_CPlayRecord));
  ForEachStoryRegion([this](uint32_t at, const AdvStore<uint8_t>& span) { live_.CopyOut(at, span.data, span.size); });
  ApplyVolumes();
  for (int player = 0; player < 2; ++player) {
    GAME_ApplyKeyboardAssign(player);
    GAME_ApplyPadAssign(player);
  }
}

void CSaveDataManager::PrepareSystemSave() {
  VX_DateTime now;
  GAME_GetNow(&now);
  // The time and checksum go onto the copy, so the live block's own header bytes stay as they were
  // and later changes to it cannot spoil the stamped block.
  io_ = live_;
  SaveDataChecksum(io_.bytes, kSaveBlockSize, now.time);
}

void CSaveDataManager::KeepRefusedSave() { keepRefusedSave = 1; }

const char* CSaveDataManager::LoadedSaveRefusal() const {
  if (std::memcmp(io_.bytes + kSaveTag, "Save", 4) != 0) return "its tag is not \"Save\"";
  if (io_.GetU32(kSaveSize) != kSaveBlockSize) return "its size field is not 953128";
  // Integer division compares the thousands only: 7999 / 1000 is 7 and passes, 8000 / 1000 is 8
  // and is refused.
  if (io_.GetU32(kSaveVersionField) / 1000 != kSaveVersion / 1000) return "its version is not 7000 to 7999";
  // A writer that never stamps the checksum leaves the word 0: such a block is taken as it
  // stands. A stamped checksum that does not hold marks a damaged file.
  if (io_.GetU16(kSaveChecksum) != 0 && !SaveDataChecksumOK(io_.bytes, kSaveBlockSize))
    return "its checksum does not hold";
  return nullptr;
}

int CSaveDataManager::ApplyLoadedSave() {
  if (const char* refusal = LoadedSaveRefusal()) {
    VX_LogRefusal(kSaveShownPath, "not a save: %s; the next save keeps it as %s", refusal, kSaveKeptShownPath);
    KeepRefusedSave();
    return 0;
  }
  keepRefusedSave = 0;
  // Must come before SpreadFromLive, which reads only the live block and would otherwise hand out
  // the old state.
  live_ = io_;
  SpreadFromLive();
  SetFlagBit(kFirstStartDone);
  return 1;
}

// Fills the record for the save task, or answers 0 and leaves it alone when it is not idle. The
// old result is cleared so that it cannot be taken for this request's, and the state changes last,
// once the other fields are set.
int CSaveDataManager::Post(uint32_t code, uint32_t kind, int32_t replayIndex) {
  if (request.state != kRequestIdle) return 0;
  request.code = code;
  request.kind = kind;
  request.replayIndex = replayIndex;
  request.result = 0;
  request.state = kRequestPosted;
  return 1;
}

int CSaveDataManager::RequestWrite(uint32_t kind, int32_t replayIndex) {
  // Post's own check would come too late: by then the I/O block, which the worker may be using,
  // would be overwritten. A replay write gathers too but leaves the I/O block alone.
  if (request.state != kRequestIdle) return 0;
  GatherIntoLive();
  if (kind == 0) PrepareSystemSave();
  return Post(kRequestWrite, kind, replayIndex);
}

int CSaveDataManager::RequestRead(uint32_t kind, int32_t replayIndex) { return Post(kRequestRead, kind, replayIndex); }
int CSaveDataManager::RequestDelete(uint32_t kind, int32_t replayIndex) { return Post(kRequestDelete, kind, replayIndex); }

int CSaveDataManager::RequestReplayScan(uint32_t kind, int32_t replayIndex) {
  // Checked before clearing, so that a refused scan does not empty the replay list.
  if (request.state != kRequestIdle) return 0;
  ClearReplayList();
  return Post(kRequestReplayScan, kind, replayIndex);
}

int CSaveDataManager::RequestDeviceSelect(uint32_t kind) { return Post(kRequestDeviceSelect, kind, -1); }
int CSaveDataManager::RequestStorageControl() { return Post(kRequestStorageControl, 0, -1); }
int CSaveDataManager::RequestExistsCheck() { return Post(kRequestExistsCheck, 0, -1); }
int CSaveDataManager::RequestSignIn() { return Post(kRequestSignIn, 0, -1); }
int CSaveDataManager::RequestSizeCheck(uint32_t kind) { return Post(kRequestSizeCheck, kind, -1); }
int CSaveDataManager::RequestPrevDataCheck() { return Post(kRequestPrevDataCheck, 0, -1); }
int CSaveDataManager::RequestPrevDataLoad() { return Post(kRequestPrevDataLoad, 0, -1); }

// Players 0 to 3 have 20 key bytes each; only players 0 and 1 also have pad keys, stored as 20
// words of 4 bytes. For player 1, key 2 is the byte at 22 and the pad word at 80 + 8 = 88.
void CSaveDataManager::ResetKeyConfig(int player) {
  if (player < 0 || player > 3) return;
  live_.CopyIn(kSaveKeyBytes + 20 * player, GAME_KeyConfigDefault, 20);
  if (player > 1) return;
  for (uint32_t i = 0; i < 20; ++i)
    live_.SetU32(kSavePadKeys + 80 * player + 4 * i, static_cast<uint32_t>(GAME_KeyConfigDefault[i]));
}

const uint8_t* CSaveDataManager::GetDefaultColorTable() {
  static const uint8_t* table = [] {
    static uint8_t t[kSaveColourCount * 3];
    std::memset(t, 255, sizeof t);
    return t;
  }();
  return table;
}

// Resets one entry, or all of them for -1; any other index outside the table matches nothing. The
// three bytes pack as 0xRRGGBB, so the default 255, 255, 255 is stored as 0xFFFFFF. The entry's
// voice switch is turned on as well.
void CSaveDataManager::SetColorDefaults(int i) {
  const uint8_t* table = GetDefaultColorTable();
  for (int c = 0; c < static_cast<int>(kSaveColourCount); ++c) {
    if (i != -1 && i != c) continue;
    const uint8_t* rgb = table + 3 * c;
    live_.SetU32(kSaveColours + 4 * c, (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2]);
    live_.SetU32(kSaveSpeakerVoiceSwitches + 4 * c, 1);
  }
}
