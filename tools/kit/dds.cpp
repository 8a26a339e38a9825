/*
 * Packs ARGB pixels into level bytes, either raw or as 4 x 4 DXT blocks, and puts a DDS header in
 * front of finished levels. A caller first makes each level with CompressDxt or ArgbBytes, stores
 * it in DdsImage::levels and then calls WriteDds, which doesn't check the bytes against the format
 * or size. The block helpers append to one ByteWriter, so their call order is the order of the
 * data.
 */
#include "tools/kit/dds.h"

#include <algorithm>

namespace kit {
namespace {

uint16_t To565(uint32_t c) {
  return uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
}

uint32_t From565(uint16_t c) {
  uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
  // Repeats each channel's top bits in its empty low bits, so full strength survives the round
  // trip: 31 becomes 248 | 7 = 255.
  return 0xFF000000 | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s : {16, 8, 0}) {
    int x = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
    d += x * x;
  }
  return d;
}

uint32_t Mix(uint32_t a, uint32_t b, int wa, int wb) {
  uint32_t out = 0xFF000000;
  for (int s : {16, 8, 0}) out |= ((((a >> s) & 0xFF) * wa + ((b >> s) & 0xFF) * wb) / (wa + wb)) << s;
  return out;
}

void ColorBlock(ByteWriter& w, const uint32_t* px) {
  uint32_t lo = px[0], hi = px[0];
  auto luma = [](uint32_t c) { return ((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF); };
  for (int i = 1; i < 16; ++i) {
    if (luma(px[i]) < luma(lo)) lo = px[i];
    if (luma(px[i]) > luma(hi)) hi = px[i];
  }
  uint16_t c0 = To565(hi), c1 = To565(lo);
  // A first colour above the second selects the four-colour palette in DXT1. Brightness order
  // doesn't ensure that: pure green is brighter than pure red, yet packs to 0x07E0 against 0xF800.
  if (c0 < c1) std::swap(c0, c1);
  uint32_t palette[4] = {From565(c0), From565(c1), 0, 0};
  palette[2] = Mix(palette[0], palette[1], 2, 1);
  palette[3] = Mix(palette[0], palette[1], 1, 2);
  uint32_t indices = 0;
  // Equal endpoints keep index 0 for all pixels; in DXT1 that order makes index 3 transparent.
  if (c0 != c1)
    for (int i = 0; i < 16; ++i) {
      int best = 0;
      for (int k = 1; k < 4; ++k)
        if (Distance(px[i], palette[k]) < Distance(px[i], palette[best])) best = k;
      indices |= uint32_t(best) << (2 * i);
    }
  w.U16(c0);
  w.U16(c1);
  w.U32(indices);
}

void AlphaBlock(ByteWriter& w, const uint32_t* px) {
  uint8_t a0 = 0, a1 = 255;
  for (int i = 0; i < 16; ++i) {
    a0 = std::max<uint8_t>(a0, uint8_t(px[i] >> 24));
    a1 = std::min<uint8_t>(a1, uint8_t(px[i] >> 24));
  }
  int values[8] = {a0, a1};
  // Largest alpha first selects the eight-value mode; 255 and 0 give 218 for k = 1 and 36 for k =
  // 6.
  for (int k = 1; k < 7; ++k) values[k + 1] = ((7 - k) * a0 + k * a1) / 7;
  uint64_t bits = 0;
  if (a0 != a1)
    for (int i = 0; i < 16; ++i) {
      int a = int(px[i] >> 24), best = 0;
      for (int k = 1; k < 8; ++k)
        if (std::abs(values[k] - a) < std::abs(values[best] - a)) best = k;
      bits |= uint64_t(best) << (3 * i);
    }
  w.U8(a0);
  w.U8(a1);
  for (int i = 0; i < 6; ++i) w.U8(uint8_t(bits >> (8 * i)));
}

}  // namespace

Bytes ArgbBytes(const std::vector<uint32_t>& argb) {
  ByteWriter w;
  for (uint32_t c : argb) w.U32(c);
  return w.Take();
}

Bytes CompressDxt(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height, uint32_t fourcc) {
  ByteWriter w;
  for (uint32_t by = 0; by < height; by += 4)
    for (uint32_t bx = 0; bx < width; bx += 4) {
      uint32_t px[16];
      for (uint32_t i = 0; i < 16; ++i) {
        // A block reaching past the right or bottom edge repeats the last column or row.
        uint32_t x = std::min(bx + i % 4, width - 1), y = std::min(by + i / 4, height - 1);
        px[i] = argb[size_t(y) * width + x];
      }
      if (fourcc == kDxt5) AlphaBlock(w, px);
      ColorBlock(w, px);
    }
  return w.Take();
}

Bytes WriteDds(const DdsImage& image) {
  bool compressed = image.fourcc != 0;
  uint32_t flags = 0x1007 | (compressed ? 0x80000 : 0x8) | (image.levels.size() > 1 ? 0x20000 : 0);
  uint32_t pitchOrSize =
      compressed ? uint32_t(image.levels.empty() ? 0 : image.levels[0].size()) : image.width * 4;
  ByteWriter w;
  w.Text("DDS ", false);
  // The header's size, this field included: 28 bytes through the level count, 44 reserved, 32 of
  // pixel format and 20 of caps.
  w.U32(124);
  w.U32(flags);
  w.U32(image.height);
  w.U32(image.width);
  w.U32(pitchOrSize);
  w.U32(0);
  w.U32(uint32_t(image.levels.size()));
  w.Zeros(44);
  w.U32(32);
  w.U32(compressed ? 0x4 : 0x41);
  w.U32(image.fourcc);
  w.U32(compressed ? 0 : 32);
  w.U32(compressed ? 0 : 0x00FF0000);
  w.U32(compressed ? 0 : 0x0000FF00);
  w.U32(compressed ? 0 : 0x000000FF);
  w.U32(compressed ? 0 : 0xFF000000);
  w.U32(0x1000 | (image.levels.size() > 1 ? 0x400008 : 0));
  w.Zeros(16);
  for (const Bytes& level : image.levels) w.Raw(level);
  return w.Take();
}

}  // namespace kit
