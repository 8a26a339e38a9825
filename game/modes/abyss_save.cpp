/*
 * Carries the abyss state to and from one block of the save data, kept as 32-bit words. Both
 * loaders first run the block through the range check, which mends it in place, and only then copy
 * values into AbyssState; the writers fill the live block directly. LoadPersistent has to come
 * before LoadSuspendedRun, because the run's found items are laid over the slot states already
 * loaded. A run counts as present while its depth word is not 0.
 */
#include "game/modes/abyss_save.h"

#include <cstring>

#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/abyss_state.h"

namespace {

constexpr uint32_t kMaxDepth = 102000;  // deeper depths fold back by 1,000
constexpr uint32_t kMaxCount = 50;
constexpr uint32_t kStarterRecords[4] = {21, 30, 39, 48};

// Reads byte by byte, low byte first, so the layout depends neither on the machine's byte order
// nor on alignment.
uint32_t Get(const uint8_t* b, uint32_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void Put(uint8_t* b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Clamps the word at `at` to `cap`; answers 1 when it changed.
uint32_t Cap(uint8_t* b, uint32_t at, uint32_t cap) {
  if (Get(b, at) <= cap) return 0;
  Put(b, at, cap);
  return 1;
}

bool KnownSlotState(uint32_t s) { return s <= 3 || s == 6; }

// Decides whether a run is kept or dropped whole. Item counts, play time and the used-opponent
// mask are not judged here, since AbyssCheckSaveBlock caps those. A skill ID of 0 is an empty slot
// and passes.
bool RunInRange(const uint8_t* b) {
  const uint32_t depth = Get(b, kAbyssSaveRunDepth), course = Get(b, kAbyssSaveRunCourse);
  if (depth < 1 || depth > kMaxDepth || course < 1 || course > 4) return false;
  if (Get(b, kAbyssSaveRunFighter) >= uint32_t(kAbyssFighterCount)) return false;
  if (Get(b, kAbyssSaveRunMoney) > kAbyssMoneyCap || Get(b, kAbyssSaveRunHp) > 100) return false;
  for (uint32_t i = 0; i < uint32_t(kAbyssSlotCount); ++i)
    if (!KnownSlotState(Get(b, kAbyssSaveRunSlotStates + 4 * i))) return false;
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t id = Get(b, kAbyssSaveRunSkills + 8 * i + 4);
    if (id != 0 && FindSkillRecord(id) < 0) return false;
  }
  return true;
}

CSaveDataBlock& Save() { return *CSaveDataManager::GetSaveData(); }
uint8_t* Block() { return Save().At(kSaveAbyssBlock, kSaveAbyssBlockSize); }

// Checks the live block before the run takes from it, and says what was mended.
const uint8_t* CheckedBlock() {
  uint8_t* b = Block();
  const uint32_t found = AbyssCheckSaveBlock(b, kSaveAbyssBlockSize);
  if (found & kAbyssSaveRunDropped)
    VX_Warning("The suspended abyss run in the save data is damaged and was removed.");
  if (found & kAbyssSaveClamped) VX_LogError("abyss: out-of-range values in the save data were brought into range");
  return b;
}

}  // namespace

uint32_t AbyssCheckSaveBlock(uint8_t* b, size_t size) {
  if (!b || size != kAbyssSaveBlockBytes) return 0;
  uint32_t found = 0;
  // Joined with | and not ||, so the second cap runs even when the first one changed something.
  uint32_t clamped = Cap(b, kAbyssSaveDropDepth, kAbyssDepthShownCap) | Cap(b, kAbyssSaveDropMoney, kAbyssMoneyCap);
  for (uint32_t i = 0; i < uint32_t(kAbyssFighterCount); ++i)
    clamped |= Cap(b, kAbyssSaveBestDepths + 4 * i, kAbyssDepthShownCap);
  for (uint32_t i = 0; i < uint32_t(kAbyssSlotCount); ++i) {
    const uint32_t at = kAbyssSaveSlotStates + 4 * i;
    if (KnownSlotState(Get(b, at))) continue;
    Put(b, at, 0);
    clamped = 1;
  }
  clamped |= Cap(b, kAbyssSaveCourseCleared, 4);
  if (Get(b, kAbyssSaveRunDepth) != 0) {
    if (!RunInRange(b)) {
      // Zeroing to the end of the block also zeroes the depth word, which makes
      // AbyssHasSuspendedRun answer 0 afterwards.
      std::memset(b + kAbyssSaveRun, 0, kAbyssSaveBlockBytes - kAbyssSaveRun);
      found |= kAbyssSaveRunDropped;
    } else {
      // One bit per fighter; a word above the full mask becomes all ones, it does not keep its low
      // bits.
      clamped |= Cap(b, kAbyssSaveRunUsed, (1u << kAbyssFighterCount) - 1);
      clamped |= Cap(b, kAbyssSaveRunPlayTime, kAbyssPlayTimeCap);
      for (uint32_t i = 0; i < 4; ++i) clamped |= Cap(b, kAbyssSaveRunCounts + 4 * i, kMaxCount);
    }
  }
  return found | (clamped ? uint32_t(kAbyssSaveClamped) : 0u);
}

int AbyssHasSuspendedRun(const uint8_t* b, size_t size) {
  return b && size == kAbyssSaveBlockBytes && Get(b, kAbyssSaveRunDepth) != 0;
}

void GiveStarterItems(uint8_t* b) {
  for (uint32_t record : kStarterRecords) Put(b, kAbyssSaveSlotStates + 4 * uint32_t(FindItemSlot(int(record))), 2);
}

int ClearAbyssSaveData() {
  uint8_t* b = Block();
  // The wipe must come first, or it would take the starter items with it.
  std::memset(b, 0, kAbyssSaveBlockBytes);
  GiveStarterItems(b);
  return 1;
}

void AbyssState::LoadPersistent() {
  const uint8_t* b = CheckedBlock();
  for (int i = 0; i < kAbyssSlotCount; ++i) {
    const uint32_t s = Get(b, kAbyssSaveSlotStates + 4 * uint32_t(i));
    // A 6, the mark of an item found during a run, loads as 1 here; LoadSuspendedRun puts the 6
    // back only on slots that are still 0.
    itemSlotStates[i] = s == 6 ? 1 : s;
  }
  for (int i = 0; i < kAbyssFighterCount; ++i) bestDepths[i] = Get(b, kAbyssSaveBestDepths + 4 * uint32_t(i));
  dropDepth = Get(b, kAbyssSaveDropDepth);
  dropMoney = Get(b, kAbyssSaveDropMoney);
}

void AbyssState::SaveItemStates() const {
  uint8_t* b = Block();
  for (int i = 0; i < kAbyssSlotCount; ++i) Put(b, kAbyssSaveSlotStates + 4 * uint32_t(i), itemSlotStates[i]);
}

void AbyssState::SavePersistent() const {
  SaveItemStates();
  uint8_t* b = Block();
  for (int i = 0; i < kAbyssFighterCount; ++i) Put(b, kAbyssSaveBestDepths + 4 * uint32_t(i), bestDepths[i]);
  Put(b, kAbyssSaveDropDepth, dropDepth);
  Put(b, kAbyssSaveDropMoney, dropMoney);
}

void AbyssState::WriteSuspendedRun() const {
  uint8_t* b = Block();
  const int side = int(playerSide & 1);
  const GAME_CPlayerRecord& record = GAME_GetGameWork().PlayerRecord[side];
  Put(b, kAbyssSaveRunColour, uint32_t(record.Colour));
  Put(b, kAbyssSaveRunNextSelection, uint32_t(record.OpponentColour));
  Put(b, kAbyssSaveRunDepth, depth);
  // Summed in 64 bits so that it cannot wrap before the cap. Pending money and, further down, the
  // pending heal are folded into the saved totals, as the record has no words of their own for
  // them: 80 HP with 30 pending is saved as 100.
  const uint64_t cash = uint64_t(money) + pendingMoney;
  Put(b, kAbyssSaveRunMoney, cash > kAbyssMoneyCap ? kAbyssMoneyCap : uint32_t(cash));
  Put(b, kAbyssSaveRunUsed, usedOpponents);
  Put(b, kAbyssSaveRunCourse, course);
  for (int i = 0; i < kAbyssSlotCount; ++i) Put(b, kAbyssSaveRunSlotStates + 4 * uint32_t(i), itemSlotStates[i]);
  Put(b, kAbyssSaveRunExpense, expense);
  // Two 16-bit values share this word: newRecord 1 with 7 wins gives 0x00070001.
  Put(b, kAbyssSaveRunRecordWins, uint32_t(newRecord) | uint32_t(wins) << 16);
  Put(b, kAbyssSaveRunPlayTime, playTime);
  Put(b, kAbyssSaveRunFighter, sides[side].fighter);
  const int64_t hp = int64_t(sides[side].hpPercent) + pendingHeal;
  Put(b, kAbyssSaveRunHp, uint32_t(hp < 0 ? 0 : hp > 100 ? 100 : hp));
  for (uint32_t i = 0; i < 3; ++i) {
    Put(b, kAbyssSaveRunSkills + 8 * i, 0);  // the key is looked up again from the id
    Put(b, kAbyssSaveRunSkills + 8 * i + 4, sides[side].skills[i].id);
  }
  for (uint32_t i = 0; i < 4; ++i) Put(b, kAbyssSaveRunCounts + 4 * i, uint32_t(itemCounts[side][i]));
}

// playerSide must be set before the call, as it chooses the side that receives fighter, HP, skills
// and counts. Without a suspended run the state stays as it was.
void AbyssState::LoadSuspendedRun() {
  const uint8_t* b = CheckedBlock();
  if (!AbyssHasSuspendedRun(b, kAbyssSaveBlockBytes)) return;
  depth = Get(b, kAbyssSaveRunDepth);
  money = Get(b, kAbyssSaveRunMoney);
  usedOpponents = Get(b, kAbyssSaveRunUsed);
  course = Get(b, kAbyssSaveRunCourse);
  for (int i = 0; i < kAbyssSlotCount; ++i)
    if (itemSlotStates[i] == 0 && Get(b, kAbyssSaveRunSlotStates + 4 * uint32_t(i)) == 6) itemSlotStates[i] = 6;
  expense = Get(b, kAbyssSaveRunExpense);
  const uint32_t recordWins = Get(b, kAbyssSaveRunRecordWins);
  newRecord = uint16_t(recordWins);
  wins = uint16_t(recordWins >> 16);
  playTime = Get(b, kAbyssSaveRunPlayTime);
  const int side = int(playerSide & 1);
  sides[side].fighter = Get(b, kAbyssSaveRunFighter);
  sides[side].hpPercent = int32_t(Get(b, kAbyssSaveRunHp));
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t id = Get(b, kAbyssSaveRunSkills + 8 * i + 4);
    sides[side].skills[i] = AbyssSkillSlot{GetSkillTextKey(id), id};
  }
  for (uint32_t i = 0; i < 4; ++i) itemCounts[side][i] = int32_t(Get(b, kAbyssSaveRunCounts + 4 * i));
}

// A purse collected in this run is wiped from the state and from the block, so that it is not
// there again on resuming; one not collected stays saved.
void AbyssState::Suspend() {
  result = kAbyssSuspended;
  WriteSuspendedRun();
  if (!dropCollected) return;
  dropDepth = dropMoney = 0;
  uint8_t* b = Block();
  Put(b, kAbyssSaveDropDepth, 0);
  Put(b, kAbyssSaveDropMoney, 0);
}
