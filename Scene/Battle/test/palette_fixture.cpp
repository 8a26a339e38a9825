/*
 * Gives drawing tests real palettes on top of the object fixture's live manager. SetUp creates the
 * texture-list table and installs the class generator, which have to be there before palettes are
 * loaded or created, and TearDown undoes both before the base fixture goes. A set's own palette is
 * found through its handle and row, a private one through the list number kept in
 * customPaletteList.
 */
#include "Scene/Battle/test/palette_fixture.h"

#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "tools/kit/hip.h"

void PaletteTest::SetUp() {
  ObjectTest::SetUp();
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  GAME_SetClassGenerator(&generator);
}

void PaletteTest::TearDown() {
  GAME_SetClassGenerator(nullptr);
  VX_TextureListTable::Get()->Clear();
  ObjectTest::TearDown();
}

void PaletteTest::NoSprites() {
  manager->spriteSets[0].BeginSprites(0);
  manager->spriteSets[0].EndSprites();
}

void PaletteTest::LoadPalettes(uint32_t count, const std::function<std::vector<uint32_t>(uint32_t)>& entries) {
  BATTLE_CSpriteSet& set = manager->spriteSets[0];
  set.BeginPalettes(count);
  for (uint32_t p = 0; p < count; ++p) {
    // The set reads the bytes in place, so each file has its own heap block: growing the vector
    // moves the pointers, not the bytes.
    files.push_back(std::make_unique<kit::Bytes>(kit::WriteHipPalette(entries(p))));
    set.AddPalette("p.hpl", files.back()->data(), uint32_t(files.back()->size()));
  }
  set.EndPalettes();
}

// A failed ASSERT returns from this helper only, so the caller runs on with the later slots unset.
void PaletteTest::CreatePrivatePalettes(int count) {
  for (int slot = 0; slot < count; ++slot) {
    uint32_t list = 0, row = 0;
    VXSTEAM_CStaticTextureListFactory lists;
    ASSERT_EQ(VX_TextureListTable::Get()->Add(&lists, &list), 1);
    VX_TextureListTable::Get()->Get(list)->Reset(1);
    VX_CPaletteFactory_Custom palettes;
    ASSERT_EQ(VX_TextureListTable::Get()->Get(list)->AddTexture(nullptr, 0, &palettes, &row), 1);
    Custom(list)->Setup(256, 32);
    manager->customPaletteList[slot] = list;
  }
}

VX_CPalette_Custom* PaletteTest::Custom(uint32_t list) {
  return static_cast<VX_CPalette_Custom*>(VX_TextureListTable::Get()->Get(list)->GetTexture(0));
}

VX_CPalette_Custom* PaletteTest::Own(uint32_t p) {
  uint32_t row = 0;
  const uint32_t list = manager->spriteSets[0].GetPaletteHandle(int32_t(p), &row);
  return static_cast<VX_CPalette_Custom*>(VX_TextureListTable::Get()->Get(list)->GetTexture(row));
}
