/*
 * Holds the gallery's catalogue and lays it out as a grid. The tables are built once on first use,
 * group by group, and BuildCells then arranges the groups in screen order with a header row before
 * each. An item's flag index is its position in that screen order without headers and fillers, and
 * the text numbers and story scenarios are derived from it. Adding, removing or moving an item
 * therefore shifts later flags, and the fixed tables for skipped cells, text offsets and scenarios
 * must follow.
 */
#include "game/modes/gallery_content.h"

#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/framework/roster.h"

namespace {

constexpr int kNameBytes = 32;
// Items per group, in group order 0 to 7.
constexpr int kGroupItems[kGalleryGroups] = {46, 122, 19, 156, 19, 23, 44, 69};
// The order the groups take on the grid.
constexpr int kScreenOrder[kGalleryGroups] = {0, 4, 1, 2, 3, 5, 6, 7};

// The records point into `names` of the same object, so a copy would still refer to the original's
// strings.
struct GalleryTables {
  char names[kGalleryItems][kNameBytes] = {};
  GalleryContentRecord items[kGalleryItems] = {};
  int first[kGalleryGroups] = {};  // index of each group's first item
  int count = 0;
  int group = 0;

  GalleryTables() {
    BuildArcadeImages();
    BuildStoryImages();
    BuildSaleImages();
    BuildSpecialImages();
    BuildEndings();
    BuildMovies();
    BuildExtraImages();
    BuildArtworks();
  }

  void Open(int g) {
    group = g;
    first[g] = count;
  }
  // The implicit `this` counts as the first argument, which makes the format the 6th and its
  // values start at the 7th.
  GalleryContentRecord& Add(uint32_t kind, uint32_t price, int level, float scale, const char* format, ...)
      __attribute__((format(printf, 6, 7)));

  // The code is two letters plus the 0 that static storage leaves in the third byte. Each fighter
  // has its own entry, so one result does not overwrite another. The fighter is not checked and
  // must be inside the roster.
  static const char* Lower(int fighter) {
    static char codes[kRosterSize][3];
    for (int f = 0; f < kRosterSize; ++f)
      for (int c = 0; c < 2; ++c) codes[f][c] = char(std::tolower(uint8_t(kRosterCodes[f][c])));
    return codes[fighter];
  }

  void BuildArcadeImages() {
    Open(0);
    for (int i = 0; i <= 4; ++i) Add(kGalleryArcadeImage, 0, 0, i == 1 ? 0.56f : 1.0f, "accg_ed_%02d", i);
    // Fighter 14 comes last in this run, and that order fixes the flags. The group adds up to 5 +
    // 37 + 1 + 3 = 46, the figure in kGroupItems, which must be changed along with any item here.
    for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 14}) {
      const int images = f == 1 || f == 2 ? 3 : f == 13 ? 1 : 2;
      for (int i = 0; i < images; ++i) Add(kGalleryArcadeImage, 0, 0, 1.0f, "accg_%s_%02d", Lower(f), i);
    }
    Add(kGalleryArcadeImage, 0, 0, 1.0f, "accg_cmn_01");
    for (int i = 0; i <= 2; ++i) Add(kGalleryArcadeImage, 0, 0, 1.0f, "accg_%s_%02d", Lower(18), i);
  }

  void BuildStoryImages() {
    Open(1);
    // Both ends are included, so counts[f] images need `counts[f] - 1` as the end, and
    // `series("EX2", i, i)` adds a single one.
    auto series = [this](const char* stem, int from, int to) {
      for (int i = from; i <= to; ++i) Add(kGalleryStoryImage, 0, 0, 1.0f, "storycg_%s_%02d", stem, i);
    };
    series("op", 0, 3);
    const int counts[14] = {5, 4, 6, 4, 5, 4, 4, 5, 5, 4, 4, 4, 6, 4};
    for (int f = 0; f < 14; ++f) series(Lower(f), 0, counts[f] - 1);
    series("vl", 0, 19);
    series("vl", 37, 42);
    for (int f : {15, 16, 17, 18}) series(Lower(f), 0, 2);
    series("ed", 0, 9);
    series("EX1", 0, 2);
    for (int i : {0, 2, 3}) series("EX2", i, i);
  }

  void BuildSaleImages() {
    Open(2);
    const int levels[19] = {10, 9, 9, 7, 7, 7, 5, 5, 5, 5, 5, 5, 5, 3, 3, 3, 3, 3, 3};
    for (int i = 0; i < 19; ++i) Add(kGallerySaleImage, 500, levels[i], 1.0f, "iccg_%02d", i);
  }

  void BuildSpecialImages() {
    Open(3);
    // spcg_00 to spcg_59: level 0 marks the items that are not for sale.
    const int spcgLevels[60] = {0,  0, 6,  0,  0,  0,  0,  0, 6, 0,  0,  9,  1,  0,  10, 0,  1,  1,  1,  0,
                                7,  0, 1,  7,  8,  1,  2,  2, 10, 10, 1, 0,  0,  0,  8,  7,  9,  9,  0,  11,
                                9, 14, 15, 11, 17, 1,  7,  9, 0, 2,  2, 2,  7,  9,  10, 11, 14, 16, 17, 19};
    // Price and level go together: spcg_02 has level 6 and costs 1000, spcg_00 has level 0 and
    // price 0.
    for (int i = 0; i < 60; ++i)
      Add(kGallerySpecialImage, spcgLevels[i] ? 1000 : 0, spcgLevels[i], 1.0f, "spcg_%02d", i);
    const int highLevels[11] = {18, 18, 18, 18, 19, 19, 19, 19, 20, 20, 20};
    for (int i = 0; i < 11; ++i) Add(kGallerySpecialImage, 2000, highLevels[i], 1.0f, "spcg_%02d", 60 + i);
    for (int i = 1; i <= 7; ++i) Add(kGallerySpecialImage, 500, 6, 1.0f, "vr2_psp_spcg_%02d", i);
    const int exLevels[11] = {7, 7, 9, 9, 10, 10, 11, 11, 12, 12, 13};
    for (int i = 0; i < 11; ++i) Add(kGallerySpecialImage, 1000, exLevels[i], 1.0f, "ex_spcg%d", 20 + i);
    for (int i = 8; i <= 15; ++i) Add(kGallerySpecialImage, 500, 8, 1.0f, "vr2_psp_spcg_%02d", i);
    for (int i = 32; i <= 58; ++i) {
      // The level rises every four images: 32 to 35 give 14, 52 to 55 give 19, and the rest take
      // 20. The reference stays valid because the items sit in a fixed array.
      GalleryContentRecord& r = Add(kGallerySpecialImage, 1000, i <= 55 ? 14 + (i - 32) / 4 : 20, 1.0f, "ex_spcg%d", i);
      if (i == 33) {
        r.scale = 1.25f;
        r.frameInterval = 7;
      }
      if (i == 42) r.scale = 0.35f;
    }
    for (int i = 16; i <= 30; ++i)
      Add(kGallerySpecialImage, 500, i <= 21 ? 11 : i <= 25 ? 12 : 13, 1.0f, "vr2_psp_spcg_%02d", i);
    // Numbers 4 and 18 are absent, so the levels are matched by position and not by number:
    // ex_spcg5 is entry 3 and takes level 15.
    const int lastNumbers[17] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19};
    const int lastLevels[17] = {14, 14, 15, 15, 15, 16, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19};
    for (int i = 0; i < 17; ++i) Add(kGallerySpecialImage, 500, lastLevels[i], 1.0f, "ex_spcg%d", lastNumbers[i]);
  }

  void BuildEndings() {
    Open(4);
    // The name is the roster code unchanged, since EndingFighter finds the fighter by comparing it
    // exactly.
    for (int f = 0; f < kRosterSize; ++f) Add(kGalleryArcadeEnding, 0, 0, 0.0f, "%s", kRosterCodes[f]);
  }

  // The order matters beyond the grid: the group starts at flag 362, so EntryMovie00 is flag 364,
  // and StoryScenarioOfFlag relies on these numbers.
  void BuildMovies() {
    Open(5);
    Add(kGalleryMovie, 0, 0, 0.0f, "ksopening175");
    Add(kGalleryMovie, 0, 0, 0.0f, "didirazizavez");
    for (int i = 0; i <= 11; ++i) Add(kGalleryStoryEntry, 0, 0, 0.0f, "EntryMovie%02d", i);
    Add(kGalleryStoryEntry, 0, 0, 0.0f, "EntryMovie13");
    for (int i = 0; i <= 4; ++i) Add(kGalleryStoryEntry, 0, 0, 0.0f, "EntryMovieVL%02d", i);
    Add(kGalleryStaffRoll1, 0, 0, 0.0f, "acstaffroll");
    Add(kGalleryStaffRoll2, 0, 0, 0.0f, "vrstaffroll");
    Add(kGalleryStaffRoll3, 0, 0, 0.0f, "vlstaffroll");
  }

  void BuildExtraImages() {
    Open(6);
    for (int f = 0; f < kRosterSize; ++f) {
      uint32_t price = 4000;
      // Price and level for the fighters the switch does not list: 0, 10, 13 and 14.
      int level = 12;
      switch (f) {
        case 1: case 2: case 3: case 5: case 7: price = 3000, level = 10; break;
        case 4: case 9: price = 1500, level = 6; break;
        case 6: case 8: price = 2000, level = 9; break;
        case 11: price = 3000, level = 7; break;
        case 12: price = 1500, level = 7; break;
        case 15: case 16: case 17: case 18: price = 2500, level = 9; break;
        default: break;
      }
      Add(kGalleryExtraImage, price, level, 1.0f, "unlim_%s", Lower(f));
    }
    for (int f = 0; f < kRosterSize; ++f)
      Add(kGalleryExtraImage, 500, f <= 2 ? 2 : f <= 11 ? 4 : f <= 14 ? 6 : 7, 1.0f, "excolor_%s", Lower(f));
    const int voiceFighters[3] = {4, 1, 9};
    for (int i = 0; i < 3; ++i) {
      const int f = voiceFighters[i];
      Add(kGalleryExtraImage, f == 9 ? 0 : 1000, 0, 1.0f, "sysvoice_%s1", Lower(f));
      Add(kGalleryExtraImage, 3000, 3 + i, 1.0f, "sysvoice_%s2", Lower(f));
    }
  }

  void BuildArtworks() {
    Open(7);
    // Fighter 6 comes before 5. The levels go by place in this list and not by fighter.
    const int docFighters[18] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (int i = 0; i < 18; ++i) {
      const int level = i < 3 ? 15 : i < 12 ? 16 : i < 15 ? 17 : 19;
      Add(kGalleryArtwork, 1500, level, 1.0f, "vr2_psp_vizdoc_%s", Lower(docFighters[i]));
    }
    Add(kGalleryArtwork, 1500, 19, 1.0f, "vr2_ex_vizdoc_%s", Lower(18));
    Add(kGalleryArtwork, 1500, 17, 1.0f, "vr2_psp_vizdoc_BGa");
    Add(kGalleryArtwork, 1500, 17, 1.0f, "vr2_psp_vizdoc_BGb");
    for (int i = 1; i <= 7; ++i) Add(kGalleryArtwork, 1000, 18, 1.0f, "vr2_psp_vizdoc_WF_%02d", i);
    const char* extras[7] = {"VR2_ex_score_clear",  "VR2_ex_novelcover",  "VR2_ex_comicfront_1", "VR2_ex_comicback_1",
                             "VR2_ex_comicfront_2", "VR2_ex_comicback_2", "VR2_ex_arcade_poster"};
    const int extraLevels[7] = {1, 1, 1, 2, 2, 2, 6};
    for (int i = 0; i < 7; ++i) Add(kGalleryArtwork, 800, extraLevels[i], 1.0f, "%s", extras[i]);
    const int packageLevels[8] = {6, 6, 7, 7, 7, 8, 8, 8};
    Add(kGalleryArtwork, 1000, packageLevels[0], 1.0f, "VR2_ex_arcade_poster2");
    for (int i = 1; i <= 7; ++i) Add(kGalleryArtwork, 1000, packageLevels[i], 1.0f, "ex_package%02d", i);
    const int pacLevels[8] = {3, 3, 3, 4, 4, 4, 5, 5};
    Add(kGalleryArtwork, 500, pacLevels[0], 1.0f, "VR2_psp_pac_all");
    const int pacFighters[7] = {0, 1, 2, 14, 15, 16, 17};
    for (int i = 0; i < 7; ++i) Add(kGalleryArtwork, 500, pacLevels[1 + i], 1.0f, "VR2_psp_pac_%s", Lower(pacFighters[i]));
    // Two issues share a level: 00 and 01 take 9, 16 and 17 take 17.
    for (int i = 0; i <= 17; ++i) Add(kGalleryArtwork, 1000, 9 + i / 2, 1.0f, "ex_magazine_%02d", i);
  }
};

GalleryContentRecord& GalleryTables::Add(uint32_t kind, uint32_t price, int level, float scale, const char* format,
                                         ...) {
  // The counts above are fixed; a table that grew past them stops here at build time.
  if (count >= kGalleryItems) __builtin_trap();
  char* name = names[count];
  va_list args;
  va_start(args, format);
  // Cuts a name to 31 characters and a final 0; a longer one would be shortened without notice.
  std::vsnprintf(name, kNameBytes, format, args);
  va_end(args);
  GalleryContentRecord& r = items[count++];
  r = {name, kind, 0.0f, 0.0f, scale, price, uint16_t(level), 0};
  return r;
}

const GalleryTables& Tables() {
  static const GalleryTables tables;
  return tables;
}

constexpr GalleryContentRecord kHeader = {"", kGalleryHeader, 0.0f, 0.0f, 1.0f, 0, 0, 0};
constexpr GalleryContentRecord kFiller = {"", kGalleryFiller, 0.0f, 0.0f, 1.0f, 0, 0, 0};

const std::array<GalleryContentRecord, kGalleryCells>& Cells() {
  // Filled on the first call through BuildCells, which therefore must not call GetCell or
  // GetFlagIndex: that would enter this initialisation again before it has finished.
  static const std::array<GalleryContentRecord, kGalleryCells> cells = [] {
    std::array<GalleryContentRecord, kGalleryCells> built{};
    GalleryContent::BuildCells(built.data());
    return built;
  }();
  return cells;
}

}  // namespace

namespace GalleryContent {

// Kinds 0 to 4 are their own group number, while the five film kinds 5 to 9 share group 5, which
// moves kinds 10 and 11 down to groups 6 and 7.
int GetGroup(uint32_t kind) {
  if (kind <= 4) return int(kind);
  if (kind <= 9) return 5;
  if (kind == 10) return 6;
  if (kind == 11) return 7;
  return kGalleryNoGroup;
}

// Turns a grid cell into the item's flag by taking off the headers and fillers before it. Group 0
// follows one header row of 7 cells; its 46 items end at cell 52, then 3 fillers and 7 more header
// cells make 17 for group 4, whose first item, cell 63, is flag 46.
int GetFlagIndex(int cell) {
  const GalleryContentRecord* record = GetCell(cell);
  // Header and filler cells before the cell, by the group it lies in.
  static constexpr int kSkipped[kGalleryGroups] = {7, 26, 37, 46, 17, 58, 70, 82};
  // Not an item's flag: header cell 56 gives 49, which is also the flag of an ending. Callers have
  // to look at the cell's kind first.
  if (!record || record->kind > kGalleryArtwork) return cell - 7;
  return cell - kSkipped[GetGroup(record->kind)];
}

const GalleryContentRecord* GetItems(int group, int* count) {
  if (group < 0 || group >= kGalleryGroups) return nullptr;
  // The count comes from kGroupItems and not from what the builders added, so the two must agree
  // or a caller would read into the next group.
  if (count) *count = kGroupItems[group];
  return Tables().items + Tables().first[group];
}

// `out` must hold kGalleryCells records. Returns the number of items placed, without headers and
// fillers.
int BuildCells(GalleryContentRecord* out) {
  int cell = 0, items = 0;
  for (int group : kScreenOrder) {
    out[cell++] = kHeader;
    while (cell % kGalleryColumns) out[cell++] = kFiller;
    int count = 0;
    const GalleryContentRecord* table = GetItems(group, &count);
    for (int i = 0; i < count; ++i, ++items) out[cell++] = table[i];
    // Stops before the padding once the grid is full, so no filler is written past the end of
    // `out`.
    if (cell == kGalleryCells) break;
    while (cell % kGalleryColumns) out[cell++] = kFiller;
  }
  return items;
}

const GalleryContentRecord* GetCell(int cell) {
  return cell >= 0 && cell < kGalleryCells ? &Cells()[size_t(cell)] : nullptr;
}

// The offsets move each group to its own range of texts: flag 65, the first story image, gives 65
// + 36 = 101, and flag 187, the first sale image, gives 400. An ending has two texts: flag 46
// gives 51, or 601 as a caption.
int TextNumber(int flag, uint32_t kind, bool caption) {
  static constexpr int kOffsets[12] = {1, 36, 213, 294, 5, 338, 338, 338, 338, 338, 415, 471};
  if (kind > kGalleryArtwork || flag < 0 || flag >= kGalleryItems) return -1;
  if (kind == kGalleryArcadeEnding && caption) return flag + 555;
  return flag + kOffsets[kind];
}

uint32_t LockedTint(uint32_t kind) {
  static constexpr uint32_t kTints[12] = {0xEBE389, 0x70FBFF, 0xA062BD, 0x85BDFF, 0xBFFFAD, 0xEC89C1,
                                          0xFF89C1, 0xFF89C1, 0xFF89C1, 0xFF89C1, 0xFF6579, 0xBB6B1E};
  return kind <= kGalleryArtwork ? kTints[kind] : 0xFFFFFF;
}

int EndingFighter(const char* name) {
  for (int f = 0; name && f < kRosterSize; ++f)
    if (std::strcmp(name, kRosterCodes[f]) == 0) return f;
  // A null or unknown name also ends here, so 14 does not prove a match.
  return 14;
}

// Covers the story entries, flags 364 to 381; the other films and all other items give -1.
int StoryScenarioOfFlag(int flag) {
  if (flag == 364) return 0;
  if (flag == 365 || (flag >= 370 && flag <= 376)) return 19;
  if (flag == 366) return 2;
  if (flag == 367) return 7;
  if (flag == 368) return 12;
  if (flag == 369) return 13;
  if (flag >= 377 && flag <= 381) return 21;
  return -1;
}

const char* GroupTitleKey(int group) {
  static constexpr const char* kKeys[kGalleryGroups] = {
      "GV_GroupTitleAC", "GV_GroupTitleVR",    "GV_GroupTitleIC",      "GV_GroupTitleSP",
      "GV_GroupTitleAC_Ending", "GV_GroupTitleMovie", "GV_GroupTitleContent", "GV_GroupArtworks"};
  return group >= 0 && group < kGalleryGroups ? kKeys[group] : nullptr;
}

const char* GroupTagImage(int group) {
  // Listed by group, but the numbers follow the screen order: group 4 stands second on the grid
  // and so has col01.
  static constexpr const char* kTags[kGalleryGroups] = {
      "gallery_tag_col00.hip", "gallery_tag_col02.hip", "gallery_tag_col03.hip", "gallery_tag_col04.hip",
      "gallery_tag_col01.hip", "gallery_tag_col05.hip", "gallery_tag_col06.hip", "gallery_tag_col07.hip"};
  return group >= 0 && group < kGalleryGroups ? kTags[group] : nullptr;
}

}  // namespace GalleryContent
