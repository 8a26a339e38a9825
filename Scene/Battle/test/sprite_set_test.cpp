/*
 * Builds small HIP images and palettes in memory, feeds them to a sprite set between its begin and
 * end calls, then looks names up to get a texture list index and a number inside that list. Shared
 * sprites land in one list, separate sprites in lists of their own, and palettes in another list
 * addressed by number. Some tests drive the name table directly for its keys, order, duplicates
 * and capacity. The global texture list table and the class generator are set before each test and
 * cleared after it.
 */
#include "Scene/Battle/battle_SpriteSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scene/Battle/test/script_fixture.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "game/framework/class_generator_steam.h"
#include "tools/kit/hip.h"

namespace {

class SpriteSetTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Lookups answer with indices into this global table, so it gets its slots before any sprite
    // is added.
    VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
    GAME_SetClassGenerator(&generator);
    set = std::make_unique<BATTLE_CSpriteSet>();
  }
  void TearDown() override {
    // The generator is a member of the fixture, so the global pointer to it must go before the
    // fixture does.
    GAME_SetClassGenerator(nullptr);
    VX_TextureListTable::Get()->Clear();
    ScriptTest::TearDown();
  }

  // An 8-bit HIP image of the size (cropped to the lower-right quarter when asked).
  const kit::Bytes& Image(uint32_t width, uint32_t height, bool cropped = false) {
    kit::HipImage image;
    image.width = width, image.height = height, image.format = 1;
    image.cropped = cropped;
    // The crop takes the larger half of an odd size: width 5 is cut at 2 and keeps 3, so it still
    // ends at the image's edge.
    image.cropX = width / 2, image.cropY = height / 2, image.cropWidth = width - width / 2,
    image.cropHeight = height - height / 2;
    // A cropped file holds just the crop's pixels: 8 by 100 stores 4 * 50 = 200 bytes, not 800.
    image.pixels.assign(cropped ? image.cropWidth * image.cropHeight : width * height, 1);
    // Each file has its own heap block, so a growing vector moves the pointers alone and the data
    // address given to AddSprite stays valid until the test ends.
    files.push_back(std::make_unique<kit::Bytes>(kit::WriteHip(image)));
    return *files.back();
  }
  void Add(const char* name, const kit::Bytes& file, uint32_t shared) {
    set->AddSprite(name, file.data(), uint32_t(file.size()), shared);
  }

  GAMESTEAM_CClassGenerator generator;
  std::unique_ptr<BATTLE_CSpriteSet> set;
  std::vector<std::unique_ptr<kit::Bytes>> files;
};

TEST_F(SpriteSetTest, SharedSpritesAreFoundWhateverTheCaseAndLongNamesUseTheirFirst31Characters) {
  const std::string longName = "Abcdefghijklmnopqrstuvwxyz0123456789XYZ.hip";  // 43 characters
  set->BeginSprites(3);
  Add("Walk00.HIP", Image(40, 20), 1);
  Add(longName.c_str(), Image(8, 100, true), 1);
  Add("stand.hip", Image(16, 16), 1);
  set->EndSprites();

  uint32_t number = 77;
  EXPECT_EQ(set->GetTextureHandle("wALK00.hip", &number), set->sharedListIndex);
  EXPECT_EQ(number, 0u);
  // The key here ends after "01234", the 31st character, so another tail still finds the entry.
  EXPECT_EQ(set->GetTextureHandle((longName.substr(0, 31) + "anything else").c_str(), &number), set->sharedListIndex);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(set->GetTextureHandle("STAND.hip", &number), set->sharedListIndex);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(set->sharedSpriteCount, 3u);
  EXPECT_EQ(set->separateSpriteCount, 0u);
  // Working maxima over the textures as they report themselves: the cropped one by its crop.
  EXPECT_EQ(set->largestWidth, 40u);
  // The long-named image is 8 by 100 but counts as its crop of 4 by 50, so 50 wins over Walk00's
  // 20.
  EXPECT_EQ(set->largestHeight, 50u);
  EXPECT_EQ(set->largestBits, 8u);
  auto* second = static_cast<VX_CTexture_HIP*>(set->sharedList->GetTexture(1));
  EXPECT_STREQ(second->name, longName.c_str());  // the caller's name, not the key
  EXPECT_EQ(second->options & 1, 1u);
}

TEST_F(SpriteSetTest, SeparateSpritesGetAListOfTheirOwnSizedInPowersOfTwoFrom32) {
  set->BeginSprites(0);
  Add("a.hip", Image(33, 20), 0);
  Add("b.hip", Image(1, 1), 0);
  set->EndSprites();
  EXPECT_EQ(set->separateSpriteCount, 2u);
  EXPECT_EQ(set->largestWidth, 0u);  // separate sprites leave the maxima alone
  uint32_t number = 5;
  const uint32_t a = set->GetTextureHandle("A.hip", &number);
  EXPECT_EQ(number, 0u);
  const uint32_t b = set->GetTextureHandle("b.hip", &number);
  ASSERT_NE(a, b);
  auto* listA = static_cast<VXSTEAM_CTextureList*>(VX_TextureListTable::Get()->Get(a));
  auto* listB = static_cast<VXSTEAM_CTextureList*>(VX_TextureListTable::Get()->Get(b));
  // 33 goes up to the next power of two, 64; 20 and 1 are raised to the floor of 32.
  EXPECT_EQ(listA->GetWidth(), 64u);
  EXPECT_EQ(listA->GetHeight(), 32u);
  EXPECT_EQ(listB->GetWidth(), 32u);
  EXPECT_EQ(listB->GetHeight(), 32u);
  EXPECT_EQ(listA->GetBitsPerPixel(), 8u);
}

TEST_F(SpriteSetTest, LookupsOnAnEmptyOrUnknownNameAnswerListZeroAndLeaveTheNumber) {
  uint32_t number = 9;
  EXPECT_EQ(set->GetTextureHandle("x.hip", &number), 0u);
  EXPECT_EQ(number, 9u);
  set->BeginSprites(1);
  Add("x.hip", Image(4, 4), 1);
  set->EndSprites();
  EXPECT_EQ(set->GetTextureHandle("y.hip", &number), 0u);
  EXPECT_EQ(number, 9u);
}

TEST_F(SpriteSetTest, EqualNamesAreBothKeptAndTheNamesSortAsUnsignedBytesPrefixFirst) {
  BATTLE_CSpriteNameTable& table = set->names;
  // The last but one name starts with byte 0xC3, which sorts after "b" as unsigned but would come
  // first as a signed char.
  const char* names[] = {"b", "ab", "a", "B", "\xC3\xA9", "a0"};
  char key[32];
  for (uint32_t i = 0; i < 6; ++i) {
    BATTLE_CSpriteNameTable::MakeKey(names[i], key);
    table.Insert(key, TextureHandle{1, i});
  }
  EXPECT_EQ(table.count, 6);
  table.Sort();
  std::string sorted;
  // Sorting rearranges the order array; the names stay where they were inserted.
  for (int32_t i = 0; i < table.count; ++i) sorted += std::string(table.names[table.order[i]]) + " ";
  EXPECT_EQ(sorted, "a a0 ab b b \xC3\xA9 ");
  int32_t index = -1;
  BATTLE_CSpriteNameTable::MakeKey("B", key);
  ASSERT_EQ(table.Find(key, &index), 1);
  // "b" and "B" share one key, at insertion places 0 and 3, and the search may meet either.
  EXPECT_TRUE(index == 0 || index == 3);
  BATTLE_CSpriteNameTable::MakeKey("c", key);
  EXPECT_EQ(table.Find(key, &index), 0);
}

TEST_F(SpriteSetTest, EndSpritesWithoutSharedSpritesStillSorts) {
  set->BeginSprites(0);
  Add("z.hip", Image(4, 4), 0);
  Add("m.hip", Image(4, 4), 0);
  Add("a.hip", Image(4, 4), 0);
  set->EndSprites();
  uint32_t number = 0;
  // A miss answers 0, so non-zero means found. The names were added in reverse, which makes the
  // sort matter.
  EXPECT_NE(set->GetTextureHandle("a.hip", &number), 0u);
  EXPECT_NE(set->GetTextureHandle("m.hip", &number), 0u);
  EXPECT_NE(set->GetTextureHandle("z.hip", &number), 0u);
}

TEST_F(SpriteSetTest, PalettesAreNumberedAndANumberPastTheCountGivesPaletteZero) {
  uint32_t number = 7;
  EXPECT_EQ(set->GetPaletteHandle(3, &number), 0u);
  // Unlike a missed sprite name, a missed palette does write the number.
  EXPECT_EQ(number, 0u);

  std::vector<uint32_t> colours(256, 0xFF102030);
  const kit::Bytes hpal = kit::WriteHipPalette(colours), hip = kit::WriteHipPalette(colours, false);
  set->BeginPalettes(2);
  set->AddPalette("p0.hpal", hpal.data(), uint32_t(hpal.size()));
  set->AddPalette("p1.hpal", hip.data(), uint32_t(hip.size()));
  set->EndPalettes();
  EXPECT_EQ(set->paletteCount, 2u);
  EXPECT_EQ(set->largestWidth, 256u);
  EXPECT_EQ(set->largestBits, 32u);
  EXPECT_EQ(set->GetPaletteHandle(1, &number), set->paletteListIndex);
  EXPECT_EQ(number, 1u);
  // With two palettes the numbers are 0 and 1, so 2 is the first past the end.
  EXPECT_EQ(set->GetPaletteHandle(2, &number), set->paletteListIndex);
  EXPECT_EQ(number, 0u);
  auto* palette = static_cast<VX_CPalette_Custom*>(set->paletteList->GetTexture(1));
  EXPECT_EQ(palette->GetEntry(5), 0xFF102030u);
}

TEST_F(SpriteSetTest, NamesPast3000AreRefusedWithOneReport) {
  BATTLE_CSpriteNameTable& table = set->names;
  char key[32];
  for (int32_t i = 0; i < BATTLE_CSpriteNameTable::kCapacity + 5; ++i) {
    BATTLE_CSpriteNameTable::MakeKey(("n" + std::to_string(i)).c_str(), key);
    table.Insert(key, TextureHandle{2, uint32_t(i)});
  }
  EXPECT_EQ(table.count, BATTLE_CSpriteNameTable::kCapacity);
  // Five names are refused, n3000 to n3004, but the first alone is reported.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("n3000"), std::string::npos);
  set->ClearForRelease();
  EXPECT_EQ(set->names.count, 0);
  EXPECT_EQ(set->sharedList, nullptr);
}

}  // namespace
