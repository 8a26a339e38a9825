/*
 * Turns configuration entries into button masks in two steps: the record that applies to a pad
 * gives a logical key id, and a fixed table gives that id's mask. GAME_GetKeyConfig picks the
 * record from the game mode, the side in control and the training or lesson state, so the same pad
 * can yield different masks as these change. Attack masks are built by joining the masks of
 * several entries.
 */
#include "game/framework/key_config.h"

#include "game/framework/game_work.h"
#include "game/framework/save_data_manager.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

// The nine entries not listed are 0, and id 0 has no mask, so they press nothing.
const int8_t GAME_KeyConfigDefault[kKeyConfigSize] = {14, 11, 13, 12, 16, 18, 35, 36, 20, 15, 17};

namespace {

// Mask bit of each logical key id; 0 = no mask. Ids 32 and 33 are resolved through the
// key-configuration record.
constexpr uint32_t kKeyIdMask[kKeyIdCount] = {
    0,       kKeyConfirm, kKeyCancel, kKeyConfirm, kKeyCancel, 1u << 24, 1u << 25, 1u << 0,  1u << 2,  1u << 3,
    1u << 1, 1u << 12,    1u << 14,   1u << 13,    1u << 15,   1u << 18, 1u << 19, 1u << 16, 1u << 17, 1u << 20,
    1u << 21, 1u << 8,    1u << 10,   1u << 11,    1u << 9,    0,        0,        0,        0,        0,
    0,       0,           0,          0,           0,          1u << 22, 1u << 23,
};
constexpr uint32_t kEntryKeyId32 = 9;
constexpr uint32_t kEntryKeyId33 = 10;
constexpr uint32_t kDummyPadAwayDefault = 7;

// A record entry's mask. Entries that name 32 or 33 give 0 (a saved record must not send
// the lookup round in circles).
uint32_t EntryMask(const int8_t* record, uint32_t entry) {
  const int id = record[entry];
  return id >= 0 && id < static_cast<int>(kKeyIdCount) ? kKeyIdMask[id] : 0;
}

const int8_t* SavedRecord(int pad) {
  uint8_t* bytes = CSaveDataManager::GetSaveData()->At(kSaveKeyBytes + kKeyConfigSize * pad, kKeyConfigSize);
  return bytes ? reinterpret_cast<const int8_t*>(bytes) : GAME_KeyConfigDefault;
}

}  // namespace

uint32_t GAME_GetButtonMask(uint32_t keyId, int pad) {
  if (keyId >= kKeyIdCount) return 0;
  // Reads the entry through EntryMask instead of calling back here, so the lookup goes one step
  // deep even if entry 9 itself names 32 or 33.
  if (keyId == 32) return EntryMask(GAME_GetKeyConfig(pad), kEntryKeyId32);
  if (keyId == 33) return EntryMask(GAME_GetKeyConfig(pad), kEntryKeyId33);
  return kKeyIdMask[keyId];
}

// The tests run in order and the first match wins; the saved record of the pad itself is used when
// none applies.
const int8_t* GAME_GetKeyConfig(int pad) {
  if (pad < 0 || pad > 3) return GAME_KeyConfigDefault;
  const GAME_CGameWork& work = GAME_GetGameWork();
  const uint32_t mode = work.GameMode;
  const int currentPad = work.GetCurrentSidePad();
  if (mode == kModeNetwork && !IsLocalNetworkSide(pad)) return GAME_KeyConfigDefault;
  if (mode == kModeReplay) return GAME_KeyConfigDefault;
  const GAME_CTrainingModeInfo* training = GAME_CTrainingModeInfo::GetInstance();
  // An active dummy uses the record of the pad in control, not its own. This must precede the next
  // test, which would give the other pad the default.
  if (mode == kModeTraining && training->IsDummyActive(pad)) return SavedRecord(currentPad);
  if (mode == kModeTraining && training->GetDummyMode() == static_cast<int>(kDummyPadAwayDefault) && pad != currentPad)
    return GAME_KeyConfigDefault;
  const bool lesson = mode == kModeTutorial || mode == kModeChallenge;
  if (lesson && (GAME_CMissionModeInfo::GetInstance()->flags & GAME_CMissionModeInfo::kSamplePlaying))
    return GAME_KeyConfigDefault;
  // Pads 0 and 1 also serve as side numbers here. In a lesson, a side keeps its saved record only
  // when its value equals the current pad.
  if (lesson && pad < 2 && work.GetSideValue(pad) != currentPad) return GAME_KeyConfigDefault;
  return SavedRecord(pad);
}

uint32_t GAME_GetButtonMaskCfg(int pad, uint32_t entry) {
  if (entry >= kKeyConfigSize) return 0;
  const int id = GAME_GetKeyConfig(pad)[entry];
  return id >= 0 ? GAME_GetButtonMask(static_cast<uint32_t>(id), pad) : 0;
}

uint32_t GAME_GetAttackMask(int pad, uint32_t attack) {
  // 99 is filler that the size test below drops. With the default record, attack 1 joins entries
  // 1, 5, 6, 7 and 8, which are bits 12, 17, 22, 23 and 21, or 0xE21000.
  static constexpr uint32_t kEntries[4][5] = {{0, 5, 7, 8, 99}, {1, 5, 6, 7, 8}, {2, 6, 7, 8, 99}, {3, 8, 99, 99, 99}};
  if (attack > 3) return 0;
  uint32_t mask = 0;
  for (uint32_t entry : kEntries[attack])
    if (entry < kKeyConfigSize) mask |= GAME_GetButtonMaskCfg(pad, entry);
  return mask;
}
