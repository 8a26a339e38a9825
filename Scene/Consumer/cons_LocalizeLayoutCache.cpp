/*
 * Keeps two stores in fixed arrays, each filled front to back and emptied only as a whole:
 * laid-out texts with copies of their characters and glyphs, and the vertices such texts drew. A
 * slot table leads from a hash to an entry number, and the full key is then compared. Quad sets
 * are keyed by the address of a kept layout, so emptying the layouts empties the quads too. A Keep
 * call does not look for an existing entry, so it belongs after a Find that missed. Pointers
 * handed out hold until their store is emptied, which a Keep call may do.
 */
#include "Scene/Consumer/cons_LocalizeLayoutCache.h"

#include <cstring>

namespace {

// Open addressing over entry numbers (index + 1, 0 empty); the size is a power of two, so
// probing wraps by mask.
template <uint32_t kSize>
struct Slots {
  uint16_t slots[kSize];

  // The index of the first entry under the hash that `matches`, or -1.
  template <typename Matches>
  int32_t Find(uint32_t hash, Matches matches) const {
    // Ends only at a match or an empty slot, so the table must never fill up. Both tables have
    // twice as many slots as their store has entries.
    for (uint32_t probe = hash & (kSize - 1);; probe = (probe + 1) & (kSize - 1)) {
      if (slots[probe] == 0) return -1;
      if (matches(slots[probe] - 1u)) return slots[probe] - 1;
    }
  }
  void Insert(uint32_t hash, uint32_t index) {
    uint32_t probe = hash & (kSize - 1);
    while (slots[probe]) probe = (probe + 1) & (kSize - 1);
    // Stored one up because 0 marks an empty slot: entry 0 is kept as 1.
    slots[probe] = uint16_t(index + 1);
  }
  void Clear() { std::memset(slots, 0, sizeof slots); }
};

constexpr uint32_t kLayouts = 256;
// Units and glyphs share this limit and their indices: 64 texts of 256 units fill it before the
// 256 entries run out.
constexpr uint32_t kTextUnits = 16384;

struct Entry {
  LocalizeKeptLayout layout;
  uint32_t hash;
  uint32_t textFirst, textLength;
  int32_t wrapWidth, language;
  uint32_t fontGeneration;
};

Entry g_entries[kLayouts];
uint32_t g_entryCount = 0;
Slots<2 * kLayouts> g_slots;
uint16_t g_units[kTextUnits];
LocalizeKeptGlyph g_glyphs[kTextUnits];
uint32_t g_unitCount = 0;

constexpr uint32_t kQuadSets = 1024;
constexpr uint32_t kQuads = 16384;

struct QuadSet {
  LocalizeQuadKey key;
  uint32_t hash, first, count;
};

QuadSet g_quadSets[kQuadSets];
uint32_t g_quadSetCount = 0;
Slots<2 * kQuadSets> g_quadSlots;
VX_PolygonVertex g_vertices[4 * kQuads];
uint32_t g_quadCount = 0;

// Resetting the counts is enough: the old vertices stay in place until new sets overwrite them.
void ForgetQuads() {
  g_quadSlots.Clear();
  g_quadSetCount = 0;
  g_quadCount = 0;
}

constexpr uint32_t kHashStart = 2166136261u;
uint32_t Mix(uint32_t h, uint32_t v) { return (h ^ v) * 16777619u; }
// Spreads every bit over the low ones the slots are picked by: places and colours differ
// in their high bits.
uint32_t Spread(uint32_t h) {
  // Mix only carries differences upwards, so 1.0f (0x3F800000) and 2.0f (0x40000000) would still
  // agree in the low bits that pick a slot. The right shifts bring the high bits down.
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// From what tells rows apart (the text, the place, the colour); the key compares whole.
uint32_t QuadHash(const LocalizeQuadKey& key) {
  const uintptr_t layout = reinterpret_cast<uintptr_t>(key.layout);
  uint32_t h = Mix(Mix(kHashStart, uint32_t(layout)), uint32_t(layout >> 32));
  h = Mix(Mix(Mix(h, Bits(key.x)), Bits(key.y)), key.glyphColour);
  return Spread(Mix(Mix(h, Bits(key.matrix[12])), Bits(key.matrix[13])));
}

// Answers at most kLongestKeptText + 1, which means too long: the scan stops there however long
// the text is.
uint32_t Length(const uint16_t* text) {
  uint32_t n = 0;
  while (n <= kLongestKeptText && text[n]) ++n;
  return n;
}

uint32_t Hash(const LocalizeLayoutKey& key, uint32_t length) {
  uint32_t h = kHashStart;
  for (uint32_t i = 0; i < length; ++i) h = Mix(h, key.text[i]);
  return Spread(Mix(Mix(Mix(h, uint32_t(key.wrapWidth)), uint32_t(key.language)), key.fontGeneration));
}

// The cheap fields come first; equal lengths must be known before the memcmp, which reads that
// many units from both sides.
bool Matches(const Entry& e, const LocalizeLayoutKey& key, uint32_t hash, uint32_t length) {
  return e.hash == hash && e.textLength == length && e.wrapWidth == key.wrapWidth &&
         e.language == key.language && e.fontGeneration == key.fontGeneration &&
         std::memcmp(&g_units[e.textFirst], key.text, length * sizeof(uint16_t)) == 0;
}

}  // namespace

const LocalizeKeptLayout* FindLocalizeLayout(const LocalizeLayoutKey& key) {
  if (!key.text || g_entryCount == 0) return nullptr;
  const uint32_t length = Length(key.text);
  if (length > kLongestKeptText) return nullptr;
  const uint32_t hash = Hash(key, length);
  const int32_t found = g_slots.Find(hash, [&](uint32_t i) { return Matches(g_entries[i], key, hash, length); });
  return found < 0 ? nullptr : &g_entries[found].layout;
}

const LocalizeKeptLayout* KeepLocalizeLayout(const LocalizeLayoutKey& key, const LocalizeKeptLayout& layout,
                                             const LocalizeKeptGlyph* glyphs) {
  if (!key.text) return nullptr;
  const uint32_t length = Length(key.text);
  if (length > kLongestKeptText) return nullptr;
  // Checked before anything is written: with 16300 units held, a text of 100 would reach 16400,
  // over 16384, so everything goes and this text becomes entry 0.
  if (g_entryCount == kLayouts || g_unitCount + length > kTextUnits) ForgetLocalizeLayouts();
  const uint32_t hash = Hash(key, length);
  g_slots.Insert(hash, g_entryCount);
  Entry& e = g_entries[g_entryCount++];
  e.hash = hash;
  e.textFirst = g_unitCount;
  e.textLength = length;
  e.wrapWidth = key.wrapWidth;
  e.language = key.language;
  e.fontGeneration = key.fontGeneration;
  e.layout = layout;
  std::memcpy(&g_units[g_unitCount], key.text, length * sizeof(uint16_t));
  std::memcpy(&g_glyphs[g_unitCount], glyphs, length * sizeof(LocalizeKeptGlyph));
  // The copied layout still points at the caller's glyphs; it must point at the kept copy, which
  // outlives the call.
  e.layout.glyphs = &g_glyphs[g_unitCount];
  g_unitCount += length;
  return &e.layout;
}

void ForgetLocalizeLayouts() {
  // Entries are reused from the front, so a later layout can get the address of a forgotten one
  // and would match its old quads.
  ForgetQuads();
  g_slots.Clear();
  g_entryCount = 0;
  g_unitCount = 0;
}

const VX_PolygonVertex* FindLocalizeQuads(const LocalizeQuadKey& key, uint32_t* quads) {
  if (g_quadSetCount == 0) return nullptr;
  const uint32_t hash = QuadHash(key);
  const int32_t found = g_quadSlots.Find(hash, [&](uint32_t i) {
    return g_quadSets[i].hash == hash && std::memcmp(&g_quadSets[i].key, &key, sizeof key) == 0;
  });
  if (found < 0) return nullptr;
  *quads = g_quadSets[found].count;
  return &g_vertices[4 * g_quadSets[found].first];
}

void KeepLocalizeQuads(const LocalizeQuadKey& key, const VX_PolygonVertex* vertices, uint32_t quads) {
  // Turned away before the next test, which would otherwise empty the store for a set that cannot
  // fit even then. A set of 0 quads is kept, and is found as a hit with a count of 0.
  if (quads > kQuads) return;
  if (g_quadSetCount == kQuadSets || g_quadCount + quads > kQuads) ForgetQuads();
  const uint32_t hash = QuadHash(key);
  g_quadSlots.Insert(hash, g_quadSetCount);
  QuadSet& set = g_quadSets[g_quadSetCount++];
  set.key = key;
  set.hash = hash;
  set.first = g_quadCount;
  set.count = quads;
  std::memcpy(&g_vertices[4 * g_quadCount], vertices, 4 * quads * sizeof(VX_PolygonVertex));
  g_quadCount += quads;
}
