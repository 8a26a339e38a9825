/*
 * Drives model and particle drawing end to end: drawing calls queue commands in a shared buffer,
 * running the buffer yields render nodes sorted by layer, and ending the frame leaves pixels to
 * read. A test loads a model, then for a frame appends it, runs the commands and ends the frame.
 * Two tests inspect nodes, which they do between running and ending; the third poses the skeletons
 * before appending and reads pixels at the end. The tables and managers are singletons that
 * outlive a test, so teardown has to clear what set-up and the tests put there.
 */
#include "engine/render/model_drawing.h"

#include <gtest/gtest.h>

#include "engine/asset/matrix_pool.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/particle_draw.h"
#include "engine/asset/particle_manager.h"
#include "engine/asset/particle_system.h"
#include "engine/render/draw_commands.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/render_fixture.h"
#include "tools/kit/hip.h"
#include "tools/kit/ltp.h"
#include "tools/kit/mmot.h"
#include "tools/kit/mua.h"

namespace {

// Two different layers let a test tell from the layer alone how a mesh was classed.
constexpr uint32_t kLayer = 3, kTranslucentLayer = 4;

class ModelDrawing : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_EQ(VX_RendererSetup::CreateRenderStreams(VX_RenderStreamSizes()), 1);
    VX_InstallModelDrawing(r);
    VX_InstallParticleDrawing(r);
    VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
    VX_ModelTable::Get().Create(4);
    VX_ModelObjTable::Get().Create(4);
    VX_MotionFileTable::Get().Create(4);
    VX_MotionTable::Get().Create(4);
    VX_MatrixPool::Get().Init(1000);
    // One opaque white texel leaves a colour multiplied by it unchanged, so expected colours
    // follow from the tints alone. The model and the particle page share this texture.
    kit::HipImage white;
    white.width = white.height = 1;
    white.pixels = {0xFFFFFFFF};
    whiteList = AddList(kit::WriteHip(white), 1, 1, 32);
  }
  void TearDown() override {
    // Particles are released before the store holding their templates is taken away, and the base
    // fixture goes last, the reverse of set-up.
    VX_ParticleSystem::Get().ReleaseAll();
    VX_ParticleManager::Get().SetStore(nullptr);
    VX_ParticleManager::Get().state = 0;
    VX_ModelObjTable::Get().Clear();
    VX_ModelTable::Get().Clear();
    VX_MotionFileTable::Get().Clear();
    VX_MotionTable::Get().Clear();
    RenderFixture::TearDown();
  }

  // Loads a model with its buffers and one instance; answers the model id.
  uint32_t AddModel(const kit::MuaFile& file) {
    // The bytes are kept in a member, so they stay in place until after TearDown has cleared the
    // tables.
    modelFile = kit::WriteMua(file);
    auto* model = new VX_CModel_MUA;
    // ASSERT needs a function returning void, so this one uses EXPECT: a failed load is reported,
    // but the steps below still run.
    EXPECT_EQ(model->Load(modelFile.data(), modelFile.size()), 1);
    uint32_t id = 0;
    VX_ModelTable::Get().AddObject(model, &id);
    model->BindTexture(0, &whiteList);
    EXPECT_EQ(VX_BuildModelBuffers(id), 1);
    VX_StreamTable::Get()->Lock();
    VX_StreamTable::Get()->BeginFrame();
    auto* instance = new KS_CModelObjInstance;
    instance->SetModel(model);
    instance->AllocMeshInsts(model->GetMeshCount());
    instance->AllocNodeInsts(model->GetSkeletonCount());
    // Pose and AppendModel find the instance through this member, so a second AddModel call in one
    // test would redirect both to the newer instance.
    VX_ModelObjTable::Get().AddObject(instance, &instanceId);
    return id;
  }

  // Poses every skeleton for the frame, as the stage code does before drawing.
  void Pose(uint32_t frame, VX_CBoneMotion* motion) {
    // Each pose starts from an empty pool; otherwise the reservations of successive frames would
    // add up.
    VX_MatrixPool::Get().Clear();
    VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(instanceId);
    VX_CModel* model = instance->GetModel();
    for (uint32_t s = 0; s < model->GetSkeletonCount(); ++s) {
      VX_MatrixPool::Get().Reserve(instance->GetNodeInst(s), model->GetNodeCount(s));
      // Only skeleton 1 follows the motion; the others get null and are posed without it.
      instance->UpdateNodeMatrices(s, 0, frame, s == 1 ? motion : nullptr, VX_Matrix::Identity());
    }
  }

  void AppendModel(uint32_t model, VX_Vector3 at, float size, uint32_t placement = 0, const uint32_t* shader = nullptr,
                   uint32_t frame = 0, uint32_t colour = 0xFFFFFFFF) {
    VX_Vector3 scale{size, size, size};
    // Ids, position, scale and colour are passed by address as arrays of one element, matching the
    // count of 1. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(VX_Draw::Model(&model, &instanceId, &at, &scale, nullptr, shader, frame, 0, placement, 0, kLayer,
                             kTranslucentLayer, nullptr, nullptr, nullptr, 1, &colour, 0, nullptr),
              1);
  }

  // Runs the frame's commands between the renderer's begin and end.
  void RunCommands() {
    ASSERT_EQ(r->BeginFrame(), 1);
    VX_RenderCommandBuffer* buffer = VX_RenderCommandBuffer::Get();
    uint32_t offset = 0;
    while (buffer->HasNext()) {
      // Next writes the command's offset, which ExecuteCommand then uses to find it.
      buffer->Next(&offset);
      r->ExecuteCommand(offset);
    }
  }
  void EndFrame() {
    r->EndFrame();
    VX_StreamTable::Get()->EndFrame();
    VX_RenderCommandBuffer::Get()->Reset();
  }

  // Collects a layer's nodes in drawing order until NextNode answers null. Call it after
  // RunCommands and before EndFrame.
  std::vector<VX_CRenderStreamNode*> Nodes(uint32_t layer) {
    std::vector<VX_CRenderStreamNode*> out;
    r->BeginLayer(layer);
    while (VX_CRenderStreamNode* n = r->NextNode()) out.push_back(n);
    return out;
  }

  kit::Bytes modelFile;
  uint32_t instanceId = 0;
  uint32_t whiteList = 0;
};

TEST_F(ModelDrawing, NodesMirrorCullAndChooseTheirLayer) {
  kit::MuaFile f = kit::SampleMua();
  f.skeletons[1].flags = 0x1;                  // the strip is of the translucent class
  f.meshes[0].sphere[3] = 3;                   // the quad's sphere is small enough to cull
  uint32_t model = AddModel(f);
  // At scale 0.25 the quad's radius of 3 shrinks to 0.75, far too little to reach the view from z
  // = -100 in the second frame.
  AppendModel(model, {0, 0, 0.5f}, 0.25f, 0x3000);
  RunCommands();
  std::vector<VX_CRenderStreamNode*> opaque = Nodes(kLayer), translucent = Nodes(kTranslucentLayer);
  ASSERT_EQ(opaque.size(), 1u);
  ASSERT_EQ(translucent.size(), 1u);
  EXPECT_EQ(opaque[0]->shader, 2u);  // -1 draws with shader 2
  EXPECT_LT(opaque[0]->world.At(2, 2), 0);  // 0x3000 mirrors z only
  EXPECT_GT(opaque[0]->world.At(0, 0), 0);
  EXPECT_GT(opaque[0]->world.At(1, 1), 0);
  EXPECT_EQ(opaque[0]->stageCount, 1u);
  EXPECT_EQ(opaque[0]->stages[0].listId, whiteList);
  EXPECT_EQ(opaque[0]->colors[0], 0xFFFFFFFFu);  // no colour track: colours unchanged
  EXPECT_EQ(translucent[0]->boneSource, 1);
  EndFrame();

  AppendModel(model, {0, 0, -100}, 0.25f);  // behind the near plane
  RunCommands();
  EXPECT_EQ(Nodes(kLayer).size(), 0u);
  EXPECT_EQ(Nodes(kTranslucentLayer).size(), 1u);  // the strip's sphere is large
  EndFrame();
}

TEST_F(ModelDrawing, MaterialMotionTintsTheColoursAtTheFrame) {
  uint32_t model = AddModel(kit::SampleMua());
  VX_CModelInstance* instance = VX_ModelObjTable::Get().Get(instanceId);
  VX_CModel* m = instance->GetModel();
  auto* motion = new VX_CMaterialMotion;
  motion->Alloc(2);
  motion->Get(0)->b = 0xFFFFFFFF;
  motion->Get(1)->b = 0x80FF4000;  // (a, r, g, b) = (128, 255, 64, 0)
  uint32_t motionId = 0;
  VX_MotionTable::Get().AddObject(motion, &motionId);
  instance->AllocMaterialInsts(m->GetMaterialCount());
  // All materials share the motion, so the first node is tinted whichever material it uses.
  for (uint32_t i = 0; i < m->GetMaterialCount(); ++i) instance->GetMaterialInst(i)->first = int32_t(motionId);
  // Key 0 is white and would leave the colour as passed, so a tinted result proves that key 1 was
  // read.
  AppendModel(model, {0, 0, 0.5f}, 0.25f, 0, nullptr, 3, 0xC0C08040);  // frame 3: key 1 of 2
  RunCommands();
  std::vector<VX_CRenderStreamNode*> nodes = Nodes(kLayer);
  ASSERT_FALSE(nodes.empty());
  // 0xC0 x 128/255 = 96.4, 0xC0 x 1, 0x80 x 64/255 = 32.1, 0x40 x 0: rounded.
  EXPECT_EQ(nodes[0]->colors[0], 0x60C02000u) << std::hex << nodes[0]->colors[0];
  EndFrame();
}

TEST_F(ModelDrawing, ModelWithMotionAndParticlesReachTheTarget) {
  uint32_t model = AddModel(kit::SampleMua());
  kit::Bytes motionBytes = kit::WriteMmot(kit::SampleMmot());
  auto* motionFile = new VX_CMotionFile_MMOT;
  ASSERT_EQ(motionFile->Load(motionBytes.data(), motionBytes.size()), 1);
  uint32_t source = 0;
  VX_MotionFileTable::Get().AddObject(motionFile, &source);
  VX_CBoneMotion motion;
  motion.AllocNodes(2);
  for (uint32_t n = 0; n < 2; ++n) {
    // Node n is bound to node n of the motion file. The binding needs the id from AddObject, so
    // the file is registered first.
    motion.GetNode(n)->Setup(61, VX_CMotionOffsetNode::kMotionFileSource, 1);
    *motion.GetNode(n)->GetBinding(0) = {0, source, 0, n};
  }

  kit::LtpTemplate t;
  // Equal minimum and maximum leave nothing to chance: one particle, whose life of 100 outlasts
  // the two frames drawn. Three equal colours make its age irrelevant.
  t.countMin = t.countMax = 1;
  t.lifeMin = t.lifeMax = 100;
  t.appearance.colourStart = t.appearance.colourMiddle = t.appearance.colourEnd = 0xFFFF0000;
  t.appearance.startSize[0] = t.appearance.startSize[1] = t.appearance.startSize[2] = t.appearance.startSize[3] = 0.4f;
  kit::Bytes templates = kit::WriteLtpTemplates({t}), tracks = kit::WriteLtpTracks({});
  auto store = std::make_unique<VX_CParticleBaseDataEdit>();
  ASSERT_EQ(store->LoadTemplates(templates.data(), templates.size(), tracks.data(), tracks.size()), 1);
  VX_ParticleManager& manager = VX_ParticleManager::Get();
  manager.SetStore(std::move(store));
  manager.SetPageCount(1);
  manager.GetPages()[0] = whiteList;
  manager.state = 1;
  VX_ParticleSystem& particles = VX_ParticleSystem::Get();
  particles.CreatePools(64, 8, 4, 4);
  ParticleParam p;
  ParticleParam::Init(&p);
  p.position = {0.5f, 0.5f, 0.2f};
  p.layerBack = p.layerFront = kLayer;
  ASSERT_EQ(manager.StartGroup(&p), 1);

  // Poses at frames 0 and 30; only the second picture is checked. A command queued after
  // RunCommands would be dropped by the reset in EndFrame.
  for (uint32_t frame = 0; frame < 2; ++frame) {
    Pose(frame * 30, &motion);
    AppendModel(model, {-0.5f, 0, 0.5f}, 0.25f);
    particles.RunFrame();
    RunCommands();
    EndFrame();
  }
  // The quad on the left (white), the strip bent by the motion from upright to the left,
  // the red particle upper right, the rest cleared.
  EXPECT_TRUE(Near(Pixel(320, 384), 0xFFFFFFFF, 8));
  // Positions map to pixels as x = 640 + 640 * px and y = 384 - 384 * py: the model at (-0.5, 0)
  // lands on (320, 384), the particle at (0.5, 0.5) on (960, 192).
  EXPECT_TRUE(Near(Pixel(48, 316), 0xFFFFFFFF, 8));
  // Straight above the quad, where an unbent strip would show; black here proves that the motion
  // was applied.
  EXPECT_TRUE(Near(Pixel(320, 220), 0xFF000000, 8));
  uint32_t particle = Pixel(960, 192);
  EXPECT_TRUE(Near(particle, 0xFFFF0000, 8)) << std::hex << particle;
  // A particle flipped vertically would be centred at y = 768 - 192 = 576, close to this point.
  EXPECT_TRUE(Near(Pixel(960, 600), 0xFF000000, 8));
}

}  // namespace
