// Drawing tests' palettes: a live object manager with the texture-list table and the
// program's class generator in place, the player's own palettes loaded into sprite set 0
// from palette files the test describes, and private palette slots with a list each.
// Derive from PaletteTest, call LoadPalettes and CreatePrivatePalettes in SetUp.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Scene/Battle/test/object_fixture.h"
#include "engine/asset/texture.h"
#include "game/framework/class_generator_steam.h"
#include "tools/kit/byte_writer.h"

class PaletteTest : public ObjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sprite set 0 without sprites.
  void NoSprites();
  // Sprite set 0's `count` palettes; palette p holds entries(p).
  void LoadPalettes(uint32_t count, const std::function<std::vector<uint32_t>(uint32_t)>& entries);
  // Private palette slots 0 to count - 1, each a list of its own with one custom palette
  // of 256 entries and 32 rows.
  void CreatePrivatePalettes(int count);

  static VX_CPalette_Custom* Custom(uint32_t list);
  // The player's own palette p and private palette slot n.
  VX_CPalette_Custom* Own(uint32_t p = 0);
  VX_CPalette_Custom* Slot(int32_t slot) { return Custom(manager->customPaletteList[slot]); }

  GAMESTEAM_CClassGenerator generator;
  std::vector<std::unique_ptr<kit::Bytes>> files;  // the palette files, read in place
};
