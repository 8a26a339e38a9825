/*
 * Runs effects from ready-made objects that move between free lists and running works, so starting
 * or ending an effect only relinks nodes. StartWork takes a work and a root group; RunFrame then
 * advances the works, drops finished ones, trims each class and rebuilds the draw batches from
 * what is left. Batches link to handles inside the particles, so a batch must be emptied before
 * its particles go away. The free counters must match the pool lists, because the take methods
 * test only the counter.
 */
#include "engine/asset/particle_system.h"

#include "engine/asset/particle_manager.h"

namespace {

VX_CParticleGroup* AsGroup(VX_ListNode* node) { return static_cast<VX_CParticleGroup*>(node); }
VX_CParticleWork* AsWork(VX_ListNode* node) { return static_cast<VX_CParticleWork*>(node); }

// Moves n nodes from the front of one list to the back of another.
void MoveFront(VX_LooseList* from, VX_LooseList* to, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) to->PushBack(from->PopFront());
}

uint32_t Count(const VX_LooseList& list) {
  uint32_t n = 0;
  for (VX_ListNode* node = list.head; node; node = node->next) ++n;
  return n;
}

bool LowClass(uint32_t mask) { return (mask & ParticleParam::kClassLow) != 0; }
// The low bit wins when both are set, so mask 0x3000000 counts as low only. A work with neither
// bit is never dropped by a limit.
bool ModelClass(uint32_t mask) { return (mask & ParticleParam::kClassModel) && !(mask & ParticleParam::kClassLow); }

}  // namespace

// Translation comes after the first mirror pair, so mirroring flips the effect about its own
// position. UpdateWork uses world as it stands, so a change to any input needs a rebuild.
void VX_CParticleWork::BuildMatrix() {
  VX_Matrix m = VX_Matrix::Multiply(VX_Matrix::Scaling(scale.x, scale.y, scale.z),
                                    VX_Matrix::YawPitchRoll(rotation.y, rotation.x, rotation.z));
  VX_Matrix mirror = VX_Matrix::Identity();
  if (flags & ParticleParam::kMirrorY) mirror.At(1, 1) = -mirror.At(1, 1);
  if (flags & ParticleParam::kMirrorX) mirror.At(0, 0) = -mirror.At(0, 0);
  m = VX_Matrix::Multiply(m, mirror);
  VX_Vector3 at = VX_Vector3::Add(position, offset);
  m = VX_Matrix::Multiply(m, VX_Matrix::Translation(at.x, at.y, at.z));
  // The second pair negates one diagonal element of the finished matrix. Without rotation that
  // equals the first kind of mirror, and both kinds on one axis cancel out; with rotation the
  // results differ.
  if (flags & ParticleParam::kMirrorY2) m.At(1, 1) = -m.At(1, 1);
  if (flags & ParticleParam::kMirrorX2) m.At(0, 0) = -m.At(0, 0);
  world = m;
}

// Gather skips a particle whose inBatch is set, so each handle is unmarked as it is unlinked; one
// left marked would no longer be drawn.
void VX_CParticleScene::Clear() {
  while (VX_ListNode* n = handles.PopFront()) static_cast<VX_CParticleHandle*>(n)->inBatch = 0;
  particleCount = sortStart = sortLength = sorted = 0;
}

void CQuickSortParticle::Create(uint32_t capacity) {
  entries_.reset(new Entry[capacity]());
  index_.reset(new uint32_t[capacity]());
  capacity_ = capacity;
  used_ = 0;
}

uint32_t CQuickSortParticle::Reserve(uint32_t n) {
  // Comparing with the remaining room avoids an overflowing sum: with capacity 5000 and 4990 used,
  // n = 20 exceeds the 10 left and is refused.
  if (n > capacity_ - used_) return 0xFFFFFFFF;
  uint32_t start = used_;
  used_ += n;
  return start;
}

void CQuickSortParticle::Put(uint32_t at, VX_CParticleEdit* particle, float key) {
  // The slot points at its own entry again, since an earlier sort may have left another index
  // here.
  index_[at] = at;
  // A broken template can yield NaN; it would never compare and stall the sort.
  entries_[at] = {particle, key == key ? key : 0.0f};
}

void CQuickSortParticle::Swap(uint32_t i, uint32_t j) {
  uint32_t t = index_[i];
  index_[i] = index_[j];
  index_[j] = t;
}

void CQuickSortParticle::Sort(uint32_t start, uint32_t length) {
  // Descending by key; the smaller part recurses so the depth stays logarithmic.
  int64_t lo = start, hi = int64_t(start) + length;
  while (hi - lo > 1) {
    int64_t k = lo + 1;
    while (k < hi && Key(k) == Key(lo)) ++k;
    if (k == hi) return;
    // The pivot is the smaller of two different keys, so at least one entry is greater and at
    // least one is not; neither part is empty and the range shrinks. Keys 5 5 3 9 take pivot 3 and
    // become 5 5 9 and 3; the first part then takes pivot 5 and becomes 9 5 5.
    SetPivot(Key(k) < Key(lo) ? k : lo);
    int64_t i = lo, j = hi - 1;
    while (i <= j) {
      while (i < hi && Compare(i)) ++i;
      while (j >= lo && !Compare(j)) --j;
      if (i >= j) break;
      Swap(i++, j--);
    }
    if (i - lo < hi - i) {
      Sort(lo, i - lo);
      lo = i;
    } else {
      Sort(i, hi - i);
      hi = i;
    }
  }
}

VX_ParticleSystem& VX_ParticleSystem::Get() {
  static VX_ParticleSystem system;
  return system;
}

VX_ParticleSystem::~VX_ParticleSystem() {
  ReleaseAll();
  groups_.reset();
  particles_.reset();
}

int VX_ParticleSystem::CreateParticlePool(VX_Factory<VX_CParticle>* factory, uint32_t n) {
  if (active_.head) return 0;
  // The batches still link handles inside the old particles, so they are emptied before those are
  // destroyed.
  for (uint32_t i = 0; i < sceneCount_; ++i) scenes_[i].Clear();
  scenesUsed_ = 0;
  particlePool_ = VX_LooseList();
  particles_.reset(new std::unique_ptr<VX_CParticle>[n]);
  particleCount_ = 0;
  for (uint32_t i = 0; i < n; ++i) {
    VX_CParticle* p = factory->Create();
    // A factory that runs dry leaves a smaller pool; the call still succeeds, and the buffers
    // below follow the number really made.
    if (!p) break;
    particles_[i].reset(p);
    static_cast<VX_CParticleEdit*>(p)->number = i;
    particlePool_.PushBack(p);
    ++particleCount_;
  }
  freeParticles_ = particleCount_;
  scratch_.reset(new uint32_t[particleCount_ ? particleCount_ : 1]());
  sort_.Create(particleCount_);
  return 1;
}

int VX_ParticleSystem::CreateGroupPool(VX_Factory<VX_CParticleGroup>* factory, uint32_t n) {
  if (active_.head) return 0;
  groupPool_ = VX_LooseList();
  groups_.reset(new std::unique_ptr<VX_CParticleGroup>[n]);
  groupCount_ = 0;
  for (uint32_t i = 0; i < n; ++i) {
    VX_CParticleGroup* g = factory->Create();
    if (!g) break;
    groups_[i].reset(g);
    groupPool_.PushBack(g);
    ++groupCount_;
  }
  freeGroups_ = groupCount_;
  return 1;
}

int VX_ParticleSystem::CreateWorkPool(uint32_t n) {
  if (active_.head) return 0;
  freeWorks_ = VX_LooseList();
  works_.reset(new VX_CParticleWork[n]);
  workCount_ = n;
  for (uint32_t i = 0; i < n; ++i) freeWorks_.PushBack(&works_[i]);
  return 1;
}

int VX_ParticleSystem::CreateScenes(uint32_t n) {
  if (active_.head) return 0;
  scenes_.reset(new VX_CParticleScene[n]);
  sceneCount_ = n;
  scenesUsed_ = 0;
  return 1;
}

int VX_ParticleSystem::CreatePools(uint32_t particles, uint32_t groups, uint32_t works, uint32_t batches) {
  VX_CParticleEditFactory particleFactory;
  VX_CParticleGroupEditFactory groupFactory;
  // Each pool refuses to change while a work is active. The chain below stops at the first
  // failure, and pools already replaced stay replaced.
  ReleaseAll();
  return CreateParticlePool(&particleFactory, particles) && CreateGroupPool(&groupFactory, groups) &&
         CreateWorkPool(works) && CreateScenes(batches);
}

int VX_ParticleSystem::TakeParticles(VX_LooseList* list, uint32_t n) {
  // All or nothing: a short pool leaves both lists untouched, so there is no partial take to undo.
  if (n > freeParticles_) return 0;
  MoveFront(&particlePool_, list, n);
  freeParticles_ -= n;
  return 1;
}

int VX_ParticleSystem::TakeGroups(VX_LooseList* list, uint32_t n) {
  if (n > freeGroups_) return 0;
  MoveFront(&groupPool_, list, n);
  freeGroups_ -= n;
  return 1;
}

void VX_ParticleSystem::ReturnParticles(VX_LooseList* list) {
  freeParticles_ += Count(*list);
  particlePool_.SpliceBack(list);
}

void VX_ParticleSystem::ReturnGroups(VX_LooseList* list) {
  freeGroups_ += Count(*list);
  groupPool_.SpliceBack(list);
}

VX_CParticleEdit* VX_ParticleSystem::GetBatchParticle(const VX_CParticleScene* scene, uint32_t i) const {
  return i < scene->sortLength ? sort_.Particle(scene->sortStart + i) : nullptr;
}

// After a clash the scan starts over, because the raised id may belong to a work already passed.
// With 5 as the next id and works 6 and 5 active, it steps to 6, then 7, returns 7 and keeps 8.
// kInvalidId wraps to 0.
uint32_t VX_ParticleSystem::NextId() {
  uint32_t id = nextId_;
  for (bool taken = true; taken;) {
    if (id == kInvalidId) id = 0;
    taken = false;
    for (VX_ListNode* n = active_.head; n; n = n->next) {
      if (AsWork(n)->id == id) {
        ++id;
        taken = true;
        break;
      }
    }
  }
  nextId_ = id + 1;
  return id;
}

// The work joins active_ and gets an id only once its root group has started. Each earlier failure
// puts back what was taken, so a failed start uses up no id and leaves the caller's id untouched.
int VX_ParticleSystem::StartWork(const ParticleParam* p, uint32_t* id) {
  VX_CParticleWork* w = AsWork(freeWorks_.PopFront());
  if (!w) return 0;
  w->templateIndex = p->templateIndex;
  w->owned = p->flags & ParticleParam::kOwned;
  w->position = p->position;
  w->offset = {};
  w->rotation = p->rotation;
  w->scale = p->scale;
  w->tint1 = p->tint1, w->tint2 = p->tint2, w->tint3 = p->tint3;
  w->alpha = p->alpha;
  w->flags = p->flags;
  w->mask = p->mask;
  w->camera = p->camera;
  w->batchValue = 0;
  // The batch depth keeps the starting z; moving the work with Modify leaves it alone.
  w->depth = p->position.z;
  w->layerBack = p->layerBack, w->layerFront = p->layerFront;
  w->paletteList = p->paletteList, w->paletteEntry = p->paletteEntry;
  w->delayPending = p->startDelay > 0;
  w->delayLeft = p->startDelay;
  w->age = 0;
  w->alive = 1;
  w->killRequest = w->stepRequest = 0;
  w->BuildMatrix();
  if (!TakeGroups(&w->root, 1)) {
    freeWorks_.PushFront(w);
    return 0;
  }
  VX_CParticleGroup* root = AsGroup(w->root.head);
  if (!root->Start(p->startDelay, p->templateIndex)) {
    root->Release();
    ReturnGroups(&w->root);
    freeWorks_.PushFront(w);
    return 0;
  }
  w->id = NextId();
  active_.PushBack(w);
  *id = w->id;
  return 1;
}

VX_CParticleWork* VX_ParticleSystem::FindOwned(uint32_t id) const {
  for (VX_ListNode* n = active_.head; n; n = n->next) {
    VX_CParticleWork* w = AsWork(n);
    if (w->owned && w->id == id) return w;
  }
  return nullptr;
}

void VX_ParticleSystem::Modify(VX_CParticleWork* w, const ParticleModify* m) {
  if (m->position) w->position = *m->position;
  if (m->offset) w->offset = *m->offset;
  if (m->rotation) w->rotation = *m->rotation;
  if (m->scale) w->scale = *m->scale;
  if (m->flags) w->flags = *m->flags;
  // Clear runs before set, so a bit in both ends up set: flags 0x6 with clear 0x2 and set 0xA
  // gives 0xE.
  if (m->flagsClear) w->flags &= ~*m->flagsClear;
  if (m->flagsSet) w->flags |= *m->flagsSet;
  if (m->alpha) w->alpha = *m->alpha;
  if (m->tint1) w->tint1 = *m->tint1;
  if (m->tint2) w->tint2 = *m->tint2;
  if (m->tint3) w->tint3 = *m->tint3;
  if (m->batchValue) w->batchValue = *m->batchValue;
  // Flag changes count as placement because the mirror bits are part of the matrix.
  if (m->position || m->offset || m->rotation || m->scale || m->flags || m->flagsSet || m->flagsClear) w->BuildMatrix();
}

// The work moves from active_ to the free list, so its next pointer changes; a loop over active_
// has to read next before calling this.
void VX_ParticleSystem::ReleaseWork(VX_CParticleWork* w) {
  for (VX_ListNode* n = w->root.head; n; n = n->next) AsGroup(n)->Release();
  ReturnGroups(&w->root);
  active_.Unlink(w);
  w->alive = 0;
  freeWorks_.PushBack(w);
}

void VX_ParticleSystem::ReleaseAll() {
  while (active_.head) ReleaseWork(AsWork(active_.head));
  for (uint32_t i = 0; i < sceneCount_; ++i) scenes_[i].Clear();
  scenesUsed_ = 0;
}

uint32_t VX_ParticleSystem::ActiveCount() const { return Count(active_); }

void VX_ParticleSystem::UpdateWork(VX_CParticleWork* w) {
  if (!w->alive) return;
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  VX_ParticleContext c;
  c.world = w->world;
  if (!VX_Matrix::Inverse(&c.inverse, nullptr, w->world)) c.inverse = VX_Matrix::Identity();
  c.view = VX_Matrix::Identity();
  if (!camera_ || !camera_(w->camera, &c.view, &c.planes)) c.planes = nullptr;
  c.worldView = VX_Matrix::Multiply(w->world, c.view);
  c.position = VX_Vector3::Add(w->position, w->offset);
  c.scale = w->scale;
  c.rotation = w->rotation;
  c.tint[0] = w->tint1, c.tint[1] = w->tint2, c.tint[2] = w->tint3;
  c.alpha = w->alpha;
  c.flags = w->flags;
  c.forces = manager.GetForces();
  c.forceCount = manager.GetForceCount();
  c.forceScale = manager.GetForceScale();
  c.pageWidth = manager.GetPageWidth();
  c.pageHeight = manager.GetPageHeight();
  VX_CParticleGroup* root = AsGroup(w->root.head);
  // An owned work advances only when a step was requested; otherwise it doesn't age but is still
  // prepared for drawing.
  if (!w->owned || w->stepRequest) {
    // While the delay runs, the root is updated but its result is ignored, and nothing is prepared
    // for drawing. With startDelay 2, the first two updates end here and the third brings age to
    // 1.
    if (w->delayPending) {
      if (w->delayLeft) --w->delayLeft;
      if (w->delayLeft == 0) w->delayPending = 0;
      root->Update(c);
      return;
    }
    ++w->age;
    w->alive = root->Update(c) ? 1 : 0;
  } else {
    root->Hold();
  }
  root->PrepareDraw(c);
  w->stepRequest = 0;
}

void VX_ParticleSystem::EnforceLimit(uint32_t limit, bool (*inClass)(uint32_t mask)) {
  uint32_t count = 0;
  for (VX_ListNode* n = active_.head; n; n = n->next) count += inClass(AsWork(n)->mask) ? 1 : 0;
  while (count > limit) {
    VX_CParticleWork* oldest = nullptr;
    for (VX_ListNode* n = active_.head; n; n = n->next) {
      VX_CParticleWork* w = AsWork(n);
      // Age leaves out delayed and held frames. On equal ages >= picks the work later in the list,
      // so of ages 5, 9, 9 the third goes. As count is above limit, a match exists and oldest
      // can't stay null.
      if (inClass(w->mask) && (!oldest || w->age >= oldest->age)) oldest = w;
    }
    ReleaseWork(oldest);
    --count;
  }
}

// Batches are handed out in order of first use, which is also the order of emission. Depth is
// compared exactly.
VX_CParticleScene* VX_ParticleSystem::FindBatch(const VX_ParticleBatchKey& key) {
  for (uint32_t i = 0; i < scenesUsed_; ++i) {
    if (scenes_[i].key == key) return &scenes_[i];
  }
  if (scenesUsed_ >= sceneCount_) return nullptr;
  VX_CParticleScene* scene = &scenes_[scenesUsed_++];
  scene->key = key;
  return scene;
}

void VX_ParticleSystem::Gather() {
  for (uint32_t i = 0; i < scenesUsed_; ++i) scenes_[i].Clear();
  scenesUsed_ = 0;
  for (VX_ListNode* n = active_.head; n; n = n->next) {
    VX_CParticleWork* w = AsWork(n);
    VX_CParticleGroup* root = AsGroup(w->root.head);
    uint32_t groups = root->CountGroups();
    for (uint32_t g = 0; g < groups; ++g) {
      auto* group = static_cast<VX_CParticleGroupEdit*>(root->GetGroup(g));
      VX_ParticleBatchKey key{group->GetDepthBias() + w->depth, w->layerBack,       group->GetBlendId(),
                              group->GetSwitchA(),              group->GetSwitchB(), group->GetSwitchC(),
                              group->GetSwitchE(),              group->GetTexturePage(), w->batchValue,
                              w->paletteList,                   w->paletteEntry};
      VX_CParticleScene* back = FindBatch(key);
      // Both layers are claimed before any particle is looked at, so new state can use two batches
      // even if one stays empty; equal layers share one.
      key.layer = w->layerFront;
      VX_CParticleScene* front = back ? FindBatch(key) : nullptr;
      // Out of batches: this group and every later one wait for the next frame.
      if (!front) return;
      for (VX_ListNode* p = group->drawn.head; p; p = p->next) {
        VX_CParticleEdit* particle = AsParticle(p);
        if (!(particle->draw.colour >> 24) || particle->handle.inBatch) continue;
        VX_CParticleScene* batch = particle->draw.position.z <= 0 ? front : back;
        batch->handles.PushBack(&particle->handle);
        particle->handle.inBatch = 1;
        ++batch->particleCount;
      }
    }
  }
}

void VX_ParticleSystem::SortAndEmit() {
  sort_.ResetUsed();
  for (uint32_t i = 0; i < scenesUsed_; ++i) {
    VX_CParticleScene& s = scenes_[i];
    if (!s.particleCount) continue;
    uint32_t start = sort_.Reserve(s.particleCount);
    if (start == 0xFFFFFFFF) continue;
    uint32_t at = start;
    for (VX_ListNode* n = s.handles.head; n; n = n->next, ++at) {
      VX_CParticleEdit* p = static_cast<VX_CParticleHandle*>(n)->particle;
      sort_.Put(at, p, p->draw.position.z);
    }
    // Without switchB the particles keep the order in which they were gathered.
    if (s.key.switchB) sort_.Sort(start, s.particleCount);
    s.sortStart = start;
    s.sortLength = s.particleCount;
    s.sorted = 1;
    // The range is stored before this call, because only the index is passed and GetBatchParticle
    // needs the range. A refusal ends emission for the frame.
    if (!VX_AppendParticleBatch(i)) return;
  }
}

void VX_ParticleSystem::RunFrame() {
  for (VX_ListNode* n = active_.head; n; n = n->next) {
    VX_CParticleWork* w = AsWork(n);
    if (updateSwitch)
      UpdateWork(w);
    else
      w->stepRequest = 0;
  }
  // Cleared after the whole update loop, so every work in it is offered the same forces, and none
  // carry over to the next frame.
  VX_ParticleManager::Get().ClearForces();
  for (VX_ListNode* n = active_.head; n;) {
    VX_CParticleWork* w = AsWork(n);
    n = n->next;
    if (!w->alive || w->killRequest) ReleaseWork(w);
  }
  if (limitMode != 2) {
    EnforceLimit(limitMode == 0 ? 8 : limitLow, LowClass);
    EnforceLimit(limitMode == 0 ? 8 : limitModel, ModelClass);
  }
  // The works have still advanced by now; emptying the batches keeps the last frame's particles
  // from staying listed.
  if (!drawSwitch || hideAll) {
    for (uint32_t i = 0; i < scenesUsed_; ++i) scenes_[i].Clear();
    scenesUsed_ = 0;
    return;
  }
  Gather();
  SortAndEmit();
}
