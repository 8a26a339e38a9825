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
