/*
 * Runs device start-up, mode changes and recovery against the null device, whose answers come from
 * Overrides(). Each case sets its overrides before Init, because the device is created there, and
 * TearDown clears them again. TearDown works on the renderer pointer and the tables, so a case has
 * to end with them in place even when it tested a refusal.
 */
#include <gtest/gtest.h>

#include "engine/render/device_resource_registry.h"
#include "engine/render/test/render_fixture.h"

using namespace host::gfx;

namespace {

// Start-up and mode changes against the null device with adapter answers set per case.
class RendererDevice : public RenderFixture {
 protected:
  // Starting here would create the device before a case could set its overrides.
  void SetUp() override {}
  void Init(const VX_RendererInitParam& param = VX_RendererInitParam()) { Start(DeviceBackend::Null, param); }
};

TEST_F(RendererDevice, SoftwareProcessingWhenHardwareIsRefused) {
  Overrides().refuseHardwareVertexProcessing = 1;
  Init();
  EXPECT_TRUE(r->GetDevice());
}

TEST_F(RendererDevice, MissingFormatsRefuseTheDevice) {
  SelectDeviceBackend(DeviceBackend::Null);
  r = VXSTEAM_CRenderer::Get();
  // The cases refuse the depth-stencil format, both back buffer formats and both texture formats
  // in turn; each alone must fail InitDevice. A missing A8 format is merely reported by
  // SupportsA8.
  for (int c = 0; c < 3; ++c) {
    ResetOverrides();
    if (c == 0) Overrides().refuseDepthStencil = 1;
    if (c == 1) Overrides().refusedBackBufferFormats = {kFmtA8R8G8B8, kFmtX8R8G8B8};
    if (c == 2) Overrides().refusedTextureFormats = {kFmtA8R8G8B8, kFmtX8R8G8B8};
    EXPECT_EQ(r->InitDevice(VX_RendererInitParam()), 0) << c;
  }
  ResetOverrides();
  Overrides().refusedTextureFormats = {kFmtA8};
  EXPECT_EQ(r->InitDevice(VX_RendererInitParam()), 1);
  EXPECT_EQ(r->SupportsA8(), 0);
  // InitDevice alone leaves the tables unfilled, so a full start gives TearDown something complete
  // to undo.
  Init();
}

TEST_F(RendererDevice, FullScreenTakesTheNearestModeOfSixtyHertz) {
  // 1366 x 768 is nearest to 1360 x 768 but runs at 50 Hz and is passed over. The other two are
  // both 80 narrower, and 800 lines are 32 off where 720 are 48 off, so 1280 x 800 wins.
  Overrides().modes = {{1280, 720, 60, kFmtX8R8G8B8}, {1366, 768, 50, kFmtX8R8G8B8}, {1280, 800, 75, kFmtX8R8G8B8}};
  VX_RendererInitParam param;
  param.windowed = 0;
  param.width = 1360;
  param.height = 768;
  Init(param);
  EXPECT_EQ(r->BackBufferWidth(), 1280u);
  EXPECT_EQ(r->BackBufferHeight(), 800u);
  EXPECT_EQ(r->CurrentParams().fullScreenRefreshRate, 75u);
  TearDown();
  // With no mode of 60 Hz or more the requested size is kept and the refresh rate is 0.
  Overrides().modes = {{1280, 720, 30, kFmtX8R8G8B8}};
  Init(param);
  EXPECT_EQ(r->BackBufferWidth(), 1360u);
  EXPECT_EQ(r->CurrentParams().fullScreenRefreshRate, 0u);
}

TEST_F(RendererDevice, MultisampleLevels) {
  Overrides().maxSamples = 2;
  // Levels 0 and 1 mean no multisampling, and levels 3 and 4 are lowered to the two samples the
  // adapter allows.
  const MultiSample expected[] = {MultiSample::None, MultiSample::None, MultiSample::Two, MultiSample::Two,
                                  MultiSample::Two};
  for (uint32_t level = 0; level <= 4; ++level) {
    VX_RendererInitParam param;
    param.multisample = level;
    Init(param);
    EXPECT_EQ(r->CurrentParams().multiSampleType, expected[level]) << level;
    TearDown();
    Overrides().maxSamples = 2;
  }
  Init();
}

TEST_F(RendererDevice, FailingModeChangeFallsBackABoundedNumberOfTimes) {
  Init();
  r->SetDisplayMode(1920, 1080, 0, 0);
  // SetDisplayMode only records the request and BeginFrame resets the device, so failures armed
  // here still hit the change. Two fail, then the old windowed size succeeds.
  r->GetDevice()->FailResets(2);
  r->BeginFrame();
  EXPECT_EQ(r->BackBufferWidth(), 1280u);
  EXPECT_EQ(r->BackBufferHeight(), 768u);
  EXPECT_EQ(g_VX_Windowed, 1);
  r->EndFrame();
  // A device that keeps refusing does not hold the frame; later frames retry.
  r->SetDisplayMode(1920, 1080, 0, 0);
  r->GetDevice()->FailResets(1000);
  uint64_t before = r->GetDevice()->Stats().resetAttempts;
  EXPECT_EQ(r->BeginFrame(), 0);
  // The exact count proves that BeginFrame gives up after a fixed number of attempts, though 1000
  // failures are armed.
  EXPECT_EQ(r->GetDevice()->Stats().resetAttempts - before, 1 + VXSTEAM_CRenderer::kFallbackResetTries + 1);
  r->EndFrame();
  r->GetDevice()->FailResets(0);
  EXPECT_EQ(r->BeginFrame(), 1);
  EXPECT_TRUE(r->OffscreenTarget());
  r->EndFrame();
}

TEST_F(RendererDevice, RemovedOwnersAreNotCalled) {
  Init();
  int calls = 0;
  struct Owner {
    int* calls;
    int Run() { return ++*calls; }
  } owner{&calls};
  VX_DeviceResourceRegistry* registry = VX_DeviceResourceRegistry::Instance();
  size_t before = registry->ReleaseCount();
  VX_RegisterDeviceResource(new VX_MemberDelegate<Owner, &Owner::Run>(&owner),
                            new VX_MemberDelegate<Owner, &Owner::Run>(&owner));
  // The owner is a local that dies before TearDown, so its delegates must be gone from the
  // registry by then.
  registry->RemoveOwner(&owner);
  EXPECT_EQ(registry->ReleaseCount(), before);
  r->GetDevice()->SimulateLost(0);
  r->BeginFrame();
  r->EndFrame();
  r->BeginFrame();
  r->EndFrame();
  EXPECT_EQ(calls, 0);
  // One reset did take place, which gives the zero calls above their meaning.
  EXPECT_EQ(r->GetDevice()->Stats().resets, 1u);
}

}  // namespace
