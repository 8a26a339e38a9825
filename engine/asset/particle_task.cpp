/*
 * Connects the particle runtime to the game: it loads templates, texture pages and names from two
 * archive slots, sizes the pools, and turns play requests in battle units into started effects.
 * LoadParticleSystem comes first, since it sets the store that name lookups need and adds the task
 * that runs a particle frame per update. The play functions fill or adjust a ParticleParam and end
 * in the manager's StartGroup. The template archive is kept after loading because a pool reset
 * reads its names again, while the image archive is freed.
 */
#include "engine/asset/particle_task.h"

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_system.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "engine/core/file_slot_table.h"
#include "engine/core/pac_archive.h"
#include "engine/core/profiler.h"

namespace {

constexpr uint32_t kParticles = 5000;
constexpr uint32_t kGroups = 1024;
constexpr uint32_t kWorks = 512;
constexpr uint32_t kBatches = 64;
constexpr uint32_t kNameBuckets = 64;
constexpr uint32_t kBackLayer = 13;
constexpr uint32_t kFrontLayer = 27;
constexpr int kMeterSlot = 2;

float NoZoom() { return 1.0f; }
float (*g_zoom)() = NoZoom;

VX_PacArchive OpenSlot(uint32_t slot) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  return VX_PacArchive(slots->GetBuffer(slot), slots->GetSize(slot));
}

int CameraOf(uint32_t index, VX_Matrix* view, const VX_Plane** planes) {
  VX_CCamera* camera = VX_CameraList::Get()->Get(index);
  if (!camera) return 0;
  *view = camera->view;
  *planes = camera->planes;
  return 1;
}

// Entries 0 and 1 hold the templates and entry 2 the names. This has to run before LoadNames,
// which fills the store set here.
void LoadTemplates(const VX_PacArchive& pack) {
  auto store = std::make_unique<VX_CParticleBaseDataEdit>();
  store->LoadTemplates(pack.GetData(0), pack.GetSize(0), pack.GetData(1), pack.GetSize(1));
  VX_ParticleManager::Get().SetStore(std::move(store));
}

// Loads image i of the pack into the texture list at `list` and records it as page i.
void LoadPage(const VX_PacArchive& images, uint32_t i, uint32_t list) {
  VX_CTextureList* textures = VX_TextureListTable::Get()->Get(list);
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureFactory* factory = generator ? generator->GetTextureFactory(2) : nullptr;
  if (!textures || !factory) return;
  textures->Reset(1);
  uint32_t index = 0;
  if (!textures->AddTexture(images.GetData(i), images.GetSize(i), factory, &index)) return;
  VX_CTexture* texture = textures->GetTexture(0);
  // Width, height and format come from the added texture, so Setup can't run before AddTexture.
  textures->Setup(texture->GetWidth(), texture->GetHeight(), texture->GetFormat(), 1);
  textures->Upload(0, 0);
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  manager.GetPages()[i] = list;
  // One size serves all pages, so the last image loaded decides it.
  manager.SetPageSize(float(texture->GetWidth()), float(texture->GetHeight()));
}

void LoadPages(const VX_PacArchive& images, bool replace) {
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureListFactory* factory = generator ? generator->GetTextureListFactory(1) : nullptr;
  if (!factory) return;
  if (!replace) manager.SetPageCount(images.GetCount());
  // A reload keeps the page count and refills the existing lists, so extra images are ignored:
  // with 8 pages and 10 images, only the first 8 are used. On first load, Add supplies each list
  // number.
  for (uint32_t i = 0; i < manager.GetPageCount() && i < images.GetCount(); ++i) {
    uint32_t list = manager.GetPages()[i];
    if (replace ? !VX_TextureListTable::Get()->Replace(factory, list) : !VX_TextureListTable::Get()->Add(factory, &list))
      continue;
    LoadPage(images, i, list);
  }
}

int MakePools() { return VX_ParticleSystem::Get().CreatePools(kParticles, kGroups, kWorks, kBatches); }

void LoadNames(const VX_PacArchive& pack) {
  if (VX_CParticleBaseDataEdit* store = VX_ParticleManager::Get().GetStore())
    store->LoadNames(pack.GetData(2), pack.GetSize(2), kNameBuckets);
}

// Runs a start with x and y converted from battle units for the call only.
template <typename Start>
int Scaled(VX_Vector3* position, Start start) {
  VX_Vector3 kept = *position;
  float zoom = g_zoom();
  // With zoom 2, x = 500 becomes 1.0, while z is passed on unchanged. The start has to copy the
  // position, as x and y are put back right after it.
  position->x = position->x * zoom / 1000.0f;
  position->y = position->y * zoom / 1000.0f;
  int result = start();
  position->x = kept.x;
  position->y = kept.y;
  return result;
}

void PlayAt(uint32_t templateIndex, int32_t x, int32_t y, int32_t z, int32_t mirror, uint32_t startDelay,
            const ParticleParam* base) {
  ParticleParam p;
  ParticleParam::Init(&p);
  // The base supplies what isn't overwritten below. Mirror only adds its bit, so 0 doesn't remove
  // one set in the base, and a layer of 0 counts as unset.
  if (base) ParticleParam::CopyFrom(&p, base);
  p.position = {float(x), float(y), float(z)};
  if (mirror) p.flags |= ParticleParam::kMirrorX;
  if (!p.layerBack) p.layerBack = kBackLayer;
  if (!p.layerFront) p.layerFront = kFrontLayer;
  p.mask |= 3;
  p.startDelay = startDelay;
  p.templateIndex = templateIndex;
  PlayParticleScaled(&p);
}

}  // namespace

GAME_CParticleTask::GAME_CParticleTask() {
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  // These values matter only when limitMode is neither 0 nor 2, as mode 0 uses a fixed 8.
  system.limitLow = 8;
  system.limitModel = 8;
}

uint32_t GAME_CParticleTask::Update() {
  VX_Profiler::Scope meter(kMeterSlot);
  VX_ParticleSystem::Get().RunFrame();
  return 0;
}

void SetParticleZoomSource(float (*zoom)()) { g_zoom = zoom ? zoom : NoZoom; }

int ParticleInitPrepare() {
  VX_ParticleManager::Get();
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  slots->GetBuffer(kParticleTemplateSlot);
  slots->GetBuffer(kParticleImageSlot);
  return 1;
}

int LoadParticleSystem(VX_TaskList* tasks) {
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  system.SetCameraSource(CameraOf);
  VX_PacArchive pack = OpenSlot(kParticleTemplateSlot);
  VX_PacArchive images = OpenSlot(kParticleImageSlot);
  // Checked before the store, pages and pools are touched, so a failure leaves the current ones in
  // place.
  if (!pack.IsOpen() || !images.IsOpen()) return 0;
  LoadTemplates(pack);
  LoadPages(images, false);
  MakePools();
  LoadNames(pack);
  // Without a task list no task is added, and the caller has to see to it that RunFrame is called.
  if (tasks) {
    GAME_CParticleTaskFactory factory;
    tasks->AddTask(&factory, kParticleTaskPriority);
  }
  manager.state = 1;
  GAME_GetFileSlotTable()->Free(kParticleImageSlot);
  return 1;
}

int UnloadParticleData() {
  // Running works end before the store with their templates is dropped. The pools are kept.
  VX_ParticleSystem::Get().ReleaseAll();
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  manager.SetStore(nullptr);
  GAME_GetFileSlotTable()->Free(kParticleTemplateSlot);
  GAME_GetFileSlotTable()->Free(kParticleImageSlot);
  manager.state = 0;
  return 1;
}

int ReloadParticleData() {
  VX_PacArchive pack = OpenSlot(kParticleTemplateSlot);
  LoadTemplates(pack);
  LoadPages(OpenSlot(kParticleImageSlot), true);
  LoadNames(pack);
  VX_ParticleManager::Get().state = 1;
  GAME_GetFileSlotTable()->Free(kParticleImageSlot);
  return 1;
}

// Making the pools releases every running effect. The store is kept, and only its names are read
// again.
int ResetParticlePools() {
  MakePools();
  LoadNames(OpenSlot(kParticleTemplateSlot));
  return 1;
}

int PlayParticleScaled(ParticleParam* p) {
  return Scaled(&p->position, [p] { return VX_ParticleManager::Get().StartGroup(p); });
}

// A missing store and an unknown name give the same answer, 0xFFFFFFFF, which the play functions
// test before they start anything.
uint32_t GetParticleIndexByName(const char* name) {
  VX_CParticleBaseDataEdit* store = VX_ParticleManager::Get().GetStore();
  uint32_t index = 0;
  return store && store->FindIndex(name, &index) ? index : 0xFFFFFFFF;
}

int PlayParticleByNameScaled(ParticleParam* p, const char* name) {
  uint32_t index = GetParticleIndexByName(name);
  if (index == 0xFFFFFFFF) return 0;
  p->templateIndex = index;
  return PlayParticleScaled(p);
}

int PlayParticleByNameUnscaled(ParticleParam* p, const char* name) {
  uint32_t index = GetParticleIndexByName(name);
  if (index == 0xFFFFFFFF) return 0;
  p->templateIndex = index;
  return VX_ParticleManager::Get().StartGroup(p);
}

// The answer is 0 whether or not an effect started, so it can't serve as a success test.
int PlayParticleByName(const char* name, int32_t x, int32_t y, int32_t z, int32_t mirror, uint32_t startDelay,
                       const ParticleParam* base) {
  uint32_t index = GetParticleIndexByName(name);
  if (index != 0xFFFFFFFF) PlayAt(index, x, y, z, mirror, startDelay, base);
  return 0;
}

int PlayParticleByIndex(uint32_t templateIndex, int32_t x, int32_t y, int32_t z, int32_t mirror, uint32_t startDelay,
                        const ParticleParam* base) {
  PlayAt(templateIndex, x, y, z, mirror, startDelay, base);
  return 0;
}

int ModifyParticleScaled(uint32_t id, ParticleModify* m) {
  if (!m || !m->position) return VX_ParticleManager::Get().ModifyGroup(id, m);
  VX_Vector3 kept = *m->position;
  // The block points at the caller's own vector, so it is converted in place and put back after
  // the call. With zoom 2, (500, 0, 250) becomes (1, 0, 0.5); offset isn't converted.
  float zoom = g_zoom();
  *m->position = {kept.x * zoom / 1000.0f, kept.y * zoom / 1000.0f, kept.z * zoom / 1000.0f};
  int result = VX_ParticleManager::Get().ModifyGroup(id, m);
  *m->position = kept;
  return result;
}

void CopyParticlePalette(const uint32_t* listA, uint32_t entryA, const uint32_t* listB, uint32_t entryB) {
  VX_TextureListTable* table = VX_TextureListTable::Get();
  VX_CTextureList* a = listA ? table->Get(*listA) : nullptr;
  VX_CTextureList* b = listB ? table->Get(*listB) : nullptr;
  // The target must be a VX_CPalette_Custom, while the source may be any VX_CTexture. A null list
  // pointer, a missing list or a target of another type makes the call do nothing.
  auto* target = a ? dynamic_cast<VX_CPalette_Custom*>(a->GetTexture(entryA)) : nullptr;
  VX_CTexture* source = b ? b->GetTexture(entryB) : nullptr;
  if (target && source) target->CopyFrom(source);
}
