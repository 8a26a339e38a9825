/*
 * Lays out an announcement text as one object per character and layer, and gives the objects timed
 * keys from a recipe for the effect's kind. Build clears the effect, checks the text against the
 * pools, fills the layers and evaluates frame 0; Evaluate then picks or blends each character's
 * values and counts the visible ones, which drawing relies on. One manager owns the effects and
 * the pools, so the effects share one stock of objects and keys, and stopping or rebuilding one
 * gives its share back.
 */
#include "game/framework/text_effect.h"

#include "engine/asset/font.h"
#include "engine/core/fatal_error.h"
#include "engine/render/text_queue.h"
#include "game/framework/scene_resources.h"

namespace {

constexpr uint32_t kClear = 0x00FFFFFF;
constexpr uint32_t kMaxTextUnits = 2048;

struct KeyRecipe {
  int32_t at;  // relative to the character's reference frame
  GAME_TextEffectValues values;
  uint32_t hold;
};

// The keys must stand in ascending order of their frames, because Evaluate stops at the first key
// that is not before the frame.
struct LayerRecipe {
  uint32_t keyCount;
  KeyRecipe keys[2];
};

// Keys per character of a build kind: the k-th character's reference frame is
// base + k x stagger; the effect lasts until the last reference frame (plus lengthExtra).
struct KindRecipe {
  uint32_t layers;
  // Cancels the earliest key's negative position, so the first character's first key falls on
  // frame 0: 5 against -5 in kSlideIn.
  int32_t base;
  int32_t lengthExtra;
  uint32_t loop;
  LayerRecipe layer[2];
};

GAME_TextEffectValues Values(VX_Vector3 offset, VX_Vector3 scale, uint32_t color) {
  GAME_TextEffectValues v;
  v.offset = offset;
  v.scale = scale;
  v.color = color;
  return v;
}

// Defined ahead of the recipes that copy it, since objects at namespace scope in one file are
// initialised in order of definition.
const GAME_TextEffectValues kDefault;

const KindRecipe kShow = {1, 0, 1, 1, {{1, {{0, kDefault, 1}}}}};
const KindRecipe kTypeIn = {1, 1, 0, 0, {{2, {{-1, Values({}, {1, 1, 1}, kClear), 0}, {0, kDefault, 1}}}}};
const KindRecipe kSquash = {1, 10, 0, 0, {{2, {{-10, kDefault, 1}, {0, Values({}, {1, 0, 1}, 0xFFFFFFFF), 0}}}}};
const KindRecipe kSlideIn = {1, 5, 0, 0, {{2, {{-5, Values({100, 0, 0}, {1, 1, 1}, kClear), 0}, {0, kDefault, 1}}}}};
// Layer 0 grows a character from nothing within 5 frames and keeps it; from there layer 1 swells a
// copy to 2.5 times its size while fading it out over 30 frames. Both count from the same
// reference frame, hence the base of 35.
const KindRecipe kPopEcho = {2,
                             35,
                             0,
                             0,
                             {{2, {{-35, Values({}, {0, 0, 1}, 0xFFFFFFFF), 0}, {-30, kDefault, 1}}},
                              {2, {{-30, kDefault, 1}, {0, Values({}, {2.5f, 2.5f, 1}, kClear), 0}}}}};

const KindRecipe* RecipeFor(uint32_t kind) {
  switch (kind) {
    case 0:
    case 1:
    case 2:
      return &kShow;
    case 0x10000:
      return &kTypeIn;
    case 0x10002:
      return &kSquash;
    case 0x20000:
      return &kSlideIn;
    case 0x30000:
      return &kPopEcho;
    default:
      return nullptr;
  }
}

// Expects f within 0 to 1, so that the result stays inside its byte before it is shifted back; 0
// to 255 at 0.5 gives 127.
uint32_t LerpByte(uint32_t a, uint32_t b, int shift, float f) {
  float c0 = float((a >> shift) & 0xFF), c1 = float((b >> shift) & 0xFF);
  return uint32_t(c0 + (c1 - c0) * f) << shift;
}

VX_Vector3 LerpVector(const VX_Vector3& a, const VX_Vector3& b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// The scene text table an effect names, or null.
const VX_CText_ATF* TextTable(uint32_t fontEntry) {
  const VX_PtrTable<VX_CText_Base>& tables = GAME_SceneTextTable::Get();
  return dynamic_cast<const VX_CText_ATF*>(tables.Get(fontEntry));
}

// The text of the effect as a terminated UTF-16 copy (cut at kMaxTextUnits); null when the
// entry or the text does not exist.
const char16_t* EffectText(uint32_t fontEntry, uint32_t textId, char16_t* buffer) {
  const VX_CText_ATF* table = TextTable(fontEntry);
  if (!table || textId >= table->GetCount()) return nullptr;
  uint32_t length = 0;
  const char16_t* text = table->GetTextByIndex(textId, &length);
  if (!text) return nullptr;
  if (length > kMaxTextUnits) length = kMaxTextUnits;
  for (uint32_t i = 0; i < length; ++i) buffer[i] = text[i];
  buffer[length] = 0;
  return buffer;
}

}  // namespace

GAME_TextEffectValues GAME_TextEffectValues::Lerp(const GAME_TextEffectValues& a, const GAME_TextEffectValues& b,
                                                  float f) {
  GAME_TextEffectValues v;
  v.offset = LerpVector(a.offset, b.offset, f);
  v.vectorB = LerpVector(a.vectorB, b.vectorB, f);
  v.vectorC = LerpVector(a.vectorC, b.vectorC, f);
  v.scale = LerpVector(a.scale, b.scale, f);
  v.color = LerpByte(a.color, b.color, 24, f) | LerpByte(a.color, b.color, 16, f) | LerpByte(a.color, b.color, 8, f) |
            LerpByte(a.color, b.color, 0, f);
  return v;
}

void GAME_CTextEffectKeyParam::Reset() {
  frame = 0;
  values = GAME_TextEffectValues();
  hold = 1;
}

void GAME_CTextEffectObject::Reset() {
  characterIndex = line = visible = charClass = 0;
  values = GAME_TextEffectValues();
  drawValueA = drawValueB = 0;
  drawMode = 1;
  depthOffset = 0;
  place = {};
  for (int k = 0; k < 4; ++k) corners[k] = uvs[k] = {};
}

GAME_CTextEffectManager::GAME_CTextEffectManager()
    : keyStore_(new GAME_CTextEffectKeyParam[kKeys]), objectStore_(new GAME_CTextEffectObject[kObjects]) {
  for (uint32_t i = 0; i < kKeys; ++i) keyPool_.PushBack(&keyStore_[i]);
  for (uint32_t i = 0; i < kObjects; ++i) objectPool_.PushBack(&objectStore_[i]);
  freeKeys_ = kKeys;
  freeObjects_ = kObjects;
}

// Does not test for an empty pool: BuildKind compares its whole need with the free counts before
// it takes the first entry.
GAME_CTextEffectKeyParam* GAME_CTextEffectManager::TakeKey() {
  --freeKeys_;
  return static_cast<GAME_CTextEffectKeyParam*>(keyPool_.PopFront());
}

void GAME_CTextEffectManager::ReturnKey(GAME_CTextEffectKeyParam* key) {
  key->Reset();
  keyPool_.PushBack(key);
  ++freeKeys_;
}

GAME_CTextEffectObject* GAME_CTextEffectManager::TakeObject() {
  --freeObjects_;
  return static_cast<GAME_CTextEffectObject*>(objectPool_.PopFront());
}

// Gives the keys back first, because Reset leaves the key list alone. The next build relies on the
// reset, as it does not set class or depth offset itself.
void GAME_CTextEffectManager::ReturnObject(GAME_CTextEffectObject* object) {
  while (VX_ListNode* key = object->keys.PopFront()) ReturnKey(static_cast<GAME_CTextEffectKeyParam*>(key));
  object->Reset();
  objectPool_.PushBack(object);
  ++freeObjects_;
}

GAME_CTextEffectManager* GAME_CTextEffect::GetManager() {
  static GAME_CTextEffectManager manager;
  return &manager;
}

// Takes the lowest free slot. Font entry, spacing and the like survive Stop, so a new owner
// inherits whatever it does not set.
void GAME_CTextEffect::Alloc(uint32_t* id) {
  GAME_CTextEffectManager* m = GetManager();
  for (uint32_t i = 0; i < kEffects; ++i) {
    if (!m->inUse[i]) {
      m->inUse[i] = 1;
      *id = i;
      return;
    }
  }
  *id = kNoEffect;
}

// kNoEffect fails the range test before it can index inUse, so the id of a failed Alloc may be
// passed to Stop and Build.
GAME_CTextEffect* GAME_CTextEffect::IsRunning(const uint32_t* id) {
  GAME_CTextEffectManager* m = GetManager();
  return *id < kEffects && m->inUse[*id] ? &m->effects[*id] : nullptr;
}

void GAME_CTextEffect::Stop(const uint32_t* id) {
  if (GAME_CTextEffect* effect = IsRunning(id)) {
    effect->Clear();
    GetManager()->inUse[*id] = 0;
  }
}

void GAME_CTextEffect::StopAll() {
  for (uint32_t i = 0; i < kEffects; ++i) Stop(&i);
}

int32_t GAME_CTextEffect::Build(uint32_t buildKind, const uint32_t* id, uint32_t stagger) {
  GAME_CTextEffect* effect = IsRunning(id);
  return effect ? effect->BuildKind(buildKind, stagger) : -1;
}

const VX_CFontBase* GAME_CTextEffect::GlyphFont() const {
  const VX_CText_ATF* table = TextTable(fontEntry);
  return table ? VX_TextQueue::Get()->GetFont(table->fontId) : nullptr;
}

void GAME_CTextEffect::Clear() {
  GAME_CTextEffectManager* m = GetManager();
  for (uint32_t l = 0; l < layersUsed; ++l)
    while (VX_ListNode* object = layers[l].PopFront()) m->ReturnObject(static_cast<GAME_CTextEffectObject*>(object));
  layersUsed = 0;
  for (auto& layer : counters)
    for (uint32_t& n : layer) n = 0;
}

int32_t GAME_CTextEffect::BuildKind(uint32_t buildKind, uint32_t stagger) {
  // Comes before the pool test so that a rebuild can reuse the effect's own objects and keys. A
  // refused build therefore leaves the effect empty, though still in use.
  Clear();
  kind = buildKind & 0xFFFF;
  const KindRecipe* recipe = RecipeFor(buildKind);
  const VX_CFontBase* font = GlyphFont();
  char16_t buffer[kMaxTextUnits + 1];
  const char16_t* text = EffectText(fontEntry, textId, buffer);
  if (!recipe || !font || !text) return -1;

  const uint32_t flags = layoutFlags | kTextWide;
  int32_t width = 0, height = 0;
  const uint32_t glyphs = font->Measure(text, &width, &height, letterSpacing, lineSpacing, flags);
  uint32_t keysPerGlyph = 0;
  for (uint32_t l = 0; l < recipe->layers; ++l) keysPerGlyph += recipe->layer[l].keyCount;
  GAME_CTextEffectManager* m = GetManager();
  // Each layer has its own object per glyph: 600 characters of kPopEcho need 1,200 objects, above
  // the 1,024 there are, and are refused.
  if (uint64_t(glyphs) * recipe->layers > m->FreeObjects() || uint64_t(glyphs) * keysPerGlyph > m->FreeKeys()) {
    VX_LogError("Text effect of %u characters does not fit the pools", glyphs);
    return -1;
  }
  layersUsed = recipe->layers;
  textWidth = float(width);
  textHeight = float(height);

  const bool fixedPitch = (flags & kTextFixedPitch) != 0;
  const int32_t lineHeight = int32_t(font->GetHeight());
  for (uint32_t l = 0; l < layersUsed; ++l) {
    const LayerRecipe& keys = recipe->layer[l];
    int32_t x = 0, y = 0;
    uint32_t line = 0, index = 0;
    VX_GlyphInfo g;
    for (const void* p = text; (p = font->GetGlyph(p, &g, flags));) {
      // Effects break lines at glyphs without width or height, whatever the font's own rule.
      if (g.width == 0 || g.height == 0) {
        x = 0;
        y += lineHeight + lineSpacing;
        ++line;
        continue;
      }
      const float cell = float(fixedPitch ? g.width : g.advance + g.bearing);
      // The corners lie around 0 and the place is the cell's centre, so scaling works from the
      // middle of the glyph. A cell of 20 by 30 at the block's origin gets corners 10 and 15 to
      // either side and the place (10, 15).
      const float hw = cell * 0.5f, hh = float(g.height) * 0.5f;
      GAME_CTextEffectObject* o = m->TakeObject();
      layers[l].PushBack(o);
      o->characterIndex = index;
      o->line = line;
      o->corners[0] = {-hw, -hh}, o->corners[1] = {hw, -hh}, o->corners[2] = {-hw, hh}, o->corners[3] = {hw, hh};
      o->uvs[0] = {g.leftU, g.topV}, o->uvs[1] = {g.rightU, g.topV};
      o->uvs[2] = {g.leftU, g.bottomV}, o->uvs[3] = {g.rightU, g.bottomV};
      o->place = {float(x) + hw, float(y) + hh};
      // For kTypeIn with a stagger of 3, character 2 has 1 + 2 x 3 = 7, giving keys at frames 6
      // and 7.
      const int32_t reference = recipe->base + int32_t(index * stagger);
      for (uint32_t k = 0; k < keys.keyCount; ++k) {
        GAME_CTextEffectKeyParam* key = m->TakeKey();
        key->frame = reference + keys.keys[k].at;
        key->values = keys.keys[k].values;
        key->hold = keys.keys[k].hold;
        o->keys.PushBack(key);
      }
      x += int32_t(cell) + letterSpacing;
      ++index;
    }
  }
  if (layersUsed > 1 && layers[1].head) {
    // Drawing takes blend mode and shader from a layer's first character, so setting the head is
    // enough for the whole echo layer.
    auto* echo = static_cast<GAME_CTextEffectObject*>(layers[1].head);
    echo->drawMode = 2;
    echo->drawValueA = 1;
  }
  // Five characters of kTypeIn with a stagger of 2 last 1 + 4 x 2 + 0 = 9 frames.
  length = glyphs ? uint32_t(recipe->base + int32_t((glyphs - 1) * stagger) + recipe->lengthExtra) : 0;
  loop = recipe->loop;
  // Fills values and counters, so the effect can be drawn before the caller's first Evaluate.
  Evaluate(0);
  return int32_t(length);
}

int32_t GAME_CTextEffect::Evaluate(int32_t frame) {
  // A length of 13 turns frame 30 into 4. Without a loop, frames past the length go through and
  // rest on the last key.
  if (loop && length > 0 && frame >= int32_t(length)) frame %= int32_t(length);
  for (uint32_t l = 0; l < layersUsed; ++l) {
    for (uint32_t& n : counters[l]) n = 0;
    for (VX_ListNode* node = layers[l].head; node; node = node->next) {
      auto* o = static_cast<GAME_CTextEffectObject*>(node);
      // k0 becomes the last key before the frame, k1 the first at or after it.
      const GAME_CTextEffectKeyParam *k0 = nullptr, *k1 = nullptr;
      for (VX_ListNode* k = o->keys.head; k; k = k->next) {
        auto* key = static_cast<const GAME_CTextEffectKeyParam*>(k);
        if (key->frame >= frame) {
          k1 = key;
          break;
        }
        k0 = key;
      }
      if (!k1) {
        o->visible = k0 ? k0->hold : 0;
        if (o->visible) o->values = k0->values;
      } else if (k1->frame == frame) {
        o->visible = 1;
        o->values = k1->values;
      } else if (k0) {
        o->visible = 1;
        o->values = GAME_TextEffectValues::Lerp(k0->values, k1->values,
                                                float(frame - k0->frame) / float(k1->frame - k0->frame));
      } else {
        o->visible = 0;
      }
      // The mask works as a range limit only while kClasses is a power of two. Drawing reserves
      // its vertices by these counts, so changing visible elsewhere would put them out of step.
      if (o->visible) ++counters[l][o->charClass & (kClasses - 1)];
    }
  }
  return frame;
}
