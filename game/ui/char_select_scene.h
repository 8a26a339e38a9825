// The character-select screen: loads "charselect.pac" (images, swatch, hit map, animations,
// script), the portrait, emblem and name packs, the screen's stage, every fighter's palettes
// and the language's images, builds the
// screen's objects, runs the UI manager's CharSelectController every frame and, when every
// choice is made, writes the choices into the game work and creates the next screen by
// game mode (profile, stage information, VS, legion or abyss). A missing or damaged pack
// leaves an empty screen that still counts down into the next screen.
#pragma once
#include <cstdint>

#include "game/framework/scene_base.h"

class SCENE_CCharSelect : public SCENE_CBase {
 public:
  // Preloaded-file slots.
  static constexpr uint32_t kLayoutSlot = 152;
  static constexpr uint32_t kLanguageSlot = 153;
  static constexpr uint32_t kPortraitSlot = 124;
  static constexpr uint32_t kEmblemSlot = 140;
  static constexpr uint32_t kNameSlot = 143;
  static constexpr uint32_t kStageImageSlot = 155;
  static constexpr uint32_t kStageSlot = 156;
  static constexpr uint32_t kFirstPaletteSlot = 157;  // 20 palette packs, the alternate version's last
  static constexpr uint32_t kPalettePacks = 20;
  // Sub-files of "charselect.pac".
  enum : uint32_t { kImages, kSwatch, kUnused, kMoreImages, kHitMap, kAnimations, kScript, kSubFiles };
  static constexpr uint32_t kSceneNumber = 7;

  SCENE_CCharSelect();
  ~SCENE_CCharSelect() override;

  void Phase1() override { LoadParticlesPhase(); }
  void RequestLoads() override;
  void WaitLoads() override;
  void Build() override;
  void Frame() override;
  void Leave() override;
  // Waits for the version packs, the menu particles and a clear file-error word.
  void LoadParticlesPhase();

  int32_t layoutRequest = 0;
  int32_t languageRequest = 0;
  int32_t portraitRequest = 0, emblemRequest = 0, nameRequest = 0;
  int32_t stagePackRequest = 0, stageImagePackRequest = 0;
  int32_t paletteRequests[kPalettePacks] = {};

 private:
  void BuildImages();
  // The 2-D camera and the screen's own stage behind the objects.
  void BuildBackground();
  // Writes the slots' choices into the player records; per side, whether the fighter changed.
  void WriteChoices(bool changed[2]);
  // The next scene of modes 0, 1, 5, 6 and 16; fadeMusic cleared where the music goes on.
  void LeaveSinglePlayer(const bool changed[2], bool* fadeMusic);
  void LeaveDefault();
  void LeaveNetwork();

  uint32_t shownFrames_ = 0;  // frames shown, for the screen-shot list
};

using SCENE_CCharSelectFactory = VX_TaskNodeFactoryOf<SCENE_CCharSelect>;
