// Sprite sets and cell lookups from arbitrary bytes: the input is an image pack (its size
// in the first four bytes) followed by a collision pack. Every image becomes a sprite and
// a palette of a set, then an object begins a cell for every collision entry, binding its
// file, its images and its offset box, as a battle does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/fuzz/battle_fuzz_setup.h"
#include "engine/asset/texture_list.h"
#include "engine/core/byte_view.h"
#include "engine/core/class_generator.h"
#include "engine/core/pac_archive.h"
#include "game/framework/class_generator_steam.h"

namespace {

bool SetUpOnce() {
  static GAMESTEAM_CClassGenerator generator;
  GAME_SetClassGenerator(&generator);
  VX_TextureListTable::Get()->Create(VX_TextureListTable::kCapacity);
  VX_TextureListTable::Get()->SetMark(0);
  return true;
}

// The cell name of a collision entry: its name without ".jonbin", at most 31 characters.
VX_String32 CellOf(const char* entry) {
  VX_String32 cell;
  cell.Assign(entry ? entry : "");
  if (char* dot = std::strrchr(cell.text, '.')) std::memset(dot, 0, sizeof cell.text - (dot - cell.text));
  return cell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  battle_fuzz::BeginInput();
  static const bool ready = SetUpOnce();
  (void)ready;

  const VX_ByteView view(data, size);
  const size_t split = size < 4 ? 0 : std::min<size_t>(view.U32(0), size - 4);
  // The image pack gets a buffer of its own, so that a read past its end is caught rather
  // than landing in the collision pack; that pack ends where the input does and is read in place.
  const uint8_t* const first = data + (size < 4 ? size : 4);
  const std::vector<uint8_t> images(first, first + split);
  const uint8_t* const cells = first + split;
  const size_t cellBytes = size_t(data + size - cells);

  BATTLE_CSpriteSet& set = BATTLE_CObjectManager::GetInstance()->spriteSets[0];
  set.ClearForRelease();
  const VX_PacArchive imagePack(images.data(), images.size());
  set.BeginSprites(imagePack.GetCount());
  for (uint32_t i = 0; i < imagePack.GetCount(); ++i)
    set.AddSprite(imagePack.GetName(i), imagePack.GetData(i), imagePack.GetSize(i), i % 2);
  set.EndSprites();
  set.BeginPalettes(imagePack.GetCount());
  for (uint32_t i = 0; i < imagePack.GetCount(); ++i)
    set.AddPalette(imagePack.GetName(i), imagePack.GetData(i), imagePack.GetSize(i));
  set.EndPalettes();
  uint32_t number = 0;
  for (uint32_t i = 0; i < imagePack.GetCount(); ++i) set.GetTextureHandle(imagePack.GetName(i), &number);

  OBJ_CBase object;
  object.player = 0;
  object.typeFlags |= 0xC000;
  object.collisionPack.Open(cells, cellBytes);
  for (uint32_t i = 0; i < object.collisionPack.GetCount() && i < 64; ++i)
    object.CellBegin(CellOf(object.collisionPack.GetName(i)), 1);
  for (const char* special : {"keep", "null", "missing"}) object.CellBegin(CellOf(special), 1);

  set.ClearForRelease();
  VX_TextureListTable::Get()->FreeToMark(0);
  return 0;
}
