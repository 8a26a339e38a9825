// The game's side of particles: loading the particle packs at start-up (templates stay in
// preloaded slot 9, texture pages come from slot 12), reloading and resetting, the
// per-frame particle task, and the play operations that start effects by name or index
// at positions in battle units (1/1000 pixel, scaled by the battle camera's zoom).
#pragma once
#include <cstdint>

#include "engine/asset/particle_param.h"
#include "engine/core/task_list.h"

constexpr uint32_t kParticleTaskPriority = 0x40000004;
constexpr uint32_t kParticleTemplateSlot = 9;
constexpr uint32_t kParticleImageSlot = 12;

class GAME_CParticleTask : public VX_TaskNode {
 public:
  GAME_CParticleTask();
  uint32_t Update() override;
};

using GAME_CParticleTaskFactory = VX_TaskNodeFactoryOf<GAME_CParticleTask>;

// Where the play operations find the battle camera's zoom (1.0 until the battle sets it).
void SetParticleZoomSource(float (*zoom)());

int ParticleInitPrepare();
// Loads templates, names and texture pages from the preloaded slots, makes the pools and
// adds the particle task to `tasks` (none when null); 0 when either slot holds no archive.
int LoadParticleSystem(VX_TaskList* tasks);
int UnloadParticleData();
int ReloadParticleData();
int ResetParticlePools();

int PlayParticleScaled(ParticleParam* p);
int PlayParticleByNameScaled(ParticleParam* p, const char* name);
int PlayParticleByNameUnscaled(ParticleParam* p, const char* name);
uint32_t GetParticleIndexByName(const char* name);
int PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t z, int32_t mirror, uint32_t startDelay,
                       const ParticleParam* base);
int PlayParticleByIndex(uint32_t templateIndex, int32_t x, int32_t y, int32_t z, int32_t mirror, uint32_t startDelay,
                        const ParticleParam* base);
int ModifyParticleScaled(uint32_t id, ParticleModify* m);
void CopyParticlePalette(const uint32_t* listA, uint32_t entryA, const uint32_t* listB, uint32_t entryB);
