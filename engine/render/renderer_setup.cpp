/*
 * Makes the renderer's start-up resources and takes them down again. Each creation step adds
 * objects to a shared table through a factory and keeps the index it gets, either in the
 * file-local Tables, where the lookups read it back, or in the renderer's post-effect slots.
 * CreateAll runs the steps in order and goes on after a failure, so a 0 from it can leave some
 * resources made. DestroyAll empties the tables before it shuts the device down, and stored
 * indices mean nothing after it.
 */
#include "engine/render/renderer_setup.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/asset/camera.h"
#include "engine/asset/model_tables.h"
#include "engine/asset/texture_list.h"
#include "engine/render/device_renderer.h"
#include "engine/render/device_resource_registry.h"
#include "engine/render/engine_shaders.h"
#include "engine/render/game_shaders.h"
#include "engine/render/render_command_buffer.h"
#include "engine/render/shader.h"
#include "engine/render/stream_table.h"
#include "engine/render/system_font.h"
#include "engine/render/text_queue.h"

// CreateAll replaces entries 1 to 3 with the renderer's off-screen size; the other five are used
// as they stand.
const VX_PostEffectTargetSize kVX_PostEffectTargetSizes[8] = {{512, 512}, {1280, 768}, {1280, 768}, {1280, 768},
                                                              {512, 256}, {256, 128},  {512, 256},  {256, 128}};

namespace {

// Each index starts at 0, which is also what StreamId gives for an unknown stream, so a 0 does not
// prove that a step has run.
struct Tables {
  uint32_t streamIds[kStreamCount] = {};
  // Maps a shader kind to its shader-table index; its length is the bound that RegisterShaderKind
  // and ShaderIndex test against.
  std::vector<uint32_t> shaderKinds;
  uint32_t camera = 0;
  uint32_t fontList = 0;
  uint32_t fontHeight = 0;
  // Keeps the font's pixels alive after CreateDebugFont returns, because RawTexture holds a
  // pointer to them and no copy.
  std::vector<uint32_t> fontPixels;
};

Tables& T() {
  static Tables tables;
  return tables;
}

// A texture whose image is ARGB pixels already in memory (the system font's sheet).
class RawTexture final : public VX_CTexture {
 public:
  RawTexture(uint32_t width, uint32_t height) : width_(width), height_(height) {}
  // The caller's pixels must outlive their use here, as only the pointer is kept. The result tells
  // whether size covers the sheet: 4 x 2 pixels need 32 bytes.
  uint32_t Load(const void* image, uint32_t size) override {
    pixels_ = static_cast<const uint32_t*>(image);
    return size >= width_ * height_ * 4 ? 1 : 0;
  }
  // Goes row by row because pitch may be larger than a row of pixels. Both dimensions are clipped
  // to the smaller side: a 256-wide request on a 128-wide sheet copies 512 bytes a row and leaves
  // the rest of dst as it was.
  uint32_t Decode(void* dst, uint32_t width, uint32_t height, uint32_t pitch, uint32_t) override {
    if (!pixels_) return 0;
    for (uint32_t y = 0; y < height && y < height_; ++y)
      std::memcpy(static_cast<uint8_t*>(dst) + size_t(y) * pitch, pixels_ + size_t(y) * width_,
                  4 * (width < width_ ? width : width_));
    return 1;
  }
  uint32_t GetDataSize() override { return width_ * height_ * 4; }
  uint32_t GetFormat() override { return 32; }
  uint32_t GetWidth() override { return width_; }
  uint32_t GetHeight() override { return height_; }
  const void* GetData() override { return pixels_; }

 private:
  uint32_t width_, height_;
  const uint32_t* pixels_ = nullptr;
};

// Carries the size because Create takes no arguments; the new texture belongs to whoever calls
// Create.
class RawTextureFactory final : public VX_CTextureFactory {
 public:
  RawTextureFactory(uint32_t width, uint32_t height) : width_(width), height_(height) {}
  VX_CTexture* Create() override { return new RawTexture(width_, height_); }

 private:
  uint32_t width_, height_;
};

VX_CCamera* Camera() { return VX_CameraList::Get()->Get(T().camera); }

}  // namespace

int VX_RendererSetup::CreateRenderStreams(const VX_RenderStreamSizes& sizes) {
  VX_StreamTable* table = VX_StreamTable::Get();
  if (!table->Create(kStreamCount, sizes.runCapacity)) return 0;
  // The factories live only until this function returns, so they serve just for the Add calls
  // below.
  VXSTEAM_CStripBufferFactory staticIndex;
  VXSTEAM_CStripBufferFactory_Dynamic index;
  VXSTEAM_CVertexBufferFactory_Simple simple;
  VXSTEAM_CVertexBufferFactory_BASIC3D model;
  VXSTEAM_CVertexBufferFactory_BASIC3D_Dynamic modelDynamic;
  VXSTEAM_CVertexBufferFactory_Sprite sprite;
  VXSTEAM_CVertexBufferFactory_PostEffect postEffect;
  VXSTEAM_CVertexBufferFactory_Particle particle;
  // Must follow the order of VX_RenderStream, since entry i is paired with sizes[i] and
  // streamIds[i]. The sprite factory stands twice: as stream 5 with size 8000 and as stream 8 with
  // 20000 by default.
  VX_CVertexBufferFactory* factories[kStreamCount] = {&staticIndex, &index,      &simple,   &model,  &modelDynamic,
                                                      &sprite,      &postEffect, &particle, &sprite};
  int ok = 1;
  for (uint32_t i = 0; i < kStreamCount; ++i) ok &= table->Add(factories[i], sizes.sizes[i], &T().streamIds[i]);
  return ok;
}

int VX_RendererSetup::CreateEngineShaders(const VX_EngineShaderParam& param) {
  VX_ShaderTable::Get()->Create(param.count);
  T().shaderKinds.assign(param.count, 0);
  if (!VX_CreateEngineShaders(param.screenWidth, param.screenHeight)) return 0;
  // Holds only if engine kind k was given table index k, so VX_CreateEngineShaders has to add its
  // shaders in kind order, starting at index 0.
  for (uint32_t k = 0; k < kVX_EngineShaderKinds && k < param.count; ++k) T().shaderKinds[k] = k;
  return 1;
}

// The map changes only after Add succeeds. A kind that fails keeps its earlier entry, which is 0
// after CreateEngineShaders.
int VX_RendererSetup::RegisterShaderKind(uint32_t kind, VX_CShaderFactory* factory) {
  if (kind >= T().shaderKinds.size() || !factory) return 0;
  uint32_t index = 0;
  if (!VX_ShaderTable::Get()->Add(factory, &index)) return 0;
  T().shaderKinds[kind] = index;
  return 1;
}

// Needs CreateEngineShaders first: while the kind map is empty, each registration here answers 0.
int VX_RendererSetup::RegisterGameShaderKinds(float screenWidth, float screenHeight) {
  int ok = 1;
  for (uint32_t kind = kKS_FirstGameShaderKind; kind < kKS_FirstGameShaderKind + kKS_GameShaderKinds; ++kind) {
    std::unique_ptr<VX_CShaderFactory> factory(KS_NewGameShaderFactory(kind, screenWidth, screenHeight));
    ok &= RegisterShaderKind(kind, factory.get());
  }
  return ok;
}

// Sizes the list only if nothing has done so yet, which keeps a capacity chosen elsewhere.
int VX_RendererSetup::CreateCamera() {
  VX_CameraList* list = VX_CameraList::Get();
  if (list->Capacity() == 0) list->Create(1);
  VXSTEAM_CCameraFactory factory;
  return list->Add(&factory, &T().camera);
}

int VX_RendererSetup::CreateDebugFont(const VX_DebugFontParam& param) {
  VX_TextQueue::Get()->Init(param.entries, param.fonts);
  Tables& t = T();
  // Stored before the texture is added, so that the pointer passed to AddTexture is the lasting
  // one.
  t.fontPixels = VX_SystemFontSheet();
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  if (lists->Capacity() == 0) lists->Create(VX_TextureListTable::kCapacity);
  VXSTEAM_CStaticTextureListFactory listFactory;
  uint32_t index = 0;
  if (!lists->Add(&listFactory, &index)) return 0;
  VX_CTextureList* list = lists->Get(index);
  RawTextureFactory textureFactory(kSystemFontSheetWidth, kSystemFontSheetHeight);
  list->Reset(1);
  // The three calls run in this order and stop at the first failure. The font's index and height
  // are stored only after all succeed, so until then the lookups keep their earlier values.
  if (!list->AddTexture(t.fontPixels.data(), uint32_t(t.fontPixels.size() * 4), &textureFactory, nullptr) ||
      !list->Setup(kSystemFontSheetWidth, kSystemFontSheetHeight, 32, 1) || !list->Upload(0, 0))
    return 0;
  t.fontList = index;
  t.fontHeight = param.height;
  return 1;
}

// Makes no target: it only zeroes the list index in each slot, so a target that
// CreatePostEffectTarget later fails to make reads 0.
int VX_RendererSetup::AllocPostEffectTargets(uint32_t n) {
  VXSTEAM_CRenderer* r = VXSTEAM_CRenderer::Get();
  for (uint32_t i = 0; i < n; ++i)
    if (uint32_t* slot = r->GetPostEffectTarget(i)) *slot = 0;
  return 1;
}

// The slot is checked first, so no list is added for a target number the renderer lacks, and
// written last, so a failure leaves its earlier index in place.
int VX_RendererSetup::CreatePostEffectTarget(uint32_t n, uint32_t width, uint32_t height, uint32_t bits,
                                             uint32_t levels) {
  uint32_t* slot = VXSTEAM_CRenderer::Get()->GetPostEffectTarget(n);
  if (!slot) return 0;
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  if (lists->Capacity() == 0) lists->Create(VX_TextureListTable::kCapacity);
  VXSTEAM_CPostEffectTextureListFactory factory;
  uint32_t index = 0;
  if (!lists->Add(&factory, &index)) return 0;
  VX_CTextureList* list = lists->Get(index);
  list->Reset(1);
  if (!list->Setup(width, height, bits, levels)) return 0;
  *slot = index;
  return 1;
}

// Results are joined bit by bit, so a step has to answer 1 for success; a 2 would turn ok into 0,
// as 1 & 2 is 0.
int VX_RendererSetup::CreateAll(float screenWidth, float screenHeight) {
  int ok = CreateRenderStreams(VX_RenderStreamSizes());
  ok &= CreateEngineShaders(VX_EngineShaderParam{VX_ShaderTable::kCapacity, screenWidth, screenHeight});
  ok &= RegisterGameShaderKinds(screenWidth, screenHeight);
  ok &= CreateCamera();
  ok &= CreateDebugFont(VX_DebugFontParam());
  ok &= AllocPostEffectTargets(VXSTEAM_CRenderer::kPostEffectTargets);
  VXSTEAM_CRenderer* r = VXSTEAM_CRenderer::Get();
  for (uint32_t n = 0; n < VXSTEAM_CRenderer::kPostEffectTargets; ++n) {
    VX_PostEffectTargetSize s = kVX_PostEffectTargetSizes[n];
    // s is a copy, so the constant size table stays unchanged.
    if (n >= 1 && n <= 3) s = {r->OffscreenWidth(), r->OffscreenHeight()};
    ok &= CreatePostEffectTarget(n, s.width, s.height, 32, 1);
  }
  return ok;
}

// Without Direct3D the count is set to 0 along with the null result, so a loop over the count does
// nothing. The static test comes before Instance() is asked for its Direct3D object.
const VX_ResolutionEntry* VX_RendererSetup::GetResolutionList(uint32_t* count, uint32_t windowed) {
  if (!VX_DeviceResourceRegistry::GetDirect3D()) {
    if (count) *count = 0;
    return nullptr;
  }
  return VX_ResolutionLists::Get().GetList(count, windowed, VX_DeviceResourceRegistry::Instance()->Direct3D());
}

// Works in view space. The radius is not scaled by world, so it must already be in view units.
// Without a camera or sphere the answer is 0, and the model is drawn.
int VX_RendererSetup::IsSphereCulled(const VX_Matrix& world, const float* sphere) {
  const VX_CCamera* camera = Camera();
  if (!camera || !sphere) return 0;
  VX_Matrix m = VX_Matrix::Multiply(world, camera->view);
  VX_Vector3 p = VX_Vector3::TransformCoord({sphere[0], sphere[1], sphere[2]}, m);
  float r = sphere[3];
  // With nearZ 1 and radius 2, a centre at z -1.5 reaches only 0.5 and is culled, while one at
  // -0.5 reaches 1.5 and goes on to the planes.
  if (p.z + r < camera->nearZ || p.z - r > camera->farZ) return 1;
  // Positive distance is the outer side, and one plane is enough to cull. A sphere beyond a corner
  // may pass each single test and be kept, which costs a draw but loses nothing visible.
  for (const VX_Plane& plane : camera->planes)
    if (plane.Distance(p) > r) return 1;
  return 0;
}

uint32_t VX_RendererSetup::StreamId(uint32_t stream) { return stream < kStreamCount ? T().streamIds[stream] : 0; }
// A kind past the map comes back unchanged, so before CreateEngineShaders each kind stands for
// itself.
uint32_t VX_RendererSetup::ShaderIndex(uint32_t kind) {
  return kind < T().shaderKinds.size() ? T().shaderKinds[kind] : kind;
}
uint32_t VX_RendererSetup::CameraIndex() { return T().camera; }
uint32_t VX_RendererSetup::SystemFontList() { return T().fontList; }
uint32_t VX_RendererSetup::SystemFontHeight() { return T().fontHeight; }

// Forgets the indices without releasing what they name, and frees the font's pixels, so the
// texture reading them must be finished with.
void VX_RendererSetup::Reset() {
  Tables& t = T();
  t = Tables();
}

// Takes users down before what they use: queued commands and text, then models, textures, shaders
// and streams, and the device after them. The effect pool goes after the shaders because their
// effects were created with it.
void VX_RendererSetup::DestroyAll() {
  VX_RenderCommandBuffer::Get()->Reset();
  VX_TextQueue::Get()->Clear();
  VX_ModelObjTable::Get().Clear();
  VX_ModelTable::Get().Clear();
  VX_TextureListTable::Get()->Clear();
  VXSTEAM_CJointTextureDevice::GetInstance()->ReleaseAll();
  VX_ShaderTable::Get()->Clear();
  VX_StreamTable::Get()->Destroy();
  VX_CameraList::Get()->Clear();
  Reset();
  VXSTEAM_CRenderer::Get()->Shutdown();
  VX_DeviceResourceRegistry::Destroy();
  VX_EffectPool::Destroy();
}
