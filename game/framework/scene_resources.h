// What every scene does with its files and resources: sizing and requesting its packs,
// marking the resource tables before it loads and releasing everything loaded after the
// marks when it ends, stopping the battle sounds, and building a scene font with its text
// table from a three-entry pack. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/ptr_table.h"
#include "engine/core/text_table.h"

// The text tables scenes build; freed back to mark 0 with the other scene resources.
class GAME_SceneTextTable : public VX_PtrTable<VX_CText_Base> {
 public:
  static constexpr uint32_t kCapacity = 32;
  using VX_PtrTable<VX_CText_Base>::Get;
  static GAME_SceneTextTable& Get();
};

// Size of a file of the data folder for a preloaded-file slot; 0 when it is missing.
uint32_t GetPackedFileSize(const char* name, int raw);
// Requests the file into the buffer; 1 with the request index, 0 when no record is free.
int LoadPackedFileAsync(void* buffer, const char* name, uint32_t offset, uint32_t size, uint32_t chunk,
                        uint32_t* index);

void MarkResourceTables();
void ReleaseSceneResources();
// ReleaseSceneResources, then the buffers of the scene slots 122 to 299; answers 1.
int ReleaseSceneFiles();
void FreeTextureListsToMark1();
void SetTextureListMark1();
void StopBattleSounds(int alsoSystem);
// The renderer's off-screen targets 1 and 2, into which the stage information and VS
// screens draw their side pictures (two screens of pixels), give back their storage; their
// next write makes it again. For a screen's end, when the scene that follows draws its own
// pictures into both targets and needs nothing left in them.
void ReleaseSidePictureTargets();

// A texture list (made through the class generator) holding one image, set up to the
// image's size and uploaded; 1 with the list's index in the texture-list table. The image
// is a HIP image, or of the class generator's texture kind given (2 a DDS file); an image
// the texture cannot read is refused.
int GAME_CreateImageList(const void* image, uint32_t size, uint32_t* listIndex);
int GAME_CreateImageListOfKind(uint32_t textureKind, const void* image, uint32_t size, uint32_t* listIndex);
// The same, uploaded when first drawn (the image must stay in memory as long as the list):
// for the resident images, most of which a screen draws only later, if ever.
int GAME_CreateImageListDrawnLater(uint32_t textureKind, const void* image, uint32_t size, uint32_t* listIndex);

// A scene font and text table from a pack of three entries (font image, glyph table, ATF
// table); answers 1 with the text table's index, 0 when the pack or a table refuses.
int CreateSceneText(const void* pack, uint32_t size, uint32_t* textId);
// The same text table drawn with the default font settings: the font the start-up step
// named (the font pack's tool font) in place of the pack's own font; while none is named,
// as CreateSceneText.
int CreateSceneTextDefault(const void* pack, uint32_t size, uint32_t* textId);
void SetDefaultSceneFont(uint32_t fontIndex);
void ClearDefaultSceneFont();
// The match screens' texts: the default form for language index 1, else the pack's font.
int CreateSceneTextForLanguage(const void* pack, uint32_t size, uint32_t* textId);
