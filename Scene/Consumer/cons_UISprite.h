// The front end's draw calls in the 1280 x 768 UI space: images by texture handle
// (FindResidentTexture) at their size, as nine-patches or tiled, filled rectangles, the
// icon sheets' cells, and the CUISprite record. Each appends render commands; a transform
// (matrix, depth offset, colour factors) moves the corners, raises z and scales the colour.
// Blend kBlendNormal (1) is the normal blend, kBlendAdditive (2) the additive one. Main
// thread only.
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/name_buffer.h"

struct CResidentPack;

constexpr uint32_t kBlendNormal = 1;
constexpr uint32_t kBlendAdditive = 2;

// Texture 0 of the handle's list at its size times the scales; centred puts (x, y) at its
// middle; alternateSampler draws through the alternate sampler shader. Nothing when the
// scaled height is 0 or the handle names no list.
void DrawUISprite(uint32_t handle, float x, float y, float z, uint32_t colour, uint32_t blend, uint32_t layer,
                  uint32_t centred, float scaleX, float scaleY, const KS_TextTransform* transform,
                  uint32_t alternateSampler);
// A filled rectangle (outline 1: its outline); one at (0, 0) covering the screen is widened
// past its edges. Nothing when the alpha is 0.
void DrawUISprite2(float x, float y, float width, float height, float z, uint32_t colour, uint32_t blend,
                   uint32_t outline, uint32_t reserved, uint32_t layer, const KS_TextTransform* transform);
// A nine-patch cut at a quarter and three quarters of the texture: the middle stretched
// over the rectangle, the edges along it, the corners at their size, all outside it by a
// quarter of the texture.
void DrawUISprite3(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t centred, uint32_t blend, const KS_TextTransform* transform);
// A nine-patch cut at the centre: the four quarters as corners at their size outside the
// rectangle, the centre lines stretched along the edges and over the middle.
void DrawUISprite4(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t centred, uint32_t blend, const KS_TextTransform* transform);
// The image repeated over the rectangle at its size, its texture scrolled by (scrollX,
// scrollY) texels.
void DrawUISpriteTiled(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                       uint32_t colour, uint32_t blend, float scrollX, float scrollY, const KS_TextTransform* transform);
// The texels (srcX, srcY)-(srcX + width, srcY + height) of texture 0 of the handle's list at
// their size with the top-left at (x, y); nothing when the handle names no list.
void DrawUISpriteRegion(uint32_t handle, float x, float y, float srcX, float srcY, float width, float height, float z,
                        uint32_t colour, uint32_t blend, uint32_t layer);
// Images of the group drawn at their size from (0, 0), each over the ones before it by its
// alpha with the normal blend; those of alpha 0 are left out. Opaque images of one size go
// in one pass that leaves the frame as the draws one by one would (within a step of
// rounding); others are drawn one by one. At most kUIStackImages.
constexpr int32_t kUIStackImages = 4;
void DrawUISpriteStack(const CResidentPack* source, const char* const* names, const float* alphas, int32_t count,
                       float z, uint32_t layer);
// The icon sheets of "gr_johchu": cell n at column n mod the cells a row, row n over it.
// Each draws when visible and answers the advance width.
enum class IconCell : uint32_t { kSmall, kWide, kIcon, kPaddedSmall };
int32_t DrawIconCell(IconCell member, float x, float y, float z, uint32_t colour, uint32_t layer, int32_t cell,
                     uint32_t visible, const KS_TextTransform* transform, uint32_t blend);

// A simple sprite of a group's image.
struct CUISprite {
  enum : uint32_t {
    kVisible = 0x1,
    kCentred = 0x2,
    kQuad3D = 0x4,
    kHidden = 0x8,
    kCentreX = 0x10,
    kCentreY = 0x20,
    kExtraMatrix = 0x40,
    kAlternateSampler = 0x80,
  };
  static constexpr int32_t kExtraLayers = 3;

  // Both image names and the extra layers' names cleared, then Init.
  CUISprite();
  static void Init(CUISprite* sprite);
  // When visible: one frame on, position moved by the velocity.
  static void Step(CUISprite* sprite);
  // Draws it when visible, not hidden, not transparent and its image is found; with extra
  // layers, one quad with each found layer image laid over it (blend 2 adds, 5 multiplies)
  // through the window (x, y)-(x + width, y + height) of its texture.
  static void Draw(const CUISprite* sprite);

  uint32_t flags;
  int32_t frame;
  const CResidentPack* textureSource;  // null: "gr_johchu"
  float position[3];
  float velocity[3];
  float scale[3];
  VX_String64 image;
  uint32_t colour;
  int32_t blend;
  int32_t layer;
  float pivot[3];
  float rotation[3];  // about z, y and x, in degrees
  float depth;
  uint32_t cornerColours[4];
  VX_Matrix extraMatrix;
  int32_t layerCount;
  VX_String64 layerImages[kExtraLayers];
  int32_t layerBlends[kExtraLayers];
  uint32_t layerColours[kExtraLayers];
  float layerX[kExtraLayers], layerY[kExtraLayers], layerWidth[kExtraLayers], layerHeight[kExtraLayers];
};
