// The stage manager: a task list of the battle's stage tasks, the main stage (variant 0)
// and the backdrops shown during finishing moves (1 to 5); variant 6 is a blackout with no
// task. Each frame Update darkens the shown stage by `brightness`, shows the requested
// variant instead of the current one while a request stands, fades the stage sound with
// the main stage and runs the shown stage's hook. DrawBackground hands each variant's
// colour, offset and flags to the particle groups tagged with it and lets the stages draw.
// Fades, stages and screens read and write the public words directly. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/task_list.h"

class BG_CBase;

class BATTLE_CBGManager : public VX_TaskList {
 public:
  static constexpr uint32_t kFlagHidden = 0x1;          // nothing drawn, the stage's particles hidden
  static constexpr uint32_t kFlagEffectsFrozen = 0x2;   // set each frame while the world is stopped
  static constexpr uint32_t kFlagStageOnLayer7 = 0x10000;  // this frame: into the screen a fade captures
  static constexpr uint32_t kFrameRequests = 0xFFFF0000;   // cleared after every pass that draws
  static constexpr uint32_t kNoVariant = 0xFFFFFFFF;
  static constexpr uint32_t kBlackout = 6;

  static BATTLE_CBGManager* GetInstance();

  void Update();
  void DrawBackground();
  // Runs every stage's round-start hook and shows the main stage again; the variant words
  // are left alone.
  void ResetToMainStage();
  // The first stage task of a variant, or null.
  BG_CBase* FindStage(uint32_t variant) const;
  // Deletes every stage task; the requested variant and the brightness stay.
  void Clear();

  uint32_t flags = 0;
  uint32_t currentVariant = 0;
  uint32_t requestedVariant = kNoVariant;
  BG_CBase* shownStage = nullptr;
  float brightness = 1.0f;  // 0 black to 1 normal: darkens, never makes the stage transparent
};
