/*
 * Finds training settings by name and keeps their values, and the dummy's recordings, in the live
 * save block instead of in the training object. A value's path runs from name to table row to byte
 * offset. FindSetting searches a sorted index, while SetSettingByName walks the table in order, so
 * the two can settle on different rows when a name is shared. The first construction numbers the
 * rows, which has to happen before values are read through them.
 */
#include "game/modes/training/training_info.h"

#include <utility>

#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"

// Four slots of 1200 words make 19200 bytes; the build stops if the save block's layout no longer
// agrees.
static_assert(GAME_CTrainingModeInfo::kSlotEntries == kSaveDummyRecordings &&
              4 * GAME_CTrainingModeInfo::kSlots * GAME_CTrainingModeInfo::kSlotFrames == kSaveDummyRecordingsSize);

namespace {

// Bytes compare as unsigned, so the order does not depend on the platform's char. Sorting and
// searching must share this order, and neither name may be null.
int CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Row numbers sorted by name, built on the first search.
int32_t g_sorted[kTrainingSettingCount];
bool g_sortPending = true;

void BuildSortedIndex() {
  TrainingSettingRow* rows = GetTrainingSettingTable();
  for (int32_t i = 0; i < kTrainingSettingCount; ++i) g_sorted[i] = i;
  // Compares each pair once, 4005 for 90 rows, which is acceptable for a single run. Equal names
  // are swapped too, so shared names do not stay in table order. The names must not change
  // afterwards.
  for (int32_t i = 0; i < kTrainingSettingCount - 1; ++i)
    for (int32_t j = i + 1; j < kTrainingSettingCount; ++j)
      if (CompareNames(rows[g_sorted[i]].name, rows[g_sorted[j]].name) >= 0) std::swap(g_sorted[i], g_sorted[j]);
  g_sortPending = false;
}

CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }

}  // namespace

float GAME_CTrainingModeInfo::menuLineY[kTrainingLinesPerPage];

GAME_CTrainingModeInfo::GAME_CTrainingModeInfo() {
  // Later constructions, such as assigning a fresh object to reset the instance, skip the
  // numbering.
  static bool first = true;
  if (first) {
    first = false;
    TrainingSettingRow* rows = GetTrainingSettingTable();
    for (int32_t r = 0; r < kTrainingSettingCount; ++r) rows[r].rowIndex = r;
    // The answer is not used; the call builds the sorted index now instead of at a later lookup.
    FindSetting("TRI_ReadHelp");
  }
  flags = 0;
  page = line = 0;
  cursorGlow = 0;
  for (int32_t k = 0; k < kMenuSprites; ++k) {
    sprites[k].number = k;
    sprites[k].record.flags |= CUISprite::kVisible;
  }
  menuAlpha = 1.0f;
  slideOffset = 0.0f;
  closingCountdown = openingCountdown = 0;
  playbackPosition = randomSlot = recordPosition = controller = -1;
  playbackFacing = 0;
  attackCounter = 0;
  dummyMode = kDummyIdle;
  // Writes to the live save block, so even constructing a temporary object sets TRI_Enemy to 0.
  SetSettingByName("TRI_Enemy", 0);
  playbackPosition = randomSlot = recordPosition = controller = -1;
  for (int side = 0; side < 2; ++side) countdownA[side] = countdownB[side] = guardType[side] = 0;
  throwReject = 0;
  inputHistoryIndex = 0;
  for (uint32_t& e : inputHistory) e = 0;
  previousInput = 0;
  maxComboDamage = 0;
  // Page tops and closes stand apart from the lines between them.
  menuLineY[0] = 0.0f;
  menuLineY[1] = kMenuRowHeight + 10.0f;
  for (int32_t k = 2; k <= 8; ++k) menuLineY[k] = menuLineY[k - 1] + kMenuRowHeight;
  menuLineY[9] = menuLineY[8] + kMenuRowHeight + 10.0f;
}

GAME_CTrainingModeInfo* GAME_CTrainingModeInfo::GetInstance() {
  static GAME_CTrainingModeInfo instance;
  return &instance;
}

TrainingSettingRow* GAME_CTrainingModeInfo::FindSetting(const char* name) {
  if (g_sortPending) BuildSortedIndex();
  if (!name) return nullptr;
  TrainingSettingRow* rows = GetTrainingSettingTable();
  int32_t low = 0, high = kTrainingSettingCount - 1;
  // Halves the range each time, so 90 rows take at most seven comparisons.
  while (low <= high) {
    const int32_t mid = (low + high) / 2;
    TrainingSettingRow& row = rows[g_sorted[mid]];
    const int c = CompareNames(name, row.name);
    if (c == 0) return &row;
    if (c > 0)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return nullptr;
}

int32_t GAME_CTrainingModeInfo::GetSettingValue(const TrainingSettingRow* row) const {
  return row ? Save().GetI32(TrainingSettingOffset(*row)) : 0;
}

void GAME_CTrainingModeInfo::SetSettingValue(const TrainingSettingRow* row, int32_t value) {
  if (row) Save().SetU32(TrainingSettingOffset(*row), static_cast<uint32_t>(value));
}

void GAME_CTrainingModeInfo::SetSettingByName(const char* name, int32_t value) {
  if (!name) return;
  TrainingSettingRow* rows = GetTrainingSettingTable();
  // Walks the table because the sorted search could land on a later row of the same name, or on a
  // row of another kind.
  for (int32_t r = 0; r < kTrainingSettingCount; ++r)
    if (rows[r].kind == TrainingSettingRow::kSetting && CompareNames(rows[r].name, name) == 0) {
      SetSettingValue(&rows[r], value);
      return;
    }
}

void GAME_CTrainingModeInfo::ApplyDefaults() {
  const TrainingSettingRow* rows = GetTrainingSettingTable();
  for (int32_t p = 0; p < kTrainingSettingCount; ++p) {
    TrainingSettingRow row = rows[p];
    // Numbers a copy, so defaults reach the right words even before the constructor has numbered
    // the table.
    row.rowIndex = p;
    Save().SetU32(TrainingSettingOffset(row), static_cast<uint32_t>(row.defaultValue));
  }
  ClearRecordings();
}

void GAME_CTrainingModeInfo::ClearRecordings() {
  for (uint32_t k = 0; k < kSlots; ++k) {
    Save().SetU32(kSlotFighters + 4 * k, 0xFFFFFFFFu);
    // A length of -1 marks a slot with no recording. Facings are left alone, since the next
    // recording writes its own.
    Save().SetU32(kSlotLengths + 4 * k, 0xFFFFFFFFu);
  }
  Save().Fill(kSlotEntries, 0, 4 * kSlots * kSlotFrames);
}

// Slots and lengths may come from a save file: out-of-range ones index nothing.
int32_t GAME_CTrainingModeInfo::SlotFighter(int32_t slot) {
  return slot >= 0 && slot < kSlots ? Save().GetI32(kSlotFighters + 4 * uint32_t(slot)) : -1;
}
int32_t GAME_CTrainingModeInfo::SlotFacing(int32_t slot) {
  return slot >= 0 && slot < kSlots ? Save().GetI32(kSlotFacings + 4 * uint32_t(slot)) : 0;
}
int32_t GAME_CTrainingModeInfo::SlotLength(int32_t slot) {
  if (slot < 0 || slot >= kSlots) return -1;
  const int32_t length = Save().GetI32(kSlotLengths + 4 * uint32_t(slot));
  // A stored 5000 reads as 1200 and a stored -7 as -1, so callers can use the result as a bound.
  return length < -1 ? -1 : length > kSlotFrames ? kSlotFrames : length;
}

uint32_t GAME_CTrainingModeInfo::SlotEntry(int32_t slot, int32_t entry) {
  // The entry is checked by itself because entry 1200 of slot 0 would otherwise read the first
  // entry of slot 1.
  if (slot < 0 || slot >= kSlots || entry < 0 || entry >= kSlotFrames) return 0;
  return Save().GetU32(kSlotEntries + 4 * uint32_t(kSlotFrames * slot + entry));
}
