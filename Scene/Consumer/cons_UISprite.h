// The front end's UI sprite draws that battle drawing uses: a filled rectangle, a
// nine-patch frame and the lookup of an image in the resident packs. Coordinates are in
// the 1280 x 768 UI space. A stand-in until the front end's draw calls exist: each call
// is recorded (the last kLogSize calls) and nothing is drawn; the resident packs hold the
// images a test registers with AddResidentTexture.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"

struct CUISpriteCall {
  uint32_t kind = 0;  // 2 DrawUISprite2, 3 DrawUISprite3
  uint32_t handle = 0;
  float x = 0, y = 0, width = 0, height = 0, z = 0;
  uint32_t colour = 0, blend = 0, layer = 0;
  VX_Matrix matrix = VX_Matrix::Identity();
};

struct CUISpriteLog {
  static constexpr uint32_t kLogSize = 16;
  CUISpriteCall calls[kLogSize];
  uint32_t count = 0;  // every call counts; the last kLogSize are kept
  void Clear() { count = 0; }
};
CUISpriteLog& GetUISpriteLog();

// A filled rectangle; nothing when the colour's alpha is 0.
void DrawUISprite2(float x, float y, float width, float height, float z, uint32_t colour, uint32_t blend,
                   uint32_t mode1, uint32_t mode2, uint32_t layer, const KS_TextTransform* transform);
// A nine-patch of the list's texture 0 around the rectangle.
void DrawUISprite3(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t centred, uint32_t blend, const KS_TextTransform* transform);
// The texture-list handle of an image of the resident packs; found 1 when it is there.
uint32_t FindResidentTexture(uint32_t group, uint32_t* outHandle, const char* name, uint32_t* found);
// Test hook of the stand-in: puts an image into the resident packs (at most 8 names).
void AddResidentTexture(const char* name, uint32_t handle);
void ClearResidentTextures();
