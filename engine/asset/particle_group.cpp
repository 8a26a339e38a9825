/*
 * Runs a tree of particle groups from allocation to release. SetUp takes and arms the particles,
 * then MakeChildren calls SetUp on each child, so countdowns for the whole tree are fixed before
 * the first frame. Each Update counts down or advances a group and then its children; Begin fixes
 * the origin when the countdown ends. PrepareDraw moves visible particles from the pending list to
 * the drawn list, and Update or Hold must bring them back before the next PrepareDraw.
 */
#include "engine/asset/particle_group.h"

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_random.h"
#include "engine/asset/particle_system.h"

namespace {

constexpr uint32_t kBlendIds[8] = {0, 1, 6, 7, 8, 9, 10, 0};

VX_CParticleGroupEdit* AsGroupEdit(VX_ListNode* node) {
  return static_cast<VX_CParticleGroupEdit*>(static_cast<VX_CParticleGroup*>(node));
}

// Whole child intervals strictly inside a span of frames.
uint32_t Periods(uint32_t span, uint32_t interval) { return span >= 1 ? (span - 1) / interval : 0; }

}  // namespace

// Lets the getters answer from a default appearance when no template is set, as after Release.
const VX_ParticleAppearance& VX_CParticleGroupEdit::Flags() const {
  static const VX_ParticleAppearance none{};
  return tmpl ? tmpl->appearance : none;
}

// The mask keeps the index within the eight entries. Flags of 0x8000 give index 2 and so blend id
// 6.
uint32_t VX_CParticleGroupEdit::GetBlendId() const { return kBlendIds[(Flags().flagsA >> 14) & 7]; }

void VX_CParticleGroupEdit::Reset() {
  startCountdown = 0;
  childTotal = 0;
  frameCount = 0;
  texturePage = 0;
  origin = {};
}

int VX_CParticleGroupEdit::Start(uint32_t startDelay, uint32_t templateIndex) {
  // Looked up before Reset, so an unknown index leaves the group as it was.
  const VX_ParticleTemplate* t = VX_ParticleManager::Get().GetTemplate(templateIndex);
  if (!t) return 0;
  Reset();
  return SetUp(t, nullptr, nullptr, startDelay);
}

int VX_CParticleGroupEdit::SetUp(const VX_ParticleTemplate* t, VX_CParticleGroupEdit* parent, VX_CParticleEdit* particle,
                                 uint32_t countdown) {
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  tmpl = t;
  parentGroup = parent;
  parentParticle = particle;
  uint32_t count = VX_ParticleRandom::IntRange(t->countMin, t->countMax);
  if (!system.TakeParticles(&pending, count)) return 0;
  particleCount = count;
  vertexCount = count * 6;
  bool sequential = (t->flags & VX_ParticleTemplate::kSequential) == VX_ParticleTemplate::kSequential;
  uint32_t sum = 0;
  uint32_t k = 0;
  duration = 0;
  for (VX_ListNode* n = pending.head; n; n = n->next, ++k) {
    VX_CParticleEdit* p = AsParticle(n);
    p->ordinal = p->shuffledOrdinal = k;
    p->groupCount = count;
    p->alive = p->ended = p->culled = p->runningFrames = 0;
    p->base = {};
    p->handle.inBatch = 0;
    uint32_t life = VX_ParticleRandom::IntRange(t->lifeMin, t->lifeMax);
    uint32_t delay = sequential ? sum : VX_ParticleRandom::IntRange(t->delayMin, t->delayMax);
    // Sequential delays add up: rolls of 5, 3 and 4 start three particles at frames 0, 5 and 8.
    // The last roll delays no particle.
    if (sequential) sum += VX_ParticleRandom::IntRange(t->delayMin, t->delayMax);
    p->life = life;
    p->waiting = 1;
    p->startDelay = delay;
    // A particle with zero life does not extend the duration; a delay of 8 and a life of 20 end at
    // 28.
    uint32_t end = life ? delay + life : 0;
    if (end > duration) duration = end;
  }
  uint32_t mf = t->motion.flags;
  // Shuffles the slots that SetUpMotion turns into evenly spaced directions, so they do not follow
  // the emission order. The scratch array is shared, so the result is copied to the particles
  // before MakeChildren, whose nested SetUp calls may overwrite it.
  if ((mf & 0x8000000) && (mf & 0x80) && !(mf & 0x10000000) && count) {
    uint32_t* order = system.GetScratch();
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t j = VX_ParticleRandom::Next() % count;
      uint32_t swap = order[i];
      order[i] = order[j];
      order[j] = swap;
    }
    k = 0;
    for (VX_ListNode* n = pending.head; n; n = n->next) AsParticle(n)->shuffledOrdinal = order[k++];
  }
  frameCount = 0;
  running = 0;
  waiting = 1;
  startCountdown = countdown;
  // Comes last because it reads the particles' delays and lives, the duration and the countdown.
  // If it fails, the group still runs, without children.
  MakeChildren();
  return 1;
}

void VX_CParticleGroupEdit::MakeChildren() {
  const VX_ParticleTemplate* t = tmpl;
  bool perBirth = t->flags & VX_ParticleTemplate::kBirthPerParticle;
  bool perPeriod = t->flags & VX_ParticleTemplate::kPeriodicPerParticle;
  bool perDeath = t->flags & VX_ParticleTemplate::kDeathPerParticle;
  // A zero interval would divide by zero; such templates get no periodic children.
  bool periodic = (t->flags & VX_ParticleTemplate::kPeriodicChild) && t->periodicChild && t->childInterval;
  uint32_t minDelay = 0xFFFFFFFF;
  uint64_t perParticlePeriods = 0;
  for (VX_ListNode* n = pending.head; n; n = n->next) {
    VX_CParticleEdit* p = AsParticle(n);
    if (p->startDelay < minDelay) minDelay = p->startDelay;
    if (periodic) perParticlePeriods += Periods(p->life, t->childInterval);
  }
  // With no particles minDelay is still all ones; the clamp keeps duration - minDelay from
  // wrapping below zero.
  if (minDelay > duration) minDelay = duration;
  birthCount = (t->flags & VX_ParticleTemplate::kBirthChild) && t->birthChild ? (perBirth ? particleCount : 1) : 0;
  uint64_t periods = !periodic ? 0 : perPeriod ? perParticlePeriods : Periods(duration - minDelay, t->childInterval);
  deathCount = (t->flags & VX_ParticleTemplate::kDeathChild) && t->deathChild ? (perDeath ? particleCount : 1) : 0;
  // Summed in 64 bits so that an excessive total is caught below instead of wrapping to a small
  // one.
  uint64_t total = uint64_t(birthCount) + periods + deathCount;
  periodicCount = static_cast<uint32_t>(periods);
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  if (total == 0 || total > 0xFFFFFFFFu || !system.TakeGroups(&children, static_cast<uint32_t>(total))) {
    birthCount = periodicCount = deathCount = childTotal = 0;
    return;
  }
  childTotal = static_cast<uint32_t>(total);
  VX_ListNode* next = children.head;
  bool ok = true;
  // Uses up one taken node per call, so the loops below must make exactly as many calls as were
  // counted above. After a failure the remaining nodes are only reset.
  auto make = [&](const VX_ParticleTemplate* child, VX_CParticleEdit* particle, uint32_t countdown) {
    VX_CParticleGroupEdit* g = AsGroupEdit(next);
    next = next->next;
    g->Reset();
    g->waiting = 1;
    if (ok) ok = g->SetUp(child, this, particle, countdown) != 0;
  };
  // Children count down from the start of the tree, not from their parent's Begin, so the parent's
  // own countdown is added to each of theirs.
  uint32_t c = startCountdown;
  if (birthCount) {
    if (perBirth) {
      for (VX_ListNode* n = pending.head; n; n = n->next)
        make(t->birthChild, AsParticle(n), AsParticle(n)->startDelay + t->birthDelay + c);
    } else {
      make(t->birthChild, nullptr, t->birthDelay + c);
    }
  }
  if (periodicCount) {
    if (perPeriod) {
      for (VX_ListNode* n = pending.head; n; n = n->next) {
        VX_CParticleEdit* p = AsParticle(n);
        // Must match the count made above. A life of 10 with interval 3 gives children 3, 6 and 9
        // frames after the particle's start; a life of 9 gives only 3 and 6.
        uint32_t periods = Periods(p->life, t->childInterval);
        for (uint32_t k = 1; k <= periods; ++k) make(t->periodicChild, p, p->startDelay + k * t->childInterval + c);
      }
    } else {
      for (uint32_t k = 1; k <= periodicCount; ++k) make(t->periodicChild, nullptr, minDelay + k * t->childInterval + c);
    }
  }
  if (deathCount) {
    if (perDeath) {
      for (VX_ListNode* n = pending.head; n; n = n->next) {
        VX_CParticleEdit* p = AsParticle(n);
        make(t->deathChild, p, t->deathDelay + c + (p->life ? p->startDelay + p->life : 0));
      }
    } else {
      make(t->deathChild, nullptr, t->deathDelay + duration + c);
    }
  }
  if (ok) return;
  // One failed child drops them all. Each is released first, to give back its own particles and
  // descendants, before its node returns to the pool.
  for (VX_ListNode* n = children.head; n; n = n->next) AsGroupEdit(n)->Release();
  system.ReturnGroups(&children);
  birthCount = periodicCount = deathCount = childTotal = 0;
}

void VX_CParticleGroupEdit::Release() {
  VX_ParticleSystem& system = VX_ParticleSystem::Get();
  for (VX_ListNode* n = children.head; n; n = n->next) AsGroupEdit(n)->Release();
  if (children.head) system.ReturnGroups(&children);
  if (drawn.head) pending.SpliceFront(&drawn);
  if (pending.head) system.ReturnParticles(&pending);
  particleCount = vertexCount = drawnCount = 0;
  waiting = running = 0;
  tmpl = nullptr;
}

uint32_t VX_CParticleGroupEdit::GetDuration() const {
  // A child's countdown already includes its parent's, so the longest branch is taken, not a sum.
  // Countdown 10 and duration 28 give 38; a child with 20 and 30 raises that to 50.
  uint32_t longest = duration + startCountdown;
  for (VX_ListNode* n = children.head; n; n = n->next) {
    uint32_t d = AsGroupEdit(n)->GetDuration();
    if (d > longest) longest = d;
  }
  return longest;
}

uint32_t VX_CParticleGroupEdit::CountGroups() const {
  uint32_t count = 1;
  for (VX_ListNode* n = children.head; n; n = n->next) count += AsGroupEdit(n)->CountGroups();
  return count;
}

// Counts depth first through the shared index: for a root with children A and B, where A has one
// child, 0 is the root, 1 is A, 2 is A's child and 3 is B.
VX_CParticleGroup* VX_CParticleGroupEdit::FindInSubtree(uint32_t* i) {
  if (*i == 0) return this;
  --*i;
  for (VX_ListNode* n = children.head; n; n = n->next) {
    if (VX_CParticleGroup* g = AsGroupEdit(n)->FindInSubtree(i)) return g;
  }
  return nullptr;
}

VX_CParticleGroup* VX_CParticleGroupEdit::GetGroup(uint32_t i) { return FindInSubtree(&i); }

void VX_CParticleGroupEdit::Begin() {
  // The countdown stays at zero, so Update tries again each frame until the parent has begun.
  if (parentGroup && parentGroup->waiting) return;
  if (parentParticle)
    origin = VX_Vector3::Add(parentParticle->base, parentParticle->move.position);
  else if (parentGroup)
    origin = parentGroup->origin;
  else
    origin = {};
  waiting = 0;
  running = 1;
  VX_Matrix toOrigin = VX_Matrix::Translation(origin.x, origin.y, origin.z);
  for (VX_ListNode* n = pending.head; n; n = n->next) {
    VX_CParticleEdit* p = AsParticle(n);
    p->alive = 1;
    p->base = origin;
    p->baseMatrix = toOrigin;
  }
}

int VX_CParticleGroupEdit::Update(VX_ParticleContext& context) {
  if (drawn.head) pending.SpliceFront(&drawn);
  if (waiting) {
    // A group that begins here also advances its particles in this same call.
    if (startCountdown == 0)
      Begin();
    else
      --startCountdown;
  }
  int alive = waiting ? 1 : 0;
  if (running) {
    context.drawScale = tmpl->area.drawScale;
    bool any = false;
    for (VX_ListNode* n = pending.head; n; n = n->next) {
      VX_CParticleEdit* p = AsParticle(n);
      if (!p->alive) continue;
      p->Advance(tmpl, context);
      any = any || p->alive;
    }
    ++frameCount;
    running = any ? 1 : 0;
    alive |= running;
  }
  // The bitwise form updates each child even when something is already alive, and a child still
  // waiting keeps the whole tree alive.
  for (VX_ListNode* n = children.head; n; n = n->next) alive |= AsGroupEdit(n)->Update(context);
  return alive;
}

// For a frame without an update: PrepareDraw searches only the pending list and restarts its
// count, so particles left in the drawn list would be missed.
void VX_CParticleGroupEdit::Hold() {
  if (drawn.head) pending.SpliceFront(&drawn);
  for (VX_ListNode* n = children.head; n; n = n->next) AsGroupEdit(n)->Hold();
}

void VX_CParticleGroupEdit::PrepareDraw(VX_ParticleContext& context) {
  drawnCount = 0;
  if (running && !(context.flags & ParticleParam::kHidden)) {
    context.drawScale = tmpl->area.drawScale;
    for (VX_ListNode* n = pending.head; n;) {
      // Read before the move, because joining the drawn list changes the node's links.
      VX_ListNode* following = n->next;
      VX_CParticleEdit* p = AsParticle(n);
      if (p->alive && !p->waiting && p->PrepareDraw(context)) {
        pending.Unlink(n);
        drawn.PushBack(n);
        ++drawnCount;
      }
      n = following;
    }
  }
  for (VX_ListNode* n = children.head; n; n = n->next) AsGroupEdit(n)->PrepareDraw(context);
}
