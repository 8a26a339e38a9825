// Draws a sample screen from commands (a textured sprite, a translucent rectangle, a
// masked composite quad and a system-font text), saves the off-screen target as PNG
// through the device and compares the file with the picture worked out on the CPU.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/composite_quads.h"
#include "engine/render/draw_commands.h"
#include "engine/render/system_font.h"
#include "engine/render/test/command_fixture.h"
#include "engine/render/text_queue.h"

namespace {

constexpr uint32_t kW = 1280, kH = 768;
constexpr uint32_t kClear = 0xFF102040;
constexpr uint32_t kRectColor = 0x80FF8000;
constexpr uint32_t kTint = 0xFF40C040;
const char kCaption[] = "KESTRION SAMPLE 42";

// Returns an empty vector on failure and leaves w and h alone, so the caller's zeros make its size
// check fail before any pixel is read.
std::vector<uint32_t> ReadPng(const std::string& path, uint32_t* w, uint32_t* h) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;  // little-endian ARGB words
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  // A row stride of 0 lets libpng use tightly packed rows, which matches the size of the vector.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *w = image.width;
  *h = image.height;
  return pixels;
}

// Source-over blending per channel, rounded to nearest, with an opaque result. The rectangle's red
// is 255 * 128/255 + 16 * 127/255, about 135.97, so 136; the whole colour 0x80FF8000 over
// 0xFF102040 becomes 0xFF885020.
uint32_t Blend(uint32_t src, uint32_t dst) {
  float a = float(src >> 24) / 255.0f;
  uint32_t out = 0xFF000000;
  for (int s : {0, 8, 16}) {
    float v = float((src >> s) & 0xFF) * a + float((dst >> s) & 0xFF) * (1 - a);
    out |= uint32_t(v + 0.5f) << s;
  }
  return out;
}

class SampleScreen : public CommandFixture {};

TEST_F(SampleScreen, SavedPictureMatchesTheExpectedOne) {
  r->SetClearColor(kClear);
  // An 8 x 8 checker of 4 x 4 texel squares, drawn 4 times larger.
  std::vector<uint32_t> checker(32 * 32);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x) checker[y * 32 + x] = ((x / 4 + y / 4) & 1) ? 0xFFE0E0E0 : 0xFF802020;
  uint32_t checkerList = AddImage(32, 32, checker);
  // White texels leave the tint unchanged, so the composite quad shows exactly kTint where the
  // mask lets it through.
  uint32_t whiteList = AddImage(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  // One opaque texel beside one with alpha 0: stretched over the quad, the mask keeps the left
  // half and hides the right.
  uint32_t maskList = AddImage(2, 1, {0xFFFFFFFF, 0x00FFFFFF});

  VX_Vector2 corners[4] = {{64, 64}, {192, 64}, {64, 192}, {192, 192}};
  VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(VX_Draw::SpriteEx(&checkerList, 0, nullptr, 0, nullptr, 0.0f, 0xFFFFFFFF, 0, 1, 0, 10, corners, uvs,
                              nullptr, nullptr, nullptr, 0, 0, 0, 0),
            1);
  VX_RectDrawParam rect;
  rect.layer = 11;
  rect.corner[0] = {256, 64};
  // The second entry is a size, not a corner: the rectangle runs from (256, 64) to (384, 192).
  rect.corner[1] = {128, 128};
  rect.color = kRectColor;
  rect.flags = kRectFilled;
  ASSERT_EQ(VX_Draw::Command1007(&rect), 1);
  VX_SpriteQuadParam quad;
  quad.listId = &whiteList;
  quad.color = kTint;
  quad.layer = 12;
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the column and bit 1 the row, so i = 2 gives (448, 192), in the same order
    // as corners and uvs above.
    quad.corners[i] = {float(448 + 128 * (i & 1)), float(64 + 128 * (i >> 1))};
    quad.uvs[i] = uvs[i];
  }
  VX_SpriteLayerParam mask;
  mask.listId = &maskList;
  for (int i = 0; i < 4; ++i) mask.uvs[i] = uvs[i];
  ASSERT_EQ(VX_Draw::SpriteLayer(&quad, &mask), 1);
  VX_TextDrawParam text;
  text.layer = 13;
  ASSERT_NE(KS_DrawSystemText(kCaption, 64, 256, &text), 0u);
  Frame();

  const std::string path = std::string(::testing::TempDir()) + "sample_screen.png";
  ASSERT_EQ(r->GetDevice()->SaveSurfaceToPng(r->OffscreenTarget(), path), host::gfx::Result::Ok);
  uint32_t w = 0, h = 0;
  std::vector<uint32_t> saved = ReadPng(path, &w, &h);
  // The size is checked before the comparison, which indexes saved with the expected picture's
  // dimensions.
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);

  std::vector<uint32_t> expected(kW * kH, kClear);
  auto at = [&](uint32_t x, uint32_t y) -> uint32_t& { return expected[y * kW + x]; };
  // Four pixels share a texel: pixel (100, 100) reads texel (9, 9), whose squares 2 + 2 are even,
  // so it is 0xFF802020.
  for (uint32_t y = 64; y < 192; ++y)
    for (uint32_t x = 64; x < 192; ++x) at(x, y) = checker[((y - 64) / 4) * 32 + (x - 64) / 4];
  for (uint32_t y = 64; y < 192; ++y)
    for (uint32_t x = 256; x < 384; ++x) at(x, y) = Blend(kRectColor, kClear);
  for (uint32_t y = 64; y < 192; ++y)
    for (uint32_t x = 448; x < 512; ++x) at(x, y) = kTint;
  std::vector<uint32_t> sheet = VX_SystemFontSheet();
  for (uint32_t i = 0; kCaption[i]; ++i) {
    // The sheet starts at character 32 and has 16 cells of 8 x 16 to a row. "K" is 75, so g is 43,
    // column 11 of row 2, and its cell starts at (88, 32).
    uint32_t g = uint32_t(kCaption[i]) - 32, cx = (g % 16) * 8, cy = (g / 16) * 16;
    for (uint32_t y = 0; y < 16; ++y)
      for (uint32_t x = 0; x < 8; ++x)
        if (sheet[(cy + y) * kSystemFontSheetWidth + cx + x] >> 24) at(64 + 8 * i + x, 256 + y) = 0xFFFFFFFF;
  }

  uint32_t differing = 0;
  // A pixel counts once however many channels are off by more than 3, and alpha is not compared.
  for (size_t i = 0; i < expected.size(); ++i)
    for (int s : {0, 8, 16})
      if (std::abs(int((saved[i] >> s) & 0xFF) - int((expected[i] >> s) & 0xFF)) > 3) {
        ++differing;
        break;
      }
  // The limit is 983 pixels. Thin shapes such as the caption could go wrong within it, so the
  // checks below test single pixels exactly.
  EXPECT_LE(differing, kW * kH / 1000) << "pixels off the expected picture";
  EXPECT_EQ(saved[100 * kW + 100], expected[100 * kW + 100]);
  EXPECT_EQ(saved[100 * kW + 540], kClear);  // masked out
  EXPECT_EQ(saved[260 * kW + 65], 0xFFFFFFFFu);  // the left stroke of "K"
}

}  // namespace
