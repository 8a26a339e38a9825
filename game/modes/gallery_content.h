// The gallery's 498 items and the 580-cell array the browser grid is made of: eight item
// groups, each opened by a header row and padded with filler cells to whole rows of 7. The
// item tables are built into the program; the cell array is rebuilt from them whenever the
// visual gallery starts. Cells are looked up only through the range-checked helpers here.
#pragma once
#include <cstdint>

constexpr int kGalleryCells = 580;
constexpr int kGalleryItems = 498;
constexpr int kGalleryColumns = 7;
constexpr int kGalleryGroups = 8;
constexpr int kGalleryNoGroup = 8;

// Item kinds.
enum : uint32_t {
  kGalleryArcadeImage = 0,
  kGalleryStoryImage = 1,
  kGallerySaleImage = 2,
  kGallerySpecialImage = 3,
  kGalleryArcadeEnding = 4,
  kGalleryMovie = 5,
  kGalleryStaffRoll1 = 6,
  kGalleryStaffRoll2 = 7,
  kGalleryStaffRoll3 = 8,
  kGalleryStoryEntry = 9,
  kGalleryExtraImage = 10,
  kGalleryArtwork = 11,
  kGalleryHeader = 12,
  kGalleryFiller = 13,
};

struct GalleryContentRecord {
  const char* name;  // "" for header and filler cells
  uint32_t kind;
  float startX, startY;
  float scale;      // the image viewer's fit zoom
  uint32_t price;   // 0: not for sale
  uint16_t level;   // player level needed to buy
  uint16_t frameInterval;  // 0: pages turned by hand; n: an animation every n frames
};

namespace GalleryContent {

// Kinds 0 to 4 are groups 0 to 4, 5 to 9 group 5, 10 group 6, 11 group 7, others none (8).
int GetGroup(uint32_t kind);
// The flag of an item cell: the cell minus the header and filler cells before it. A cell
// of a kind above 11 gives cell - 7, another item's flag: callers skip those cells.
int GetFlagIndex(int cell);
// The item table of a group in array order (count items); null for a group out of range.
const GalleryContentRecord* GetItems(int group, int* count);
// Fills out[0..kGalleryCells) in cell order. Answers the number of item cells (498).
int BuildCells(GalleryContentRecord* out);
// One cell of the built array (the array is built on first use); null out of range.
const GalleryContentRecord* GetCell(int cell);
// The help-text number of a flag of the kind (1 to 968), or the caption's number when
// caption is set (they differ only for arcade endings); -1 for no item kind.
int TextNumber(int flag, uint32_t kind, bool caption);
// The locked frame's tint of a kind as 0xRRGGBB.
uint32_t LockedTint(uint32_t kind);
// The roster index an arcade-ending item names (its upper-case code); 14 for none.
int EndingFighter(const char* name);
// The story scenario of a story-entry item's flag; -1 for other flags.
int StoryScenarioOfFlag(int flag);
// The group title key and the group's tag image; null for no group.
const char* GroupTitleKey(int group);
const char* GroupTagImage(int group);

}  // namespace GalleryContent
