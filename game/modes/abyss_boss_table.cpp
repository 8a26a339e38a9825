/*
 * Loads one course's boss records from an archive into the run. The course number gives the entry
 * name, and the run says how many records it needs. Each is decoded and range-checked in a local
 * array first, and the run is written only when all have passed.
 */
#include "game/modes/abyss_boss_table.h"

#include <cstdio>
#include <cstring>

#include "Scene/Battle/battle_content.h"
#include "engine/core/pac_archive.h"
#include "game/modes/abyss_state.h"

namespace {

// Puts the word together byte by byte, lowest first, so neither alignment nor the machine's byte
// order matters: 01 02 00 00 gives 513.
int32_t ReadWord(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool RecordInRange(const AbyssBossRecord& r) {
  for (int c = 0; c < 3; ++c) {
    const int32_t fighter = r.words[AbyssBossRecord::kCandidate + c];
    if (fighter < 0 || fighter >= kAbyssFighterCount) return false;
  }
  const int32_t stage = r.words[AbyssBossRecord::kStage];
  return stage >= 0 && stage < battle_content::kStageCount;
}

}  // namespace

const char* AbyssBossArchivePath() { return "data/Abyss/Abyss_boss.pac"; }

void AbyssBossEntryName(uint32_t course, char* out, size_t size) {
  std::snprintf(out, size, "AbyssBossTable_LV%02u.bin", course);
}

const char* CopyAbyssBossTable(AbyssState* run, const uint8_t* pac, size_t size) {
  VX_PacArchive archive;
  if (!pac || VX_PacArchive::Check(pac, size) || !archive.Open(pac, size)) return "the boss archive is unreadable";
  char name[32];
  AbyssBossEntryName(run->course, name, sizeof name);
  const int32_t index = archive.Find(name);
  if (index < 0) return "the course has no boss table";
  const uint32_t count = run->GetBossRecordCount();
  // The product is taken in 64 bits so that a large count cannot wrap and pass the check.
  if (archive.GetSize(uint32_t(index)) < uint64_t(count) * kAbyssBossRecordBytes)
    return "the course's boss table is short";
  AbyssBossRecord records[kAbyssBossRecordMax];
  const uint8_t* data = archive.GetData(uint32_t(index));
  for (uint32_t i = 0; i < count; ++i) {
    for (int w = 0; w < AbyssBossRecord::kWords; ++w)
      records[i].words[w] = ReadWord(data + i * kAbyssBossRecordBytes + uint32_t(w) * 4);
    if (!RecordInRange(records[i])) return "a boss record names no fighter or stage of the game";
  }
  // From here on nothing can be refused. The depth bracket is updated last because it selects
  // among the records just copied.
  std::memcpy(run->bossRecords, records, count * sizeof(AbyssBossRecord));
  run->bossTableNeeded = 0;
  run->UpdateDepthBracket();
  return nullptr;
}
