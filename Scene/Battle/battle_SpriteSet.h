// Sprite sets: where each sprite image of one source (a fighter's packs or the shared
// effect packs) ended up among the engine's texture lists. The fight set-up fills a set in
// one order: BeginSprites, AddSprite for every image, EndSprites, then BeginPalettes,
// AddPalette, EndPalettes. Battle objects then find a cell's image by its file name
// (GetTextureHandle, letters of either case) and a palette by number. A set holds only
// list indices and references: the texture-list table owns the lists and frees them at
// the scene change. Lookups never allocate. Main thread only.
#pragma once
#include <cstdint>

class VX_CTextureList;

// Where a texture lives: a list of the texture-list table and the texture's number in it.
struct TextureHandle {
  uint32_t list = 0;
  uint32_t texture = 0;
};

// Registered sprite names (lower-cased 31-character keys) and their handles; Sort orders
// them once, Find then searches them. A name registered twice keeps both entries.
class BATTLE_CSpriteNameTable {
 public:
  static constexpr int32_t kCapacity = 3000;
  static constexpr uint32_t kKeyBytes = 32;

  // The 32-byte key of a name: at most 31 characters, "A" to "Z" lower-cased, zero-filled.
  static void MakeKey(const char* name, char key[kKeyBytes]);
  // Byte by byte as unsigned values up to the first zero byte; a prefix sorts first.
  static int Compare(const char* a, const char* b);

  // 0 once the table is full: the name is refused, reported the first time.
  int Insert(const char key[kKeyBytes], TextureHandle handle);
  void Sort();
  // 1 with the index of a registered key, else 0.
  int Find(const char key[kKeyBytes], int32_t* index) const;
  void Clear() { count = 0, overflowReported = 0; }

  char names[kCapacity][kKeyBytes];
  TextureHandle handles[kCapacity];
  uint32_t order[kCapacity];
  int32_t count = 0;
  uint32_t overflowReported = 0;
};

class BATTLE_CSpriteSet {
 public:
  BATTLE_CSpriteSet() { ClearForRelease(); }
  BATTLE_CSpriteSet(const BATTLE_CSpriteSet&) = delete;
  BATTLE_CSpriteSet& operator=(const BATTLE_CSpriteSet&) = delete;

  // Shared sprites go to one joint list of `count` slots; every other sprite gets a
  // static list of its own.
  int BeginSprites(uint32_t count);
  int AddSprite(const char* name, const void* image, uint32_t size, uint32_t shared);
  int EndSprites();
  int BeginPalettes(uint32_t count);
  // The name is not recorded: palettes are found by number.
  int AddPalette(const char* name, const void* image, uint32_t size);
  int EndPalettes();

  // The list index of a registered name (the texture number through textureNumber); list
  // index 0 and textureNumber untouched for a name no image was registered under.
  uint32_t GetTextureHandle(const char* name, uint32_t* textureNumber) const;
  // The palette list's index and the number (0 when at or past the palette count); list
  // index 0 and number 0 for a set without palettes.
  uint32_t GetPaletteHandle(int32_t paletteNumber, uint32_t* outNumber) const;

  // The scene-end release: the set is empty again (the lists stay with their table).
  void ClearForRelease();

  uint32_t loaded;
  uint32_t largestWidth;
  uint32_t largestHeight;
  uint32_t largestBits;
  uint32_t sharedSpriteCount;
  uint32_t separateSpriteCount;
  uint32_t paletteCount;
  uint32_t sharedListIndex;
  uint32_t paletteListIndex;
  VX_CTextureList* sharedList;
  VX_CTextureList* paletteList;
  BATTLE_CSpriteNameTable names;

 private:
  void RaiseLargest(uint32_t width, uint32_t height, uint32_t bits);
};
