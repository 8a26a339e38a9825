// A UI object's 3-D model: attached from the loaded models and motions by name, posed at
// the object's frame and drawn at its place, with the event timelines of its nodes
// starting their particles at the nodes on their own frames only; and released with it.
#include <cmath>
#include <memory>
#include <vector>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/event.h"
#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_system.h"
#include "engine/core/handle_pool.h"
#include "game/stage/stage_events.h"
#include "game/ui/etc_camera_space.h"
#include "game/ui/test/etc_fixture.h"
#include "tools/kit/evt.h"
#include "tools/kit/ltp.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace {

struct Spawn {
  uint32_t templateIndex;
  VX_Vector3 position;
  uint32_t layer;
};

class EtcModel : public EtcTest {
 protected:
  void SetUp() override {
    EtcTest::SetUp();
    VX_ModelTable::Get().Create(4);
    VX_ModelObjTable::Get().Create(4);
    VX_MotionFileTable::Get().Create(4);
    VX_MotionTable::Get().Create(4);
    VX_EventTable::Get().Create(4);
    VX_MatrixPool::Get().Init(64);
    particleFile_ = kit::WriteLtpTemplates({kit::LtpTemplate(), kit::LtpTemplate()});
    particleTracks_ = kit::WriteLtpTracks({});
    auto store = std::make_unique<VX_CParticleBaseDataEdit>();
    ASSERT_EQ(store->LoadTemplates(particleFile_.data(), particleFile_.size(), particleTracks_.data(),
                                   particleTracks_.size()),
              1);
    VX_ParticleManager::Get().SetStore(std::move(store));
    VX_ParticleManager::Get().state = 1;
    VX_ParticleSystem::Get().CreatePools(100, 100, 16, 4);
    VX_ParticleSystem::Get().limitMode = 2;
  }
  void TearDown() override {
    manager->ReleaseAllObjects();
    VX_ParticleSystem::Get().ReleaseAll();
    VX_ParticleManager::Get().state = 0;
    VX_ParticleManager::Get().SetStore(nullptr);
    BATTLE_CCamera::GetInstance()->viewFlags = 0;
    GAME_GetHandleListManager()->ClearNames();
    VX_ModelObjTable::Get().Clear();
    VX_ModelTable::Get().Clear();
    VX_MotionFileTable::Get().Clear();
    VX_MotionTable::Get().Clear();
    VX_EventTable::Get().Clear();
    EtcTest::TearDown();
  }

  template <typename Table, typename Factory>
  static uint32_t Put(Table& table, Factory* factory) {
    uint32_t index = 0;
    EXPECT_EQ(table.Add(factory, &index), 1);
    return index;
  }

  // Loads the model as "sample" and the motion as "bend" and fills a handle pool of n
  // slots with pooled instances whose node instances run events.
  void LoadModel(const kit::MuaFile& model, const kit::MmotFile& motion, uint32_t slots = 1) {
    files_.push_back(kit::WriteMua(model));
    VX_CModelFactory_MUA models;
    modelIndex = Put(VX_ModelTable::Get(), &models);
    ASSERT_EQ(Model()->Load(files_.back().data(), files_.back().size()), 1);
    files_.push_back(kit::WriteMmot(motion));
    VX_CMotionFileFactory_MMOT motions;
    motionIndex = Put(VX_MotionFileTable::Get(), &motions);
    ASSERT_EQ(VX_MotionFileTable::Get().Get(motionIndex)->Load(files_.back().data(), files_.back().size()), 1);
    struct InstanceFactory : VX_Factory<VX_CModelInstance> {
      VX_CModelInstance* Create() override { return new KS_CModelObjInstance; }
    } instances;
    KS_CEventInstanceFactory events;
    GAME_HandleListManager* handles = GAME_GetHandleListManager();
    handles->GetPool()->Init(slots);
    for (uint32_t slot = 0; slot < slots; ++slot) {
      const uint32_t index = Put(VX_ModelObjTable::Get(), &instances);
      VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(index);
      instance->AllocNodeInsts(2);
      for (uint32_t n = 0; n < 2; ++n) instance->GetNodeInst(n)->CreateScriptInstance(&events);
      handles->GetPool()->Set(slot, &index);
    }
    handles->GetModelNames()->InsertName("sample", modelIndex);
    handles->GetModelNames()->Rehash();
    handles->GetEffectNames()->InsertName("bend", motionIndex);
    handles->GetEffectNames()->Rehash();
  }

  // Gives the motion file the bone motion its loader makes: node 0 follows bone 0.
  void BindBoneMotion(uint32_t frames) {
    VX_CBoneMotionFactory factory;
    const uint32_t index = Put(VX_MotionTable::Get(), &factory);
    auto* bones = dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(index));
    bones->AllocNodes(1);
    VX_CMotionOffsetNode* node = bones->GetNode(0);
    node->Setup(frames, VX_CMotionOffsetNode::kMotionFileSource, 0);
    for (uint32_t k = 0; k < frames; ++k) *node->GetBinding(k) = {k, motionIndex, 0, 0};
    VX_CMotionFile* file = VX_MotionFileTable::Get().Get(motionIndex);
    file->AllocBindings(1);
    *file->GetBinding(0) = index;
  }

  // Loads the event file, binds its particle names to templates 0, 1, ... and puts it in
  // the model's event slot 0.
  void BindEvent(const kit::EvtFile& file) {
    files_.push_back(kit::WriteEvt(file));
    KS_CEventFactory factory;
    const uint32_t index = Put(VX_EventTable::Get(), &factory);
    auto* event = dynamic_cast<KS_CEvent*>(VX_EventTable::Get().Get(index));
    ASSERT_EQ(event->Load(files_.back().data(), files_.back().size()), 1);
    const uint32_t counts[VX_CModelScript::kTables] = {0, 0, uint32_t(file.tables[2].size()), 0, 0};
    event->AllocBindings(counts);
    for (uint32_t i = 0; i < counts[2]; ++i) *event->GetBinding(kEventParticles, i) = i;
    Model()->BindItem(0, &index);
  }

  VX_CModel* Model() const { return VX_ModelTable::Get().Get(modelIndex); }

  // A frame with a fresh matrix pool; answers the particles started while drawing it.
  std::vector<Spawn> SpawnFrame(std::vector<RecordedCommand>* drawn = nullptr) {
    VX_MatrixPool::Get().Clear();
    std::vector<RecordedCommand> commands = Frame();
    if (drawn) *drawn = commands;
    return Spawned();
  }
  static std::vector<Spawn> Spawned() {
    std::vector<Spawn> out;
    for (VX_ListNode* n = VX_ParticleSystem::Get().FirstActive(); n; n = n->next) {
      const auto* w = static_cast<VX_CParticleWork*>(n);
      out.push_back({w->templateIndex, w->position, w->layerFront});
    }
    VX_ParticleSystem::Get().ReleaseAll();
    return out;
  }

  uint32_t modelIndex = 0, motionIndex = 0;

 private:
  std::vector<kit::Bytes> files_;
  kit::Bytes particleFile_, particleTracks_;
};

// A root bone moved along x by the motion, one unit a frame, and a tip below it whose
// offset is (2, 0, 0); the skeleton runs event slot 0.
kit::MuaFile TwoBones() {
  kit::MuaFile f;
  f.items = {"sparks"};
  kit::MuaSkeleton skeleton;
  skeleton.nodes.resize(2);
  skeleton.nodes[0].name = "root";
  skeleton.nodes[0].firstChild = 1;
  skeleton.nodes[1].name = "tip";
  skeleton.nodes[1].parent = 0;
  skeleton.nodes[1].floats[0] = 2.0f;
  skeleton.word2 = 0;
  f.skeletons = {skeleton};
  return f;
}

kit::MmotFile Slide() {
  kit::MmotFile f;
  kit::MmotBone bone;
  bone.frameCount = 31;
  bone.channels[0] = {{{0, 0, 0, 0}, 0}, {{30, 0, 0, 0}, 30}};
  bone.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, 0, 1}, 30}};
  bone.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 30}};
  f.bones = {bone};
  return f;
}

// Frame 5: "spark" at the tip. Frame 8: "smoke" at bone 9 (past the bones: the root), a
// second kind of attachment that starts nothing, and "spark" at the tip again.
kit::EvtFile Sparks() {
  kit::EvtFile f;
  f.tables[2] = {"spark", "smoke"};
  f.commands = {kit::Evt(3, {5}), kit::Evt(7, {0, 1}),    kit::Evt(3, {8}),
                kit::Evt(7, {1, 9}), kit::Evt(8, {0, 0, 0}), kit::Evt(7, {0, 1})};
  return f;
}

TEST_F(EtcModel, AnAttachedModelIsPosedAndDrawnAtTheObjectAndLeavesWithIt) {
  LoadModel(kit::SampleMua(), kit::SampleMmot());
  Load({{{"Model",
          {Ui("AttachModel", {0, 1}), Ui("SetPosition", {300, 200, 0}), Ui("SetMirror", {1}),
           Ui("SetRotationZ", {90, 0}), Ui("Wait", {9})}},
         {"Missing", {Ui("AttachModel", {2, 1}), Ui("Wait", {9})}},
         {"NoMotion", {Ui("AttachModel", {0, 2}), Ui("Wait", {9})}}},
        {"sample.mua", "bend.mmot", "other.mua"}});
  GAME_CETCObjParam* object = Create("Model");
  BATTLE_CCamera::GetInstance()->viewFlags = 0x2;
  std::vector<RecordedCommand> frame;
  SpawnFrame(&frame);
  ASSERT_EQ(frame.size(), 1u);
  ASSERT_EQ(frame[0].opcode, uint32_t(kCmdModel));
  const VX_ModelPayload& drawn = frame[0].As<VX_ModelPayload>();
  EXPECT_EQ(drawn.modelId, modelIndex);
  EXPECT_EQ(drawn.instanceId, *GAME_GetHandleListManager()->GetPool()->Get(0));
  EXPECT_FLOAT_EQ(drawn.translation[0], 300.0f);
  EXPECT_FLOAT_EQ(drawn.translation[1], 200.0f);
  EXPECT_FLOAT_EQ(drawn.rotation[2], 90.0f * etc::kRadiansPerDegree) << "degrees become radians";
  EXPECT_EQ(drawn.frame, object->frameCount);
  EXPECT_EQ(drawn.placement, 0x30001020u);
  EXPECT_EQ(drawn.colors[0], 0xFFFFFFFFu);
  EXPECT_EQ(drawn.layer, 12u);
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  EXPECT_EQ(pool->Alloc(), -1) << "the object holds the only slot";

  // A model or motion that is not loaded takes no slot; releasing the object frees its slot.
  GAME_CETCObjParam* missing = Create("Missing");
  GAME_CETCObjParam* noMotion = Create("NoMotion");
  SpawnFrame();
  EXPECT_EQ(missing->flags & GAME_CETCObjParam::kModel, 0u);
  EXPECT_EQ(noMotion->flags & GAME_CETCObjParam::kModel, 0u);
  manager->ReleaseAllObjects();
  EXPECT_EQ(pool->Alloc(), 0);
}

TEST_F(EtcModel, ASecondModelGivesTheFirstOnesSlotBack) {
  LoadModel(kit::SampleMua(), kit::SampleMmot(), 2);
  Load({{{"Model", {Ui("AttachModel", {0, 1}), Ui("AttachModel", {0, 1}), Ui("Wait", {9})}}},
        {"sample.mua", "bend.mmot"}});
  GAME_CETCObjParam* object = Create("Model");
  SpawnFrame();
  EXPECT_EQ(object->modelHandle, 1u);
  GAME_CHandlePool* pool = GAME_GetHandleListManager()->GetPool();
  EXPECT_EQ(pool->Alloc(), 0) << "the first slot is free again";
  object->DetachModel();
  EXPECT_EQ(object->flags & GAME_CETCObjParam::kModel, 0u);
  EXPECT_EQ(pool->Alloc(), 1);
}

TEST_F(EtcModel, NodeEventsStartTheirParticlesAtTheirNodesOnTheirFramesOnly) {
  LoadModel(TwoBones(), Slide(), 2);
  BindBoneMotion(31);
  BindEvent(Sparks());
  // The second object attaches on its frame 6 and is first posed at frame 7: the events
  // of frame 5 are past and never start.
  Load({{{"Model",
          {Ui("AttachModel", {0, 1}), Ui("SetPosition", {300, 200, 0}), Ui("SetMirror", {1}),
           Ui("SetScale", {2000, 2000}), Ui("Wait", {40})}},
         {"Late", {Ui("Wait", {6}), Ui("AttachModel", {0, 1}), Ui("SetPosition", {100, 50, 0}), Ui("Wait", {40})}}},
        {"sample.mua", "bend.mmot"}});
  GAME_CETCObjParam* object = Create("Model");
  object->renderLayer = 20;
  GAME_CETCObjParam* late = Create("Late");
  // Model space x = frame (+ 2 at the tip), mirrored and doubled at (300, 200).
  auto at = [](float screenX, float screenY) { return etc::ScreenToBattle(screenX, screenY); };
  for (uint32_t frame = 1; frame <= 10; ++frame) {
    const std::vector<Spawn> spawned = SpawnFrame();
    ASSERT_EQ(object->frameCount, frame);
    const float f = float(frame);
    std::vector<Spawn> expected;
    if (frame == 5) expected = {{0, at(300 - 2 * (f + 2), 200), 20}};
    if (frame == 8)
      expected = {{1, at(300 - 2 * f, 200), 20}, {0, at(300 - 2 * (f + 2), 200), 20},
                  {1, at(100 + f, 50), 12}, {0, at(100 + f + 2, 50), 12}};
    ASSERT_EQ(spawned.size(), expected.size()) << "frame " << frame;
    for (const Spawn& e : expected) {
      bool found = false;
      for (const Spawn& s : spawned)
        found |= s.templateIndex == e.templateIndex && s.layer == e.layer &&
                 std::abs(s.position.x - e.position.x) < 1e-3f && std::abs(s.position.y - e.position.y) < 1e-3f;
      EXPECT_TRUE(found) << "frame " << frame << ": template " << e.templateIndex << " at " << e.position.x << ", "
                         << e.position.y;
    }
    if (frame == 8) {
      // Drawn again in the same frame: the frame's events have started already.
      VX_MatrixPool::Get().Clear();
      object->DrawSprite();
      EXPECT_TRUE(Spawned().empty());
    }
  }
  EXPECT_EQ(late->flags & GAME_CETCObjParam::kModel, GAME_CETCObjParam::kModel);
}

}  // namespace
