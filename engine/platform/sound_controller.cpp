/*
 * Steps the sound players once per call, the main player last, and passes over a main player that
 * is not there.
 */
#include "engine/platform/sound_controller.h"

#include "engine/platform/sound_player_list.h"

uint32_t VX_CSoundController::Update() {
  VX_SoundPlayerTable& table = VX_SoundPlayerTable::Get();
  for (uint32_t i = 0; i < table.GetCount(); ++i) table.GetList(i)->UpdateAll();
  if (VX_CSoundMainPlayer* main = table.GetMainPlayer()) main->Tick();
  return 0;
}
