/*
 * Builds and dismantles the renderer state that the drawing tests share, and turns quads into
 * queued stream nodes. Start selects the backend, brings up the device and then fills the
 * singleton tables that need it; TearDown empties them in time for the next Start. A test calls
 * Frame, which queues its quads through Queue between the renderer's begin and end, and then reads
 * single pixels back. Because the tables are singletons, anything left in them would reach the
 * next test.
 */
#include "engine/render/test/render_fixture.h"

#include <cstdlib>
#include <cstring>

#include "engine/asset/camera.h"
#include "engine/asset/texture_list.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/engine_shaders.h"
#include "engine/render/shader.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/stepping_timer.h"

using namespace host::gfx;

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance, bool alpha) {
  // Channels are compared one by one as signed ints, so 0x7F against 0x80 is a difference of 1 in
  // either direction.
  for (int shift : {0, 8, 16, 24}) {
    if (shift == 24 && !alpha) continue;
    int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

void RenderFixture::Start(DeviceBackend backend, const VX_RendererInitParam& param) {
  // The backend has to be chosen before InitDevice creates a device with it.
  SelectDeviceBackend(backend);
  r = VXSTEAM_CRenderer::Get();
  timer = std::make_unique<VX_FrameTimer>(new VX_SteppingTimer());
  // The renderer gets a raw pointer while the fixture keeps ownership, so TearDown must take the
  // pointer back before the timer goes.
  r->SetFrameTimer(timer.get());
  ASSERT_EQ(r->InitDevice(param), 1);
  r->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount);
  // The effect pool comes before the shaders, and TearDown destroys it after the shader table is
  // cleared.
  VX_EffectPool::Create();
  ASSERT_EQ(VX_CreateEngineShaders(1280, 768), 1);
  VX_StreamTable* streams = VX_StreamTable::Get();
  streams->Create(9, 6000);
  VXSTEAM_CVertexBufferFactory_Simple simple;
  VXSTEAM_CVertexBufferFactory_Sprite sprite;
  VXSTEAM_CStripBufferFactory_Dynamic strip;
  VXSTEAM_CVertexBufferFactory_BASIC3D_Dynamic model;
  // Add writes the index of the new stream into the fixture's field, and Queue later picks a
  // stream by these values.
  ASSERT_EQ(streams->Add(&simple, 8192, &simpleStream), 1);
  ASSERT_EQ(streams->Add(&sprite, 16384, &spriteStream), 1);
  ASSERT_EQ(streams->Add(&strip, 16384, &stripStream), 1);
  ASSERT_EQ(streams->Add(&model, 1024, &modelStream), 1);
  VX_CameraList::Get()->Create(1);
  VXSTEAM_CCameraFactory cameras;
  uint32_t index = 0;
  VX_CameraList::Get()->Add(&cameras, &index);
  // Clip space is world space unless a test moves the camera.
  VX_CameraList::Get()->Get(0)->view.SetIdentity();
  VX_CameraList::Get()->Get(0)->projection.SetIdentity();
  VX_TextureListTable::Get()->Create(16);
  VXSTEAM_CJointTextureDevice::GetInstance()->Init(1024, 1024, 8, 1, 12);
  VXSTEAM_CJointTextureDevice::GetInstance()->SetReserve(4);
}

void RenderFixture::TearDown() {
  // The tables are emptied while the device still exists, and Shutdown follows once they are done
  // with it.
  VX_TextureListTable::Get()->Clear();
  VXSTEAM_CJointTextureDevice::GetInstance()->Init(1024, 1024, 8, 1, 0);
  VX_ShaderTable::Get()->Clear();
  VX_StreamTable::Get()->Destroy();
  VX_CameraList::Get()->Clear();
  r->Shutdown();
  r->SetFrameTimer(nullptr);
  VX_DeviceResourceRegistry::Destroy();
  VX_EffectPool::Destroy();
  // Refusals and modes set by a test would otherwise apply to the next device. A test that calls
  // TearDown halfway must therefore set its overrides again.
  ResetOverrides();
  SelectDeviceBackend(DeviceBackend::Gl);
}

uint32_t RenderFixture::AddList(const kit::Bytes& file, uint32_t width, uint32_t height, uint32_t bits, bool palette) {
  // The bytes are held through a pointer so that their address stays the same when the vector
  // grows, and they live until the fixture is destroyed, after TearDown has cleared the lists.
  files.push_back(std::make_unique<kit::Bytes>(file));
  VXSTEAM_CStaticTextureListFactory factory;
  uint32_t index = 0;
  EXPECT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
  list->Setup(width, height, bits, 1);
  list->Reset(1);
  VX_CTextureFactory_HIP hip;
  VX_CPaletteFactory_HIP pal;
  uint32_t texture = 0;
  list->AddTexture(files.back()->data(), uint32_t(files.back()->size()), palette ? static_cast<VX_CTextureFactory*>(&pal) : &hip,
                   &texture);
  EXPECT_EQ(list->Upload(0, 0), 1);
  return index;
}

void RenderFixture::QueueState(uint32_t kind, uint32_t argument, uint32_t layer) {
  VX_CRenderStreamNode* node = r->FreeNode();
  ASSERT_NE(node, nullptr);
  node->kind = kind;
  node->argument = argument;
  node->placement = 0;
  // QueueNode takes no node: it queues the one FreeNode handed out last, so the two calls belong
  // together.
  r->QueueNode(layer, VXSTEAM_CRenderInserter_Less::Get());
}

VX_CRenderStreamNode* RenderFixture::Queue(const Quad& q) {
  VX_StreamTable* streams = VX_StreamTable::Get();
  // Shaders 0 and 4 take the 16-byte simple vertex, shader 2 the 80-byte model vertex and the
  // others the 48-byte sprite vertex. The stream chosen here and the writer in the loop below must
  // agree.
  bool textured = q.shader != 4 && q.shader != 0;
  uint32_t stream = q.shader == 2 ? modelStream : textured ? spriteStream : simpleStream;
  uint32_t vertexRun = 0, indexRun = 0;
  EXPECT_EQ(streams->Append(&stream, 4, &vertexRun), 1);
  EXPECT_EQ(streams->Append(&stripStream, 4, &indexRun), 1);
  uint8_t* v = streams->GetOffset(&vertexRun);
  // The corners run in a Z: (x0, y0), (x1, y0), (x0, y1), (x1, y1). As a strip, indices 0 to 3
  // give the triangles 0 1 2 and 1 2 3.
  const float xs[4] = {q.x0, q.x1, q.x0, q.x1}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
  const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    if (q.shader == 2) {
      const float thirteen[13] = {xs[i], ys[i], q.z, 0, 0, -1, 1, 0, 0, us[i], vs[i], 0, 0};
      const float six[6] = {0, 0, 0, 0, 0, 0};
      VX_SetBasic3DVertex(v + i * 80, thirteen, q.color, six);
    } else if (textured) {
      VX_SetSpriteVertex(v + i * 48, xs[i], ys[i], q.z, us[i], vs[i], q.color, 0, 0, 0, 0, 0, 0);
    } else {
      VX_SetSimpleVertex(v + i * 16, xs[i], ys[i], q.z, q.color);
    }
  }
  uint8_t* ix = streams->GetOffset(&indexRun);
  const uint16_t strip[4] = {0, 1, 2, 3};
  std::memcpy(ix, strip, 8);
  VX_CRenderStreamNode* node = r->FreeNode();
  if (!node) return nullptr;
  // Pool nodes are reused, so values from an earlier quad are wiped first.
  node->Clear();
  node->kind = kNodeGeometry;
  // A quad's own flags are added to this base set and cannot take any of it away.
  node->drawFlags = kDrawWorld | kDrawWorldViewProjection | kDrawPrimitive | kDrawBlend | q.drawFlags;
  node->world.SetIdentity();
  node->depth = q.depth;
  node->secondKey = 0;
  node->stageCount = 0;
  node->vertexRun = vertexRun;
  node->indexRun = indexRun;
  node->shader = q.shader;
  node->primitive = 0;
  node->blendMode = q.blend;
  node->placement = q.placement;
  node->colorCount = 0;
  const float offset[2] = {0, 0}, scale[2] = {1, 1};
  // 0xFFFFFFFF means no list. The texture goes in first, so a palette is the second stage when
  // both are set.
  if (q.textureList != 0xFFFFFFFF) node->AddStage(&q.textureList, 0, 1, 0xFFFFFFFF, offset, scale);
  if (q.paletteList != 0xFFFFFFFF) node->AddStage(&q.paletteList, 0, 12, 0xFFFFFFFF, offset, scale);
  EXPECT_EQ(r->QueueNode(q.layer, VXSTEAM_CRenderInserter_Less::Get()), 1);
  return node;
}

void RenderFixture::Frame(const std::vector<Quad>& quads) {
  ASSERT_EQ(r->BeginFrame(), 1);
  for (const Quad& q : quads) Queue(q);
  EXPECT_EQ(r->EndFrame(), 1);
  // The queued nodes refer to runs in the streams, so the streams end their frame after the
  // renderer has ended its own.
  VX_StreamTable::Get()->EndFrame();
}

uint32_t RenderFixture::Pixel(int x, int y) {
  uint32_t p = 0;
  // Right and bottom are exclusive, so the rectangle covers one pixel, and the pitch of 4 bytes
  // fits the single word p.
  Rect rect = {x, y, x + 1, y + 1};
  EXPECT_EQ(r->GetDevice()->ReadPixels(r->OffscreenTarget(), &rect, &p, 4), Result::Ok);
  return p;
}

uint32_t RenderFixture::BackPixel(int x, int y) {
  uint32_t p = 0;
  Rect rect = {x, y, x + 1, y + 1};
  EXPECT_EQ(r->GetDevice()->ReadPixels(r->BackBuffer(), &rect, &p, 4), Result::Ok);
  return p;
}
