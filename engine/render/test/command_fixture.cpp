/*
 * Brings the renderer up on a chosen device, adds images, runs frames and reads back nodes and
 * pixels. The renderer, the tables and the command buffer are shared instances that outlive a
 * test, so TearDown has to undo what Start set up.
 */
#include "engine/render/test/command_fixture.h"

#include "engine/asset/camera.h"
#include "engine/asset/texture_list.h"
#include "engine/render/command_execution.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/render_controller.h"
#include "engine/render/renderer_setup.h"
#include "engine/render/shader.h"
#include "engine/render/stream_table.h"
#include "engine/render/test/stepping_timer.h"
#include "engine/render/text_queue.h"
#include "tools/kit/hip.h"

using namespace host::gfx;

void CommandFixture::Start(DeviceBackend backend) {
  // The backend has to be chosen before InitDevice brings the device up.
  SelectDeviceBackend(backend);
  r = VXSTEAM_CRenderer::Get();
  timer = std::make_unique<VX_FrameTimer>(new VX_SteppingTimer());
  r->SetFrameTimer(timer.get());
  ASSERT_EQ(r->InitDevice(VX_RendererInitParam()), 1);
  r->CreateStreamNodes(VX_CRenderer::kNodeCount, VX_CRenderer::kLayerCount);
  VX_EffectPool::Create();
  VX_TextureListTable::Get()->Create(64);
  VXSTEAM_CJointTextureDevice::GetInstance()->Init(1024, 1024, 8, 1, 4);
  ASSERT_EQ(VX_RendererSetup::CreateAll(1280, 768), 1);
  // Clip space is world space; a screen sprite's projected depth is its depth.
  VX_CCamera* camera = VX_CameraList::Get()->Get(0);
  camera->view.SetIdentity();
  camera->projection.SetIdentity();
  VX_InstallCommandExecution(r);
  VX_RenderCommandBuffer::Get()->Init(VX_RenderCommandBuffer::kCapacity);
}

void CommandFixture::TearDown() {
  VX_RendererSetup::DestroyAll();
  // The renderer holds only a plain pointer to the timer, so it is cleared before the fixture
  // frees the timer.
  r->SetFrameTimer(nullptr);
  ResetOverrides();
  // A test on the null device must not leave that choice behind for tests that follow.
  SelectDeviceBackend(DeviceBackend::Gl);
}

uint32_t CommandFixture::AddImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  kit::HipImage image;
  image.width = width;
  image.height = height;
  image.pixels = pixels;
  // The fixture keeps the encoded bytes, so the address handed to the list stays valid for the
  // whole test, even as the vector grows.
  files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
  VXSTEAM_CStaticTextureListFactory factory;
  uint32_t index = 0;
  EXPECT_EQ(VX_TextureListTable::Get()->Add(&factory, &index), 1);
  VX_CTextureList* list = VX_TextureListTable::Get()->Get(index);
  list->Setup(width, height, 32, 1);
  list->Reset(1);
  VX_CTextureFactory_HIP hip;
  list->AddTexture(files.back()->data(), uint32_t(files.back()->size()), &hip, nullptr);
  EXPECT_EQ(list->Upload(0, 0), 1);
  return index;
}

void CommandFixture::Frame() {
  VX_CRenderController controller(r);
  controller.Update();
}

uint32_t CommandFixture::Pixel(int x, int y) {
  uint32_t p = 0;
  // Right and bottom are exclusive, so this is one pixel, and 4 bytes make a full row. If the read
  // fails, the answer is 0 along with a recorded failure.
  Rect rect = {x, y, x + 1, y + 1};
  EXPECT_EQ(r->GetDevice()->ReadPixels(r->OffscreenTarget(), &rect, &p, 4), Result::Ok);
  return p;
}

std::vector<VX_CRenderStreamNode*> CommandFixture::Layer(uint32_t layer) {
  std::vector<VX_CRenderStreamNode*> out;
  r->BeginLayer(layer);
  while (VX_CRenderStreamNode* n = r->NextNode()) out.push_back(n);
  return out;
}
