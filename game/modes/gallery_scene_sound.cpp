// The gallery scene's side of the sound page: its music, and the page switch between the
// grid and the sound page with cancel while the sound page is shown.
#include "game/modes/gallery_scene_sound.h"

#include <string>

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_request.h"
#include "game/framework/key_queries.h"
#include "game/framework/music_table.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/gallery_scene.h"
#include "game/modes/gallery_sound_task.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kGalleryMusicSlot = 265;
constexpr int32_t kGalleryTrack = 29;
constexpr uint32_t kGalleryMusicBank = 4;
// Logical buttons: the two page switches and cancel.
enum : uint32_t { kPageKeyA = 15, kPageKeyB = 16, kPageCancelKey = 4 };

bool PagePressed(uint32_t button) { return GAME_IsKeyTrigger(kCurrentSidePlayer, button, VX_String32{}) != 0; }

}  // namespace

int32_t RequestGalleryMusic() {
  Gallery::SetBgmSuspended(false);
  return match_files::LoadIntoSlot(kGalleryMusicSlot,
                                   (std::string("data/sound/bgm/") + GAME_MusicTable(kGalleryTrack)).c_str());
}

void StartGalleryMusic() {
  const VX_PacArchive music = match_files::SlotArchive(kGalleryMusicSlot);
  if (music.GetCount()) CreateSoundList(kGalleryMusicBank, &music, 1, 0);
  VX_Sound::FadeAll(100, 1);
  const uint32_t first = 0;
  PlaySoundBank4ByIndex(&first, nullptr, nullptr, 0);
}

void ReleaseGalleryMusic() {
  StopSoundEntry12();
  GAME_GetFileSlotTable()->Free(kGalleryMusicSlot);
  Gallery::SetBgmSuspended(false);
}

bool SCENE_CGallery::StepSoundPage() {
  if (!sound) return false;
  sound->Update();
  if (state == kLeaving) return false;
  const bool switchPressed = PagePressed(kPageKeyA) || PagePressed(kPageKeyB);
  if (activeTask == kVisualTask) {
    if (state != kBrowse || !switchPressed) return false;
    sound->Activate();
    activeTask = kSoundTask;
    MenuBackdrop::SetMode(1);
    PlayMenuSE_Default(VX_String32::Of("airdash_m.wav"));
    return true;
  }
  if (!sound->CanLeave()) return true;
  if (switchPressed) {
    sound->Deactivate();
    activeTask = kVisualTask;
    MenuBackdrop::SetMode(0);
  } else if (PagePressed(kPageCancelKey)) {
    PlayMenuSE_06();
    exit.exitKind = GalleryExitRecord::kMainMenu;
    StartLeaving();
  }
  return true;
}
