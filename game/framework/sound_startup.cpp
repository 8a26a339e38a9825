/*
 * Brings sound up in order of dependence: tables and device first, then the main player and
 * streaming thread, the channels, the system banks, and last the settings that act on those
 * channels. CreateChannel turns a row of kSoundChannels into a player list and registers it in the
 * routing table, through which later play, stop and volume calls find it. A failing step returns
 * at once and leaves the earlier ones in place.
 */
#include "game/framework/sound_startup.h"

#include "engine/platform/sound_bank.h"
#include "engine/platform/sound_controller.h"
#include "engine/platform/sound_player_list.h"
#include "engine/platform/sound_request.h"
#include "engine/platform/sound_stream.h"
#include "game/framework/game_work.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "engine/platform/voice_sound.h"

// Rows follow list order, not entry order, so the two numbers differ: entry 16 is list 7. Code
// that needs a list must get its index from the routing table.
const GAME_SoundChannel kSoundChannels[kSoundChannelCount] = {
    {12, 1, 2, 44100, -3500, 400, true, true},    {13, 1, 2, 44100, -3500, 400, true, false},
    {14, 26, 1, 16000, -4900, 400, false, false}, {15, 4, 1, 22050, -2800, 1000, false, false},
    {22, 1, 1, 16000, -4900, 250, false, true},   {23, 1, 1, 16000, -4900, 400, false, true},
    {24, 1, 1, 16000, -4900, 400, false, true},   {16, 1, 1, 22050, -2800, 1000, false, false},
    {17, 1, 1, 22050, -2800, 1000, false, false}, {18, 1, 1, 22050, -2800, 1000, false, false},
    {19, 1, 1, 22050, -2800, 1000, false, false}, {20, 1, 1, 22050, -2800, 1000, false, false},
    {21, 1, 1, 22050, -2800, 1000, false, false}, {25, 1, 1, 44100, -2800, 1000, true, false},
    {26, 1, 1, 44100, -2800, 1000, true, false},  {27, 1, 1, 44100, -2800, 1000, true, false},
    {28, 1, 1, 44100, -2800, 1000, true, false},
};

namespace {

int CreateChannel(const GAME_SoundChannel& c) {
  VX_SoundPlayerTable& table = VX_SoundPlayerTable::Get();
  VX_CSoundPlayerListFactory lists;
  uint32_t index = 0;
  if (!table.Add(&lists, &index)) return 0;
  VX_CSoundPlayerList* list = table.GetList(index);
  list->Reserve(c.players);
  // Registered before the players are made, so if a player fails below, the entry already leads to
  // a partly filled list.
  SetSoundRoutingEntry(GetSoundRouting(), &index, c.entry);

  VX_SoundChannelConfig config;
  config.bitsPerSample = 16;
  config.channels = c.channels;
  config.samplesPerSecond = c.rate;
  config.flags = kSoundConfigNotify | kSoundConfigStreamed;
  // The buffer has the same byte size on each channel, so its duration varies: at 16 bits, 131072
  // bytes hold about 0.74 s of 44100 Hz stereo but about 4.1 s of 16000 Hz mono.
  config.bufferBytes = kSoundChannelBufferBytes;
  config.volumeUpper = 0;
  config.volumeLower = c.lowerBound;
  config.volumeFactor = c.factor;
  VXDX_CSoundPlayerFactory players;
  VX_CSoundFormat_OGGFactory ogg;
  VX_CSoundFormat_WAVFactory wav;
  for (uint32_t i = 0; i < c.players; ++i) {
    uint32_t at = 0;
    if (!list->Add(&players, &at)) return 0;
    VX_CSoundPlayer* player = list->GetSound(at);
    if (!player->Create(&config)) return 0;
    // The cast gives both branches a common base pointer type; without it the conditional would
    // not compile.
    player->SetDecoder(c.ogg ? static_cast<VX_CSoundFormatFactory*>(&ogg) : &wav);
    if (c.loops) player->SetUserFlags(kSoundUserLoop);
  }
  return 1;
}

}  // namespace

int GAME_InitSound(VX_TaskList* tasks, void* instance, void* window) {
  VX_SoundBankTable::Get().Create(kSoundBankCapacity);
  VX_SoundPlayerTable& table = VX_SoundPlayerTable::Get();
  table.Create(kSoundListCapacity);

  VX_SoundChannelConfig primary;
  primary.bitsPerSample = 16;
  primary.channels = 2;
  primary.samplesPerSecond = 44100;
  // The answer is not read here: a device that could not be opened has no output, so every
  // channel's player creation below fails and the start-up answers 0 with it.
  VXDX_CSoundDevice::Get().Init(instance, window, &primary);

  VXDX_CSoundMainPlayerFactory mainPlayer;
  table.SetMainPlayer(&mainPlayer);
  // A streaming thread that already runs is kept, and a new one is started only when there is
  // none.
  if (!VX_SoundStream::Get().IsRunning() && !VX_SoundStream::Get().StartThread()) return 0;

  for (const GAME_SoundChannel& c : kSoundChannels)
    if (!CreateChannel(c)) return 0;
  if (!CreateSystemBanks()) return 0;

  VX_CSoundCtrlFactory controller;
  // A null task list is accepted: the start-up goes on without the controller task.
  if (tasks) tasks->AddTask(&controller, VX_CSoundController::kPriority);

  CSaveDataManager* save = CSaveDataManager::GetInstance();
  // The volumes must follow the channel loop, because the setters pass over entries that are not
  // registered yet.
  SetMusicVolume(save->GetOption(kSaveMusicVolume));
  SetVoiceVolume(save->GetOption(kSaveVoiceVolume));
  SetEffectVolume(save->GetOption(kSaveEffectVolume));
  VX_Sound::PanAll(GAME_GetGameWork().Cabinet.Pan * 100, 1);
  VXSTEAM_CVoiceSound::Get()->Init();
  return 1;
}
