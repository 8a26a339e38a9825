// Stage model loading: what a stage pack binds by name, which entries each stage reads,
// the baked camera keys, the mesh marks, and packs that cannot give a model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Scene/Battle/battle_camera.h"
#include "engine/asset/model_tables.h"
#include "engine/platform/sound_bank.h"
#include "game/framework/sound_routing.h"
#include "game/stage/bg_factory.h"
#include "game/stage/bg_stages.h"
#include "game/stage/mesh_marks.h"
#include "game/stage/stage_events.h"
#include "game/stage/test/stage_fixture.h"
#include "tools/kit/evt.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;

class StageLoad : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    effects.templates.push_back("spark");
    sample = kit::WriteStageModelPack(kit::SampleStage());
    images = kit::WriteStageTexturePack(kit::SampleStageImages());
  }
  VX_CModelInstance* Instance(BG_CBase* stage) { return VX_ModelObjTable::Get().Get(stage->modelInstanceHandle); }
  VX_CModel* Model(BG_CBase* stage) { return VX_ModelTable::Get().Get(stage->modelHandle); }
  KS_CEventInstance* Runner(BG_CBase* stage, uint32_t node) {
    return dynamic_cast<KS_CEventInstance*>(Instance(stage)->GetNodeInst(node)->script.get());
  }
  template <typename T>
  T* Motion(int32_t handle) {
    return handle < 0 ? nullptr : dynamic_cast<T*>(VX_MotionTable::Get().Get(uint32_t(handle)));
  }
  bool RoutingValid(uint32_t entry) {
    uint32_t handle = 0;
    return GetSoundRoutingEntry(GetSoundRouting(), &handle, entry) != 0;
  }

  kit::Bytes sample, images;
};

TEST_F(StageLoad, TheSampleStageBindsEventsTexturesAndMotionsByName) {
  BG_CIndividualFactory factory(0);
  BG_CBase* stage = Load(&factory, &sample, &images);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(stage->frameCount, 0u);
  VX_CModel* model = Model(stage);
  VX_CModelInstance* instance = Instance(stage);
  ASSERT_TRUE(model && instance);
  EXPECT_EQ(instance->GetModel(), model);
  EXPECT_EQ(instance->GetMeshInst(2) != nullptr && !instance->GetMeshInst(3), true);
  ASSERT_NE(instance->GetNodeInst(1), nullptr);
  EXPECT_EQ(instance->GetNodeInst(2), nullptr);

  // Textures by entry name; the model's references and the event's table 0 name them.
  const uint32_t floorList = *model->GetTextureBinding(0), wallList = *model->GetTextureBinding(1);
  EXPECT_NE(floorList, wallList);
  ASSERT_NE(VX_TextureListTable::Get()->Get(floorList), nullptr);
  EXPECT_EQ(VX_TextureListTable::Get()->Get(floorList)->GetTexture(0)->GetWidth(), 64u);

  // The lamp's node runs the event named by the model's event reference 0; the scenery
  // names no event slot and gets no event instance.
  const uint32_t eventHandle = *model->GetItemBinding(0);
  auto* event = dynamic_cast<KS_CEvent*>(VX_EventTable::Get().Get(eventHandle));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(instance->GetNodeInst(0)->script, nullptr);
  ASSERT_NE(Runner(stage, 1), nullptr);
  EXPECT_EQ(Runner(stage, 1)->GetEvent(), event);
  EXPECT_EQ(*KS_EventBinding(event, kEventTextures, 0), floorList);
  EXPECT_EQ(*KS_EventBinding(event, kEventParticles, 0), 7u) << "\"spark\" is template 7";
  EXPECT_EQ(*KS_EventBinding(event, kEventBones, 0), 1u) << "\"lamp_top\" is bone 1 of the named-bone node";
  EXPECT_EQ(*KS_EventBinding(event, kEventSounds, 0), kNone) << "sounds play by name";
  // The event's settings block made the floor wood.
  EXPECT_EQ(stage->record->zones[0].material, kFloorWood);
  EXPECT_EQ(stage->record->zones[0].rightEdge, 2000);

  // Node motions from the model's keys: the lamp (120 frames) has one, the scenery none.
  EXPECT_EQ(instance->GetNodeInst(0)->first, -1);
  auto* lamp = Motion<VX_CBoneMotion>(instance->GetNodeInst(1)->first);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(instance->GetNodeInst(1)->second, instance->GetNodeInst(1)->first);
  ASSERT_EQ(lamp->GetNodeCount(), 2u);
  const VX_MotionBinding* b = lamp->GetNode(1)->GetBinding(0);
  EXPECT_EQ(lamp->GetNode(1)->kind, VX_CMotionOffsetNode::kModelSource);
  EXPECT_EQ(lamp->GetNode(1)->frameCount, 120u);
  EXPECT_EQ(b->source, stage->modelHandle);
  EXPECT_EQ(b->skeleton, 1u);
  EXPECT_EQ(b->node, 1u);

  // Material motions: the floor's two colour keys, channel 0 in the top byte.
  auto* floorColours = Motion<VX_CMaterialMotion>(instance->GetMaterialInst(0)->first);
  ASSERT_NE(floorColours, nullptr);
  EXPECT_EQ(floorColours->Get(0)->b, 0xFFFFFFFFu);
  EXPECT_EQ(floorColours->Get(1)->b, 0xFFFFE5CCu);
  EXPECT_EQ(instance->GetMaterialInst(1)->first, -1);

  // The motion file: a bone motion of its bones and its colour track bound to the wall's
  // material through a mesh track named "WALL" (the mesh is "Wall").
  const uint32_t fileHandle = *KS_EventBinding(event, kEventMotionFiles, 0);
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(fileHandle);
  ASSERT_NE(file, nullptr);
  auto* fileBones = dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*file->GetBinding(0)));
  ASSERT_NE(fileBones, nullptr);
  EXPECT_EQ(fileBones->GetNodeCount(), 2u);
  EXPECT_EQ(fileBones->GetNode(1)->kind, VX_CMotionOffsetNode::kMotionFileSource);
  EXPECT_EQ(fileBones->GetNode(1)->GetBinding(0)->source, fileHandle);
  EXPECT_EQ(fileBones->GetNode(1)->GetBinding(0)->node, 1u);
  const uint32_t glow = *file->GetNodeMap(kMapMaterialMotion, 0);
  ASSERT_NE(glow, kNone);
  EXPECT_EQ(static_cast<VX_CMaterialMotion*>(VX_MotionTable::Get().Get(glow))->Get(1)->b, 0xFFCCCCFFu);
  EXPECT_EQ(*file->GetNodeMap(kMapBoundFileMaterial, 1), 0u);
  EXPECT_EQ(*file->GetNodeMap(kMapBoundFileMaterial, 0), kNone);

  // The ambient bank of the main stage.
  EXPECT_TRUE(RoutingValid(9));
  EXPECT_NE(stage->cameraMotionHandle, kNone);
}

TEST_F(StageLoad, CameraKeysAreBakedFrameByFrameAndTheLastFileWins) {
  kit::StageModelPack pack = kit::SampleStage();
  kit::MmotFile second;
  kit::MmotBone bone;
  bone.frameCount = 4;
  bone.matrix[12] = 5;  // the track's own matrix: a translation by 5 on x
  bone.channels[0] = {{{0, 0, 0, 0}, 0}, {{30, 0, 0, 0}, 3}};
  bone.channels[2] = {{{0, 0, 0, 1}, 0}, {{0, 0, 0, 1}, 3}};
  bone.channels[3] = {{{1, 1, 1, 0}, 0}, {{1, 1, 1, 0}, 3}};
  second.bones = {bone};
  pack.cameras.push_back({"second", kit::WriteMmot(second)});
  const kit::Bytes bytes = kit::WriteStageModelPack(pack);
  BG_CBase* stage = LoadStage(0, &bytes);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(stage->cameraMotionHandle, VX_MotionFileTable::Get().Count() - 1) << "the second camera file";
  VX_CMotionFile* file = VX_MotionFileTable::Get().Get(stage->cameraMotionHandle);
  auto* motion = dynamic_cast<VX_CBoneMotion*>(VX_MotionTable::Get().Get(*file->GetBinding(0)));
  ASSERT_NE(motion, nullptr);
  VX_CMotionOffsetNode* track = motion->GetNode(0);
  EXPECT_EQ(track->kind, VX_CMotionOffsetNode::kBaked);
  ASSERT_EQ(track->GetKeyCount(), 4u);
  for (uint32_t f = 0; f < 4; ++f) {
    EXPECT_EQ(track->GetKey(f)->word, f);
    EXPECT_FLOAT_EQ(track->GetKey(f)->matrix.At(3, 0), 10.0f * float(f)) << f;
  }
  EXPECT_FLOAT_EQ(track->base.At(3, 0), 5.0f);
}

TEST_F(StageLoad, OnlyTheModelGivesAStaticStage) {
  kit::StageModelPack pack;
  pack.model = kit::SampleStage().model;
  const kit::Bytes bytes = kit::WriteStageModelPack(pack);
  BG_CBase* stage = LoadStage(0, &bytes);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(stage->cameraMotionHandle, kNone);
  EXPECT_EQ(VX_EventTable::Get().Count(), 0u);
  EXPECT_EQ(VX_MotionFileTable::Get().Count(), 0u);
  ASSERT_NE(Runner(stage, 1), nullptr) << "the node names an event slot";
  EXPECT_EQ(Runner(stage, 1)->GetEvent(), nullptr) << "that stays empty";
  EXPECT_EQ(*Model(stage)->GetItemBinding(0), kNone);
  EXPECT_EQ(*Model(stage)->GetTextureBinding(0), kNone);
  EXPECT_FALSE(RoutingValid(9));
}

TEST_F(StageLoad, OnlyTheMainStageReadsTheAmbientBank) {
  BG_CExtraFactory backdrop(1);
  BG_CBase* ultimate = Load(&backdrop, &sample, &images);
  ASSERT_EQ(loaded, 1);
  EXPECT_EQ(ultimate->variant, 1u);
  EXPECT_FALSE(RoutingValid(9));
  EXPECT_EQ(VX_SoundBankTable::Get().Count(), 0u);
  LoadStage(3, &sample);
  EXPECT_TRUE(RoutingValid(9));
}

// The pack of the Part's layout written byte by byte: entry 0 an empty model named
// "hand.MUA", entry 1 an empty pack of events.
kit::Bytes HandWrittenPack(const char* modelName) {
  auto put = [](kit::Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  kit::Bytes mua = {'M', 'U', 'A', 0};
  put(mua, 1004);
  mua.resize(0x20 + 8 * 17, 0);  // every section at offset 0 with no records
  kit::Bytes events = {'F', 'P', 'A', 'C'};
  put(events, 32), put(events, 32), put(events, 0), put(events, 0), put(events, 0), put(events, 0), put(events, 0);

  kit::Bytes pack = {'F', 'P', 'A', 'C'};
  const uint32_t base = 32 + 2 * 32;  // names of 9 bytes: 32-byte entries
  put(pack, base), put(pack, base + 176 + 32), put(pack, 2), put(pack, 0), put(pack, 9), put(pack, 0), put(pack, 0);
  const char* names[2] = {modelName, "ev"};
  const uint32_t offsets[2] = {0, 176}, sizes[2] = {uint32_t(mua.size()), uint32_t(events.size())};
  for (int i = 0; i < 2; ++i) {
    char name[9] = {};
    std::strncpy(name, names[i], 8);
    pack.insert(pack.end(), name, name + 9);
    put(pack, uint32_t(i)), put(pack, offsets[i]), put(pack, sizes[i]);
    pack.resize(pack.size() + 32 - 21, 0);
  }
  pack.insert(pack.end(), mua.begin(), mua.end());
  pack.resize(base + 176, 0);
  pack.insert(pack.end(), events.begin(), events.end());
  return pack;
}

TEST_F(StageLoad, HandWrittenPacksAndModelsTheGameCannotRead) {
  const kit::Bytes hand = HandWrittenPack("hand.MUA");
  BG_CBase* stage = LoadStage(0, &hand);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(Instance(stage)->GetMeshInst(0), nullptr);
  EXPECT_EQ(stage->cameraMotionHandle, kNone);

  // A format without a reader, a name of no known kind, and a model that does not load:
  // 0, the record built, no mesh marks, no loading hook.
  const kit::Bytes dig = HandWrittenPack("hand.DIG"), lower = HandWrittenPack("hand.mua");
  const kit::Bytes broken = ModelOnlyPack(kit::Bytes(40, 7), "gate.MUA");
  for (const kit::Bytes* pack : {&dig, &lower, &broken}) {
    effects.Clear();
    BG_CBase* gate = LoadStage(11, pack);
    EXPECT_EQ(loaded, 0);
    ASSERT_NE(gate->record, nullptr);
    EXPECT_EQ(gate->GetShadeLevel(), 0.7f);
    EXPECT_EQ(Instance(gate)->GetMeshInst(0), nullptr);
    EXPECT_TRUE(effects.particles.empty()) << "the gate's smoke starts only with a loaded model";
    gate->Update();  // draws nothing of a model it does not have, without failing
  }
}

kit::MuaMesh MeshAt(uint32_t skeleton, float lowZ, float highZ, float top) {
  kit::MuaMesh mesh;
  mesh.skeleton = float(skeleton);
  for (int c = 0; c < 8; ++c) mesh.corners[2][c] = lowZ;
  mesh.corners[2][6] = highZ;
  mesh.corners[1][6] = top;
  return mesh;
}

TEST_F(StageLoad, MeshMarks) {
  kit::MuaFile f;
  f.skeletons.resize(2);
  f.skeletons[0].nodes.resize(1);
  f.skeletons[1].nodes.resize(1);
  f.skeletons[1].flags = 0x100;  // always marked
  f.meshes = {MeshAt(0, -100, 100, 0),     MeshAt(1, -100, 100, 0),     MeshAt(0, -100, 100, 3100),
              MeshAt(0, -100, 100, 3072),  MeshAt(0, 500, 600, 0),      MeshAt(0, -600, -500, 0),
              MeshAt(0, -2000, -1500, 0)};
  const kit::Bytes pack = ModelOnlyPack(kit::WriteMua(f));
  auto marks = [&](BG_CBase* stage) {
    std::vector<int> out;
    for (uint32_t m = 0; VX_CMeshInst* mesh = Instance(stage)->GetMeshInst(m); ++m) out.push_back(int(mesh->state & 1));
    return out;
  };
  // The default shade vector (0.5, 3, 1) throws shadows toward the camera: the floor and
  // a mesh 500 in front take them, one behind or 1,500 in front (more than 3,072 / 3) not.
  EXPECT_EQ(marks(LoadStage(0, &pack)), (std::vector<int>{0, 1, 1, 0, 1, 0, 1}));
  BATTLE_CCamera::GetInstance()->zoom = 2.0f;
  EXPECT_EQ(marks(LoadStage(0, &pack)), (std::vector<int>{0, 1, 0, 0, 1, 0, 0})) << "the view grows with the zoom";
  BATTLE_CCamera::GetInstance()->zoom = 1.0f;
  BG_CExtraFactory backdrop(2);
  EXPECT_EQ(marks(Load(&backdrop, &pack)), (std::vector<int>(7, 1))) << "a backdrop without its cull switch";
}

TEST(ShadowDepth, DefinedForEveryShadeVector) {
  struct Case {
    VX_Vector3 shade;
    float lowZ, highZ;
    bool beyond;
  };
  const Case cases[] = {
      {{0, 2, -1}, -10, 10, false},     // spans depth 0
      {{0, 2, -1}, 1000, 1500, false},  // light in front: shadows fall back, 1,000 x 2 <= 3,072
      {{0, 2, -1}, 1600, 1700, true},   // 1,600 x 2 > 3,072
      {{0, 2, -1}, -300, -200, true},   // in front of the fighters
      {{0, 0, 0}, -10, 10, false},      // no direction at all: only depth 0
      {{0, 0, 0}, 10, 20, true},
      {{1.25f, 1.25f, -1}, 2000, 2100, true},  // sideways faster than deeper: 2,000 x 1.25 > 2,048
      {{1.25f, 1.25f, -1}, 1600, 2100, false},
      {{-1.25f, 1.25f, -1}, 1600, 2100, false},
      {{0, 2.5f, 1}, -1000, -900, false},
      {{0, 2.5f, 1}, 900, 1000, true},
      {{0, -1, -1}, 50000, 60000, false},  // light from below: no height limit
      {{5, 0, 0}, 100, 10, true},          // order of the corners does not matter
  };
  for (const Case& c : cases)
    EXPECT_EQ(KS_IsBeyondShadowDepth(c.lowZ, c.highZ, c.shade, 2048, 3072), c.beyond)
        << c.shade.x << "," << c.shade.y << "," << c.shade.z << " at " << c.lowZ << ".." << c.highZ;
  EXPECT_FALSE(KS_IsBeyondShadowDepth(-1, 1, {0, 0, 0}, 0, 0));
}

}  // namespace
