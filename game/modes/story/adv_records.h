// The records the story state holds for the adventure scene: display entries, tweens,
// the camera and the names of the packs a scene loads. The display and camera records are
// filled by the adventure presentation; the story state only frames their life.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/core/name_buffer.h"
#include "engine/core/vx_math.h"

// A value moving over frames (display entries, portraits, the camera).
struct AdvTween {};

// One of the adventure scene's display entries; it knows its own slot.
struct AdvEntry {
  int32_t slot = 0;
  uint32_t active = 0;
  VX_String32 name;

  void Release() {
    active = 0;
    name.Assign("");
  }
};

struct AdvCamera {
  AdvTween move, turn, shake;
  VX_Vector3 position{}, rotation{};
  VX_Vector3 eyeOffset{0.0f, 100.0f, -320.0f};
  VX_Vector3 appliedRotation{};
};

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
