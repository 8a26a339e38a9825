/*
 * Turns the game's calls into work for the particle system. Starting checks the state and template
 * index before asking for a work, while kill and step calls only set request flags on works found
 * by id or mask. Changes go straight to the system's Modify.
 */
#include "engine/asset/particle_manager.h"

#include "engine/asset/particle_system.h"

// Clears the whole record, then sets the fields whose starting value is not zero.
void ParticleParam::Init(ParticleParam* p) {
  *p = ParticleParam{};
  p->scale = {1, 1, 1};
  p->tint1 = p->tint2 = p->tint3 = 0xFFFFFFFF;
  p->alpha = 1.0f;
  p->paletteList = 0xFFFFFFFF;
}

VX_ParticleManager& VX_ParticleManager::Get() {
  static VX_ParticleManager manager;
  return manager;
}

const VX_ParticleTemplate* VX_ParticleManager::GetTemplate(uint32_t index) const {
  return store_ ? store_->GetRecord(index) : nullptr;
}

int VX_ParticleManager::StartGroup(ParticleParam* p) {
  // Set first, so the caller's id is overwritten even when a failed check skips StartWork.
  uint32_t id = VX_ParticleSystem::kInvalidId;
  int started = state == 1 && p->templateIndex < GetTemplateCount() && VX_ParticleSystem::Get().StartWork(p, &id);
  if (p->idOut) *p->idOut = id;
  return started ? 1 : 0;
}

int VX_ParticleManager::KillGroup(uint32_t id) {
  VX_CParticleWork* w = VX_ParticleSystem::Get().FindOwned(id);
  if (!w) return 0;
  w->killRequest = 1;
  return 1;
}

int VX_ParticleManager::StepGroup(uint32_t id) {
  VX_CParticleWork* w = VX_ParticleSystem::Get().FindOwned(id);
  if (!w) return 0;
  w->stepRequest = 1;
  return 1;
}

int VX_ParticleManager::ModifyGroup(uint32_t id, const ParticleModify* m) {
  VX_CParticleWork* w = m ? VX_ParticleSystem::Get().FindOwned(id) : nullptr;
  if (!w) return 0;
  VX_ParticleSystem::Modify(w, m);
  return 1;
}

// One shared bit is enough to match: mask 6 reaches a work with mask 2. The answer is 1 even if
// none matched.
int VX_ParticleManager::ModifyGroupsByMask(uint32_t mask, const ParticleModify* m) {
  if (!m) return 0;
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  for (VX_CParticleWork* w = system.FirstActive(); w; w = VX_ParticleSystem::Next(w))
    if (w->mask & mask) VX_ParticleSystem::Modify(w, m);
  return 1;
}

void VX_ParticleManager::KillGroupsByMask(uint32_t mask) {
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  for (VX_CParticleWork* w = system.FirstActive(); w; w = VX_ParticleSystem::Next(w))
    if (w->mask & mask) w->killRequest = 1;
}

void VX_ParticleManager::KillAll() {
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  for (VX_CParticleWork* w = system.FirstActive(); w; w = VX_ParticleSystem::Next(w)) w->killRequest = 1;
}

void VX_ParticleManager::SetUpdate(uint32_t on) { VX_ParticleSystem::Get().updateSwitch = on; }

void VX_ParticleManager::SetPageCount(uint32_t n) {
  // New pages start at zero. The old array is freed, so pointers from an earlier GetPages no
  // longer hold.
  pages_.reset(n ? new uint32_t[n]() : nullptr);
  pageCount_ = n;
}
