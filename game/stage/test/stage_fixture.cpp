/*
 * Puts stages into a small, repeatable world and writes down what they ask of it. SetUp fills the
 * engine's tables and hands the recording effects and scripted battle to the stage code through
 * global pointers; TearDown takes them back. In between, Load makes a stage from a factory, feeds
 * it packs held in memory and keeps both alive, and the stage's particle and sound requests land
 * in lists that a test reads afterwards.
 */
#include "game/stage/test/stage_fixture.h"

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/platform/sound_bank.h"
#include "game/framework/game_work.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_factory.h"
#include "tools/kit/mua.h"
#include "tools/kit/pac.h"

// A linear search where the first match wins; a null or unknown name gives 0xFFFFFFFF.
uint32_t RecordingEffects::GetParticleIndex(const char* name) {
  for (uint32_t i = 0; name && i < templates.size(); ++i)
    if (templates[i] == name) return i;
  return 0xFFFFFFFF;
}

std::string RecordingEffects::TemplateName(uint32_t index) const {
  if (index < templates.size()) return templates[index];
  // Appended rather than concatenated: GCC 12 at -O3 takes "#" + a string for an overlap.
  std::string name = "#";
  name += std::to_string(index);
  return name;
}

int RecordingEffects::PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t z, int32_t mirror,
                                         const ParticleParam* block) {
  PlayedParticle p{"name", name, x, y, z, mirror};
  // Copied by value, so the record stays valid after the caller's block is gone.
  if (block) p.block = *block;
  particles.push_back(p);
  return 0;
}

int RecordingEffects::PlayParticleByIndex(uint32_t index, int32_t x, int32_t y, int32_t z, int32_t mirror,
                                          const ParticleParam* block) {
  // The index is turned into a name at once, so tests can compare starts by name or by index
  // alike.
  PlayedParticle p{"index", TemplateName(index), x, y, z, mirror};
  if (block) p.block = *block;
  particles.push_back(p);
  return 0;
}

// As the engine: a name that is not loaded starts nothing and returns no group id.
int RecordingEffects::PlayParticleScaled(ParticleParam* block, const char* name) {
  const bool loaded = GetParticleIndex(name) != 0xFFFFFFFF;
  // Ids count up from 100; for a name that is not loaded, *idOut keeps its old value.
  if (loaded && block->idOut) *block->idOut = nextGroupId++;
  // The start is recorded even when it fails. The casts drop any fraction; the block keeps the
  // exact position.
  PlayedParticle p{"scaled", name, int32_t(block->position.x), int32_t(block->position.y), int32_t(block->position.z), 0};
  p.block = *block;
  particles.push_back(p);
  return loaded ? 1 : 0;
}

int RecordingEffects::StartParticleGroup(ParticleParam* block) {
  const uint32_t i = block->templateIndex;
  // The coordinates stay 0 here; the position is found in the copied block.
  PlayedParticle p{"group", TemplateName(i)};
  p.block = *block;
  particles.push_back(p);
  return 1;
}

int RecordingEffects::KillParticleGroup(uint32_t id) {
  PlayedParticle p{"kill", ""};
  p.id = id;
  particles.push_back(p);
  return 1;
}

int RecordingEffects::StepParticleGroup(uint32_t id) {
  PlayedParticle p{"step", ""};
  p.id = id;
  particles.push_back(p);
  return 1;
}

int RecordingEffects::PlaySoundCue(uint32_t owner, uint32_t kind, const char* name, uint32_t* list, uint32_t* player) {
  sounds.push_back(std::to_string(owner) + "/" + std::to_string(kind) + " " + name);
  if (list) *list = 22;
  // The count after the push serves as player number: the first cue gets 1, the second 2, and
  // Clear starts again at 1.
  if (player) *player = uint32_t(sounds.size());
  return 1;
}

int RecordingEffects::SetPlayerVolume(uint32_t percent, const uint32_t*, const uint32_t*) {
  playerVolumes.push_back(percent);
  return 1;
}

int RecordingEffects::SetListVolume(uint32_t percent, const uint32_t*) {
  listVolumes.push_back(percent);
  return 1;
}

int RecordingEffects::PlaySoundByIndex(uint32_t bank, uint32_t, const uint32_t*, uint32_t*) {
  ambientPlays.push_back(bank);
  return 1;
}

std::vector<std::string> RecordingEffects::ParticleNames() const {
  std::vector<std::string> out;
  // Kill and step records carry only a group id and an empty name.
  for (const PlayedParticle& p : particles)
    if (p.how != "kill" && p.how != "step") out.push_back(p.name);
  return out;
}

// Leaves templates and nextGroupId alone, so names still resolve and group ids do not repeat after
// a Clear.
void RecordingEffects::Clear() {
  particles.clear();
  sounds.clear();
  playerVolumes.clear();
  listVolumes.clear();
  ambientPlays.clear();
}

int ScriptedBattle::GetFighterPosition(uint32_t side, int32_t* x, int32_t* y) {
  // The range test comes first because it guards the index into present. On 0 the outputs are left
  // untouched.
  if (side > 1 || !present[side]) return 0;
  *x = fighterX[side];
  *y = fighterY[side];
  return 1;
}

void StageTest::SetUp() {
  RenderRecording::SetUp();
  GAME_SetClassGenerator(&readers);
  CreateStageTables();
  // CreateStageTables leaves the texture-list table out, so it is made here.
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  VX_SoundBankTable::Get().Create(4);
  *BATTLE_CCamera::GetInstance() = BATTLE_CCamera();
  BATTLE_CBGManager::GetInstance()->Clear();
  *GetSoundRouting() = GAME_CSoundRouting();
  GAME_GetGameWork().Display.LightBloom = 0;
  // These take indices 0 to 6; a test that appends a name gets index 7.
  effects.templates = {"ef_smokej", "ef_smokehj", "ef_smokeds", "ef_smoked", "ef_dashbrake", "ef_smokes", "ef_smokedwn"};
  BG_SetEffects(&effects);
  BG_SetBattleView(&battle);
}

void StageTest::TearDown() {
  // Stages go first, while the services and tables their destructors may reach are still in place.
  stages.clear();
  // effects and battle are members of this fixture, which is destroyed after its test, so the
  // global pointers must not outlive it.
  BG_SetEffects(nullptr);
  BG_SetBattleView(nullptr);
  BATTLE_CBGManager::GetInstance()->Clear();
  *GetSoundRouting() = GAME_CSoundRouting();
  VX_SoundBankTable::Get().Clear();
  ClearStageTables();
  VX_TextureListTable::Get()->Clear();
  RenderRecording::TearDown();
}

BG_CBase* StageTest::Load(VX_TaskNodeFactory* factory, const kit::Bytes* modelPack, const kit::Bytes* images) {
  auto* stage = static_cast<BG_CBase*>(factory->Create());
  // On this path loaded keeps the result of an earlier call.
  if (!stage) return nullptr;
  stages.emplace_back(stage);
  // The archive is given a raw pointer into these bytes. A heap copy keeps its address when the
  // vector grows and does not depend on the caller's pack.
  files.push_back(std::make_unique<kit::Bytes>(modelPack ? *modelPack : ModelOnlyPack(kit::WriteMua({}))));
  packs.push_back(std::make_unique<VX_PacArchive>(files.back()->data(), files.back()->size()));
  // Points at the archive, not at the vector's slot, so the second push_back below cannot
  // invalidate it.
  const VX_PacArchive* model = packs.back().get();
  const VX_PacArchive* textures = nullptr;
  if (images) {
    files.push_back(std::make_unique<kit::Bytes>(*images));
    packs.push_back(std::make_unique<VX_PacArchive>(files.back()->data(), files.back()->size()));
    textures = packs.back().get();
  }
  // The stage is returned even when this is 0, so tests can inspect a failed load.
  loaded = stage->LoadModel(model, textures);
  return stage;
}

BG_CBase* StageTest::LoadStage(int32_t stageId, const kit::Bytes* modelPack) {
  BG_CIndividualFactory factory(stageId);
  return Load(&factory, modelPack);
}

kit::Bytes ModelOnlyPack(const kit::Bytes& mua, const std::string& name) {
  kit::StageModelPack pack;
  pack.model = {name, mua};
  return kit::WriteStageModelPack(pack);
}
