// Graphic groups: a pair of packed archives, "data/gr\<name>_cmn.pac" for every language
// and "data/gr\<name>_<code>.pac" for the save data's language, each holding a HIP and a
// DDS sub-archive of named images that Setup registers as texture lists. Drawing code
// asks FindResidentTexture for an image by name; the language archive wins over the
// common one, and a missing image falls back to "training_carsol3.hip" of "gr_johchu".
// A scene uses a group as its phases go: Load, IsReady until 1, Setup, and Reset when it
// ends. "gr_johchu" is resident (two buffers kept for the run) and also drives the
// localisation tables. A group's image tables change only through its members below:
// FindResidentTexture keeps its recent answers until one of them runs. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/name_buffer.h"

// A texture handle is the list's index in the texture-list table plus one: 0 names no
// list, whatever the table holds at index 0.
constexpr uint32_t kNoTextureHandle = 0;

// The names of one sub-archive, sorted for lookup (Setup's work record).
struct NameDictionary {
  static constexpr int32_t kCapacity = 530;

  VX_String64 names[kCapacity];
  int32_t values[kCapacity];
  int32_t sortedIndex[kCapacity];
  int32_t count = 0;
  int32_t update = 0;  // Set replaces the value of an equal name instead of adding

  // 0 when the dictionary is full.
  int Set(const char* name, int32_t value);
  void Sort();
  int Find(const char* name, int32_t* index) const;
  void Clear() { count = 0; }
};

struct CResidentPack {
  static constexpr int32_t kMaxTextures = 530;
  static constexpr uint32_t kCommonBufferBytes = 7000000;
  static constexpr uint32_t kLanguageBufferBytes = 500000;
  static constexpr int32_t kNotLoaded = -2;
  enum : int32_t { kCommon = 0, kLanguage = 1 };
  enum : int32_t { kHipImages = 0, kDdsImages = 1 };
  // Supplies a text (into a 1,024-byte buffer) for an ID the localisation tables lack.
  using TextHook = int (*)(char* out, const char* id);

  CResidentPack(const char* groupName, int32_t common, int32_t languageArchive, int32_t isResident, int32_t localize);

  int Load();
  // Once both reads have ended their requests are released and their outcome kept.
  int IsReady();
  int Setup();
  int Reset();
  // The handle of the named image of an archive; found 0 and the archive's first image
  // when it has none of that name.
  uint32_t FindTexture(int32_t archive, const char* imageName, int32_t* found) const;
  // Registers one image as a texture list; fatal past kMaxTextures ("Texture Oh Su Gi").
  int AddTexture(const void* data, uint32_t size, const char* imageName, int32_t subArchive, int32_t archive);
  // Orders both archives' names for FindTexture (Setup's last step).
  void SortTextureNames();

  int32_t textHookOwner = 0;
  int32_t ready = 0;
  int32_t withLocalize = 0;
  int32_t language = kNotLoaded;
  VX_String64 name;
  int32_t commonSlot = 0, languageSlot = 0;
  uint8_t* commonData = nullptr;
  uint8_t* languageData = nullptr;
  uint32_t commonSize = 0, languageSize = 0;
  int32_t commonRequest = -1, languageRequest = -1;
  int32_t commonLoaded = 0, languageLoaded = 0;  // the reads that ended whole
  int32_t textureCount[2] = {};
  VX_String64 textureNames[2][kMaxTextures];
  uint32_t textureHandles[2][kMaxTextures] = {};
  int32_t sortedIndex[2][kMaxTextures] = {};
  int32_t resident = 0;
  int32_t setUp = 0;
  int32_t loading = 0;
  TextHook textHook = nullptr;

 private:
  int LoadArchive(int32_t archive, const char* path);
  // The file an archive is read from: "data/gr/<name>_cmn.pac" or the language's.
  std::string ArchivePath(int32_t archive) const;
  // Releases the ended reads, keeping whether each ended whole; false while one is pending.
  bool CollectReads();
  // The archive's bytes ready to read (unpacked); false when a resident archive is broken.
  bool OpenArchive(int32_t archive);
  void RegisterArchive(int32_t archive, const NameDictionary* languageNames);
};

// The thirteen groups.
CResidentPack* GetResidentGroup_Johchu();
CResidentPack* GetResidentGroup(const char* name);
// Every group back to not loaded: their files are freed when the program shuts down.
void ResetResidentGroups();

// The named image of a group (null: "gr_johchu"): its language archive, then its common
// one; else "training_carsol3.hip" of "gr_johchu" with found 0; else 0. Answers outHandle.
uint32_t FindResidentTexture(const CResidentPack* group, uint32_t* outHandle, const char* imageName, uint32_t* found);
// Texture index of the list a handle names; null for a handle outside the table.
class VX_CTexture;
class VX_TextureListTable;
VX_TextureListTable* GetTextureListTable();
VX_CTexture* GetTextureFromHandle(uint32_t handle, uint32_t index);
// The list index in the texture-list table of a handle (no handle: an index past the table).
uint32_t TextureListOfHandle(uint32_t handle);
