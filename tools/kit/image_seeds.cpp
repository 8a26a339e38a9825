/*
 * Writes small, repeatable seed files for the image readers. Each is a complete image or palette
 * placed behind a few leading bytes, and the nine HIP images cover every pairing of three schemes
 * with three formats.
 */
#include "tools/kit/image_seeds.h"

#include "tools/kit/dds.h"
#include "tools/kit/hip.h"

namespace kit {
namespace {

Bytes Behind(const Bytes& head, const Bytes& file) {
  Bytes out = head;
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

}  // namespace

bool WriteImageFuzzSeeds(const std::string& root) {
  bool ok = true;
  const Bytes shape = {8, 6, 7, 0};
  int n = 0;
  for (HipScheme scheme : {HipScheme::Raw, HipScheme::RunA, HipScheme::RunB})
    for (uint32_t format : {1u, 4u, 16u}) {
      HipImage image;
      image.width = 6;
      image.height = 4;
      image.format = format;
      image.scheme = scheme;
      image.escape = 3;
      // Every fifth pixel is 3, the same as the escape byte set above, so scheme B has to escape
      // literals; the i / 3 values give short runs and repeats.
      for (uint32_t i = 0; i < 24; ++i) image.pixels.push_back(i % 5 == 0 ? 3 : i / 3);
      if (format == 1) image.palette = {0xFF000000, 0xFFFFFFFF};
      image.cropped = scheme == HipScheme::RunA;
      if (image.cropped) {
        image.cropX = 2;
        image.cropY = 1;
        image.cropWidth = 4;
        image.cropHeight = 2;
        // The stored pixels must match the crop rectangle, 4 x 2 = 8, and not the full 24.
        image.pixels.resize(8);
      }
      ok &= WriteFile(root + "/hip_fuzz/image" + std::to_string(n++) + ".bin", Behind(shape, WriteHip(image)));
    }
  ok &= WriteFile(root + "/hip_fuzz/palette.bin", Behind(shape, WriteHipPalette({0xFF102030, 0x80405060})));
  std::vector<uint32_t> px(64, 0x80FF8040);
  ok &= WriteFile(root + "/dds_fuzz/plain.bin", Behind({8, 8}, WriteDds({8, 8, 0, {ArgbBytes(px), ArgbBytes(std::vector<uint32_t>(16, 1))}})));
  // The two smaller levels are 16 filler bytes each, the size of one DXT5 block.
  ok &= WriteFile(root + "/dds_fuzz/dxt5.bin",
                  Behind({8, 4}, WriteDds({8, 8, kDxt5, {CompressDxt(px, 8, 8, kDxt5), Bytes(16, 3), Bytes(16, 4)}})));
  ok &= WriteFile(root + "/dds_fuzz/dxt1.bin", Behind({4, 2}, WriteDds({4, 4, kDxt1, {CompressDxt(px, 4, 4, kDxt1)}})));
  return ok;
}

}  // namespace kit
