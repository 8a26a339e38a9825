#include "engine/asset/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/asset/hip_stream.h"
#include "tools/kit/dds.h"
#include "tools/kit/hip.h"

namespace {

using Pixels = std::vector<uint32_t>;

// Decodes into a w x h surface of 32-bit (or 8-bit) pixels pre-filled with a marker.
template <typename T>
std::vector<T> Decode(VX_CTexture& t, uint32_t w, uint32_t h, uint32_t flags = 0, T marker = T(0xCD)) {
  std::vector<T> out(size_t(w) * h, marker);
  t.Decode(out.data(), w, h, w * sizeof(T), flags);
  return out;
}

// The 32-byte header of an uncropped image without palette, for hand-made pixel streams.
kit::ByteWriter HipHeader(uint32_t w, uint32_t h, uint32_t flags) {
  kit::ByteWriter b;
  b.Text("HIP");
  for (uint32_t word : {0u, 0u, 0u, w, h, flags, 0u}) b.U32(word);
  return b;
}

VX_CTexture_HIP LoadHip(const kit::Bytes& file, uint32_t expect = 1) {
  VX_CTexture_HIP t;
  EXPECT_EQ(t.Load(file.data(), uint32_t(file.size())), expect);
  return t;
}

TEST(HipTexture, EveryRunSchemeDecodesTheSamePixels) {
  Pixels px = {0xFF000001, 0xFF000001, 0xFF000001, 0x80102030, 0x80102030, 0xFF000001,
               0xFFE5E5E5, 0xFFE5E5E5, 0x00000000, 0xFF000001, 0xFF000001, 0xFF000001};
  for (kit::HipScheme scheme : {kit::HipScheme::Raw, kit::HipScheme::RunA, kit::HipScheme::RunB}) {
    kit::HipImage image;
    image.width = 4;
    image.height = 3;
    image.pixels = px;
    image.scheme = scheme;
    image.escape = 0xE5;
    kit::Bytes file = kit::WriteHip(image);
    VX_CTexture_HIP t = LoadHip(file);
    EXPECT_EQ(t.GetFormat(), 32u);
    EXPECT_EQ(t.GetDataSize(), file.size());
    EXPECT_EQ(Decode<uint32_t>(t, 4, 3), px) << int(scheme);
    // A narrower surface keeps each row's left part and skips the rest.
    std::vector<uint32_t> narrow = Decode<uint32_t>(t, 3, 3);
    EXPECT_EQ(narrow[3], px[4]) << int(scheme);
    EXPECT_EQ(narrow[8], px[10]) << int(scheme);
  }
}

TEST(HipTexture, IndexImagesWidenWithTheFlag) {
  kit::HipImage image;
  image.width = 3;
  image.height = 2;
  image.format = 1;
  image.palette = {0xFF000000, 0xFFFFFFFF};
  image.pixels = {1, 2, 3, 250, 251, 252};
  const kit::Bytes file = kit::WriteHip(image);  // the texture reads these bytes
  VX_CTexture_HIP t = LoadHip(file);
  EXPECT_EQ(t.GetFormat(), 8u);
  EXPECT_EQ(Decode<uint8_t>(t, 3, 2), (std::vector<uint8_t>{1, 2, 3, 250, 251, 252}));
  EXPECT_EQ(Decode<uint32_t>(t, 3, 2, kDecodeWideIndex), (Pixels{1, 2, 3, 250, 251, 252}));
}

TEST(HipTexture, CroppedImagesFillOrReportTheCrop) {
  kit::HipImage image;
  image.width = 4;
  image.height = 3;
  image.cropped = true;
  image.cropX = 1;
  image.cropY = 1;
  image.cropWidth = 2;
  image.cropHeight = 1;
  image.fill = 0x11111111;
  image.pixels = {0xAAAAAAAA, 0xBBBBBBBB};
  kit::Bytes file = kit::WriteHip(image);
  VX_CTexture_HIP t = LoadHip(file);
  EXPECT_EQ(t.GetWidth(), 4u);
  EXPECT_EQ(t.GetCropX(), 0u);
  Pixels f(12, 0x11111111);
  f[5] = 0xAAAAAAAA;
  f[6] = 0xBBBBBBBB;
  EXPECT_EQ(Decode<uint32_t>(t, 4, 3), f);
  t.options = 1;
  EXPECT_EQ(t.GetWidth(), 2u);
  EXPECT_EQ(t.GetHeight(), 1u);
  EXPECT_EQ(t.GetCropX(), 1u);
  EXPECT_EQ(t.GetCropY(), 1u);
  EXPECT_EQ(Decode<uint32_t>(t, 2, 1), (Pixels{0xAAAAAAAA, 0xBBBBBBBB}));
}

TEST(HipTexture, RunSchemeEdges) {
  // Scheme A: a run of count 0 writes nothing; a run crossing a row end goes on below.
  kit::ByteWriter a = HipHeader(2, 2, 16 | 0x100);
  a.U32(0xFF0000FF);
  a.U8(0);
  a.U32(0xFF00FF00);
  a.U8(3);
  a.U32(0xFFFF0000);
  a.U8(1);
  VX_CTexture_HIP ta = LoadHip(a.Data());
  EXPECT_EQ(Decode<uint32_t>(ta, 2, 2), (Pixels{0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000}));

  // Scheme B on an 8-bit image, escape 7, unit 1: literal 1 2 3, then E 0xFF 2 copies two
  // units from E + 1 = 8 units back (refused: before the start) ...
  auto schemeB = [](std::vector<uint8_t> stream, uint32_t w, uint32_t h) {
    kit::ByteWriter b = HipHeader(w, h, 1 | 0x200);
    b.Raw(stream.data(), stream.size());
    return b.Take();
  };
  kit::Bytes early = schemeB({7, 1, 1, 2, 3, 7, 0xFF, 2}, 5, 1);
  VX_CTexture_HIP tb = LoadHip(early);
  EXPECT_EQ(Decode<uint8_t>(tb, 5, 1, 0, 0xCD), (std::vector<uint8_t>{1, 2, 3, 0xCD, 0xCD}));
  // ... while E 0 2 copies the previous unit twice and E E writes a literal 7.
  kit::Bytes refs = schemeB({7, 1, 1, 2, 3, 7, 0, 2, 7, 7, 9}, 7, 1);
  VX_CTexture_HIP tc = LoadHip(refs);
  EXPECT_EQ(Decode<uint8_t>(tc, 7, 1), (std::vector<uint8_t>{1, 2, 3, 3, 3, 7, 9}));
  // E 0xFF: distance E + 1 = 8 units, reaching back across the first row.
  std::vector<uint8_t> far = {7, 1, 10, 11, 12, 13, 14, 15, 16, 17, 7, 0xFF, 2};
  VX_CTexture_HIP td = LoadHip(schemeB(far, 5, 2));
  EXPECT_EQ(Decode<uint8_t>(td, 5, 2), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 10, 11}));
}

TEST(HipOutput, ARunWritesWhatItsPixelsPutOneByOneWould) {
  struct Case {
    uint32_t pixelSize, srcSize;
    uint64_t capacity, row, col, count;
  };
  // A 5 x 3 surface: runs inside a row, past its end, past the capacity, outside the surface.
  const Case cases[] = {
      {4, 4, 60, 1, 1, 3},  {4, 4, 60, 0, 3, 9},  {4, 1, 60, 2, 0, 5},  {4, 4, 50, 2, 1, 4},
      {4, 4, 51, 2, 0, 5},  {2, 2, 30, 1, 2, 2},  {2, 2, 23, 2, 0, 5},  {1, 1, 15, 0, 0, 40},
      {1, 1, 7, 1, 0, 3},   {4, 4, 60, 3, 0, 2},  {4, 4, 60, 0, 5, 1},  {4, 4, 60, 1, 2, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> byPut(64, 0xCD), byRun(64, 0xCD);
    const VX_HipOutput put{byPut.data(), c.capacity, 5, 3, c.pixelSize, 5 * c.pixelSize};
    const VX_HipOutput run{byRun.data(), c.capacity, 5, 3, c.pixelSize, 5 * c.pixelSize};
    for (uint64_t i = 0; i < c.count; ++i) put.Put(c.row, c.col + i, 0x44332211, c.srcSize);
    run.PutRun(c.row, c.col, c.count, 0x44332211, c.srcSize);
    EXPECT_EQ(byRun, byPut) << c.pixelSize << " " << c.capacity << " " << c.row << " " << c.col << " " << c.count;
  }
}

TEST(HipTexture, RowsFollowTheSurfacePitchNotTheImageWidth) {
  kit::HipImage image;
  image.width = 3;
  image.height = 2;
  image.pixels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000011, 0xFF000012, 0xFF000013};
  for (kit::HipScheme scheme : {kit::HipScheme::Raw, kit::HipScheme::RunA, kit::HipScheme::RunB}) {
    image.scheme = scheme;
    const kit::Bytes file = kit::WriteHip(image);
    VX_CTexture_HIP t;
    t.Load(file.data(), uint32_t(file.size()));
    // A surface row of 5 pixels (20 bytes): the second image row starts at pixel 5.
    std::vector<uint32_t> surface(10, 0xCDCDCDCD);
    t.Decode(surface.data(), 3, 2, 20, 0);
    EXPECT_EQ(surface, (std::vector<uint32_t>{0xFF000001, 0xFF000002, 0xFF000003, 0xCDCDCDCD, 0xCDCDCDCD,
                                              0xFF000011, 0xFF000012, 0xFF000013, 0xCDCDCDCD, 0xCDCDCDCD}))
        << int(scheme);
  }
}

// Unencoded images decode as putting each stored pixel in turn would (the reference below):
// every pixel size and widening, crops placed in and past the surface, surfaces narrower and
// wider than the image, pitches shorter and longer than a row, and data cut anywhere.
TEST(HipTexture, UnencodedPixelsDecodeAsOneByOnePuts) {
  struct Case {
    uint32_t format, flags, surfaceWidth, surfacePitchPixels;
    bool cropped;
    uint32_t cropX, cropY;
  };
  const Case cases[] = {{16, 0, 7, 7, false, 0, 0},  {16, 0, 5, 9, false, 0, 0},  {16, 0, 9, 4, false, 0, 0},
                        {4, 0, 7, 7, false, 0, 0},   {4, 0, 6, 8, true, 2, 1},    {1, 0, 7, 7, false, 0, 0},
                        {1, 0, 4, 5, true, 1, 3},    {1, kDecodeWideIndex, 7, 7, false, 0, 0},
                        {2, kDecodeWideIndex, 8, 6, true, 3, 2}, {16, 0, 7, 7, true, 6, 0},
                        {16, 0, 7, 7, true, 9, 0}};
  const uint32_t w = 7, h = 5, surfaceHeight = 6;
  for (const Case& c : cases) {
    kit::HipImage image;
    image.format = c.format;
    image.cropped = c.cropped;
    const uint32_t sw = c.cropped ? 4 : w, sh = c.cropped ? 3 : h;
    if (c.cropped) {
      image.width = w, image.height = h;
      image.cropX = c.cropX, image.cropY = c.cropY, image.cropWidth = sw, image.cropHeight = sh;
    } else {
      image.width = sw, image.height = sh;
    }
    for (uint32_t i = 0; i < sw * sh; ++i) image.pixels.push_back(c.format == 16 ? 0xFF000000u + i * 0x010203u : 1 + i);
    const kit::Bytes file = kit::WriteHip(image);
    const uint32_t srcSize = c.format == 4 ? 2 : c.format == 16 ? 4 : 1;
    const uint32_t dstSize = c.format == 4 ? 2 : c.format == 16 || c.flags ? 4 : 1;
    const size_t pixelStart = file.size() - size_t(sw) * sh * srcSize;
    for (size_t cut : {file.size(), file.size() - 1, pixelStart + srcSize * 5 + 1, pixelStart, size_t(40)}) {
      const kit::Bytes bytes(file.begin(), file.begin() + long(cut));
      VX_CTexture_HIP t;
      t.Load(bytes.data(), uint32_t(bytes.size()));
      const uint32_t pitch = c.surfacePitchPixels * dstSize;
      std::vector<uint8_t> decoded(size_t(pitch) * surfaceHeight, 0xCD);
      t.Decode(decoded.data(), c.surfaceWidth, surfaceHeight, pitch, c.flags);
      // The reference: the crop's fill, then each stored pixel put until the data ends.
      std::vector<uint8_t> expected(decoded.size(), 0xCD);
      const VX_HipOutput out{expected.data(), expected.size(), c.surfaceWidth, surfaceHeight, dstSize, pitch};
      if (c.cropped)
        for (uint32_t r = 0; r < h && r < surfaceHeight; ++r) out.PutRun(r, 0, w, 0, dstSize);
      const uint32_t x = c.cropped ? c.cropX : 0, y = c.cropped ? c.cropY : 0;
      const VX_ByteView data(bytes.data() + std::min(pixelStart, bytes.size()), bytes.size() - std::min(pixelStart, bytes.size()));
      bool ended = false;
      for (uint32_t r = 0; r < sh && r + y < surfaceHeight && !ended; ++r)
        for (uint32_t col = 0; col < sw && col + x < c.surfaceWidth; ++col) {
          const uint64_t at = (uint64_t(r) * sw + col) * srcSize;
          if (!data.Has(at, srcSize)) {
            ended = true;
            break;
          }
          out.Put(r + y, col + x, srcSize == 1 ? data.U8(at) : srcSize == 2 ? data.U16(at) : data.U32(at), srcSize);
        }
      EXPECT_EQ(decoded, expected) << "format " << c.format << ", surface " << c.surfaceWidth << ", cut at " << cut;
    }
  }
}

TEST(HipTexture, BrokenImagesStopAtTheirEnd) {
  kit::HipImage image;
  image.width = 64;
  image.height = 64;
  image.pixels.assign(64 * 64, 0xFF123456);
  for (kit::HipScheme scheme : {kit::HipScheme::Raw, kit::HipScheme::RunA, kit::HipScheme::RunB}) {
    image.scheme = scheme;
    kit::Bytes file = kit::WriteHip(image);
    for (size_t cut : {size_t(0), size_t(20), size_t(40), file.size() / 2, file.size() - 1}) {
      kit::Bytes shortFile(file.begin(), file.begin() + cut);
      VX_CTexture_HIP t;
      t.Load(shortFile.data(), uint32_t(shortFile.size()));
      std::vector<uint32_t> out = Decode<uint32_t>(t, 64, 64);
      EXPECT_EQ(out.size(), 64u * 64u);
    }
  }
  // A crop placed beyond the surface, and absurd sizes, write nothing outside it.
  kit::HipImage crop;
  crop.width = 0x7FFFFFFF;
  crop.height = 0x7FFFFFFF;
  crop.cropped = true;
  crop.cropX = 0xFFFFFF00;
  crop.cropY = 3;
  crop.cropWidth = 1000;
  crop.cropHeight = 1000;
  crop.pixels.assign(16, 0xFFFFFFFF);
  kit::Bytes file = kit::WriteHip(crop);
  VX_CTexture_HIP t = LoadHip(file);
  std::vector<uint32_t> out(4 * 4 + 4, 0xABABABAB);
  t.Decode(out.data(), 4, 4, 16, 0);
  EXPECT_EQ(out[16], 0xABABABABu);
  EXPECT_EQ(out[0], 0u);  // the fill colour
}

TEST(HipPalette, AcceptsBothMagicsAndClearsEndAlphas) {
  std::vector<uint32_t> entries(256);
  for (uint32_t i = 0; i < 256; ++i) entries[i] = 0xFF000000 | i;
  for (bool hpal : {true, false}) {
    kit::Bytes file = kit::WriteHipPalette(entries, hpal);
    VX_CPalette_HIP p;
    EXPECT_EQ(p.Load(file.data(), uint32_t(file.size())), 1u);
    Pixels out = Decode<uint32_t>(p, 256, 1, kDecodeClearAlpha0 | kDecodeClearAlpha255);
    EXPECT_EQ(out[0], 0x00000000u);
    EXPECT_EQ(out[1], 0xFF000001u);
    EXPECT_EQ(out[255], 0x000000FFu);
  }
  kit::Bytes file = kit::WriteHipPalette(entries);
  file.resize(32 + 40);  // a palette cut short decodes what it has and zeros the rest
  VX_CPalette_HIP p;
  p.Load(file.data(), uint32_t(file.size()));
  Pixels out = Decode<uint32_t>(p, 256, 1);
  EXPECT_EQ(out[9], 0xFF000009u);
  EXPECT_EQ(out[10], 0u);
  kit::Bytes bad = file;
  bad[0] = 'X';
  EXPECT_EQ(p.Load(bad.data(), uint32_t(bad.size())), 0u);
}

// A palette and a cropped 8-bit image written byte by byte, each with a 32-byte extension
// between the base header and the palette entries.
TEST(HipPalette, HandWrittenPaletteAndCroppedImage) {
  kit::ByteWriter pal;
  pal.Text("HPAL", false);
  for (uint32_t w : {0u, 1024u, 256u, 256u, 1u, 2u, 32u}) pal.U32(w);  // -, size, count, w, h, flags, e
  pal.Raw(kit::Bytes(32, 0x77));
  for (uint32_t i = 0; i < 256; ++i) pal.U32(0xFF000000 | i * 0x010101);
  const kit::Bytes palette = pal.Take();
  VX_CPalette_HIP p;
  ASSERT_EQ(p.Load(palette.data(), uint32_t(palette.size())), 1);
  EXPECT_EQ(p.GetData(), palette.data() + 64);
  Pixels entries = Decode<uint32_t>(p, 256, 1, kDecodeClearAlpha0 | kDecodeClearAlpha255);
  EXPECT_EQ(entries[0], 0x00000000u);
  EXPECT_EQ(entries[5], 0xFF050505u);
  EXPECT_EQ(entries[255], 0x00FFFFFFu);

  kit::ByteWriter img;
  img.Text("HIP");
  for (uint32_t w : {0u, 2u, 2u, 4u, 3u, 1u | 0x20000000u, 32u}) img.U32(w);  // 2 palette entries, 4 x 3
  for (uint32_t w : {2u, 1u, 1u, 2u, 9u, 0u, 0u, 0u}) img.U32(w);  // crop 2 x 1 at (1, 2), fill 9
  img.U32(0xFF0000FF);
  img.U32(0xFF00FF00);
  img.Raw(kit::Bytes{5, 6});
  const kit::Bytes image = img.Take();
  VX_CTexture_HIP t = LoadHip(image);
  EXPECT_EQ(t.GetFormat(), 8u);
  EXPECT_EQ(t.GetDataSize(), 2u);
  EXPECT_EQ(t.GetData(), image.data() + 72);
  EXPECT_EQ(t.GetWidth(), 4u);
  EXPECT_EQ(t.GetCropX(), 0u);
  EXPECT_EQ(Decode<uint8_t>(t, 4, 3), (std::vector<uint8_t>{9, 9, 9, 9, 9, 9, 9, 9, 9, 5, 6, 9}));
  t.options = 1;
  EXPECT_EQ(t.GetWidth(), 2u);
  EXPECT_EQ(t.GetHeight(), 1u);
  EXPECT_EQ(t.GetCropX(), 1u);
  EXPECT_EQ(t.GetCropY(), 2u);
  EXPECT_EQ(Decode<uint8_t>(t, 2, 1), (std::vector<uint8_t>{5, 6}));
}

TEST(CustomPalette, EntriesDirtyAndCapacity) {
  VX_CPalette_Custom p;
  p.Setup(256, 8);
  EXPECT_EQ(p.GetFormat(), 16u);
  std::vector<uint16_t> out(256);
  p.Decode(out.data(), 256, 1, 512, 0);
  EXPECT_EQ(p.dirty, 0u);
  p.SetEntry(3, 0x12345);
  EXPECT_EQ(p.GetEntry(3), 0x2345u);
  EXPECT_EQ(p.dirty, 1u);
  p.Decode(out.data(), 256, 1, 512, kDecodeClearAlpha0);
  EXPECT_EQ(out[3], 0x2345u);
  p.SetEntry(3, 0x2345);
  EXPECT_EQ(p.dirty, 0u);
  p.Setup(16, 32);  // entries past the count still live in the copies
  p.Decode(out.data(), 16, 1, 64, 0);
  p.SetEntry(20, 0x55);
  EXPECT_EQ(p.GetEntry(20), 0x55u);
  EXPECT_EQ(p.dirty, 1u);
  p.Setup(100000, 32);  // cut to the copies' capacity
  EXPECT_EQ(p.GetWidth(), 512u);
  p.SetEntry(600, 1);
  EXPECT_EQ(p.GetEntry(600), 0u);
  // A copy of a HIP palette, edited and restored.
  std::vector<uint32_t> entries(256, 0xFF112233);
  kit::Bytes file = kit::WriteHipPalette(entries);
  VX_CPalette_HIP hip;
  hip.Load(file.data(), uint32_t(file.size()));
  p.CopyFrom(&hip);
  EXPECT_EQ(p.GetWidth(), 256u);
  p.SetEntry(0, 0);
  p.Restore();
  EXPECT_EQ(p.GetEntry(0), 0xFF112233u);
}

TEST(CompositeTexture, PlacementsBlendOnce) {
  kit::HipImage run;
  run.width = 2;
  run.height = 1;
  run.scheme = kit::HipScheme::RunA;
  run.pixels = {0x00FFFFFF, 0x80FF0000};
  kit::Bytes runFile = kit::WriteHip(run);
  VX_CTexture_CmpHIP c;
  c.Init(2, 2);
  uint32_t index = 9;
  ASSERT_EQ(c.AddImage(runFile.data(), uint32_t(runFile.size()), &index), 1);
  EXPECT_EQ(c.AddPlacement(0, 1, 0, 1), 1);
  EXPECT_EQ(c.dirty, 1u);
  Pixels dst(6, 0xFF0000FF);
  c.Decode(dst.data(), 3, 2, 12, 0);
  EXPECT_EQ(dst[1], 0xFF0000FFu);  // transparent run: unchanged
  EXPECT_EQ(dst[2] >> 24, 0xFFu);
  EXPECT_NEAR(int((dst[2] >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(int(dst[2] & 0xFF), 127, 1);
  EXPECT_EQ(c.PlacementCount(), 0u);
  EXPECT_EQ(c.dirty, 0u);
  EXPECT_EQ(c.AddPlacement(0, 0, 0, 0), 1);
  EXPECT_EQ(c.AddPlacement(0, 0, 0, 0), 1);
  EXPECT_EQ(c.AddPlacement(0, 0, 0, 0), 0);
}

TEST(DdsTexture, LevelsSizesAndRefusals) {
  Pixels px(16);
  for (uint32_t i = 0; i < 16; ++i) px[i] = 0xFF000000 | i;
  kit::DdsImage one{4, 4, 0, {kit::ArgbBytes(px)}};
  kit::Bytes file = kit::WriteDds(one);
  VX_CTexture_DDS d;
  ASSERT_EQ(d.Load(file.data(), uint32_t(file.size())), 1u);
  EXPECT_EQ(d.MipCount(), 0u);
  EXPECT_EQ(d.GetFormat(), 32u);
  EXPECT_EQ(Decode<uint32_t>(d, 4, 4), px);

  // Non-square DXT5 with mips: 8x4, 4x2, 2x1 -> 32, 16, 16 bytes.
  Pixels big(32, 0xFF808080);
  kit::DdsImage dxt{8, 4, kit::kDxt5, {kit::CompressDxt(big, 8, 4, kit::kDxt5), kit::Bytes(16, 1), kit::Bytes(16, 2)}};
  file = kit::WriteDds(dxt);
  ASSERT_EQ(d.Load(file.data(), uint32_t(file.size())), 1u);
  ASSERT_EQ(d.MipCount(), 3u);
  EXPECT_EQ(d.GetMip(2)->size, 16u);
  EXPECT_EQ(d.GetFormat(), kit::kDxt5);
  // The level is chosen by the surface's row length: a DXT5 row of 4 x 4 blocks holds 4
  // pixels per 16 bytes of pitch.
  std::vector<uint8_t> small(32, 0);
  d.Decode(small.data(), 8, 1, 32, 0);
  EXPECT_EQ(small, kit::CompressDxt(big, 8, 4, kit::kDxt5));
  d.Decode(small.data(), 4, 1, 16, 0);
  EXPECT_EQ(small[0], 1);
  EXPECT_EQ(small[15], 1);

  // A DXT1 row holds 4 pixels per 8 bytes of pitch: 8 x 8, 4 x 4 (8 bytes), 2 x 2 (8 bytes).
  kit::DdsImage dxt1{8, 8, kit::kDxt1, {kit::Bytes(32, 0), kit::Bytes(8, 1), kit::Bytes(8, 2)}};
  file = kit::WriteDds(dxt1);
  ASSERT_EQ(d.Load(file.data(), uint32_t(file.size())), 1u);
  d.Decode(small.data(), 4, 1, 8, 0);
  EXPECT_EQ(small[0], 1);

  // Square 32-bit mips 4x4, 2x2, 1x1.
  kit::DdsImage mips{4, 4, 0, {kit::ArgbBytes(px), kit::ArgbBytes(Pixels(4, 7)), kit::ArgbBytes(Pixels(1, 9))}};
  file = kit::WriteDds(mips);
  ASSERT_EQ(d.Load(file.data(), uint32_t(file.size())), 1u);
  EXPECT_EQ(Decode<uint32_t>(d, 2, 2), Pixels(4, 7));

  // Data shorter than the header claims, a bad magic or a bad header size: refused.
  for (size_t cut : {file.size() - 1, size_t(100)}) {
    kit::Bytes shortFile(file.begin(), file.begin() + cut);
    EXPECT_EQ(d.Load(shortFile.data(), uint32_t(shortFile.size())), 0u);
    EXPECT_EQ(Decode<uint32_t>(d, 4, 4, 0, 0xCD), Pixels(16, 0xCD));
  }
  kit::Bytes bad = file;
  bad[4] = 100;
  EXPECT_EQ(d.Load(bad.data(), uint32_t(bad.size())), 0u);
}

// A DXT5 DDS written byte by byte: 8 x 4 pixels, three levels (32, 16 and 16 bytes of
// data filled with 0, 1 and 2), linear size and mip count flags.
TEST(DdsTexture, HandWrittenDxt5PicksTheLevelThatFitsTheSurface) {
  std::vector<uint8_t> file;
  auto u32 = [&file](uint32_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i)));
  };
  file = {'D', 'D', 'S', ' '};
  u32(124);                       // header size
  u32(0x1007 | 0x20000 | 0x80000);  // caps, height, width, pixel format, mip count, linear size
  u32(4);                         // height
  u32(8);                         // width
  u32(32);                        // linear size
  u32(0);                         // depth
  u32(3);                         // mip count
  file.resize(76, 0);             // eleven reserved words
  u32(32);                        // pixel format size
  u32(4);                         // four-CC flag
  file.insert(file.end(), {'D', 'X', 'T', '5'});
  file.resize(128, 0);            // bit count, masks, caps
  file.resize(128 + 32, 0);
  file.resize(128 + 48, 1);
  file.resize(128 + 64, 2);

  VX_CTexture_DDS d;
  ASSERT_EQ(d.Load(file.data(), uint32_t(file.size())), 1u);
  EXPECT_EQ(d.GetFormat(), 0x35545844u);
  EXPECT_EQ(d.GetWidth(), 8u);
  EXPECT_EQ(d.GetHeight(), 4u);
  ASSERT_EQ(d.MipCount(), 3u);
  EXPECT_EQ(d.GetMip(1)->size, 16u);
  EXPECT_EQ(d.GetMip(2)->size, 16u);
  EXPECT_EQ(d.GetMip(2)->width, 2u);
  EXPECT_EQ(d.GetDataSize(), 64u + 128);
  // Uploaded into a surface half its size (4 x 2: one row of one 16-byte block): level 1.
  std::vector<uint8_t> half(16, 0xEE);
  d.Decode(half.data(), 4, 1, 16, 0);
  EXPECT_EQ(half, std::vector<uint8_t>(16, 1));
  std::vector<uint8_t> whole(32, 0xEE);
  d.Decode(whole.data(), 8, 1, 32, 0);
  EXPECT_EQ(whole, std::vector<uint8_t>(32, 0));

  file[8] &= ~0x02;  // without the height flag the header is refused
  EXPECT_EQ(d.Load(file.data(), uint32_t(file.size())), 0u);
}

}  // namespace
