// The particle runtime: fixed pools of particles, groups, works and draw batches made
// once, the works started from parameter blocks, and the frame pass that advances every
// work, drops finished ones, enforces the per-class limits, gathers visible particles
// into batches of equal render state, sorts them and appends one draw command per batch.
// Nothing is allocated in a frame. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/asset/particle_group.h"
#include "engine/asset/particle_param.h"
#include "engine/core/loose_list.h"

class VX_CParticleWork : public VX_ListNode {
 public:
  // Builds the world matrix from position + offset, rotation, scale and mirror flags.
  void BuildMatrix();

  VX_LooseList root;
  uint32_t templateIndex = 0;
  uint32_t id = 0;
  uint32_t owned = 0;
  uint32_t delayPending = 0;
  uint32_t delayLeft = 0;
  uint32_t age = 0;
  uint32_t alive = 0;
  uint32_t killRequest = 0;
  uint32_t stepRequest = 0;
  VX_Matrix world;
  VX_Vector3 position, offset, rotation, scale{1, 1, 1};
  uint32_t tint1 = 0, tint2 = 0, tint3 = 0;
  float alpha = 1.0f;
  uint32_t flags = 0;
  uint32_t mask = 0;
  uint32_t camera = 0;
  uint32_t batchValue = 0;
  float depth = 0;
  uint32_t layerBack = 0, layerFront = 0;
  uint32_t paletteList = 0, paletteEntry = 0;
};

// The render state particles of one batch share.
struct VX_ParticleBatchKey {
  float depth;
  uint32_t layer, blendId, switchA, switchB, switchC, switchE, texturePage, batchValue, paletteList, paletteEntry;
  bool operator==(const VX_ParticleBatchKey&) const = default;
};

class VX_CParticleScene : public VX_ListNode {
 public:
  void Clear();

  VX_ParticleBatchKey key{};
  VX_LooseList handles;
  uint32_t particleCount = 0;
  uint32_t sortStart = 0;
  uint32_t sortLength = 0;
  uint32_t sorted = 0;
};

class CQuickSort {
 public:
  virtual void SetPivot(uint32_t i) = 0;
  // 1 when entry i sorts before the pivot.
  virtual int Compare(uint32_t i) const = 0;
  virtual void Swap(uint32_t i, uint32_t j) = 0;
  virtual ~CQuickSort() = default;
};

// The shared sort buffer: one entry per pooled particle, ranges reserved per batch and
// sorted by draw z, far (largest) first.
class CQuickSortParticle : public CQuickSort {
 public:
  struct Entry {
    VX_CParticleEdit* particle;
    float key;
  };

  void Create(uint32_t capacity);
  void ResetUsed() { used_ = 0; }
  // First entry of a range of n, or 0xFFFFFFFF when it does not fit.
  uint32_t Reserve(uint32_t n);
  void Put(uint32_t at, VX_CParticleEdit* particle, float key);
  void Sort(uint32_t start, uint32_t length);
  VX_CParticleEdit* Particle(uint32_t at) const { return entries_[index_[at]].particle; }
  float Key(uint32_t at) const { return entries_[index_[at]].key; }

  void SetPivot(uint32_t i) override { pivot_ = Key(i); }
  int Compare(uint32_t i) const override { return Key(i) > pivot_; }
  void Swap(uint32_t i, uint32_t j) override;

 private:
  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<uint32_t[]> index_;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
  float pivot_ = 0;
};

// Where works find their camera: the view matrix and the four side planes (view space)
// of camera n; answers 0 when there is no such camera (no culling then).
using VX_ParticleCameraSource = int (*)(uint32_t camera, VX_Matrix* view, const VX_Plane** planes);

// Appends the draw command of batch `index`; 0 when the command buffer refuses it.
int VX_AppendParticleBatch(uint32_t index);

class VX_ParticleSystem {
 public:
  static constexpr uint32_t kInvalidId = 0xFFFFFFFF;
  static constexpr uint32_t kParticleCommand = 0x100C;

  static VX_ParticleSystem& Get();
  ~VX_ParticleSystem();

  // Pools: 0 while any work is active; otherwise the old objects go and n new ones come.
  int CreateParticlePool(VX_Factory<VX_CParticle>* factory, uint32_t n);
  int CreateGroupPool(VX_Factory<VX_CParticleGroup>* factory, uint32_t n);
  int CreateWorkPool(uint32_t n);
  int CreateScenes(uint32_t n);
  // All four with the pooled particle and group classes, after releasing every work.
  int CreatePools(uint32_t particles, uint32_t groups, uint32_t works, uint32_t batches);
  // n objects onto the list, or none when fewer are left.
  int TakeParticles(VX_LooseList* list, uint32_t n);
  int TakeGroups(VX_LooseList* list, uint32_t n);
  void ReturnParticles(VX_LooseList* list);
  void ReturnGroups(VX_LooseList* list);
  VX_CParticleScene* GetScene(uint32_t index) const { return index < sceneCount_ ? &scenes_[index] : nullptr; }
  uint32_t GetSceneCount() const { return sceneCount_; }
  uint32_t GetScenesUsed() const { return scenesUsed_; }
  // Particle i of a batch in draw order (after the frame's sort).
  VX_CParticleEdit* GetBatchParticle(const VX_CParticleScene* scene, uint32_t i) const;
  uint32_t* GetScratch() { return scratch_.get(); }

  // Starts a work: 1 with its id, 0 when no work, group or particle is left.
  int StartWork(const ParticleParam* p, uint32_t* id);
  // The active owned work with the id, or null.
  VX_CParticleWork* FindOwned(uint32_t id) const;
  VX_CParticleWork* FirstActive() const { return static_cast<VX_CParticleWork*>(active_.head); }
  static VX_CParticleWork* Next(const VX_CParticleWork* w) { return static_cast<VX_CParticleWork*>(w->next); }
  // Changes a work from a modify block; rebuilds its matrix when placement changed.
  static void Modify(VX_CParticleWork* work, const ParticleModify* m);
  void ReleaseAll();
  uint32_t ActiveCount() const;
  uint32_t FreeParticleCount() const { return freeParticles_; }
  uint32_t FreeGroupCount() const { return freeGroups_; }

  // One frame: advance, drop, limit, gather, sort and emit.
  void RunFrame();
  void SetCameraSource(VX_ParticleCameraSource source) { camera_ = source; }

  uint32_t updateSwitch = 1;
  uint32_t drawSwitch = 1;
  // Work limits: mode 2 none, mode 0 eight per class, otherwise limitLow and limitModel.
  uint32_t limitMode = 0;
  uint32_t limitLow = 8;
  uint32_t limitModel = 8;
  // Non-zero hides every particle (a debug switch).
  uint32_t hideAll = 0;

 private:
  void UpdateWork(VX_CParticleWork* work);
  void ReleaseWork(VX_CParticleWork* work);
  void EnforceLimit(uint32_t limit, bool (*inClass)(uint32_t mask));
  void Gather();
  VX_CParticleScene* FindBatch(const VX_ParticleBatchKey& key);
  void SortAndEmit();
  uint32_t NextId();

  std::unique_ptr<std::unique_ptr<VX_CParticle>[]> particles_;
  uint32_t particleCount_ = 0;
  std::unique_ptr<std::unique_ptr<VX_CParticleGroup>[]> groups_;
  uint32_t groupCount_ = 0;
  std::unique_ptr<VX_CParticleWork[]> works_;
  uint32_t workCount_ = 0;
  std::unique_ptr<VX_CParticleScene[]> scenes_;
  uint32_t sceneCount_ = 0;
  uint32_t scenesUsed_ = 0;
  std::unique_ptr<uint32_t[]> scratch_;
  VX_LooseList particlePool_;
  VX_LooseList groupPool_;
  VX_LooseList freeWorks_;
  VX_LooseList active_;
  uint32_t freeParticles_ = 0;
  uint32_t freeGroups_ = 0;
  uint32_t nextId_ = 0;
  CQuickSortParticle sort_;
  VX_ParticleCameraSource camera_ = nullptr;
};
