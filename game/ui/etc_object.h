// The UI object record: a pooled sprite object that runs one entry of its layer's script
// (position, scale, rotations, colours and their velocities, its layout parts, quads and
// texts, labels, switches and loop counters, and what it carries: a 3-D model, a particle
// effect, a text effect). Records live in the manager's pool and are only made through
// its create operations; a released record always holds its reset values.
#pragma once
#include <cstdint>

#include "engine/asset/collision.h"
#include "engine/core/loose_list.h"
#include "engine/core/vx_math.h"
#include "game/hud/color_quad.h"

// One text draw of an object.
struct ETCTextSlot {
  void Reset() { *this = ETCTextSlot(); }

  const char* text = nullptr;  // null: the slot is empty
  uint32_t fontSelector = 0;   // below 16 a shared value holding the font; from 16 on font + 16
  uint32_t flags = 0;
  VX_Vector2 offset;
  VX_Vector2 scale{1, 1};
  uint32_t colour = 0xFFFFFFFF;
  uint32_t addColour = 0;
  float priority = 0.0f;
  uint32_t params[4] = {0, 0, 0, 0xFFFFFFFF};
  int32_t shader = -1;
};

// The textures an object's image slots resolve to, as six parallel arrays of 8.
struct ETCImageSlots {
  uint32_t textureList[8];
  uint32_t textureNo[8];
  int32_t paletteList[8];
  uint32_t paletteNo[8];
  uint32_t width[8];
  uint32_t height[8];
};

class GAME_CETCObjParam : public VX_ListNode {
 public:
  static constexpr uint32_t kQuads = 12;
  static constexpr uint32_t kTextBytes = 1024;
  static constexpr uint32_t kTextSlots = 8;
  static constexpr uint32_t kLayers = 3;
  static constexpr uint32_t kLabels = 4;
  static constexpr uint32_t kImages = 8;
  static constexpr uint32_t kUserWords = 8;
  static constexpr uint32_t kNoList = 0xFFFFFFFF;

  // Flag bits.
  static constexpr uint32_t kFollowParent = 0x1;
  static constexpr uint32_t kParentAlpha = 0x2;
  static constexpr uint32_t kQuadsOnly = 0x10;
  static constexpr uint32_t kHidden = 0x20;
  static constexpr uint32_t kHiddenHard = 0x40;
  static constexpr uint32_t kDimShadow = 0x80;
  static constexpr uint32_t kEffectDrawA = 0x100;
  static constexpr uint32_t kEffectDrawB = 0x200;
  static constexpr uint32_t kAltShader = 0x400;
  static constexpr uint32_t kRotate3D = 0x800;
  static constexpr uint32_t kUvInset = 0x1000;
  static constexpr uint32_t kModel = 0x10000;
  static constexpr uint32_t kTextEffect = 0x20000;
  static constexpr uint32_t kParticle = 0x40000;
  static constexpr uint32_t kSaveOffset15 = 0x100000;
  static constexpr uint32_t kSaveOffset16 = 0x200000;
  static constexpr uint32_t kVisible = 0x01000000;
  static constexpr uint32_t kHideable = 0x02000000;
  static constexpr uint32_t kDoubleDraw = 0x04000000;

  GAME_CETCObjParam() { Reset(); }

  // Every field back to its reset value; the layout is emptied. The handle is kept.
  void Reset();
  // A child in the record's own layer on the entry; 1 is added to childCount on success.
  GAME_CETCObjParam* CreateChildByID(uint32_t entryIndex);
  GAME_CETCObjParam* CreateChildByName(const char* name);
  // Attaches layer animation file n to the layout and resolves its images (at most 8).
  void SetAnimation(int32_t n);
  // Resolves the image name into image slot s.
  void SetTexture(uint32_t slot, const char* name);
  // One frame's world matrix (built once a frame; a follower builds its parent first).
  void UpdateTransform();
  // The object's draws; 0 when nothing is drawn.
  int DrawSprite();

  // Attachments: a 3-D model with its motion, a text effect and a particle effect.
  int AttachModel(const char* modelName, const char* motionName);
  void DetachModel();
  int StartTextEffect();
  void StopTextEffect();
  int StartEffect(const char* name);
  void StopEffect();
  // Poses the attached model at the object's frame and draws it at the object's place.
  void DrawModel();

  uint32_t handle = 0;
  uint32_t kind;
  uint32_t parentHandle;
  uint32_t childCount;
  uint32_t layer;
  uint32_t frameCount;
  uint32_t flags;
  VX_CCollision_JON layout;
  KS_ColorQuad quads[kQuads];
  uint32_t quadCount;
  char text[kTextBytes];
  ETCTextSlot textSlots[kTextSlots];
  uint32_t textSlotCount;
  float uvInset[4];  // left, right, top, bottom
  uint32_t transformBuilt;
  VX_Matrix world;
  VX_Vector2 position, velocity, offset, offsetVelocity;
  VX_Vector2 scale, scaleVelocity;
  VX_Vector2 pivot;
  float rotationZ, rotationZVelocity;
  float rotationX, rotationXVelocity;
  float rotationY, rotationYVelocity;
  float depth, depthVelocity;
  float alpha, alphaVelocity;
  uint32_t colour, colourFrom, colourTo;
  float colourT, colourTVelocity;
  uint32_t addColour, addColourFrom, addColourTo;
  float addColourT, addColourTVelocity;
  float priority;
  float priorityOffset;
  uint32_t mirror;
  int32_t userCache[3];
  uint32_t side;
  uint32_t renderFlags;
  uint32_t blendMode;
  uint32_t renderLayer;
  uint32_t effectTexture;
  float effectParams[3];
  float effectValueA, effectValueAVelocity;
  float effectValueB, effectValueBVelocity;
  uint32_t effectUvSet;
  VX_Vector2 effectUvOrigin, effectUvSize;
  uint32_t layerCount;
  uint32_t layerTexture[kLayers];
  VX_Vector2 layerScroll[kLayers], layerScrollVelocity[kLayers];
  VX_Vector2 layerScale[kLayers], layerScaleVelocity[kLayers];
  uint32_t layerColour[kLayers];
  uint32_t layerColourFrom[kLayers], layerColourTo[kLayers];
  float layerColourT[kLayers], layerColourTVelocity[kLayers];
  uint32_t layerBlend[kLayers];
  uint32_t layerMode;
  const uint8_t* entry;     // the entry record in the script file
  const uint8_t* commands;  // the entry's first command
  uint32_t entryIndex;
  int32_t pc;
  int32_t wait;
  uint32_t deleted;
  int32_t labels[kLabels];
  uint32_t switches[kLabels];
  int32_t loopCounters[kLabels];
  uint32_t textEffect;
  uint32_t modelIndex, modelInstance, modelHandle;
  int32_t effectHandle;
  ETCImageSlots images;
  float userFloat[kUserWords];
  uint32_t userInt[kUserWords];
  uint8_t userByte[kUserWords];
  uint32_t userState[kUserWords];

  // The entry's command count (signed; 0 without an entry).
  int32_t CommandCount() const;
};
