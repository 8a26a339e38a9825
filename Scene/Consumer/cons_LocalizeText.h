// The localisation tables: the texts of the current language by text ID, read from the
// language's pack ("data/localize/<code>.pac": entry 1 the font, 2 the glyph image, 3 the
// UTF-16 text of alternating ID and text lines) and from an append list that adds or
// replaces entries. The resident group "gr_johchu" drives the load (LoadPacks with its
// reads, IsLoaded in its readiness test, FinishLoad in its Setup); texts stay in the pack
// buffer and the tables point into it. A pack that cannot be taken (missing, empty, too
// large, damaged) is named once in the error log and another language's pack stands in;
// with none the texts show as their IDs. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/asset/tool_font.h"
#include "host/app/page_memory.h"

struct KS_SpriteDrawParam;

// A character of the font: its record, and its texel rectangle as the texture coordinates
// the text drawer samples (left, right, top, bottom: half a texel inside, v negated).
struct LocalizeGlyph {
  VX_GlyphInfo info;
  float uv[4] = {};
};

// The pack's font with what the pack holds for it.
class LocalizeFont : public VX_CFont_Tool {
 public:
  static constexpr int32_t kDefaultDigitCell = 14;
  static constexpr uint32_t kCachedCodes = 256;

  // A character's glyph; found false when the font has no glyph for it (its right edge
  // and top both 0). The first 256 codes are kept once looked up: every menu row asks for
  // the same few letters every frame. The glyph of another code holds until the next lookup.
  const LocalizeGlyph& Glyph(uint16_t code, bool* found) const {
    if (code >= kCachedCodes || !cached_[code]) return QueryFont(code, found);
    *found = found_[code] != 0;
    return cachedGlyphs_[code];
  }
  // Forgets the kept glyphs (the font's data or texture size changed).
  void ClearGlyphCache() const;
  // Raised by ClearGlyphCache: what was kept of an older generation no longer holds.
  uint32_t Generation() const { return generation_; }

  const uint8_t* fontData = nullptr;
  uint32_t fontSize = 0;
  const uint8_t* glyphImage = nullptr;
  uint32_t glyphImageSize = 0;
  uint32_t textureWidth = 0, textureHeight = 0;
  uint32_t textureList = 0;
  int32_t hasTexture = 0;
  int32_t digitCellWidth = kDefaultDigitCell;
  uint8_t* packBuffer = nullptr;
  uint32_t packLoaded = 0;
  uint32_t packCapacity = 0;

 private:
  const LocalizeGlyph& QueryFont(uint16_t code, bool* found) const;
  mutable LocalizeGlyph cachedGlyphs_[kCachedCodes];
  mutable LocalizeGlyph uncached_;
  mutable uint8_t cached_[kCachedCodes] = {};
  mutable uint8_t found_[kCachedCodes] = {};
  mutable uint32_t generation_ = 0;
};

class LocalizeText {
 public:
  static constexpr uint32_t kMaxIds = 8200;
  static constexpr uint32_t kIdBytes = 64;
  static constexpr uint32_t kPackCapacity = 1200000 + 3600000 + 1270000;
  static constexpr uint32_t kTextLimit = 1270000;
  static constexpr uint32_t kAppendCapacity = 30000;
  static constexpr uint32_t kMaxRequests = 10;
  // A text line that the data ends in without a line end is kept up to this many units.
  static constexpr uint32_t kTailUnits = 511;

  LocalizeText();
  ~LocalizeText();
  LocalizeText(const LocalizeText&) = delete;
  LocalizeText& operator=(const LocalizeText&) = delete;

  // The pack buffer and the append buffer, once.
  void InitBuffers();
  // Starts reading the pack of the save data's language (one that is missing, empty or too
  // large for the pack buffer is not read, and refused when the load finishes).
  int LoadPacks();
  // 1 when no read was started or every read has finished.
  // Once every read has ended its requests are released and the outcome kept.
  int IsLoaded();
  // Builds the font and the tables from the read pack, then applies the append list of
  // the supplementary text archive when it has one; nothing unless a read was started.
  // A pack it cannot take is refused, and the first other language's pack that can be
  // taken (English first) is read at once in its place; its language becomes the tables'.
  int FinishLoad();

  // The text of an ID, or null; position gets its place in the sorted index (-1 when absent).
  const uint16_t* Find(const char* id, int32_t* position = nullptr) const;
  int32_t GetCount() const { return count_; }
  LocalizeFont* GetFont(int32_t) { return &font_; }
  // The language index the tables were read for.
  int32_t GetLanguage() const { return languageIndex; }
  const char* GetId(int32_t entry) const;
  // Logs an ID the tables lack as a refusal naming the key and the pack, once per key
  // until the tables are read again; nothing while they are empty (still loading, or the
  // pack was refused). After kMissingKept keys, the rest go unlogged.
  void ReportMissing(const char* id);
  static constexpr uint32_t kMissingKept = 256;

  // The steps of FinishLoad on data already in memory. The main text is parsed where it
  // lies (its line ends become 0, so it must stay alive); the append list is copied into
  // the append buffer first. Both answer 0 after a fatal report (the tables are then empty);
  // while FinishLoad takes a pack, the pack's faults are its refusal instead.
  int ParseMainText(uint16_t* text, uint32_t bytes);
  // The pack's font data and glyph image (kept in memory by the caller) as the font.
  int AttachFont(const uint8_t* fontData, uint32_t fontSize, const uint8_t* glyphImage, uint32_t glyphImageSize);

  // The save data's language index when the read was started (the word-wrap rules and
  // number formats follow it).
  int32_t languageIndex = 0;
  int ApplyAppendList(const void* list, uint32_t bytes);

 private:
  enum Mode { kAdd, kAppend };
  int Parse(uint16_t* text, uint32_t units, Mode mode, uint16_t* tail);
  int AddEntry(const char* id, uint16_t* text, Mode mode);
  void Sort();
  void EndLines(uint16_t* text, uint32_t units);
  int Fail(int line, const char* message);
  int OpenPack();
  // The read pack as the font and the main text; 0 with refusal_ set.
  int TakePack();
  // Reads the language's pack into the pack buffer at once; 0 with refusal_ set.
  int ReadPackNow(int32_t language);
  // The path of the first other language's pack taken, or empty when none can be.
  std::string TakeAnotherPack(int32_t asked);
  // No font: a pack that was refused leaves nothing to draw glyphs from.
  void DropFont();

  uint16_t* textData_ = nullptr;
  uint32_t textSize_ = 0;
  char ids_[kMaxIds][kIdBytes];
  uint16_t* texts_[kMaxIds];
  int32_t sorted_[kMaxIds];
  int32_t count_ = 0;
  int32_t sortedCount_ = 0;
  host::PageMemory append_;
  uint32_t appendSize_ = 0;
  int32_t requests_[kMaxRequests];
  int32_t requestCount_ = 0;
  int32_t loading_ = 0;
  int32_t packRead_ = 0;
  // The pack the tables were read from, named when a key is missing.
  char packPath_[kIdBytes] = {};
  char missing_[kMissingKept][kIdBytes];
  uint32_t missingCount_ = 0;
  // While FinishLoad takes a pack its faults are kept here, not reported as fatal.
  bool takingPack_ = false;
  std::string refusal_;
  LocalizeFont font_;
  // Sized for the largest pack; pages the loaded pack leaves unwritten cost nothing.
  host::PageMemory pack_;
  // Terminated copies of a last text line that has no line end: one for the main text,
  // one for the append list.
  uint16_t mainTail_[kTailUnits + 1] = {};
  uint16_t appendTail_[kTailUnits + 1] = {};
};

// The tables, built on first use.
LocalizeText* GetLocalizeText();

// Resolved texts that are not in the tables share one buffer of this many units.
constexpr uint32_t kResolvedTextUnits = 512;
// The UTF-16 text a record draws: its ID's table text; else, for an ID the tables lack,
// the text its group's hook supplies; else the ID itself (status 1 when it was looked up).
// The raw flag skips the lookup. Hook and ID texts are valid until the next call.
const uint16_t* ResolveLocalizeText(KS_SpriteDrawParam* record);

// The name shown for the local player (at most 63 characters, valid until the next call):
// the platform user's name while one is signed on, else the network session's local
// name, else "NoName"; "NoName" while nobody is signed on.
const char* GetLocalPlayerName();
