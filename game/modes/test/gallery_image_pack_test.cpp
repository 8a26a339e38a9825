// Gallery image packs as the viewer reads them: pages in order, the first ten of a longer
// pack, and the packs it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/modes/gallery_image_pack.h"
#include "tools/kit/pac.h"

namespace {

kit::Bytes Pages(int count, int emptyPage = -1) {
  std::vector<kit::PacEntry> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({"page" + std::to_string(i) + ".dds", kit::Bytes(i == emptyPage ? 0 : 16 + i, uint8_t(i + 1))});
  return kit::WritePac(entries);
}

TEST(GalleryImagePack, PagesInOrderAndOnlyTheFirstTen) {
  const struct {
    int entries, pages;
  } cases[] = {{1, 1}, {2, 2}, {10, 10}, {12, 10}};
  for (const auto& c : cases) {
    const kit::Bytes pack = Pages(c.entries);
    GalleryImagePages pages;
    ASSERT_TRUE(ReadGalleryImagePages(pack.data(), pack.size(), &pages)) << c.entries;
    EXPECT_EQ(pages.count, c.pages) << c.entries;
    for (int i = 0; i < pages.count; ++i) {
      EXPECT_EQ(pages.size[i], uint32_t(16 + i)) << c.entries;
      EXPECT_EQ(pages.data[i][0], uint8_t(i + 1)) << c.entries;
    }
  }
}

// Eleven pages written byte by byte: the 32-byte head ("FPAC", data start, count, flags
// with "no names", name length 0), eleven 16-byte entries {index, offset, size, 0}, then
// page i as i + 2 bytes of value 0xA0 + i.
TEST(GalleryImagePack, AHandWrittenPackOfElevenShowsItsFirstTen) {
  constexpr uint32_t kEntries = 11, kHead = 32, kStride = 16, kBase = kHead + kEntries * kStride;
  std::vector<uint8_t> pack(kBase);
  auto put = [&](uint32_t at, uint32_t v) {
    for (uint32_t b = 0; b < 4; ++b) pack[at + b] = uint8_t(v >> (8 * b));
  };
  pack[0] = 'F', pack[1] = 'P', pack[2] = 'A', pack[3] = 'C';
  put(4, kBase);
  put(12, kEntries);
  put(16, 2);
  put(20, 0);
  uint32_t offset = 0;
  for (uint32_t i = 0; i < kEntries; ++i) {
    put(kHead + i * kStride + 0, i);
    put(kHead + i * kStride + 4, offset);
    put(kHead + i * kStride + 8, i + 2);
    pack.insert(pack.end(), i + 2, uint8_t(0xA0 + i));
    offset += i + 2;
  }
  GalleryImagePages pages;
  ASSERT_TRUE(ReadGalleryImagePages(pack.data(), pack.size(), &pages));
  ASSERT_EQ(pages.count, 10);
  for (uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(pages.size[i], i + 2) << i;
    EXPECT_EQ(pages.data[i][0], uint8_t(0xA0 + i)) << i;
    EXPECT_EQ(pages.data[i][i + 1], uint8_t(0xA0 + i)) << i;
  }
}

TEST(GalleryImagePack, RefusedPacks) {
  const kit::Bytes empty = kit::WritePac({});
  const kit::Bytes hollow = Pages(3, 1);
  const kit::Bytes whole = Pages(2);
  const kit::Bytes cut(whole.begin(), whole.begin() + long(whole.size() / 2));
  const kit::Bytes junk(64, 0x5A);
  for (const kit::Bytes* pack : {&empty, &hollow, &cut, &junk}) {
    GalleryImagePages pages;
    EXPECT_FALSE(ReadGalleryImagePages(pack->data(), pack->size(), &pages)) << pack->size();
    EXPECT_EQ(pages.count, 0);
    EXPECT_NE(pages.refused, nullptr);
  }
  GalleryImagePages pages;
  EXPECT_FALSE(ReadGalleryImagePages(nullptr, 0, &pages));
}

}  // namespace
