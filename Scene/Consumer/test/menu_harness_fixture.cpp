#include "Scene/Consumer/test/menu_harness_fixture.h"

#include <cstring>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_MsgWindow.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_device.h"
#include "engine/platform/sound_player.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_request.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/sound_routing.h"
#include "game/framework/sound_startup.h"
#include "host/audio/sound_device.h"
#include "tools/kit/sound_pack.h"

namespace {

constexpr uint32_t kMenuSoundKind = 2;

void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::memcpy(slots->GetBuffer(slot), bytes.data(), bytes.size());
}

}  // namespace

void MenuHarness::SetUp() {
  FrontEndTest::SetUp();
  Johchu();
  host::SelectAudioBackend(host::AudioBackend::Manual);
  VX_SoundStream::Get().StartManual();
  std::vector<kit::ToneEntry> cues;
  for (const char* cue : {"zmmse_00.wav", "zmmse_01.wav", "zmmse_02.wav", "zmmse_03.wav", "zmmse_04.wav", "zmmse_06.wav",
                          "zmmse_07.wav", "zmmse_08.wav", "chain_snap.wav", "electric_l.wav", "airdash_m.wav"})
    cues.push_back({cue, 400, 500});
  PutSlot(3, kit::WriteSoundPack(cues, kit::SoundCodec::Wave, 1, 16000));
  PutSlot(8, kit::WriteSoundPack({{"sv_title", 400, 400}, {"ns042.wav", 400, 300}}, kit::SoundCodec::Wave, 1, 22050));
  PutSlot(4, kit::WriteSoundPack({{"bgm_a", 400, 200}}, kit::SoundCodec::Wave, 2, 44100));
  PutSlot(5, kit::WriteSoundPack({{"bgm_b", 400, 250}}, kit::SoundCodec::Wave, 2, 44100));
  ASSERT_EQ(GAME_InitSound(&soundTasks_, nullptr, nullptr), 1);
  keys = std::make_unique<ScriptedMenuKeys>(0);
  GetUIInputState()->ResetUIState();
  CMenuTextRecord::Init(GetHelpLine());
  CMenuTextRecord::Init(GetControlTipsLine());
  for (int32_t i = 0; i < 2; ++i) GetMessageWindow(i)->Init(i);
}

void MenuHarness::TearDown() {
  GetUIInputState()->ResetUIState();
  keys.reset();
  VX_SoundStream::Get().StopThread();
  VX_SoundPlayerTable::Get().Destroy();
  VX_SoundBankTable::Get().Clear();
  *GetSoundRouting() = GAME_CSoundRouting();
  GAME_GetFileSlotTable()->FreeAll();
  VXDX_CSoundDevice::Get().Release();
  FrontEndTest::TearDown();
}

void MenuHarness::CollectCues() {
  uint32_t list = 0;
  if (!GetRoutedChannel(GetSoundRouting(), &list, kSoundOwnerSystem, kMenuSoundKind)) return;
  VX_CSoundPlayerList* channel = VX_SoundPlayerTable::Get().GetList(list);
  for (uint32_t i = 0; channel && i < channel->GetCount(); ++i) {
    VX_CSoundPlayer* player = channel->GetSound(i);
    if (player->GetState() == VX_CSoundPlayer::kStartRequested) cues_.push_back(player->GetName()->text);
  }
  VX_Sound::StopList(&list);
}

void MenuHarness::Frame(uint32_t mask) {
  keys->Hold(mask);
  GetUIInputState()->UpdateFrontEnd();
  CollectCues();
  frameCommands = Take();
}

void MenuHarness::Frames(int n, uint32_t mask) {
  for (int i = 0; i < n; ++i) Frame(mask);
}

void MenuHarness::Press(uint32_t mask) {
  Frame(mask);
  keys->Hold(0);
}

std::vector<std::string> MenuHarness::TakeCues() {
  std::vector<std::string> out;
  out.swap(cues_);
  return out;
}

std::vector<std::string> RecordingMenu::Take() {
  std::vector<std::string> out;
  out.swap(calls);
  return out;
}

void RecordingMenu::Ring(const char* menuName, int32_t count, MenuWindowLayout* withLayout) {
  rows.resize(size_t(count));
  Setup(menuName, rows.data(), count, nullptr, withLayout);
  for (int32_t i = 0; i < count; ++i)
    rows[size_t(i)].Set(("ITEM" + std::to_string(i)).c_str(), 0, 0, 0, i, CMenuItem::kNoLink, CMenuItem::kNoLink,
                        (i + count - 1) % count, (i + 1) % count, 100, 100 + 40 * i, 400, 36, nullptr, 0);
}
