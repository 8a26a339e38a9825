// What a stage uses beyond itself, behind two small interfaces chosen once: where its
// particles and sounds go (the engine's particle manager and sound requests, or a
// recording fake in tests) and what it reads of the running battle (the fighters'
// positions, the round call's quiet moments, the battle halt). Stages never change
// battle state through either. Main thread only.
#pragma once
#include <cstdint>

#include "engine/asset/particle_param.h"

class BG_CEffects {
 public:
  virtual ~BG_CEffects() = default;

  // Particle template index of a name, 0xFFFFFFFF when none is loaded by that name.
  virtual uint32_t GetParticleIndex(const char* name);
  // At (x, y, z) in battle units with the mirror flag, from an optional parameter block
  // (layers 13 and 27 when it names none).
  virtual int PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t z, int32_t mirror,
                                 const ParticleParam* block);
  virtual int PlayParticleByIndex(uint32_t index, int32_t x, int32_t y, int32_t z, int32_t mirror,
                                  const ParticleParam* block);
  // From a filled block, x and y scaled by the battle camera.
  virtual int PlayParticleScaled(ParticleParam* block, const char* name);
  virtual int StartParticleGroup(ParticleParam* block);
  virtual int KillParticleGroup(uint32_t id);
  // Lets a manually advanced group step one frame.
  virtual int StepParticleGroup(uint32_t id);

  // A routed sound cue; list and player (either may be null) receive where it plays.
  virtual int PlaySoundCue(uint32_t owner, uint32_t kind, const char* name, uint32_t* list, uint32_t* player);
  virtual int SetPlayerVolume(uint32_t percent, const uint32_t* list, const uint32_t* player);
  virtual int SetListVolume(uint32_t percent, const uint32_t* list);
  virtual int PlaySoundByIndex(uint32_t bank, uint32_t sound, const uint32_t* list, uint32_t* player);
};

class BG_CBattleView {
 public:
  virtual ~BG_CBattleView() = default;

  // The battle step does not run this frame (a paused replay, a menu, waiting for the
  // remote side): stages stand still.
  virtual bool IsBattleHalted();
  // World position (battle units) of the fighter of side 0 or 1; 0 when there is none.
  virtual int GetFighterPosition(uint32_t side, int32_t* x, int32_t* y);
  // The round sequence is calling the round (phase 1, step 2) or the result (phase 6,
  // step 0): event sounds play at a quarter of their volume.
  virtual bool IsRoundCallPlaying();
};

// The installed services; null restores the engine's (no fighters, never calling).
BG_CEffects* BG_GetEffects();
void BG_SetEffects(BG_CEffects* effects);
BG_CBattleView* BG_GetBattleView();
void BG_SetBattleView(BG_CBattleView* view);
