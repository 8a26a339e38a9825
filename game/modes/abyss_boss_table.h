// The abyss boss tables: one archive ("data/Abyss/Abyss_boss.pac") with an entry of 72-byte
// boss records per course, of which the run copies the course's count into AbyssState.
// The archive is outside data: an entry that is missing or short, or a record whose boss
// candidates or stage lie outside the roster or the stage table, refuses the course with a
// message and leaves the run's records alone.
#pragma once
#include <cstddef>
#include <cstdint>

class AbyssState;

constexpr uint32_t kAbyssBossRecordBytes = 72;
constexpr int kAbyssBossFileSlot = 294;

// The archive's path below the game's root.
const char* AbyssBossArchivePath();
// "AbyssBossTable_LV%02d.bin" of the course into `out` (at least 32 bytes).
void AbyssBossEntryName(uint32_t course, char* out, size_t size);
// Copies the run's course table from the archive bytes into the run, clears the
// table-needed flag and selects the record of the depth. Answers null on success, else the
// reason the course is refused (a static text).
const char* CopyAbyssBossTable(AbyssState* run, const uint8_t* pac, size_t size);
