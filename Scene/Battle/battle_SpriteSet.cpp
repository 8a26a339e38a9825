/*
 * Turns sprite and palette images into texture lists and lets callers find them again, sprites by
 * name and palettes by number. Sprites go through begin, add and end calls: shared ones collect in
 * one joint list that is set up and uploaded at the end, while a separate one gets its own list,
 * uploaded at once. Each sprite added is entered in the name table, which must be sorted by the
 * end call before lookups can work. Palettes follow the same begin, add and end order with a
 * single list. The add calls return 0 even when an image is refused, so the counts show what was
 * really stored.
 */
#include "Scene/Battle/battle_SpriteSet.h"

#include <cstring>

#include "Scene/Battle/battle_ObjectMngr.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/class_generator.h"
#include "game/framework/shared_services.h"

namespace {

// Class-generator kinds of the lists and textures a set makes.
constexpr uint32_t kStaticList = 1;
constexpr uint32_t kDynamicList = 2;
constexpr uint32_t kJointDynamicList = 3;
constexpr uint32_t kHipTexture = 0;

constexpr uint32_t kSharedSurface = 1024;
constexpr uint32_t kPaletteDecodeFlags = 256;

// Adds a list of the kind to the texture-list table; null when there is no generator or
// the table is full (the index is then left as it was).
VX_CTextureList* AddList(uint32_t kind, uint32_t* index) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CTextureListFactory* factory = generator ? generator->GetTextureListFactory(kind) : nullptr;
  VX_TextureListTable* table = VX_TextureListTable::Get();
  uint32_t added = 0;
  if (!factory || !table->Add(factory, &added)) return nullptr;
  *index = added;
  return table->Get(added);
}

VX_CTextureFactory* HipFactory() {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  return generator ? generator->GetTextureFactory(kHipTexture) : nullptr;
}

// Appends the image to the list as a HIP texture named by the caller's string, reporting
// its cropped size; null when the list is missing or full or the image was refused.
VX_CTexture* AddHipTexture(VX_CTextureList* list, const char* name, const void* image, uint32_t size) {
  uint32_t index = 0;
  if (!list || !list->AddTexture(image, size, HipFactory(), &index)) return nullptr;
  auto* texture = static_cast<VX_CTexture_HIP*>(list->GetTexture(index));
  texture->name = name;
  texture->options |= 1;
  return texture;
}

// The smallest power of two from 32 up that holds n.
uint32_t ListExtent(uint32_t n) {
  // Sizes up to 32 give 32, and 33 gives 64. The loop stops at 0x80000000, where another doubling
  // would wrap to 0 and never end.
  uint32_t extent = 32;
  while (extent < n && extent < 0x80000000u) extent *= 2;
  return extent;
}

}  // namespace

// Names are matched without regard to ASCII case. The key is padded with zeros and its last byte
// is always zero, so longer names are cut, and two names that differ only after the cut share one
// key. A null name gives the empty key.
void BATTLE_CSpriteNameTable::MakeKey(const char* name, char key[kKeyBytes]) {
  std::memset(key, 0, kKeyBytes);
  for (uint32_t i = 0; name && i < kKeyBytes && name[i]; ++i) key[i] = name[i];
  key[kKeyBytes - 1] = 0;
  for (uint32_t i = 0; i < kKeyBytes; ++i)
    if (key[i] >= 'A' && key[i] <= 'Z') key[i] = static_cast<char>(key[i] - 'A' + 'a');
}

int BATTLE_CSpriteNameTable::Compare(const char* a, const char* b) {
  for (uint32_t i = 0; i < kKeyBytes; ++i) {
    // Bytes are compared unsigned, so characters above 127 sort after plain ASCII on every
    // platform. Sort and Find both rely on this one ordering.
    const auto x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

int BATTLE_CSpriteNameTable::Insert(const char key[kKeyBytes], TextureHandle handle) {
  if (count >= kCapacity) {
    // The overflow is reported for the first rejected name only; later ones fail quietly with 0.
    if (!overflowReported)
      KS_Assert(kManagerSourcePath, __LINE__, "Sprite set full: %d names, \"%.31s\" and later ones are not registered",
                kCapacity, key);
    overflowReported = 1;
    return 0;
  }
  std::memcpy(names[count], key, kKeyBytes);
  handles[count] = handle;
  // A new name goes last in the order whatever its spelling, so Sort must run after the last
  // insert and before Find.
  order[count] = static_cast<uint32_t>(count);
  ++count;
  return 1;
}

// Only the order array is rearranged; names and handles stay where they were inserted, so their
// indices remain paired. Inserting "b" then "a" gives the order 1, 0 while names[0] is still "b".
void BATTLE_CSpriteNameTable::Sort() {
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = i + 1; j < count; ++j)
      if (Compare(names[order[j]], names[order[i]]) < 0) {
        const uint32_t t = order[i];
        order[i] = order[j];
        order[j] = t;
      }
}

// A binary search through the sorted order that returns the insertion index, ready for use with
// handles. In a table of "b" then "a", looking for "a" probes position 0, which holds 1, and
// returns 1. An empty table or unknown key returns 0 and leaves the index untouched.
int BATTLE_CSpriteNameTable::Find(const char key[kKeyBytes], int32_t* index) const {
  int32_t low = 0, high = count - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const int c = Compare(names[order[middle]], key);
    if (c == 0) {
      *index = static_cast<int32_t>(order[middle]);
      return 1;
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return 0;
}

// This forgets the lists without freeing them or taking them out of the texture-list table.
void BATTLE_CSpriteSet::ClearForRelease() {
  loaded = largestWidth = largestHeight = largestBits = 0;
  sharedSpriteCount = separateSpriteCount = paletteCount = 0;
  sharedListIndex = paletteListIndex = 0;
  sharedList = paletteList = nullptr;
  names.Clear();
}

// Each maximum is kept separately, so images of 64 by 16 and 16 by 64 give 64 by 64, an extent
// that holds either.
void BATTLE_CSpriteSet::RaiseLargest(uint32_t width, uint32_t height, uint32_t bits) {
  if (width > largestWidth) largestWidth = width;
  if (height > largestHeight) largestHeight = height;
  if (bits > largestBits) largestBits = bits;
}

int BATTLE_CSpriteSet::BeginSprites(uint32_t count) {
  largestWidth = largestHeight = largestBits = 0;
  sharedSpriteCount = separateSpriteCount = 0;
  // If no list can be made, the pointer is null and later shared sprites are turned away one by
  // one, while separate sprites can still be added.
  sharedList = AddList(kJointDynamicList, &sharedListIndex);
  if (sharedList) sharedList->Reset(count);
  return 0;
}

int BATTLE_CSpriteSet::AddSprite(const char* name, const void* image, uint32_t size, uint32_t shared) {
  char key[BATTLE_CSpriteNameTable::kKeyBytes];
  BATTLE_CSpriteNameTable::MakeKey(name, key);
  if (shared) {
    VX_CTexture* texture = AddHipTexture(sharedList, name, image, size);
    if (!texture) return 0;
    RaiseLargest(texture->GetWidth(), texture->GetHeight(), texture->GetFormat());
    // The texture number is the count of shared sprites stored so far; a refused image returned
    // earlier, so it uses up no number.
    names.Insert(key, TextureHandle{sharedListIndex, sharedSpriteCount});
    ++sharedSpriteCount;
    return 0;
  }
  uint32_t listIndex = 0;
  VX_CTextureList* list = AddList(kStaticList, &listIndex);
  if (!list) return 0;
  list->Reset(1);
  VX_CTexture* texture = AddHipTexture(list, name, image, size);
  if (!texture) return 0;
  // A separate sprite's surface is rounded up to powers of two: a 100 by 40 image gets 128 by 64.
  list->Setup(ListExtent(texture->GetWidth()), ListExtent(texture->GetHeight()), texture->GetFormat(), 1);
  list->Upload(0, 0);
  names.Insert(key, TextureHandle{listIndex, 0});
  ++separateSpriteCount;
  return 0;
}

int BATTLE_CSpriteSet::EndSprites() {
  if (sharedSpriteCount != 0 && sharedList) {
    // Set up only now because the format must cover the highest one seen among all shared sprites.
    sharedList->Setup(kSharedSurface, kSharedSurface, largestBits, 1);
    sharedList->Upload(0, 0);
  }
  // Sorting runs even without shared sprites, since the separate ones are looked up through the
  // same table.
  names.Sort();
  return 0;
}

int BATTLE_CSpriteSet::BeginPalettes(uint32_t count) {
  largestWidth = largestHeight = largestBits = 0;
  paletteCount = 0;
  paletteList = AddList(kDynamicList, &paletteListIndex);
  if (paletteList) paletteList->Reset(count);
  return 0;
}

// The image is first loaded into a temporary HIP palette, whose contents are then copied into the
// custom palette texture that the list created. The name isn't used; a palette is known by its
// number.
int BATTLE_CSpriteSet::AddPalette(const char*, const void* image, uint32_t size) {
  VX_CPalette_HIP source;
  source.Load(image, size);
  VX_CPaletteFactory_Custom factory;
  uint32_t index = 0;
  if (!paletteList || !paletteList->AddTexture(image, size, &factory, &index)) return 0;
  VX_CTexture* palette = paletteList->GetTexture(index);
  static_cast<VX_CPalette_Custom*>(palette)->CopyFrom(&source);
  RaiseLargest(palette->GetWidth(), palette->GetHeight(), palette->GetFormat());
  ++paletteCount;
  return 0;
}

int BATTLE_CSpriteSet::EndPalettes() {
  if (paletteCount != 0 && paletteList) {
    // All palettes share one setup, sized to the largest width, height and format among them, so
    // it must wait until the last has been added.
    paletteList->Setup(largestWidth, largestHeight, largestBits, 1);
    paletteList->Upload(0, kPaletteDecodeFlags);
  }
  return 0;
}

// An unknown name returns list 0 and leaves textureNumber unwritten, so callers should set it
// beforehand.
uint32_t BATTLE_CSpriteSet::GetTextureHandle(const char* name, uint32_t* textureNumber) const {
  char key[BATTLE_CSpriteNameTable::kKeyBytes];
  BATTLE_CSpriteNameTable::MakeKey(name, key);
  int32_t index = 0;
  if (!names.Find(key, &index)) return 0;
  if (textureNumber) *textureNumber = names.handles[index].texture;
  return names.handles[index].list;
}

uint32_t BATTLE_CSpriteSet::GetPaletteHandle(int32_t paletteNumber, uint32_t* outNumber) const {
  if (paletteCount == 0) {
    if (outNumber) *outNumber = 0;
    return 0;
  }
  // A number at or past the count falls back to palette 0: with 8 palettes, 7 stays 7 and 8
  // becomes 0.
  if (outNumber) *outNumber = paletteNumber < static_cast<int32_t>(paletteCount) ? static_cast<uint32_t>(paletteNumber) : 0;
  return paletteListIndex;
}
