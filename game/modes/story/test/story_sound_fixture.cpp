/*
 * Brings the game's sound up on a manually driven mixer and takes it down again. The system packs
 * go into their file slots before GAME_InitSound, and the voice list is created after it. Both
 * functions work on process-wide tables, so each start needs its stop before the next start.
 */
#include "game/modes/story/test/story_sound_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "tools/kit/sound_pack.h"

namespace {

void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  // Store has to succeed first, as it sizes the buffer this copy fills.
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

}  // namespace

void StartTestSound(VX_TaskList* tasks, const kit::Bytes& voices) {
  host::SelectAudioBackend(host::AudioBackend::Manual);
  VX_SoundStream::Get().StartManual();
  PutSlot(3, kit::WriteSoundPack({{"se_ok", 400, 500}}, kit::SoundCodec::Wave, 1, 16000));
  PutSlot(8, kit::WriteSoundPack({{"ns000.wav", 400, 300}}, kit::SoundCodec::Wave, 1, 22050));
  PutSlot(4, kit::WriteSoundPack({{"rannyu", 400, 200}}, kit::SoundCodec::Wave, 2, 44100));
  PutSlot(5, kit::WriteSoundPack({{"select", 400, 250}}, kit::SoundCodec::Wave, 2, 44100));
  ASSERT_EQ(GAME_InitSound(tasks, nullptr, nullptr), 1);
  const VX_PacArchive pack(voices.data(), voices.size());
  ASSERT_EQ(CreateSoundList(10, &pack, 1, 0), 1);
}

void StopTestSound() {
  // The stream stops first, so no mixing runs while the players and then their banks go away.
  VX_SoundStream::Get().StopThread();
  VX_SoundPlayerTable::Get().Destroy();
  VX_SoundBankTable::Get().Clear();
  *GetSoundRouting() = GAME_CSoundRouting();
  GAME_GetFileSlotTable()->FreeAll();
  VXDX_CSoundDevice::Get().Release();
}
