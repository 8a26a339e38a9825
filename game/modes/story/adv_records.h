// The records the story state holds for the adventure scene: display entries, tweens,
// the camera (their own headers) and the names of the packs a scene loads.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/core/name_buffer.h"
#include "engine/core/vx_math.h"
#include "game/modes/story/adv_camera.h"
#include "game/modes/story/adv_entry.h"
#include "game/modes/story/adv_tween.h"

// The packs the next adventure scene loads, 32-byte names cut to 31 characters.
struct AdvPackNames {
  static constexpr uint32_t kBackgrounds = 4;
  static constexpr uint32_t kBgmPacks = 10;

  VX_String32 common, image, soundEffects, voice;
  VX_String32 backgroundA[kBackgrounds], backgroundB[kBackgrounds];
  VX_String32 fullPicture;
  VX_String32 bgm[kBgmPacks];

  AdvPackNames() { Reset(); }
  void Reset() {
    for (VX_String32* name : {&common, &image, &soundEffects, &voice, &fullPicture}) name->Assign("NoName");
    ResetScenePacks();
  }
  // The backgrounds, the full-screen picture and the music.
  void ResetScenePacks() {
    for (uint32_t i = 0; i < kBackgrounds; ++i) backgroundA[i].Assign("NoName"), backgroundB[i].Assign("NoName");
    fullPicture.Assign("NoName");
    for (VX_String32& name : bgm) name.Assign("NoName");
  }
};
static_assert(sizeof(AdvPackNames) == 23 * 32);
