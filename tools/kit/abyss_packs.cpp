/*
 * Generates boss records by formula and packs them into one archive. WriteSampleAbyssBossPack asks
 * SampleAbyssBoss for each record of a course, turns the list into bytes with WriteAbyssBossEntry
 * and adds it as a named entry. No state is kept, so the same course and index give the same
 * record.
 */
#include "tools/kit/abyss_packs.h"

#include <cstdio>

#include "tools/kit/abyss_screen_packs.h"
#include "tools/kit/pac.h"

namespace kit {

namespace {

constexpr uint32_t kRecordsOfCourse[4] = {5, 25, 50, 100};
constexpr int32_t kGoalOfCourse[4] = {100, 500, 999, 1000};
// Roster entries the sample has fighters for.
constexpr int32_t kBossFighters[2] = {2, 4};

}  // namespace

// Each record takes 18 words whatever its vector's length: missing words are written as 0 and
// words past the 18th are dropped.
Bytes WriteAbyssBossEntry(const std::vector<AbyssBossWords>& records) {
  ByteWriter w;
  for (const AbyssBossWords& r : records)
    for (int word = 0; word < 18; ++word) w.I32(word < int(r.size()) ? r[size_t(word)] : 0);
  return w.Take();
}

AbyssBossWords SampleAbyssBoss(uint32_t course, uint32_t i) {
  const uint32_t count = kRecordsOfCourse[(course - 1) & 3];
  // Bosses spread evenly down to the goal; course 4's second half repeats per thousand.
  const int32_t span = kGoalOfCourse[(course - 1) & 3];
  // Multiplying before dividing keeps the last boss exactly on the goal: course 3 gives 19, 39 and
  // so on up to 50 * 999 / 50 = 999. Course 4 reaches 1000 at i = 49, then goes on with 1019, 1039
  // up to 1999.
  const int32_t first = course == 4 && i >= 50 ? int32_t(1000 + (i - 50) * 20 + 19)
                                               : int32_t((i + 1) * uint32_t(span) / (course == 4 ? 50 : count));
  const int32_t strength = int32_t(i * 50 / count);  // 0 .. 49 across the course
  const int32_t fighter = kBossFighters[i & 1];
  const int32_t tier = 3 + strength / 3;
  return {first,
          0,
          fighter,
          kBossFighters[(i + 1) & 1],
          fighter,
          10 + strength + int32_t(course) * 5,
          200 + int32_t(i) * 50 + int32_t(course) * 100,
          strength / 2,
          strength / 2,
          strength / 3,
          strength / 3,
          0,
          tier,
          tier,
          tier + 2,
          tier,
          tier,
          0};
}

Bytes WriteSampleAbyssBossPack() {
  std::vector<PacEntry> entries;
  for (uint32_t course = 1; course <= 4; ++course) {
    std::vector<AbyssBossWords> records;
    for (uint32_t i = 0; i < kRecordsOfCourse[course - 1]; ++i) records.push_back(SampleAbyssBoss(course, i));
    char name[32];
    std::snprintf(name, sizeof name, "AbyssBossTable_LV%02u.bin", course);
    entries.push_back({name, WriteAbyssBossEntry(records)});
  }
  return WritePac(entries);
}

bool WriteSampleAbyss(const std::string& dataRoot) {
  // A failed write of the boss pack ends the call here, and the screens are not written.
  return WriteFile(dataRoot + "/Abyss/Abyss_boss.pac", WriteSampleAbyssBossPack()) && WriteSampleAbyssScreens(dataRoot);
}

}  // namespace kit
