/*
 * Plays menu sounds by cue name. The public functions differ only in the cue they hand to Play,
 * which requests it as a system-owned sound.
 */
#include "Scene/Consumer/cons_MenuSE.h"

#include "engine/platform/sound_request.h"
#include "game/framework/sound_routing.h"

namespace {

constexpr uint32_t kMenuSoundKind = 2;
constexpr uint32_t kMenuSoundPriority = 25;
constexpr uint32_t kFullVolume = 100;

void Play(const char* cue) {
  uint32_t list = 0, player = 0;
  // The volume is set on the list and player this call reports, so it has to wait for a successful
  // start.
  if (PlaySoundCue(kSoundOwnerSystem, kMenuSoundKind, cue, &list, &player, kMenuSoundPriority))
    VX_Sound::SetPlayerVolume(kFullVolume, &list, &player);
}

}  // namespace

void PlayMenuSE_00() { Play("zmmse_00.wav"); }
void PlayMenuSE_01() { Play("zmmse_01.wav"); }
void PlayMenuSE_02() { Play("zmmse_02.wav"); }
void PlayMenuSE_03() { Play("zmmse_03.wav"); }
void PlayMenuSE_04() { Play("zmmse_04.wav"); }
void PlayMenuSE_06() { Play("zmmse_06.wav"); }
void PlayMenuSE_07() { Play("zmmse_07.wav"); }
void PlayMenuSE_08() { Play("zmmse_08.wav"); }
void PlayMenuSE_ChainSnap() { Play("chain_snap.wav"); }
void PlayMenuSE_Electric() { Play("electric_l.wav"); }
void PlayMenuSE_Default(VX_String32 cue) { Play(cue.text); }
