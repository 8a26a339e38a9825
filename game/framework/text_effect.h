// Text effects: an announcement text laid out into one object per character, each with
// its own keys (frame, offset, pivot, rotation, scale, colour); evaluating the effect at a
// frame interpolates every character. One manager owns 32 effects and fixed pools of 1,024
// character objects and 4,096 keys, made once; a build that would need more is refused.
// Callers allocate an effect, set its font entry (an entry of the scene text table, whose
// font draws it), text id and layout, build it by kind, then evaluate and draw it each
// frame and stop it when done. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/loose_list.h"
#include "engine/core/vx_math.h"

class VX_CFontBase;

// The animated values of a character.
struct GAME_TextEffectValues {
  VX_Vector3 offset;   // added to the character's place
  VX_Vector3 vectorB;  // pivot of rotation and scale, relative to the place
  VX_Vector3 vectorC;  // rotation in degrees: pitch from x, yaw from y, roll from z
  VX_Vector3 scale{1, 1, 1};
  uint32_t color = 0xFFFFFFFF;

  // a + (b - a) x f; colour channels each truncated.
  static GAME_TextEffectValues Lerp(const GAME_TextEffectValues& a, const GAME_TextEffectValues& b, float f);
};

class GAME_CTextEffectKeyParam final : public VX_ListNode {
 public:
  void Reset();

  int32_t frame = 0;
  GAME_TextEffectValues values;
  uint32_t hold = 1;  // as the last key: 1 stays visible with its values, 0 hides
};

class GAME_CTextEffectObject final : public VX_ListNode {
 public:
  // Back to the defaults, corners and texture coordinates 0 (keys are not touched).
  void Reset();

  uint32_t characterIndex = 0;  // counting only drawn glyphs
  uint32_t line = 0;
  uint32_t visible = 0;
  uint32_t charClass = 0;  // selects the visibility counter
  GAME_TextEffectValues values;
  uint32_t drawValueA = 0;  // on a layer's first character: bilinear sprite shader
  uint32_t drawValueB = 0;  // on a layer's first character: world space
  uint32_t drawMode = 1;    // on a layer's first character: blend mode
  float depthOffset = 0;
  VX_Vector2 place;  // centre of the glyph cell in the text block
  VX_Vector2 corners[4];
  VX_Vector2 uvs[4];
  VX_LooseList keys;  // ascending frames
};

class GAME_CTextEffectManager;

class GAME_CTextEffect {
 public:
  static constexpr uint32_t kLayers = 4;
  static constexpr uint32_t kClasses = 4;
  static constexpr uint32_t kEffects = 32;
  static constexpr uint32_t kNoEffect = 0xFFFFFFFF;

  static GAME_CTextEffectManager* GetManager();
  // The first free effect's id, or kNoEffect when all are in use.
  static void Alloc(uint32_t* id);
  // The effect when the id is in use, else null.
  static GAME_CTextEffect* IsRunning(const uint32_t* id);
  static void Stop(const uint32_t* id);
  static void StopAll();
  // Builds the effect by kind with `stagger` frames between characters and evaluates frame
  // 0; answers its length in frames, or -1 for an unknown kind, an id not in use, a font
  // entry or text that does not exist, or a text the pools cannot hold.
  static int32_t Build(uint32_t kind, const uint32_t* id, uint32_t stagger);

  // Sets every character's values and visibility at the frame; answers the frame used
  // (wrapped into the length when the effect loops).
  int32_t Evaluate(int32_t frame);
  // The glyph font of the effect's font entry, or null.
  const VX_CFontBase* GlyphFont() const;

  VX_LooseList layers[kLayers];
  uint32_t counters[kLayers][kClasses] = {};  // visible characters by layer and class
  uint32_t layersUsed = 0;
  uint32_t fontEntry = 0;
  uint32_t textId = 0;
  float textWidth = 0, textHeight = 0;
  uint32_t kind = 0;
  uint32_t layoutFlags = 0;
  int32_t letterSpacing = 0;
  int32_t lineSpacing = 0;
  uint32_t length = 0;
  uint32_t loop = 0;

 private:
  friend class GAME_CTextEffectManager;
  int32_t BuildKind(uint32_t buildKind, uint32_t stagger);
  void Clear();
};

class GAME_CTextEffectManager {
 public:
  static constexpr uint32_t kKeys = 4096;
  static constexpr uint32_t kObjects = 1024;

  GAME_CTextEffectManager();

  GAME_CTextEffectKeyParam* TakeKey();
  void ReturnKey(GAME_CTextEffectKeyParam* key);
  GAME_CTextEffectObject* TakeObject();
  void ReturnObject(GAME_CTextEffectObject* object);
  uint32_t FreeKeys() const { return freeKeys_; }
  uint32_t FreeObjects() const { return freeObjects_; }

  GAME_CTextEffect effects[GAME_CTextEffect::kEffects];
  uint32_t inUse[GAME_CTextEffect::kEffects] = {};

 private:
  std::unique_ptr<GAME_CTextEffectKeyParam[]> keyStore_;
  std::unique_ptr<GAME_CTextEffectObject[]> objectStore_;
  VX_LooseList keyPool_;
  VX_LooseList objectPool_;
  uint32_t freeKeys_ = 0;
  uint32_t freeObjects_ = 0;
};
