// Training's settings: one fixed table of 90 named rows (9 pages of 10 lines) whose values
// live in the live save block, so they persist with the save file. Anything reads a row by
// name with GetTrainingSettingByName; the menu writes through the training object.
#pragma once
#include <cstdint>

struct TrainingSettingRow {
  static constexpr int32_t kPageTop = 0;
  static constexpr int32_t kSetting = 1;  // a value or an action
  static constexpr int32_t kEmpty = 2;
  static constexpr uint32_t kAction = 0x1;   // decide runs it; it holds no value
  static constexpr uint32_t kNumeric = 0x2;  // steps by 10 too, drawn as a gauge
  // The value lives in a word of its own instead of the table's word array.
  static constexpr uint32_t kOwnWordFlags[4] = {0x4, 0x8, 0x10, 0x20};

  int32_t kind;
  uint32_t flags;
  int32_t defaultValue;
  int32_t maximum;
  int32_t minimum;
  char name[32];
  int32_t rowIndex;
};

constexpr int32_t kTrainingSettingCount = 90;
constexpr int32_t kTrainingLinesPerPage = 10;
constexpr int32_t kTrainingPageCount = kTrainingSettingCount / kTrainingLinesPerPage;

// The 90 rows in table order: row r is line r % 10 of page r / 10.
TrainingSettingRow* GetTrainingSettingTable();
// The save-block offset of a row's value word.
uint32_t TrainingSettingOffset(const TrainingSettingRow& row);

// The value of the row with that name, 0 when no row has it.
int32_t GetTrainingSettingByName(const char* name);
// The game work's game mode is training.
bool IsTrainingMode();
