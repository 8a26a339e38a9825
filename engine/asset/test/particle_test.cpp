/*
 * Drives the particle code from raw template, track and name files through to draw batches and
 * render commands. Most tests build templates with the kit, hand them to the fixture, start works
 * from them, run some frames and then read the groups, particles and batches directly. The
 * manager, the system, the random generator and the command buffer are shared by the whole
 * process, so each fixture sets them up again and releases the works before it drops the store.
 * Free works advance with every frame, while owned works advance only when stepped, so tests that
 * need movement start theirs with flags 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_random.h"
#include "engine/asset/particle_system.h"
#include "engine/asset/particle_task.h"
#include "engine/asset/event_instance.h"
#include "tools/kit/evt.h"
#include "engine/render/render_command_buffer.h"
#include "tools/kit/byte_writer.h"
#include "tools/kit/ltp.h"
#include "tools/kit/pac.h"
#include "engine/core/file_slot_table.h"

namespace {

// A loaded template set with fresh pools, torn down after each test.
class Particles {
 public:
  // Replaces the store and pools of any earlier fixture. Where two fixtures share a scope, the
  // works of the earlier one must be gone before the next is built. Short pools are passed in to
  // test what happens when they run out.
  explicit Particles(const std::vector<kit::LtpTemplate>& templates, uint32_t particles = 5000, uint32_t groups = 1024,
                     std::vector<std::vector<kit::LtpFrame>> tracks = {}) {
    file_ = kit::WriteLtpTemplates(templates);
    tracks_ = kit::WriteLtpTracks(tracks);
    auto store = std::make_unique<VX_CParticleBaseDataEdit>();
    EXPECT_EQ(store->LoadTemplates(file_.data(), file_.size(), tracks_.data(), tracks_.size()), 1);
    VX_ParticleManager& manager = VX_ParticleManager::Get();
    manager.SetStore(std::move(store));
    // With a page of 64 x 64, a track rectangle at x 32 gives a texture coordinate of 32 / 64 =
    // 0.5.
    manager.SetPageSize(64, 64);
    manager.state = 1;
    VX_ParticleSystem& s = system();
    s.CreatePools(particles, groups, 512, 64);
    // These fields belong to the shared system and some tests change them, so they are put back
    // here rather than left to carry over into the next test.
    s.limitMode = 0;
    s.updateSwitch = s.drawSwitch = 1;
    // The drawing test installs a camera source; clearing it keeps those planes from culling
    // particles in later tests.
    s.SetCameraSource(nullptr);
    // A fixed seed makes the random emission repeat from run to run.
    VX_ParticleRandom::Seed(7);
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
  }
  // Groups hold pointers to template records in the store, so the works are released before the
  // store goes. With two fixtures in one scope this runs again on a system that is already empty.
  ~Particles() {
    system().ReleaseAll();
    VX_ParticleManager::Get().state = 0;
    VX_ParticleManager::Get().SetStore(nullptr);
  }

  static VX_ParticleSystem& system() { return VX_ParticleSystem::Get(); }

  // Drops the result of StartGroup, since a failed start shows in the returned id as kInvalidId.
  // The id is written through a pointer to a local, so it is read before returning.
  static uint32_t Start(uint32_t index, uint32_t flags = ParticleParam::kOwned, uint32_t mask = 0,
                        VX_Vector3 position = {}) {
    ParticleParam p;
    ParticleParam::Init(&p);
    uint32_t id = 0;
    p.templateIndex = index;
    p.flags = flags;
    p.mask = mask;
    p.position = position;
    p.idOut = &id;
    VX_ParticleManager::Get().StartGroup(&p);
    return id;
  }

  // The static casts make no check at run time; they hold only while the system builds its groups
  // as the Edit class. Callers dereference the result, so the work must have a root group.
  static VX_CParticleGroupEdit* Root(VX_CParticleWork* w) {
    return static_cast<VX_CParticleGroupEdit*>(static_cast<VX_CParticleGroup*>(w->root.head));
  }

  // Every particle of a group, drawn first.
  static std::vector<VX_CParticleEdit*> Of(VX_CParticleGroupEdit* g) {
    std::vector<VX_CParticleEdit*> out;
    // Reading both lists lets a test reach particles that were not drawn, such as the culled one
    // in the drawing test.
    for (VX_LooseList* list : {&g->drawn, &g->pending})
      for (VX_ListNode* n = list->head; n; n = n->next)
        out.push_back(static_cast<VX_CParticleEdit*>(static_cast<VX_CParticle*>(n)));
    return out;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Emptied before each frame, so after several frames the buffer holds the commands of the
      // last one only.
      VX_RenderCommandBuffer::Get()->Reset();
      system().RunFrame();
    }
  }

 private:
  // Members are destroyed after the destructor body has dropped the store, so the file bytes
  // outlive it.
  kit::Bytes file_, tracks_;
};

// Equal minimum and maximum leave nothing to chance: a group gets exactly this count and its
// particles exactly this life.
kit::LtpTemplate Simple(uint32_t count = 1, uint32_t life = 10) {
  kit::LtpTemplate t;
  t.flags = VX_ParticleTemplate::kLimitedLife;
  t.countMax = t.countMin = count;
  t.lifeMax = t.lifeMin = life;
  return t;
}

TEST(ParticleStore, LoadsTemplatesTracksAndNames) {
  std::vector<kit::LtpTemplate> set(3, Simple());
  set[0].birthChild = 2;
  set[0].appearance.trackIndex = 1;
  set[1].appearance.trackIndex = 2;  // equal to the track count: no track
  kit::Bytes templates = kit::WriteLtpTemplates(set);
  kit::Bytes tracks = kit::WriteLtpTracks({{}, {{1, 0, 0, 8, 8}, {0, 8, 0, 8, 8}}});
  // The name of template 0 comes again at 2, to show that a lookup gives the first match.
  kit::Bytes names = kit::WriteLtpNames({"spark", "smoke", "spark"});
  VX_CParticleBaseDataEdit store;
  ASSERT_EQ(store.LoadTemplates(templates.data(), templates.size(), tracks.data(), tracks.size()), 1);
  EXPECT_EQ(store.GetCount(), 3u);
  // The file names children by position; loading turns that into a pointer to the record, or null
  // where there is none.
  EXPECT_EQ(store.GetRecord(0)->birthChild, store.GetRecord(2));
  EXPECT_EQ(store.GetRecord(0)->periodicChild, nullptr);
  ASSERT_NE(store.GetRecord(0)->appearance.track, nullptr);
  EXPECT_EQ(store.GetRecord(0)->appearance.track->frameCount, 2u);
  EXPECT_FLOAT_EQ(store.GetRecord(0)->appearance.track->frames[1].x, 8);
  EXPECT_EQ(store.GetRecord(1)->appearance.track, nullptr);
  EXPECT_EQ(store.GetRecord(3), nullptr);
  uint32_t index = 9;
  EXPECT_EQ(store.FindIndex("smoke", &index), 0);  // no names yet
  ASSERT_EQ(store.LoadNames(names.data(), names.size(), 64), 1);
  EXPECT_EQ(store.FindIndex("smoke", &index), 1);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(store.FindIndex("spark", &index), 1);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(store.FindIndex("fire", &index), 0);
}

// The three particle files written byte by byte from the format's tables: two records
// sharing their blocks (the first names the second as its birth child), a frame-track
// file whose first track has no frames, and a name file.
TEST(ParticleStore, HandWrittenFiles) {
  // Writes the 16-byte head that the three file kinds share: tag, version, record count and a zero
  // word. The tag has no terminator, or the offsets below would be off.
  auto head = [](kit::ByteWriter& b, uint32_t count) {
    b.Text("LTP ", false);
    b.U32(0x102);
    b.U32(count);
    b.U32(0);
  };
  kit::ByteWriter t;
  head(t, 2);
  // Offsets count from the start of the file. Two records of 72 bytes after the head put the
  // appearance at 160, the area at 332 and the motion at 384; with 156 bytes of motion the file is
  // 540 long.
  const uint32_t appearance = 16 + 2 * 72, area = appearance + 172, motion = area + 52;
  // The first record points at the second, at 16 + 72 = 88. Offset 0 would be the file head, so it
  // can stand for no child.
  for (uint32_t child : {16u + 72, 0u}) {
    // Nearly all the values differ, so a field read from the wrong place shows up: the checks
    // below expect 3 as countMax, 10 as lifeMin and 7 as deathDelay.
    for (uint32_t w : {0x8u | 0x80u, 0u, 3u, 2u, 20u, 10u, 4u, 1u, 5u, 6u, 7u}) t.U32(w);
    for (uint32_t w : {appearance, area, motion, child, 0u, 0u, 0u}) t.U32(w);
  }
  // Checks that the records end where the appearance offset points before any block is written.
  ASSERT_EQ(t.Size(), appearance);
  t.U32(0x8 | (2 << 14));  // flagsA: sorted, blend field 2
  t.U32(0x4);              // flagsB: no second rotation
  t.Zeros(136);
  t.F32(0.75f);            // depth bias
  t.I32(1);                // track 1
  for (float f : {0.1f, 0.2f, 0.3f, 0.4f}) t.F32(f);
  t.U32(0);
  t.U32(0x2 | 0x20 | 0x8);  // area: a ball of fixed radius
  t.U32(0);
  t.F32(5.0f);
  t.Zeros(36);
  t.F32(2.0f);              // draw scale
  t.U32(0x2);               // motion: initial velocity
  t.U32(0);
  for (float f : {1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f}) t.F32(f);
  t.Zeros(56);
  t.F32(0.5f);              // drag
  t.Zeros(60);
  t.F32(3.0f);              // force scale
  const kit::Bytes templates = t.Take();
  ASSERT_EQ(templates.size(), motion + 156);

  kit::ByteWriter k;
  head(k, 2);
  for (uint32_t w : {0u, 0u, 0u, 0u}) k.U32(w);  // a track of no frames still has its head
  // The third word of the head is the frame count. Each frame follows as a hold and four floats,
  // so the second frame here has hold 0 and x 16.
  for (uint32_t w : {0u, 0u, 2u, 0u}) k.U32(w);
  k.U32(1);
  for (float f : {0.0f, 0.0f, 16.0f, 16.0f}) k.F32(f);
  k.U32(0);
  for (float f : {16.0f, 0.0f, 16.0f, 16.0f}) k.F32(f);
  const kit::Bytes tracks = k.Take();

  kit::ByteWriter n;
  head(n, 2);
  n.FixedText("burst", 32);
  n.FixedText("trail", 32);
  const kit::Bytes names = n.Take();

  VX_CParticleBaseDataEdit store;
  ASSERT_EQ(store.LoadTemplates(templates.data(), templates.size(), tracks.data(), tracks.size()), 1);
  ASSERT_EQ(store.GetCount(), 2u);
  const VX_ParticleTemplate* first = store.GetRecord(0);
  EXPECT_EQ(first->countMax, 3u);
  EXPECT_EQ(first->lifeMin, 10u);
  EXPECT_EQ(first->deathDelay, 7u);
  EXPECT_EQ(first->birthChild, store.GetRecord(1));
  EXPECT_EQ(store.GetRecord(1)->birthChild, nullptr);
  EXPECT_EQ(first->appearance.depthBias, 0.75f);
  EXPECT_FLOAT_EQ(first->appearance.vBottom, 0.4f);
  ASSERT_NE(first->appearance.track, nullptr);
  EXPECT_EQ(first->appearance.track->frameCount, 2u);
  EXPECT_EQ(first->appearance.track->frames[0].hold, 1u);
  EXPECT_EQ(first->appearance.track->frames[1].x, 16.0f);
  EXPECT_EQ(first->area.radius, 5.0f);
  EXPECT_EQ(first->area.drawScale, 2.0f);
  EXPECT_EQ(first->motion.velMin[2], 3.0f);
  EXPECT_EQ(first->motion.drag, 0.5f);
  EXPECT_EQ(first->motion.forceScale, 3.0f);
  ASSERT_EQ(store.LoadNames(names.data(), names.size(), 64), 1);
  uint32_t index = 9;
  ASSERT_EQ(store.FindIndex("trail", &index), 1);
  EXPECT_EQ(index, 1u);

  // The getters work out their answers from the template, so the group needs no pool, work or
  // particles, just its tmpl pointer. Blend field 2 comes out as blend id 6, and the sorted flag
  // as switch B.
  VX_CParticleGroupEdit group;
  group.tmpl = first;
  EXPECT_EQ(group.GetBlendId(), 6u);
  EXPECT_EQ(group.GetSwitchB(), 1u);
  EXPECT_EQ(group.GetSwitchE(), 0u);
}

TEST(ParticleStore, RefusesBrokenFiles) {
  kit::Bytes good = kit::WriteLtpTemplates({Simple()});
  kit::Bytes version = good;
  // Changes the low byte of the version word, which follows the four-byte tag.
  version[4] = 3;
  kit::Bytes outside = good;
  // The appearance offset is word 11 of a record, hence byte 44. The new low half makes it at
  // least 0xFFF0, far beyond this small file.
  outside[16 + 44] = 0xF0, outside[16 + 45] = 0xFF;  // appearance past the end
  std::vector<kit::LtpTemplate> badChild(1, Simple());
  badChild[0].birthChild = 5;
  // 40 bytes hold the head and only 24 of the first record's 72.
  kit::Bytes cut(good.begin(), good.begin() + 40);
  kit::Bytes tracks = kit::WriteLtpTracks({});
  for (const kit::Bytes& bad : {version, outside, kit::WriteLtpTemplates(badChild), cut}) {
    VX_CParticleBaseDataEdit store;
    EXPECT_EQ(store.LoadTemplates(bad.data(), bad.size(), tracks.data(), tracks.size()), 0);
    // A refused template file leaves no records behind, not even those read before the fault was
    // found.
    EXPECT_EQ(store.GetCount(), 0u);
  }
  kit::Bytes shortTrack = kit::WriteLtpTracks({{{0, 0, 0, 1, 1}}});
  shortTrack.pop_back();
  VX_CParticleBaseDataEdit store;
  // Here the templates are good and the tracks are not: the call reports failure, yet the template
  // stays loaded and only the tracks are missing. A result of 0 therefore does not mean an empty
  // store.
  EXPECT_EQ(store.LoadTemplates(good.data(), good.size(), shortTrack.data(), shortTrack.size()), 0);
  EXPECT_EQ(store.GetCount(), 1u);
  EXPECT_EQ(store.GetTrackCount(), 0u);
}

TEST(ParticleRandom, FollowsTheClassicGenerator) {
  VX_ParticleRandom::Seed(1);
  // The well-known sequence of rand in the Microsoft C runtime after srand(1). The state becomes
  // state x 214013 + 2531011 and bits 16 to 30 are returned: 2745024 >> 16 is 41.
  EXPECT_EQ(VX_ParticleRandom::Next(), 41u);
  EXPECT_EQ(VX_ParticleRandom::Next(), 18467u);
  EXPECT_EQ(VX_ParticleRandom::Next(), 6334u);
  VX_ParticleRandom::Seed(1);
  // Both ends belong to the range, so 10 to 12 spans 3 values and the draw of 41 gives 10 + 2 =
  // 12.
  EXPECT_EQ(VX_ParticleRandom::IntRange(10, 12), 10u + 41 % 3);
}

TEST(ParticleWorks, StartKillStepAndModify) {
  Particles set({Simple(3, 100)});
  ParticleParam p;
  ParticleParam::Init(&p);
  uint32_t id = 5;
  // The set has one template, so index 1 is the first that does not exist. The id starts at 5 to
  // show that a failed start overwrites it.
  p.templateIndex = 1;
  p.idOut = &id;
  EXPECT_EQ(VX_ParticleManager::Get().StartGroup(&p), 0);
  EXPECT_EQ(id, VX_ParticleSystem::kInvalidId);
  EXPECT_EQ(set.system().ActiveCount(), 0u);

  uint32_t owned = set.Start(0, ParticleParam::kOwned, 0x10);
  uint32_t free = set.Start(0, 0, 0x20);
  EXPECT_NE(owned, free);
  EXPECT_EQ(VX_ParticleManager::Get().KillGroup(free), 0);  // not owned: not found by id
  VX_CParticleWork* w = set.system().FindOwned(owned);
  ASSERT_NE(w, nullptr);
  set.Frames(3);
  EXPECT_EQ(w->age, 0u);  // owned works advance only when stepped
  // One step request is used up by one frame: of the two frames that follow, only the first adds
  // to the age.
  EXPECT_EQ(VX_ParticleManager::Get().StepGroup(owned), 1);
  set.Frames(2);
  EXPECT_EQ(w->age, 1u);

  VX_Vector3 at{5, 6, 7};
  // Pointers left unset mean no change, so a modify touches just the fields it names.
  ParticleModify m;
  m.position = &at;
  // This word goes into the work's flags and shows up there as kHidden; the alpha itself stays at
  // 1.
  uint32_t alphaSet = 0x8;
  m.flagsSet = &alphaSet;
  EXPECT_EQ(VX_ParticleManager::Get().ModifyGroup(owned, &m), 1);
  // The world matrix follows the new position at once, with no frame run in between.
  EXPECT_FLOAT_EQ(w->world.At(3, 1), 6);
  EXPECT_EQ(w->flags & ParticleParam::kHidden, ParticleParam::kHidden);
  EXPECT_EQ(VX_ParticleManager::Get().ModifyGroup(owned, nullptr), 0);
  float half = 0.5f;
  ParticleModify byMask;
  byMask.alpha = &half;
  // Only the free work carries mask 0x20, so the owned one keeps its alpha of 1.
  EXPECT_EQ(VX_ParticleManager::Get().ModifyGroupsByMask(0x20, &byMask), 1);
  EXPECT_FLOAT_EQ(w->alpha, 1.0f);

  VX_ParticleManager::Get().KillGroupsByMask(0x20);
  EXPECT_EQ(VX_ParticleManager::Get().KillGroup(owned), 1);
  // A frame is run before counting, after which both works are gone and their six particles are
  // back in the pool.
  set.Frames(1);
  EXPECT_EQ(set.system().ActiveCount(), 0u);
  EXPECT_EQ(VX_ParticleManager::Get().KillGroup(owned), 0);  // a released id finds nothing
  EXPECT_EQ(set.system().FreeParticleCount(), 5000u);
  // A new work does not get the id just released, so a caller holding the old id cannot reach it
  // by mistake.
  uint32_t next = set.Start(0);
  EXPECT_NE(next, owned);
  EXPECT_NE(next, VX_ParticleSystem::kInvalidId);
}

TEST(ParticleWorks, PoolAndClassLimits) {
  // Each start needs 6 of the 10 particles. The second finds only 4 and must fail whole: the free
  // counts below show that it keeps no particle and no group.
  Particles set({Simple(6, 100)}, 10, 4);
  EXPECT_NE(set.Start(0), VX_ParticleSystem::kInvalidId);
  EXPECT_EQ(set.Start(0), VX_ParticleSystem::kInvalidId);  // only 4 particles left
  EXPECT_EQ(set.system().FreeParticleCount(), 4u);
  EXPECT_EQ(set.system().FreeGroupCount(), 3u);
  EXPECT_EQ(set.system().ActiveCount(), 1u);
  set.system().ReleaseAll();

  Particles classes({Simple(1, 100)});
  classes.Start(0, 0, ParticleParam::kClassLow);
  VX_CParticleWork* oldest = classes.system().FirstActive();
  // One frame apart, so that the first work is clearly older than the rest.
  classes.Frames(1);
  for (int i = 0; i < 7; ++i) classes.Start(0, 0, ParticleParam::kClassLow);
  classes.Start(0, 0, ParticleParam::kClassLow | ParticleParam::kClassModel);
  classes.Frames(1);
  EXPECT_EQ(classes.system().ActiveCount(), 8u);
  // The oldest work has been released by now, so its pointer is only compared and never followed.
  for (VX_CParticleWork* w = classes.system().FirstActive(); w; w = VX_ParticleSystem::Next(w)) EXPECT_NE(w, oldest);
  for (int i = 0; i < 3; ++i) classes.Start(0, 0, ParticleParam::kClassModel);
  classes.system().limitMode = 1;
  // Eight low works and three model works are active, and the model limit of 1 leaves 8 + 1 = 9.
  // If the work with both classes counted as a model work, 7 + 1 = 8 would remain.
  classes.system().limitModel = 1;
  classes.Frames(1);
  EXPECT_EQ(classes.system().ActiveCount(), 9u);  // the low-and-model work counts as low
}

TEST(ParticleGroups, ChildCounts) {
  struct Case {
    uint32_t flags, count;
    uint32_t groups;  // the whole tree
  };
  // Bits 0x80, 0x100 and 0x200 switch on birth, periodic and death children; 0x400, 0x800 and
  // 0x1000 make the same kinds once per particle instead of once per group.
  const Case cases[] = {
      {0x80 | 0x100 | 0x200, 1, 1 + 1 + 3 + 1},       // birth, (10 - 1) / 3 periods, death
      {0x80 | 0x400 | 0x200 | 0x1000, 4, 1 + 4 + 4},  // one birth and one death group per particle
      {0x100 | 0x800, 2, 1 + 2 * 3},                  // periods per particle
  };
  for (const Case& c : cases) {
    std::vector<kit::LtpTemplate> set{Simple(c.count, 10), Simple(1, 5)};
    set[0].flags |= c.flags;
    set[0].childInterval = 3;
    // All three children are named in every case, so the flags alone decide which groups are made.
    // Template 1 has no children, which keeps the tree at two levels.
    set[0].birthChild = set[0].periodicChild = set[0].deathChild = 1;
    Particles p(set);
    Particles::Start(0);
    VX_CParticleWork* w = p.system().FirstActive();
    ASSERT_NE(w, nullptr);
    // Counted without running a frame: the start builds the whole tree, including the groups for
    // later periods and deaths.
    EXPECT_EQ(Particles::Root(w)->CountGroups(), c.groups);
  }
  std::vector<kit::LtpTemplate> zero{Simple(1, 10), Simple(1, 5)};
  // The number of periods is (life - 1) / interval, which has no value for an interval of 0, so
  // that case needs its own answer.
  zero[0].flags |= 0x100;
  zero[0].periodicChild = 1;
  Particles p(zero);
  Particles::Start(0);
  EXPECT_EQ(Particles::Root(p.system().FirstActive())->CountGroups(), 1u);  // interval 0 makes none
  p.system().ReleaseAll();
  Particles shortPool({zero[0], zero[1]}, 100, 1);
  std::vector<kit::LtpTemplate> birth{Simple(1, 10), Simple(1, 5)};
  birth[0].flags |= 0x80;
  birth[0].birthChild = 1;
  // The root takes the only group in the pool. The work still has to start, just without its
  // child.
  Particles few(birth, 100, 1);
  Particles::Start(0);
  EXPECT_EQ(Particles::Root(few.system().FirstActive())->CountGroups(), 1u);  // no group left for the child
}

TEST(ParticleEmission, Shapes) {
  // Being constexpr, it can be read in the lambdas without a capture; a capture would stop them
  // converting to the plain function pointer in Case.
  constexpr float kPi = 3.14159265f;
  struct Case {
    uint32_t flags;
    bool (*check)(const VX_Vector3& p, uint32_t ordinal);
  };
  const Case cases[] = {
      {0x2 | 0x20 | 0x8, [](const VX_Vector3& p, uint32_t) { return std::fabs(p.Length() - 10) < 1e-3f; }},
      {0x2 | 0x40 | 0x8 | 0x80 | 0x40000000,
       [](const VX_Vector3& p, uint32_t k) {
         // Eight particles share the full turn, an eighth each: ordinal 2 stands at a quarter
         // turn, (0, 10, 0).
         float a = k * kPi / 4;
         return std::fabs(p.x - 10 * std::cos(a)) < 1e-3f && std::fabs(p.y - 10 * std::sin(a)) < 1e-3f && p.z == 0;
       }},
      {0x4 | 0x1000,
       [](const VX_Vector3& p, uint32_t) { return p.x >= -1 && p.x <= 1 && p.y >= 0 && p.y <= 4 && p.z >= 2 && p.z <= 3; }},
      {0x4 | 0x2000 | 0x4000, [](const VX_Vector3& p, uint32_t) { return p.y == 4 && p.x >= -1 && p.x <= 1; }},
      {0x4 | 0x2000 | 0x80000 | 0x400,
       [](const VX_Vector3& p, uint32_t) {
         // The outline of a rectangle: at least one of x and y sits on a bound while z stays at
         // the lower bound of 2.
         bool onX = p.x == -1 || p.x == 1, onY = p.y == 0 || p.y == 4;
         return p.z == 2 && (onX || onY);
       }},
  };
  for (const Case& c : cases) {
    kit::LtpTemplate t = Simple(8, 50);
    t.area.flags = c.flags;
    // Radius and box are filled in for every case, so only the flags choose the shape. The box
    // differs on each axis to show up swapped coordinates.
    t.area.radius = 10;
    t.area.min[0] = -1, t.area.min[1] = 0, t.area.min[2] = 2;
    t.area.max[0] = 1, t.area.max[1] = 4, t.area.max[2] = 3;
    Particles set({t});
    Particles::Start(0, 0);
    Particles::Frames(1);
    for (VX_CParticleEdit* p : Particles::Of(Particles::Root(set.system().FirstActive())))
      EXPECT_TRUE(c.check(p->move.position, p->ordinal)) << std::hex << c.flags << " ordinal " << p->ordinal;
  }
}

TEST(ParticleMotion, VelocityAccelerationAndBoundaries) {
  kit::LtpTemplate t = Simple(1, 100);
  t.motion.flags = 0x2;
  t.motion.velMin[0] = t.motion.velMax[0] = 1;
  t.motion.velMin[1] = t.motion.velMax[1] = 2;
  // The acceleration is added before the move: the speed of 2 becomes 1 and then 0, so y ends at 1
  // and not at 3.
  t.motion.accelMin[1] = t.motion.accelMax[1] = -1;
  kit::LtpTemplate bounce = t;
  bounce.motion.accelMin[1] = bounce.motion.accelMax[1] = 0;
  bounce.motion.velMin[1] = bounce.motion.velMax[1] = 4;
  bounce.area.flags = 0x100000 | 0x10000000;
  bounce.area.max[1] = 5;
  // At 4 units a frame the second move goes from 4 to 8, past the wall at 5. The particle is set
  // to 5 and its speed becomes -4 x 0.5 = -2.
  bounce.area.restitution = 0.5f;
  kit::LtpTemplate falling = bounce;
  falling.motion.velMin[1] = falling.motion.velMax[1] = -4;
  kit::LtpTemplate ending = bounce;
  // The wall is the same, but this bit in place of 0x10000000 ends the particle there instead of
  // bouncing it.
  ending.area.flags = 0x100000 | 0x8000000;
  Particles set({t, bounce, falling, ending});
  for (uint32_t i = 0; i < 4; ++i) Particles::Start(i, 0);
  Particles::Frames(3);  // a start frame and two moving frames
  // Collected in the order of the active list, which is the order of starting. With the last work
  // gone, the entries are the plain, bouncing and falling ones.
  std::vector<VX_CParticleEdit*> p;
  for (VX_CParticleWork* w = set.system().FirstActive(); w; w = VX_ParticleSystem::Next(w))
    p.push_back(Particles::Of(Particles::Root(w))[0]);
  ASSERT_EQ(p.size(), 3u);  // the one that ended at the wall is gone
  EXPECT_FLOAT_EQ(p[0]->move.position.x, 2);
  EXPECT_FLOAT_EQ(p[0]->move.position.y, 1);  // velocity 1 then 0
  EXPECT_FLOAT_EQ(p[1]->move.position.y, 5);  // set on the wall
  EXPECT_FLOAT_EQ(p[1]->move.velocity.y, -2);
  EXPECT_FLOAT_EQ(p[2]->move.velocity.y, -4);  // downward speed is left alone
}

TEST(ParticleAppearance, ColourSizeAndTrackCycles) {
  kit::LtpTemplate t = Simple(1, 10);
  t.appearance.colourStart = 0xFF000000;
  t.appearance.colourMiddle = 0xFF0000FF;
  t.appearance.colourEnd = 0xFF00FF00;
  t.appearance.colourSplit = 0;
  t.appearance.flagsA = 0x800;
  t.appearance.endSize[0] = t.appearance.endSize[2] = 36;
  t.appearance.endSize[1] = t.appearance.endSize[3] = 6;
  t.appearance.startSize[0] = t.appearance.startSize[2] = 16;
  t.appearance.startSize[1] = t.appearance.startSize[3] = 16;
  t.appearance.trackIndex = 0;
  // The frame reads as hold, x, y, width and height. On the 64-unit page its left edge is 32 / 64
  // = 0.5 and its bottom edge 16 / 64 = 0.25.
  Particles set({t}, 5000, 1024, {{{0, 32, 0, 32, 16}}});
  Particles::Start(0, 0);
  Particles::Frames(1);  // the start frame already draws the track's first frame, in page units
  VX_CParticleEdit* p = Particles::Of(Particles::Root(set.system().FirstActive()))[0];
  EXPECT_FLOAT_EQ(p->draw.uv[0][0], 0.5f);
  EXPECT_FLOAT_EQ(p->draw.uv[3][1], 0.25f);
  Particles::Frames(1);  // one appearance step of ten
  EXPECT_EQ(p->anime.secondHalf, 1u);  // a split of 0 goes straight to the second half
  EXPECT_EQ(p->anime.colourPair[0], 0xFF0000FFu);
  EXPECT_FLOAT_EQ(p->anime.colourFactor, 0.1f);
  // A tenth of the way from start to end size: 16 + 20 x 0.1 = 18 across and 16 - 10 x 0.1 = 15
  // down.
  EXPECT_FLOAT_EQ(p->anime.size.x, 18);
  EXPECT_FLOAT_EQ(p->anime.size.y, 15);
  EXPECT_FLOAT_EQ(p->anime.texRect[0], 0.5f);
  EXPECT_FLOAT_EQ(p->anime.texRect[3], 0.25f);
  EXPECT_EQ(p->draw.colour, 0xFF0019E5u);  // blue 255 x 0.9, green 255 x 0.1, truncated
  Particles::Frames(5);
  EXPECT_EQ(p->anime.frameIndex, 0u);  // one frame of hold 0 shows on every update
}

TEST(ParticleDraw, MirroringCullingAndHiding) {
  kit::LtpTemplate t = Simple(1, 100);
  Particles set({t});
  // Walls 10 units out on both sides in x and y, so the origin is inside and x = 100 is not. They
  // are static because the source below captures nothing and returns their address.
  static const VX_Plane planes[4] = {{1, 0, 0, -10}, {-1, 0, 0, -10}, {0, 1, 0, -10}, {0, -1, 0, -10}};
  set.system().SetCameraSource([](uint32_t, VX_Matrix*, const VX_Plane** out) {
    *out = planes;
    return 1;
  });
  Particles::Start(0, ParticleParam::kMirrorX | ParticleParam::kMirrorX2 | ParticleParam::kMirrorY);
  Particles::Start(0, 0, 0, {100, 0, 0});
  Particles::Start(0, ParticleParam::kHidden);
  Particles::Frames(2);
  VX_CParticleWork* w = set.system().FirstActive();
  VX_CParticleEdit* mirrored = Particles::Of(Particles::Root(w))[0];
  EXPECT_GT(mirrored->draw.corner[1][0], 0);  // both x mirrors cancel
  EXPECT_LT(mirrored->draw.corner[1][1], 0);  // y mirrored
  EXPECT_EQ(Particles::Root(w)->GetDrawnCount(), 1u);
  w = VX_ParticleSystem::Next(w);
  EXPECT_EQ(Particles::Root(w)->GetDrawnCount(), 0u);  // outside a side plane
  EXPECT_EQ(Particles::Of(Particles::Root(w))[0]->culled, 1u);
  w = VX_ParticleSystem::Next(w);
  EXPECT_EQ(Particles::Root(w)->GetDrawnCount(), 0u);
  EXPECT_EQ(w->age, 2u);  // hidden works still advance
  EXPECT_EQ(set.system().GetScenesUsed(), 1u);  // equal layers: one batch serves back and front
  // Only the mirrored particle joins the batch; the culled one and the hidden one add nothing.
  EXPECT_EQ(set.system().GetScene(0)->particleCount, 1u);
}

TEST(ParticleBatches, SortedFarToNearAndEmitted) {
  kit::LtpTemplate sorted = Simple(40, 100);
  sorted.area.flags = 0x4 | 0x1000;
  // A spread in depth gives the sort something to order.
  sorted.area.min[2] = 1, sorted.area.max[2] = 50;
  sorted.appearance.flagsA = 0x8;
  kit::LtpTemplate plain = sorted;
  plain.appearance.flagsA = 0;
  kit::LtpTemplate invisible = Simple(3, 100);
  // The top byte is the alpha, so these particles are fully transparent from the start.
  invisible.appearance.colourStart = invisible.appearance.colourMiddle = 0x00FFFFFF;
  Particles set({sorted, plain, invisible});
  Particles::Start(0, 0);
  Particles::Start(1, 0);
  Particles::Start(2, 0);
  Particles::Frames(2);
  VX_ParticleSystem& s = set.system();
  // The unsorted and invisible works share a key; the invisible particles join no batch.
  EXPECT_EQ(s.GetScenesUsed(), 2u);
  const VX_CParticleScene* back = s.GetScene(0);
  ASSERT_EQ(back->sortLength, 40u);
  // Sorting is part of the batch key, which is why the sorted and the unsorted work cannot share a
  // batch.
  EXPECT_EQ(back->key.switchB, 1u);
  for (uint32_t i = 1; i < back->sortLength; ++i)
    EXPECT_GE(s.GetBatchParticle(back, i - 1)->draw.position.z, s.GetBatchParticle(back, i)->draw.position.z);
  EXPECT_EQ(s.GetScene(1)->particleCount, 40u);
  VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
  std::vector<uint32_t> emitted;
  uint32_t offset = 0;
  while (buffer->HasNext()) {
    buffer->Next(&offset);
    const VX_RenderCommand* c = nullptr;
    buffer->GetCommand(offset, &c);
    EXPECT_EQ(c->opcode, 0x100Cu);
    uint32_t index;
    // The payload begins with the index of the batch to draw. It is copied out because the payload
    // is raw bytes and not a typed object.
    std::memcpy(&index, c->Payload(), 4);
    emitted.push_back(index);
  }
  EXPECT_EQ(emitted, (std::vector<uint32_t>{0, 1}));

  s.updateSwitch = 0;
  // Taken by value, since the next frame fills the batches again and the pointer then reads the
  // new contents.
  VX_Vector3 before = s.GetBatchParticle(back, 0)->move.position;
  Particles::Frames(1);
  EXPECT_FLOAT_EQ(s.GetBatchParticle(back, 0)->move.position.z, before.z);
  EXPECT_EQ(s.GetScene(0)->particleCount, 40u);  // frozen particles are still drawn
}

TEST(ParticlePlay, ScalesBattleUnitsAndFillsLayers) {
  Particles set({Simple(1, 100), Simple(1, 100)});
  kit::Bytes names = kit::WriteLtpNames({"spark", "smoke"});
  VX_ParticleManager::Get().GetStore()->LoadNames(names.data(), names.size(), 64);
  // The zoom multiplies battle units, and 1000 of them make one world unit: 1000 x 1.5 / 1000 =
  // 1.5 and 2000 gives 3. The depth of 7 passes through unscaled.
  SetParticleZoomSource([] { return 1.5f; });
  ParticleParam base;
  ParticleParam::Init(&base);
  base.layerBack = 4;
  // The call returns 0 although a work was started, so the test looks for the work in the active
  // list.
  EXPECT_EQ(PlayParticleByName("smoke", 1000, 2000, 7, 1, 0, &base), 0);
  VX_CParticleWork* w = set.system().FirstActive();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->templateIndex, 1u);
  EXPECT_FLOAT_EQ(w->position.x, 1.5f);
  EXPECT_FLOAT_EQ(w->position.y, 3.0f);
  EXPECT_FLOAT_EQ(w->position.z, 7.0f);
  EXPECT_EQ(w->flags & ParticleParam::kMirrorX, ParticleParam::kMirrorX);
  EXPECT_EQ(w->layerBack, 4u);
  // The base sets only the back layer, which is kept; the front layer it leaves unset is filled in
  // with 27.
  EXPECT_EQ(w->layerFront, 27u);
  EXPECT_EQ(w->mask & 3, 3u);
  // The caller's base is not changed by the call, so it can be used again for another start.
  EXPECT_EQ(base.position.x, 0.0f);
  EXPECT_EQ(GetParticleIndexByName("fire"), 0xFFFFFFFFu);
  ParticleParam p;
  ParticleParam::Init(&p);
  p.position = {1000, 500, 0};
  p.templateIndex = 9;
  EXPECT_EQ(PlayParticleScaled(&p), 0);
  EXPECT_EQ(p.position.x, 1000.0f);  // put back even when the start fails
  // The zoom source is global and the fixture does not reset it, so it has to be cleared here.
  SetParticleZoomSource(nullptr);

  // An event's settings can name templates: unknown names give 0xFFFF.
  kit::EvtFile f;
  f.tables[2] = {"smoke", "fire"};
  f.commands = {kit::Evt(26), kit::Evt(39, {0, 1, 1, 0}), kit::Evt(39, {0, 0, 0, 1}), kit::Evt(39, {0, 9, 0, 0}),
                kit::Evt(1)};
  kit::Bytes bytes = kit::WriteEvt(f);
  KS_CEvent event;
  ASSERT_EQ(event.Load(bytes.data(), bytes.size()), 1);
  KS_CEventInstance instance;
  instance.SetEvent(&event);
  // Starting from 5 tells a cell that was never written from one that was given an index or
  // 0xFFFF.
  uint16_t cells[4] = {5, 5, 5, 5};
  KS_EventTarget target;
  target.entries[0].cells = cells;
  target.entries[0].cellCount = 4;
  // The start itself runs the settings, so the cells can be read with no update. The names are
  // looked up in the store loaded above, where smoke is template 1 and fire is missing.
  instance.Start(&target);
  EXPECT_EQ(cells[3], 1u);
  EXPECT_EQ(cells[0], 0xFFFFu);
  EXPECT_EQ(cells[1], 5u);  // past the table: not written
}

// Puts bytes into a preloaded-file slot, as the preload task would.
void PutSlot(uint32_t slot, const kit::Bytes& bytes) {
  GAME_CFileSlotTable* slots = GAME_GetFileSlotTable();
  // Store makes the buffer that the copy then fills, so it comes first. A failed ASSERT leaves
  // only this helper, not the test that called it.
  ASSERT_EQ(slots->Store(slot, uint32_t(bytes.size())), 1);
  std::copy(bytes.begin(), bytes.end(), slots->GetBuffer(slot));
}

TEST(ParticleLoading, ReloadFindsTemplatesByNameAgain) {
  kit::Bytes pack = kit::WritePac({{"templates", kit::WriteLtpTemplates({Simple(), Simple()})},
                                   {"tracks", kit::WriteLtpTracks({})},
                                   {"names", kit::WriteLtpNames({"spark", "smoke"})}});
  kit::Bytes images = kit::WritePac({});
  PutSlot(kParticleTemplateSlot, pack);
  PutSlot(kParticleImageSlot, images);
  ASSERT_EQ(LoadParticleSystem(nullptr), 1);
  EXPECT_EQ(GetParticleIndexByName("smoke"), 1u);
  EXPECT_EQ(GAME_GetFileSlotTable()->GetBuffer(kParticleImageSlot), nullptr);  // the images live on the device

  UnloadParticleData();
  EXPECT_EQ(GetParticleIndexByName("smoke"), 0xFFFFFFFFu);
  // Loading has emptied the image slot, so the slots are filled again before the reload reads
  // them.
  PutSlot(kParticleTemplateSlot, pack);
  PutSlot(kParticleImageSlot, images);
  ASSERT_EQ(ReloadParticleData(), 1);
  EXPECT_EQ(VX_ParticleManager::Get().state, 1u);
  EXPECT_EQ(GetParticleIndexByName("smoke"), 1u);
  // No fixture cleans up in this test, so the loaded data is dropped by hand.
  UnloadParticleData();
}

}  // namespace
