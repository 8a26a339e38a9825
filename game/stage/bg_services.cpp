/*
 * Forwards stage requests for particles, sounds and battle state to the engine, and keeps the two
 * pointers through which stages reach them. Callers fetch the current object with a getter and
 * call its virtual methods, so installing another object redirects later calls. The default
 * effects object adds fixed trailing arguments that stages do not choose, while the default battle
 * view asks the engine only whether the battle is halted.
 */
#include "game/stage/bg_services.h"

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_task.h"
#include "engine/platform/sound_request.h"
#include "game/framework/shared_services.h"
#include "game/framework/sound_routing.h"

namespace {

BG_CEffects g_engineEffects;
BG_CBattleView g_noBattle;
// Both pointers start at static defaults, so the getters return a usable object before anything is
// installed.
BG_CEffects* g_effects = &g_engineEffects;
BG_CBattleView* g_view = &g_noBattle;

}  // namespace

uint32_t BG_CEffects::GetParticleIndex(const char* name) { return GetParticleIndexByName(name); }

int BG_CEffects::PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t z, int32_t mirror,
                                    const ParticleParam* block) {
  return ::PlayParticleByName(name, x, y, z, mirror, 0, block);
}

int BG_CEffects::PlayParticleByIndex(uint32_t index, int32_t x, int32_t y, int32_t z, int32_t mirror,
                                     const ParticleParam* block) {
  return ::PlayParticleByIndex(index, x, y, z, mirror, 0, block);
}

int BG_CEffects::PlayParticleScaled(ParticleParam* block, const char* name) {
  return PlayParticleByNameScaled(block, name);
}

int BG_CEffects::StartParticleGroup(ParticleParam* block) { return VX_ParticleManager::Get().StartGroup(block); }
int BG_CEffects::KillParticleGroup(uint32_t id) { return VX_ParticleManager::Get().KillGroup(id); }
int BG_CEffects::StepParticleGroup(uint32_t id) { return VX_ParticleManager::Get().StepGroup(id); }

int BG_CEffects::PlaySoundCue(uint32_t owner, uint32_t kind, const char* name, uint32_t* list, uint32_t* player) {
  return ::PlaySoundCue(owner, kind, name, list, player, 0);
}

int BG_CEffects::SetPlayerVolume(uint32_t percent, const uint32_t* list, const uint32_t* player) {
  return VX_Sound::SetPlayerVolume(percent, list, player);
}

int BG_CEffects::SetListVolume(uint32_t percent, const uint32_t* list) { return VX_Sound::SetListVolume(percent, list); }

int BG_CEffects::PlaySoundByIndex(uint32_t bank, uint32_t sound, const uint32_t* list, uint32_t* player) {
  return VX_Sound::PlayByIndex(bank, sound, list, player, 1, 0);
}

// The leading colons are needed: without them the method would call itself without end.
bool BG_CBattleView::IsBattleHalted() { return ::IsBattleHalted(); }
// Returns 0 and leaves x and y unwritten, so callers must test the result before reading them.
int BG_CBattleView::GetFighterPosition(uint32_t, int32_t*, int32_t*) { return 0; }
bool BG_CBattleView::IsRoundCallPlaying() { return false; }

BG_CEffects* BG_GetEffects() { return g_effects; }
// Only the pointer is kept: the installed object must outlive its use here, and passing null
// before destroying it brings the default back.
void BG_SetEffects(BG_CEffects* effects) { g_effects = effects ? effects : &g_engineEffects; }
BG_CBattleView* BG_GetBattleView() { return g_view; }
void BG_SetBattleView(BG_CBattleView* view) { g_view = view ? view : &g_noBattle; }
