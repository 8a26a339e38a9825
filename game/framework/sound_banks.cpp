/*
 * Turns sound packs lying in preloaded-file slots into banks, and swaps the system-voice bank when
 * its option changes. CreateSoundList does the building: it gets a bank from the bank table,
 * records its index in the routing table and fills it with pointers into the pack bytes. A voice
 * change runs in a fixed order: DropSystemVoiceBank, LoadSystemVoicePack and, once the queued read
 * has finished, RebuildSystemVoiceBank. Routing entry 1 keeps the bank's index through all three,
 * which is how the rebuild finds the bank to replace.
 */
#include "game/framework/sound_banks.h"

#include <string>

#include "engine/core/file_reader_thread.h"
#include "engine/core/file_request.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/platform/sound_bank.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_routing.h"

namespace {

constexpr uint32_t kSystemVoiceEntry = 1;
constexpr uint32_t kSystemVoiceSlot = 8;
constexpr int32_t kDefaultSystemVoice = 5;

// The option value is the position in this array, so reordering it changes what saved options
// select: position 5, the default, is se01_os0.pac.
constexpr const char* kSystemVoicePacks[] = {
    "se01_000.pac", "se01_kd0.pac", "se01_kd1.pac", "se01_pk0.pac", "se01_pk1.pac", "se01_os0.pac", "se01_os1.pac",
    "se01_im0.pac", "se01_im1.pac", "se01_vs0.pac", "se01_vs1.pac", "se01_sm0.pac", "se01_sm1.pac", "se01_mi0.pac",
    "se01_mi1.pac", "se01_rp0.pac", "se01_rp1.pac", "se01_tw0.pac", "se01_tw1.pac", "se01_qk0.pac", "se01_qk1.pac",
    "se01_e00.pac", "se01_e01.pac", "se01_e10.pac", "se01_e11.pac", "se01_e20.pac", "se01_e21.pac", "se01_e30.pac",
    "se01_e31.pac", "se01_e40.pac", "se01_e41.pac", "se01_e50.pac", "se01_e51.pac", "se01_e60.pac", "se01_e61.pac",
    "se01_e70.pac", "se01_e71.pac", "se01_e80.pac", "se01_e81.pac", "se01_e90.pac", "se01_e91.pac",
};
constexpr int32_t kSystemVoicePackCount = sizeof(kSystemVoicePacks) / sizeof(kSystemVoicePacks[0]);

VX_PacArchive SlotPack(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  return VX_PacArchive(slots->GetBuffer(slot), slots->GetSize(slot));
}

int32_t SystemVoiceOption() { return CSaveDataManager::GetInstance()->GetOption(kSaveSystemVoice); }

}  // namespace

int CreateSoundList(uint32_t entry, const VX_PacArchive* packs, uint32_t count, int replace) {
  VX_SoundBankTable& banks = VX_SoundBankTable::Get();
  VX_CSoundListFactory factory;
  uint32_t index = 0;
  if (replace) {
    if (!GetSoundRoutingEntry(GetSoundRouting(), &index, entry)) index = 0;
    if (!banks.Replace(&factory, index)) return 0;
  } else if (!banks.Add(&factory, &index)) {
    return 0;
  }
  VX_CSoundList* bank = banks.Get(index);
  uint32_t total = 0;
  // All packs go into one bank, so room is reserved for their sum before any sound is added: packs
  // of 10 and 15 entries reserve 25.
  for (uint32_t p = 0; p < count; ++p) total += packs[p].GetCount();
  bank->Reserve(total);
  SetSoundRoutingEntry(GetSoundRouting(), &index, entry);

  VX_CSoundFactory sounds;
  for (uint32_t p = 0; p < count; ++p) {
    for (uint32_t i = 0; i < packs[p].GetCount(); ++i) {
      uint32_t at = 0;
      bank->AddSound(&sounds, packs[p].GetName(i), &at);
      VX_CSound* sound = bank->GetSound(at);
      sound->data = packs[p].GetData(i);
      sound->size = packs[p].GetSize(i);
    }
  }
  return 1;
}

int CreateSystemBanks() {
  struct {
    uint32_t entry, slot;
  } const kSystemBanks[] = {{0, 3}, {kSystemVoiceEntry, kSystemVoiceSlot}, {3, 4}, {2, 5}};
  for (const auto& b : kSystemBanks) {
    VX_PacArchive pack = SlotPack(b.slot);
    // The first failure ends the loop without undoing anything; banks made for earlier pairs stay
    // registered.
    if (!pack.IsOpen() || !CreateSoundList(b.entry, &pack, 1, 0)) return 0;
  }
  // The start-up loads the default voice's pack: a save that keeps it reloads nothing.
  GetSoundRouting()->loadedSystemVoice = static_cast<uint32_t>(kDefaultSystemVoice);
  VX_SoundBankTable::Get().SetMark(0);
  return 1;
}

// Both bounds are checked before the lookup: 40 gives se01_e91.pac, while -1 and 41 fall back to
// position 5.
const char* GetSystemVoicePackName(int32_t option) {
  return kSystemVoicePacks[option >= 0 && option < kSystemVoicePackCount ? option : kDefaultSystemVoice];
}

// The bank is replaced before the slot is freed, because its sounds point into the slot's buffer
// and would otherwise dangle. The routing entry stays valid with the same index. Without a valid
// entry, just the slot is freed.
int DropSystemVoiceBank() {
  uint32_t index = 0;
  if (GetSoundRoutingEntry(GetSoundRouting(), &index, kSystemVoiceEntry)) {
    VX_CSoundListFactory factory;
    VX_SoundBankTable::Get().Replace(&factory, index);
  }
  GAME_GetFileSlotTable()->Free(kSystemVoiceSlot);
  return 1;
}

int LoadSystemVoicePack(uint32_t* request) {
  const std::string path = std::string("data/") + "sound/se/" + GetSystemVoicePackName(SystemVoiceOption());
  const uint32_t size = VXWin_CFileReader_Thread::Get()->GetFileSize(path.c_str(), 0);
  // Checked before Store, so a missing pack leaves the slot as it was.
  if (size == VX_CFiler::kMissingFile) return 0;
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  if (!slots->Store(kSystemVoiceSlot, size)) return 0;
  // The read is queued straight into the slot's buffer, so the slot must be neither freed nor
  // resized until it has finished.
  return VX_FileRequest::Request(VX_FileRequestQueue::Get(), slots->GetBuffer(kSystemVoiceSlot), path.c_str(), 0, size,
                                 0, request);
}

int RebuildSystemVoiceBank() {
  VX_PacArchive pack = SlotPack(kSystemVoiceSlot);
  if (!CreateSoundList(kSystemVoiceEntry, &pack, 1, 1)) return 0;
  // The option is read afresh here, so it must not change between LoadSystemVoicePack and this
  // call. After a failed build the old value stays.
  GetSoundRouting()->loadedSystemVoice = static_cast<uint32_t>(SystemVoiceOption());
  return 1;
}
