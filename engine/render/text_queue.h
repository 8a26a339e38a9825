// Texts of the frame: callers queue a string with its draw parameters; the string is
// copied into a per-frame pool (cut, not refused, when the pool runs short). At the end
// of the frame the renderer walks the queue and turns each entry into nodes; the render
// controller then clears it. The queue also owns the bitmap fonts texts are drawn with.
// Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/asset/font.h"
#include "engine/core/ptr_table.h"

// Flags of a text (besides the font's kTextFixedPitch and kTextWide).
constexpr uint32_t kTextAlignMask = 0xFF;
constexpr uint32_t kTextAlignCentre = 1;
constexpr uint32_t kTextAlignRight = 2;
constexpr uint32_t kTextMiddle = 0x100;
constexpr uint32_t kTextBottom = 0x200;
constexpr uint32_t kTextSecondSystemFont = 0x1000000;

constexpr int32_t kSystemFontIndex = -1;

struct VX_TextDrawParam {
  int32_t font = kSystemFontIndex;
  uint32_t color = 0xFFFFFFFF;
  uint32_t addColor = 0;
  float depth = 0.0f;
  float scale = 1.0f;       // of the whole string
  float glyphScale = 1.0f;  // of each glyph about its own centre
  float spacing = 0.0f;     // bitmap fonts: between glyphs; system font: x offset
  float lineSpacing = 0.0f; // bitmap fonts: between lines; system font: y offset
  uint32_t layer = 0;
  uint32_t blendMode = 1;
  int32_t shear = 0;         // lower glyph corners move right by this many pixels
  uint32_t flags = 0;
  uint32_t placement = 0;    // technique bits 0x30, first 0x1000000, last 0x2000000
  int32_t skip = 0;          // leading glyphs not drawn
  int32_t limit = 0;         // the walk ends after this many glyphs plus one; 0 none
  int32_t wrapWidth = 0;     // 0 no wrapping
  int32_t visibleLimit = -1; // glyphs past it are drawn in colour 0; -1 all visible
  int32_t shader = -1;       // -1: the screen texture shader

  void Assign(const VX_TextDrawParam& other) { *this = other; }
};

struct VX_TextQueueEntry {
  const void* text = nullptr;  // into the pool
  float x = 0, y = 0, z = 0;
  VX_TextDrawParam param;
};

class VX_TextQueue {
 public:
  static constexpr uint32_t kEntries = 512;
  static constexpr uint32_t kFonts = 20;
  static constexpr uint32_t kPoolBytesPerEntry = 1024;

  static VX_TextQueue* Get();

  int Init(uint32_t entries, uint32_t fonts);
  // 1 with the new font's index; 0 when the table is full or the factory made nothing.
  int AddFont(VX_CFontBaseFactory* factory, uint32_t* index);
  VX_CFontBase* GetFont(uint32_t index) const { return fonts_.Get(index); }
  uint32_t FontCount() const { return fonts_.Count(); }
  // Fonts added after mark n are a scene's: a scene change deletes them, newest first.
  void SetFontMark(int n) { fonts_.SetMark(n); }
  void FreeFontsToMark(int n) { fonts_.FreeToMark(n); }

  // The new entry count, or 0 when the queue is full, the text null or the pool full.
  uint32_t AddText3D(float x, float y, float z, const void* text, const VX_TextDrawParam* param);
  uint32_t AddText(float x, float y, const void* text, const VX_TextDrawParam* param) {
    return AddText3D(x, y, 0.0f, text, param);
  }
  // The copy in the pool (cut to the room left), or null when the pool has no room.
  const void* StoreText(const void* text, const VX_TextDrawParam* param);

  void ResetCursor() { cursor_ = 0; }
  int HasNext() const { return cursor_ < count_; }
  uint32_t Cursor() const { return cursor_; }
  void Advance() { ++cursor_; }
  const VX_TextQueueEntry* Entry(uint32_t i) const { return i < count_ ? &entries_[i] : nullptr; }
  uint32_t Count() const { return count_; }
  uint32_t PoolUsed() const { return poolUsed_; }
  void Clear() {
    poolUsed_ = 0;
    count_ = 0;
    cursor_ = 0;
  }

 private:
  std::unique_ptr<VX_TextQueueEntry[]> entries_;
  uint32_t capacity_ = 0;
  std::unique_ptr<uint8_t[]> pool_;
  uint32_t poolSize_ = 0;
  VX_PtrTable<VX_CFontBase> fonts_;
  uint32_t poolUsed_ = 0;
  uint32_t count_ = 0;
  uint32_t cursor_ = 0;
};

// Queues a text at (x, y) for this frame; 0 when it was refused.
uint32_t KS_DrawSystemText(const void* text, float x, float y, const VX_TextDrawParam* param);
