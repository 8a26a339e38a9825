#include "host/gfx/device.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace host::gfx {
namespace {

// Screen-space colour quads: position in pixels of the target, colour per vertex.
const char* const kVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform vec2 u_size;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = ks_clip(vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0, a_position.z, 1.0));
}
)";
const char* const kFs = R"(
in vec4 v_color;
void main() { ks_color = ks_finish(v_color, 1.0); }
)";
const EffectTechniqueDesc kTechniques[] = {{"main", ""}};
const EffectParamDesc kParams[] = {{"SCREENSIZE", "u_size", ParamType::Float2, 1, Sampler::PointClamp, 0, nullptr}};
const EffectSource kSource = {"test", kVs, kFs, kTechniques, 1, kParams, 1};
const VertexElement kSimple[] = {{0, 0, kDeclFloat3, 0, kUsagePosition, 0}, {0, 12, kDeclColor, 0, kUsageColor, 0}, kDeclEnd};

struct V {
  float x, y, z;
  uint32_t color;
};

class DeviceTest : public ::testing::TestWithParam<DeviceBackend> {
 protected:
  void SetUp() override {
    SelectDeviceBackend(GetParam());
    ResetOverrides();
    d3d_ = Direct3D::Create();
    ASSERT_TRUE(d3d_);
    PresentParams pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 32;
    pp.backBufferFormat = kFmtA8R8G8B8;
    pp.windowed = 1;
    pp.enableAutoDepthStencil = 1;
    pp.autoDepthStencilFormat = kFmtD16;
    ASSERT_EQ(d3d_->CreateDevice(nullptr, kCreateHardwareVertexProcessing, &pp, &device_), Result::Ok);
  }
  void TearDown() override {
    device_.reset();
    SelectDeviceBackend(DeviceBackend::Gl);
  }
  bool Gl() const { return GetParam() == DeviceBackend::Gl; }
  uint32_t Pixel(Surface* s, int x, int y) {
    uint32_t p = 0;
    Rect r = {x, y, x + 1, y + 1};
    EXPECT_EQ(device_->ReadPixels(s, &r, &p, 4), Result::Ok);
    return p;
  }

  std::unique_ptr<Direct3D> d3d_;
  std::unique_ptr<Device> device_;
};

TEST_P(DeviceTest, DrawsBlendedQuadsTopRowFirst) {
  Effect* effect = nullptr;
  ASSERT_EQ(device_->CreateEffect(kSource, nullptr, &effect), Result::Ok);
  VertexDeclaration* decl = nullptr;
  device_->CreateVertexDeclaration(kSimple, &decl);
  Surface* bb = nullptr;
  device_->GetBackBuffer(&bb);
  device_->Clear(kClearTarget | kClearZBuffer, 0xFF0000FF, 1.0f, 0);
  // Opaque red over the top half, then half-transparent green over the left half.
  V red[] = {{0, 0, 0, 0xFFFF0000}, {64, 0, 0, 0xFFFF0000}, {0, 16, 0, 0xFFFF0000}, {64, 16, 0, 0xFFFF0000}};
  V green[] = {{0, 0, 0, 0x8000FF00}, {32, 0, 0, 0x8000FF00}, {0, 32, 0, 0x8000FF00}, {32, 32, 0, 0x8000FF00}};
  float size[2] = {64, 32};
  effect->SetFloatArray(effect->GetParameterBySemantic(0, "SCREENSIZE"), size, 2);
  device_->SetVertexDeclaration(decl);
  device_->SetRenderState(kRsZEnable, 0);
  EXPECT_EQ(effect->SetTechnique(effect->GetTechniqueByName("main")), Result::Ok);
  effect->Begin(nullptr, 0);
  effect->BeginPass(0);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, red, sizeof(V)), Result::Ok);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  EXPECT_EQ(device_->DrawPrimitiveUP(Primitive::TriangleStrip, 2, green, sizeof(V)), Result::Ok);
  effect->EndPass();
  effect->End();
  EXPECT_EQ(device_->Stats().draws, 2u);
  if (Gl()) {
    EXPECT_EQ(Pixel(bb, 48, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(bb, 48, 30) & 0xFFFFFF, 0x0000FFu);
    uint32_t mixed = Pixel(bb, 10, 30);
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 128, 2);
    EXPECT_NEAR(int(mixed & 0xFF), 127, 2);
    std::string png = ::testing::TempDir() + "/gfx_device.png";
    EXPECT_EQ(device_->SaveSurfaceToPng(bb, png), Result::Ok);
    std::remove(png.c_str());
  }
  delete decl;
  delete effect;
}

TEST_P(DeviceTest, LostDeviceResetsOnlyAfterDefaultPoolIsReleased) {
  Texture* managed = nullptr;
  Texture* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, kFmtA8, Pool::Managed, &managed), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, kUsageRenderTarget, kFmtA8R8G8B8, Pool::Default, &target), Result::Ok);
  device_->SimulateLost(1);
  EXPECT_EQ(device_->Present(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceNotReset);
  PresentParams pp = device_->Params();
  EXPECT_EQ(device_->Reset(&pp), Result::InvalidCall);
  Release(target);
  EXPECT_EQ(device_->LiveDefaultResources(), 0u);
  EXPECT_EQ(device_->Reset(&pp), Result::Ok);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::Ok);
  EXPECT_EQ(device_->Present(), Result::Ok);
  delete managed;
}

TEST_P(DeviceTest, TexturesLockUpdateAndReadBack) {
  Texture* staging = nullptr;
  Texture* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 2, 1, 0, kFmtA8R8G8B8, Pool::SystemMem, &staging), Result::Ok);
  ASSERT_EQ(device_->CreateTexture(4, 2, 1, kUsageRenderTarget | kUsageDynamic, kFmtA8R8G8B8, Pool::Default, &target),
            Result::Ok);
  LockedRect lr;
  Rect sub = {1, 1, 3, 2};
  ASSERT_EQ(staging->LockRect(0, &lr, &sub, 0), Result::Ok);
  EXPECT_EQ(lr.pitch, 16);
  static_cast<uint32_t*>(lr.bits)[0] = 0x11223344;
  EXPECT_EQ(staging->LockRect(0, &lr, nullptr, 0), Result::InvalidCall);
  staging->UnlockRect(0);
  EXPECT_EQ(device_->UpdateTexture(staging, target), Result::Ok);
  EXPECT_EQ(Pixel(staging->GetSurfaceLevel(0), 1, 1), 0x11223344u);
  if (Gl()) {
    EXPECT_EQ(Pixel(target->GetSurfaceLevel(0), 1, 1), 0x11223344u);
  }
  Rect outside = {0, 0, 5, 2};
  EXPECT_EQ(staging->LockRect(0, &lr, &outside, 0), Result::InvalidCall);
  delete staging;
  delete target;
}

INSTANTIATE_TEST_SUITE_P(Backends, DeviceTest, ::testing::Values(DeviceBackend::Gl, DeviceBackend::Null));

}  // namespace
}  // namespace host::gfx
