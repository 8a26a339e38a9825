/*
 * Checks which screen sizes the resolution lists offer and when they are built again. Each test
 * puts a made-up adapter into the device overrides, asks for the full-screen list (0) or the
 * windowed one (1) and compares the result. The full-screen list is cached on first request, so
 * later overrides show only after Reset or after the registry is destroyed.
 */
#include "engine/render/display_modes.h"

#include <gtest/gtest.h>

#include "engine/render/device_resource_registry.h"
#include "engine/render/renderer_setup.h"
#include "host/gfx/device.h"

namespace {

using host::gfx::kFmtX8R8G8B8;

class DisplayModes : public ::testing::Test {
 protected:
  void SetUp() override {
    host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Null);
    host::gfx::ResetOverrides();
    direct3d_ = host::gfx::Direct3D::Create();
    ASSERT_TRUE(direct3d_);
  }
  // Overrides and lists outlive a test, so without this the next one could be handed a list built
  // from these modes.
  void TearDown() override {
    host::gfx::ResetOverrides();
    VX_ResolutionLists::Get().Reset();
  }
  std::unique_ptr<host::gfx::Direct3D> direct3d_;
};

TEST_F(DisplayModes, FullScreenListKeepsTheFirstRateAndTwinsWideSizes) {
  // 800x600 and 1920x1200 give no entry, and 1280x720 at 75 is dropped because that size already
  // came at 60. The two wide sizes give two entries each, fixedAspect 1 then 0, and 1024x768 gives
  // one: 2 + 2 + 1 = 5.
  host::gfx::Overrides().modes = {{800, 600, 60, kFmtX8R8G8B8},   {1280, 720, 60, kFmtX8R8G8B8},
                                  {1280, 720, 75, kFmtX8R8G8B8},  {1366, 768, 60, kFmtX8R8G8B8},
                                  {1024, 768, 60, kFmtX8R8G8B8},  {1920, 1200, 60, kFmtX8R8G8B8}};
  uint32_t count = 0;
  const VX_ResolutionEntry* list = VX_ResolutionLists::Get().GetList(&count, 0, direct3d_.get());
  ASSERT_EQ(count, 5u);
  struct {
    uint16_t w, h, rate, fixed;
  } want[] = {{1280, 720, 60, 1}, {1280, 720, 60, 0}, {1366, 768, 60, 1}, {1366, 768, 60, 0}, {1024, 768, 60, 1}};
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(list[i].width, want[i].w) << i;
    EXPECT_EQ(list[i].height, want[i].h) << i;
    EXPECT_EQ(list[i].refreshRate, want[i].rate) << i;
    EXPECT_EQ(list[i].fixedAspect, want[i].fixed) << i;
    EXPECT_EQ(list[i].fullScreen, 1) << i;
  }
  // Built once: a changed adapter is not seen until the lists are dropped.
  host::gfx::Overrides().modes = {{1600, 900, 60, kFmtX8R8G8B8}};
  VX_ResolutionLists::Get().GetList(&count, 0, direct3d_.get());
  EXPECT_EQ(count, 5u);
  VX_ResolutionLists::Get().Reset();
  VX_ResolutionLists::Get().GetList(&count, 0, direct3d_.get());
  EXPECT_EQ(count, 2u);
}

TEST_F(DisplayModes, WindowedListHoldsTheSizesThatFitTheScreen) {
  host::gfx::Overrides().desktop = {1280, 1024, 60, kFmtX8R8G8B8};
  uint32_t count = 0;
  const VX_ResolutionEntry* list = VX_ResolutionLists::Get().GetList(&count, 1, direct3d_.get());
  ASSERT_EQ(count, 4u);
  // A width equal to the desktop's still fits, as 1280 does here. The 16:9 sizes come before the
  // 5:3 ones.
  const uint16_t want[][2] = {{1024, 576}, {1280, 720}, {1024, 614}, {1280, 768}};
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(list[i].width, want[i][0]);
    EXPECT_EQ(list[i].height, want[i][1]);
    EXPECT_EQ(list[i].fullScreen, 0);
    EXPECT_EQ(list[i].refreshRate, 0);
    EXPECT_EQ(list[i].fixedAspect, 0);
  }
  // This test has not asked for the full-screen list before, so no Reset is needed. With no size
  // that qualifies, the list is null and the count 0.
  host::gfx::Overrides().modes = {{640, 480, 60, kFmtX8R8G8B8}};
  EXPECT_EQ(VX_ResolutionLists::Get().GetList(&count, 0, direct3d_.get()), nullptr);
  EXPECT_EQ(count, 0u);
}

// The lists live with the device registry: making the device again (which drops the
// registry) builds them anew from what the adapter offers then.
TEST_F(DisplayModes, ListsAreBuiltAgainAfterTheRegistryIsDropped) {
  host::gfx::Overrides().modes = {{1280, 720, 60, kFmtX8R8G8B8}};
  uint32_t count = 0;
  VX_RendererSetup::GetResolutionList(&count, 0);
  EXPECT_EQ(count, 2u);
  host::gfx::Overrides().modes = {{1024, 768, 60, kFmtX8R8G8B8}};
  VX_DeviceResourceRegistry::Destroy();
  const VX_ResolutionEntry* list = VX_RendererSetup::GetResolutionList(&count, 0);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(list[0].width, 1024);
  VX_DeviceResourceRegistry::Destroy();
}

}  // namespace
