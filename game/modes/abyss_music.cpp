/*
 * Reads, numbers, plays and frees the abyss scene's music packs. The order matters:
 * RequestAbyssMusic fills the slots, BuildAbyssMusic lists their sounds and notes where each pack
 * begins, and PlayAbyssMusic works from those notes. A piece whose pack is empty is silently
 * skipped, as is every piece before building or after release.
 */
#include "game/modes/abyss_music.h"

#include <string>

#include "engine/core/file_slot_table.h"
#include "engine/platform/sound_request.h"
#include "game/framework/music_table.h"
#include "game/framework/sound_banks.h"
#include "game/framework/sound_routing.h"
#include "game/modes/abyss_ui_state.h"
#include "game/ui/match_screen_files.h"

namespace {

constexpr uint32_t kAbyssMusicEntry = 4;
constexpr uint32_t kAbyssGoalPiece = 2;
constexpr uint32_t kAbyssLoopedPlay = 2;
constexpr uint32_t kAbyssSoundFadeFrames = 30;
constexpr int32_t kAbyssNoSound = -1;

// Each piece's index in the list (a pack that was not read has none).
int32_t gAbyssPieceSound[kAbyssMusicPieces] = {kAbyssNoSound, kAbyssNoSound, kAbyssNoSound, kAbyssNoSound};

}  // namespace

int32_t AbyssMusicOfMode(uint32_t mode) {
  switch (mode) {
    case AbyssUIState::kModeCourseSelect:
    case AbyssUIState::kModeMenuEntered:
    case AbyssUIState::kModeMenu:
      return 0;
    case AbyssUIState::kModeDescent:
      return 1;
    case AbyssUIState::kModeGoal:
      return 2;
    case AbyssUIState::kModeResult:
      return 3;
    default:
      return -1;
  }
}

void RequestAbyssMusic(int32_t requests[kAbyssMusicPieces]) {
  for (uint32_t n = 0; n < kAbyssMusicPieces; ++n)
    requests[n] = match_files::LoadIntoSlot(
        kAbyssMusicSlot + n, (std::string("data/sound/bgm/") + GAME_MusicTable(kAbyssMusicTracks[n])).c_str());
}

void BuildAbyssMusic() {
  VX_PacArchive music[kAbyssMusicPieces];
  int32_t index = 0;
  for (uint32_t n = 0; n < kAbyssMusicPieces; ++n) {
    music[n] = match_files::SlotArchive(kAbyssMusicSlot + n);
    // The list numbers sounds straight through the packs, so a pack starts where the earlier ones
    // end. Counts of 1, 0, 2 and 1 give 0, none, 1 and 3.
    gAbyssPieceSound[n] = music[n].GetCount() ? index : kAbyssNoSound;
    index += int32_t(music[n].GetCount());
  }
  CreateSoundList(kAbyssMusicEntry, music, kAbyssMusicPieces, 0);
}

void PlayAbyssMusic(int32_t piece) {
  // The check comes before the fade, so the -1 of AbyssMusicOfMode leaves the current music alone.
  if (piece < 0 || piece >= int32_t(kAbyssMusicPieces) || gAbyssPieceSound[piece] == kAbyssNoSound) return;
  VX_Sound::FadeAll(100, 1);
  const uint32_t sound = uint32_t(gAbyssPieceSound[piece]);
  PlaySoundBank4ByIndex(&sound, nullptr, nullptr, uint32_t(piece) == kAbyssGoalPiece ? 0 : kAbyssLoopedPlay);
}

void FadeOutAbyssSound() { VX_Sound::FadeAll(0, kAbyssSoundFadeFrames); }

void StopAbyssSceneCues() {
  for (uint32_t owner : {kSoundOwnerSide0, kSoundOwnerSide1})
    for (uint32_t kind = 2; kind <= 5; ++kind) StopSoundCue(owner, kind);
}

void ReleaseAbyssMusic() {
  for (uint32_t n = 0; n < kAbyssMusicPieces; ++n) {
    GAME_GetFileSlotTable()->Free(kAbyssMusicSlot + n);
    // Without this a later play would use an index into packs that are gone.
    gAbyssPieceSound[n] = kAbyssNoSound;
  }
}
