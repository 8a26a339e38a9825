// The gallery scene's music, which the sound page holds back while its own track plays.
#include "game/modes/gallery_scene_sound.h"

#include <string>

#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_request.h"
#include "game/framework/music_table.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/gallery_sound_task.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kGalleryMusicSlot = 265;
constexpr int32_t kGalleryTrack = 29;
constexpr uint32_t kGalleryMusicBank = 4;
}  // namespace

// Clears the hold before reading, so one left from an earlier visit cannot carry over. WaitLoads
// polls the returned request.
int32_t RequestGalleryMusic() {
  Gallery::SetBgmSuspended(false);
  return match_files::LoadIntoSlot(kGalleryMusicSlot,
                                   (std::string("data/sound/bgm/") + GAME_MusicTable(kGalleryTrack)).c_str());
}

// Call only after the read has finished, since the bank is made from the archive in the slot.
void StartGalleryMusic() {
  const VX_PacArchive music = match_files::SlotArchive(kGalleryMusicSlot);
  if (music.GetCount()) CreateSoundList(kGalleryMusicBank, &music, 1, 0);
  // Leaving a scene can fade all sound to 0, as StartLeaving does, so the level is raised before
  // the track starts.
  VX_Sound::FadeAll(100, 1);
  const uint32_t first = 0;
  PlaySoundBank4ByIndex(&first, nullptr, nullptr, 0);
}

// The sound stops before its slot is freed.
void ReleaseGalleryMusic() {
  StopSoundEntry12();
  GAME_GetFileSlotTable()->Free(kGalleryMusicSlot);
  Gallery::SetBgmSuspended(false);
}
