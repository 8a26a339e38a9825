/*
 * Loads PNG files, shrinks pictures and measures how far two of them differ, so that rendering
 * tests can compare against stored images. A typical check shrinks the rendered picture first and
 * passes it on with a path; the stored file is then read and the mean colour difference held under
 * a limit. A separate probe tries to create a small GL device.
 */
#include "game/framework/test/png_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/gfx/device.h"
#include "host/gfx/png_writer.h"

bool ReadPng(const std::string& path, PngPicture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  // The size is stored before the pixels are decoded, so a failed read can still leave `out`
  // changed.
  out->width = image.width;
  out->height = image.height;
  out->argb.assign(size_t(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, out->argb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

double MeanColourDifference(const PngPicture& a, const PngPicture& b) {
  // The 1e9 lies far above the largest real mean, 255, so mismatched or empty pictures fail any
  // sensible limit.
  if (a.width != b.width || a.height != b.height || a.argb.empty()) return 1e9;
  uint64_t sum = 0;
  for (size_t i = 0; i < a.argb.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      sum += uint64_t(std::abs(int((a.argb[i] >> shift) & 0xFF) - int((b.argb[i] >> shift) & 0xFF)));
  return double(sum) / double(a.argb.size() * 3);
}

bool OffscreenGlWorks() {
  // The GL backend stays selected after this returns, whatever the result.
  host::gfx::SelectDeviceBackend(host::gfx::DeviceBackend::Gl);
  std::unique_ptr<host::gfx::Direct3D> d3d = host::gfx::Direct3D::Create();
  if (!d3d) return false;
  host::gfx::PresentParams pp;
  pp.backBufferWidth = 16;
  pp.backBufferHeight = 16;
  pp.backBufferFormat = host::gfx::kFmtA8R8G8B8;
  pp.windowed = 1;
  std::unique_ptr<host::gfx::Device> device;
  return d3d->CreateDevice(nullptr, host::gfx::kCreateHardwareVertexProcessing, &pp, &device) == host::gfx::Result::Ok;
}

// The region must lie inside the picture and `step` must not be 0; neither is checked. Leftover
// columns and rows are dropped: a width of 10 with step 4 gives 2.
PngPicture ShrinkPicture(const PngPicture& picture, const PngRegion& r, uint32_t step) {
  PngPicture out;
  out.width = r.width / step;
  out.height = r.height / step;
  out.argb.assign(size_t(out.width) * out.height, 0);
  for (uint32_t y = 0; y < out.height; ++y)
    for (uint32_t x = 0; x < out.width; ++x) {
      uint32_t sums[4] = {};
      for (uint32_t dy = 0; dy < step; ++dy)
        for (uint32_t dx = 0; dx < step; ++dx) {
          const uint32_t p = picture.argb[size_t(r.y + y * step + dy) * picture.width + r.x + x * step + dx];
          for (int c = 0; c < 4; ++c) sums[c] += (p >> (8 * c)) & 0xFF;
        }
      uint32_t mean = 0;
      // Means round down: a block of 10, 20, 30 and 41 sums to 101 and gives 25.
      for (int c = 0; c < 4; ++c) mean |= (sums[c] / (step * step)) << (8 * c);
      out.argb[size_t(y) * out.width + x] = mean;
    }
  return out;
}

void ExpectLikeExpectedPicture(const PngPicture& picture, const std::string& path, double limit) {
  if (const char* write = std::getenv("KS_WRITE_EXPECTED"); write && std::string(write) == "1") {
    ASSERT_TRUE(host::gfx::WritePngBgra(path, picture.width, picture.height,
                                        reinterpret_cast<const uint8_t*>(picture.argb.data()), picture.width * 4));
    // The skip returns from this function alone, so a caller's later statements still run.
    GTEST_SKIP() << "wrote " << path;
  }
  PngPicture expected;
  ASSERT_TRUE(ReadPng(path, &expected)) << path;
  EXPECT_LT(MeanColourDifference(picture, expected), limit) << path;
}
