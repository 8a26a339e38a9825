/*
 * Turns front-end images, stretched frames, rectangles, icons and animated sprites into draw
 * commands. Single-texture drawing builds a quad in screen units with matching texture coordinates
 * and passes it through one emitter, which trims it, applies the optional text transform and
 * submits it. Plain rectangles have their own command, and stacks or layered sprites go out as one
 * multi-layer command. Textures named by string are looked up again at each draw, so nothing here
 * holds on to a handle between frames.
 */
#include "Scene/Consumer/cons_UISprite.h"

#include <algorithm>
#include <cmath>

#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_VisibleQuad.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/color.h"
#include "engine/render/composite_quads.h"
#include "engine/render/draw_commands.h"

namespace {

constexpr uint32_t kSpriteFlags = kSpriteNoDepth | kSpriteFlatZ;
constexpr uint32_t kFilledRect = kRectFilled | kRectCorners | kRectNoDepthWrite | kRectNoDepthTest | kRectPlain;
constexpr uint32_t kAlternateShader = 45;
constexpr float kScreenWidth = 1280.0f, kScreenHeight = 768.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Texture 0 of a handle's list; false when the handle names none.
bool ImageSize(uint32_t handle, float* width, float* height) {
  VX_CTexture* texture = GetTextureFromHandle(handle, 0);
  if (!texture) return false;
  *width = float(texture->GetWidth());
  *height = float(texture->GetHeight());
  return true;
}

// Whether texels of alpha 0 leave the target as it is in the blend mode (the source term
// is scaled by alpha and added or taken away), so no pixel of them needs drawing.
bool ClearTexelsDrawNothing(uint32_t blend) { return blend == 1 || blend == 2 || blend == 4 || blend == 6 || blend == 7; }

// Holds the settings that the pieces of one drawing share, so a nine-patch can emit up to nine
// quads that differ only in corners and texture coordinates.
struct Emitter {
  uint32_t handle;
  float z;
  uint32_t colour;
  uint32_t blend;
  uint32_t layer;
  const KS_TextTransform* transform;
  uint32_t alternateSampler = 0;

  // Takes the quad by value because both the trimming and the transform change it in place.
  void Emit(UIQuad q) const {
    if (handle == kNoTextureHandle) return;
    const uint32_t list = TextureListOfHandle(handle);
    // Trimming comes before the transform, while corners and texture coordinates still describe
    // the same upright rectangle. It is left out for blend modes where clear texels could still
    // change the target, and for the alternate sampler.
    if (ClearTexelsDrawNothing(blend) && !alternateSampler && !NarrowUIQuadToVisible(list, &q)) return;
    uint32_t c = colour;
    float depth = z;
    if (transform) {
      for (VX_Vector2& corner : q.corners) corner.Transform(transform->matrix);
      c = VX_ColorScale(c, transform->alphaFactor, transform->redFactor, transform->greenFactor, transform->blueFactor);
      depth += transform->depthOffset;
    }
    const uint32_t shader = kAlternateShader;
    VX_Draw::SpriteEx(&list, 0, nullptr, 0, alternateSampler ? &shader : nullptr, depth, c, 0, blend, kSpriteFlags,
                      layer, q.corners, q.uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
  }
};

// Nine pieces: screen edges xs and ys (outer left, inner left, inner right, outer right)
// against texture cuts us and vs; pieces without area are left out.
void NinePatch(const Emitter& e, const float xs[4], const float ys[4], const float us[4], const float vs[4]) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // An empty middle is normal: a frame of width 0 still draws its left and right borders,
      // which then meet.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      e.Emit(MakeUIQuad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1]));
    }
}

// Width and height measure the inner area; the border is added outside it. With a 64-texel image,
// border 0.25, x 100 and width 200, the x edges are 84, 100, 300 and 316. Corners therefore keep
// their texel size while the middle stretches.
void DrawNinePatch(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t centred, uint32_t blend, const KS_TextTransform* transform, float cut0,
                   float cut1, float border) {
  float tw = 0, th = 0;
  if (!ImageSize(handle, &tw, &th)) return;
  // Centres the inner area, and the border follows evenly on both sides.
  if (centred) x -= width * 0.5f, y -= height * 0.5f;
  const float bx = tw * border, by = th * border;
  const float xs[4] = {x - bx, x, x + width, x + width + bx};
  const float ys[4] = {y - by, y, y + height, y + height + by};
  const float cuts[4] = {0.0f, cut0, cut1, 1.0f};
  NinePatch({handle, z, colour, blend, layer, transform}, xs, ys, cuts, cuts);
}

// One grid of icons: cell and sheet sizes in texels, the offset of the drawn cell from the
// caller's position, and the advance handed back for the next item.
struct IconSheet {
  const char* image;
  int32_t perRow;
  float cellWidth, cellHeight;
  float sheetWidth, sheetHeight;
  float dx, dy;
  int32_t advance;
};

// Indexed by the value of IconCell, so the rows must stay in that enum's order. In the third row,
// dx 21 centres a 42-wide cell within an advance of 84.
constexpr IconSheet kIconSheets[] = {
    {"iconsub.hip", 12, 42, 42, 512, 256, -3, -5, 42},
    {"iconbig.hip", 6, 84, 42, 512, 128, 0, -5, 84},
    {"icon.hip", 12, 42, 42, 512, 1024, 21, -5, 84},
    {"iconsub.hip", 12, 42, 42, 512, 256, 18, -5, 84},
};

}  // namespace

void DrawUISprite(uint32_t handle, float x, float y, float z, uint32_t colour, uint32_t blend, uint32_t layer,
                  uint32_t centred, float scaleX, float scaleY, const KS_TextTransform* transform,
                  uint32_t alternateSampler) {
  float tw = 0, th = 0;
  if (!ImageSize(handle, &tw, &th)) return;
  const float w = tw * scaleX, h = th * scaleY;
  if (h == 0.0f) return;
  // Uses the scaled size, so a centred sprite grows evenly around x and y.
  if (centred) x -= w * 0.5f, y -= h * 0.5f;
  Emitter e{handle, z, colour, blend, layer, transform};
  e.alternateSampler = alternateSampler;
  e.Emit(MakeUIQuad(x, y, x + w, y + h, 0, 0, 1, 1));
}

void DrawUISprite2(float x, float y, float width, float height, float z, uint32_t colour, uint32_t blend,
                   uint32_t outline, uint32_t, uint32_t layer, const KS_TextTransform* transform) {
  // The transform's factors are applied first, so a rectangle faded out by its text is dropped by
  // the alpha test below.
  if (transform) colour = VX_ColorScale(colour, transform->alphaFactor, transform->redFactor, transform->greenFactor,
                                        transform->blueFactor);
  if ((colour >> 24) == 0) return;
  // A rectangle over the whole screen reaches past its edges.
  if (x == 0.0f && y == 0.0f && width >= kScreenWidth && height >= kScreenHeight) {
    // A rectangle of exactly 1280 by 768 grows by 2 to cover -1 to 1281 and -1 to 769. A larger
    // one keeps its size and only moves to -1.
    if (width == kScreenWidth && height == kScreenHeight) width += 2.0f, height += 2.0f;
    x = y = -1.0f;
  }
  // The corners run around the edge: top left, bottom left, bottom right, top right.
  VX_Vector2 corners[4] = {{x, y}, {x, y + height}, {x + width, y + height}, {x + width, y}};
  VX_RectDrawParam rect;
  if (transform) {
    for (VX_Vector2& corner : corners) corner.Transform(transform->matrix);
    z += transform->depthOffset;
  }
  for (int k = 0; k < 4; ++k) rect.corner[k] = corners[k];
  rect.layer = layer;
  rect.depth = z;
  rect.color = colour;
  rect.blendMode = blend;
  // An outline is the same rectangle with only the fill bit taken out.
  rect.flags = outline ? kFilledRect & ~kRectFilled : kFilledRect;
  VX_Draw::Command1007(&rect);
}

// Cuts the image at a quarter and three quarters, so its middle half stretches over the inner
// area.
void DrawUISprite3(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t centred, uint32_t blend, const KS_TextTransform* transform) {
  DrawNinePatch(handle, x, y, width, height, z, layer, colour, centred, blend, transform, 0.25f, 0.75f, 0.25f);
}

// Cuts the image at its centre: each corner is a full quarter of it, and the middle pieces stretch
// the single line or point at 0.5.
void DrawUISprite4(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                   uint32_t colour, uint32_t centred, uint32_t blend, const KS_TextTransform* transform) {
  DrawNinePatch(handle, x, y, width, height, z, layer, colour, centred, blend, transform, 0.5f, 0.5f, 0.5f);
}

void DrawUISpriteTiled(uint32_t handle, float x, float y, float width, float height, float z, uint32_t layer,
                       uint32_t colour, uint32_t blend, float scrollX, float scrollY, const KS_TextTransform* transform) {
  float tw = 0, th = 0;
  if (!ImageSize(handle, &tw, &th) || tw <= 0.0f || th <= 0.0f) return;
  // Scroll is in texels. With a 64-texel image, scrollX 16 and width 256, u runs from 0.25 to
  // 4.25, which is four repeats.
  const float u0 = scrollX / tw, v0 = scrollY / th;
  Emitter{handle, z, colour, blend, layer, transform}.Emit(
      MakeUIQuad(x, y, x + width, y + height, u0, v0, u0 + width / tw, v0 + height / th));
}

// Draws at one texel per screen unit, since width and height serve as both the source and the
// drawn size. From a 128-wide image, srcX 32 and width 64 give u 0.25 to 0.75.
void DrawUISpriteRegion(uint32_t handle, float x, float y, float srcX, float srcY, float width, float height, float z,
                        uint32_t colour, uint32_t blend, uint32_t layer) {
  float tw = 0, th = 0;
  if (!ImageSize(handle, &tw, &th) || tw <= 0.0f || th <= 0.0f) return;
  Emitter{handle, z, colour, blend, layer, nullptr}.Emit(
      MakeUIQuad(x, y, x + width, y + height, srcX / tw, srcY / th, (srcX + width) / tw, (srcY + height) / th));
}

int32_t DrawIconCell(IconCell member, float x, float y, float z, uint32_t colour, uint32_t layer, int32_t cell,
                     uint32_t visible, const KS_TextTransform* transform, uint32_t blend) {
  const IconSheet& s = kIconSheets[uint32_t(member)];
  // The advance is returned even when nothing is drawn, so a hidden or negative cell still takes
  // up its room in the line.
  if (!visible || cell < 0) return s.advance;
  uint32_t handle = kNoTextureHandle;
  FindResidentTexture(nullptr, &handle, s.image, nullptr);
  // Cells are numbered row by row from 0. Cell 14 of a 12-per-row sheet is column 2, row 1, so its
  // texels start at (84, 42).
  const float col = float(cell % s.perRow), row = float(cell / s.perRow);
  const float left = x + s.dx, top = y + s.dy;
  const float u0 = col * s.cellWidth / s.sheetWidth, v0 = row * s.cellHeight / s.sheetHeight;
  Emitter{handle, z, colour, blend, layer, transform}.Emit(MakeUIQuad(left, top, left + s.cellWidth, top + s.cellHeight,
                                                                    u0, v0, u0 + s.cellWidth / s.sheetWidth,
                                                                    v0 + s.cellHeight / s.sheetHeight));
  return s.advance;
}

namespace {

// The first image is the quad itself, so only the remaining ones use up sprite layers.
static_assert(kUIStackImages - 1 <= int32_t(VX_Draw::kMaxSpriteLayers));

// Whether each handle's list is one opaque image, all of one size.
bool OpaqueOfOneSize(const uint32_t* handles, int32_t count) {
  float width = 0, height = 0;
  for (int32_t i = 0; i < count; ++i) {
    VX_CTextureList* list = VX_TextureListTable::Get()->Get(TextureListOfHandle(handles[i]));
    VXSTEAM_CTextureList* platform = list ? list->Platform() : nullptr;
    float w = 0, h = 0;
    if (!platform || !platform->Opaque() || !ImageSize(handles[i], &w, &h)) return false;
    // The first image sets the size the others must match, because the stack is drawn on one quad
    // with whole-image coordinates for each layer.
    if (i > 0 && (w != width || h != height)) return false;
    width = w, height = h;
  }
  return true;
}

}  // namespace

// Draws full images over each other from the screen's top left, the first at the bottom. When they
// allow it, the stack becomes one layered sprite instead of a blended draw per image.
void DrawUISpriteStack(const CResidentPack* source, const char* const* names, const float* alphas, int32_t count,
                       float z, uint32_t layer) {
  uint32_t handles[kUIStackImages], colours[kUIStackImages];
  int32_t shown = 0;
  for (int32_t i = 0; i < std::min(count, kUIStackImages); ++i) {
    // Rounds to the nearest byte: 0.5 becomes 128. An alpha that rounds to 0 drops its image.
    const uint32_t alpha = uint32_t(std::clamp(alphas[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    uint32_t found = 0;
    // The handle is written into the next free slot, which is kept only if shown advances;
    // otherwise the next image overwrites it. Handles and colours therefore stay packed and in
    // order.
    FindResidentTexture(source, &handles[shown], names[i], &found);
    if (alpha != 0 && found) colours[shown++] = alpha << 24 | 0xFFFFFF;
  }
  // One image gains nothing from layering, and images with transparent texels or differing sizes
  // can't share one alpha, so these are drawn separately in the same order.
  if (shown < 2 || !OpaqueOfOneSize(handles, shown)) {
    for (int32_t i = 0; i < shown; ++i)
      DrawUISprite(handles[i], 0.0f, 0.0f, z, colours[i], kBlendNormal, layer, 0, 1.0f, 1.0f, nullptr, 0);
    return;
  }
  // The first image carries the stack's whole alpha; each later one is mixed in by its
  // share of the alpha the stack has reached with it, so that the frame under the stack
  // shows through as much as before.
  float reached = 0.0f, share[kUIStackImages];
  for (int32_t i = 0; i < shown; ++i) {
    const float a = float(colours[i] >> 24) / 255.0f;
    reached = a + (1.0f - a) * reached;
    // Two images at 0.5 reach 0.75, with shares 1 and 2/3. The second then weighs 0.75 * 2/3 =
    // 0.5, the first 0.25 and the frame below 0.25, just as with separate draws. The division
    // can't meet zero because images of alpha 0 were dropped above.
    share[i] = a / reached;
  }
  float width = 0, height = 0;
  ImageSize(handles[0], &width, &height);
  const UIQuad quad = MakeUIQuad(0.0f, 0.0f, width, height, 0.0f, 0.0f, 1.0f, 1.0f);
  uint32_t lists[kUIStackImages];
  for (int32_t i = 0; i < shown; ++i) lists[i] = TextureListOfHandle(handles[i]);
  VX_SpriteQuadParam q;
  q.listId = &lists[0];
  q.depth = z;
  q.color = uint32_t(reached * 255.0f + 0.5f) << 24 | 0xFFFFFF;
  q.blendMode = kBlendNormal;
  q.flags = kSpriteFlags;
  q.layer = layer;
  for (int k = 0; k < 4; ++k) q.corners[k] = quad.corners[k], q.uvs[k] = quad.uvs[k];
  VX_SpriteLayerParam layers[kUIStackImages - 1];
  for (int32_t i = 1; i < shown; ++i) {
    VX_SpriteLayerParam& l = layers[i - 1];
    l.listId = &lists[i];
    l.color = uint32_t(share[i] * 255.0f + 0.5f) << 24 | 0xFFFFFF;
    l.mode = kBlendNormal;
    l.uvs[0] = {0.0f, 0.0f}, l.uvs[1] = {1.0f, 0.0f}, l.uvs[2] = {0.0f, 1.0f}, l.uvs[3] = {1.0f, 1.0f};
  }
  VX_Draw::SpriteLayers(&q, uint32_t(shown - 1), layers);
}

CUISprite::CUISprite() {
  image.Assign("");
  for (VX_String64& name : layerImages) name.Assign("");
  Init(this);
}

// Resets the sprite to a still, unscaled white image with no layers. The flags are cleared too, so
// it neither steps nor draws until kVisible is set.
void CUISprite::Init(CUISprite* s) {
  s->flags = 0;
  s->frame = 0;
  s->textureSource = nullptr;
  for (int k = 0; k < 3; ++k) {
    s->position[k] = s->velocity[k] = s->pivot[k] = s->rotation[k] = 0.0f;
    s->scale[k] = 1.0f;
  }
  s->image.Assign("");
  s->colour = 0xFFFFFFFF;
  s->blend = 1;
  s->layer = 94;
  s->depth = 0.5f;
  s->cornerColours[0] = 0;
  s->cornerColours[1] = s->cornerColours[2] = s->cornerColours[3] = 0xFFFFFFFF;
  s->extraMatrix = VX_Matrix::Identity();
  s->layerCount = 0;
  for (int i = 0; i < kExtraLayers; ++i) {
    s->layerImages[i].Assign("");
    s->layerBlends[i] = 1;
    s->layerColours[i] = 0xFFFFFFFF;
    s->layerX[i] = s->layerY[i] = s->layerWidth[i] = s->layerHeight[i] = 0.0f;
  }
}

// Velocity is added once per call, so it is in units per step. kHidden isn't tested here: a hidden
// sprite keeps moving and counting frames, and only Draw leaves it out.
void CUISprite::Step(CUISprite* s) {
  if (!(s->flags & kVisible)) return;
  ++s->frame;
  for (int k = 0; k < 3; ++k) s->position[k] += s->velocity[k];
}

void CUISprite::Draw(const CUISprite* s) {
  if (!(s->flags & kVisible) || (s->flags & kHidden) || (s->colour >> 24) == 0) return;
  uint32_t handle = kNoTextureHandle, found = 0;
  FindResidentTexture(s->textureSource, &handle, s->image.text, &found);
  float tw = 0, th = 0;
  if (!found || !ImageSize(handle, &tw, &th)) return;
  const bool centreX = s->flags & (kCentred | kCentreX), centreY = s->flags & (kCentred | kCentreY);
  KS_TextTransform t;
  // The order matters. Pivot and centring are in unscaled texels, so they come before scaling;
  // rotation then turns around that origin, and position comes last. A centred 64 by 32 image at
  // scale 2 and position (100, 50), without pivot or rotation, covers 36 to 164 by 18 to 82.
  t.matrix = VX_Matrix::Translation(-s->pivot[0], -s->pivot[1], -s->pivot[2]);
  t.matrix.MultiplyBy(VX_Matrix::Translation(centreX ? -tw * 0.5f : 0.0f, centreY ? -th * 0.5f : 0.0f, 0.0f));
  t.matrix.MultiplyBy(VX_Matrix::Scaling(s->scale[0], s->scale[1], s->scale[2]));
  // The rotation array is stored in degrees with Z first: element 2 turns about X, 1 about Y and 0
  // about Z.
  t.matrix.MultiplyBy(VX_Matrix::RotationX(s->rotation[2] * kDegrees));
  t.matrix.MultiplyBy(VX_Matrix::RotationY(s->rotation[1] * kDegrees));
  t.matrix.MultiplyBy(VX_Matrix::RotationZ(s->rotation[0] * kDegrees));
  t.matrix.MultiplyBy(VX_Matrix::Translation(s->position[0], s->position[1], s->position[2]));
  // Applied after the position, so it moves or turns the sprite as already placed.
  if (s->flags & kExtraMatrix) t.matrix.MultiplyBy(s->extraMatrix);
  // A sprite without layers takes the ordinary path, which also handles trimming and the alternate
  // sampler. The matrix goes along in t, so the position passed is 0, 0.
  if (s->layerCount <= 0) {
    DrawUISprite(handle, 0.0f, 0.0f, s->depth, s->colour, uint32_t(s->blend), uint32_t(s->layer), 0, 1.0f, 1.0f, &t,
                 s->flags & kAlternateSampler);
    return;
  }
  const UIQuad quad = MakeUIQuad(0.0f, 0.0f, tw, th, 0.0f, 0.0f, 1.0f, 1.0f);
  const uint32_t list = TextureListOfHandle(handle);
  VX_SpriteQuadParam q;
  q.listId = &list;
  q.depth = s->depth;
  q.color = s->colour;
  q.blendMode = uint32_t(s->blend);
  q.flags = kSpriteFlags;
  q.layer = uint32_t(s->layer);
  for (int k = 0; k < 4; ++k) {
    q.corners[k] = quad.corners[k];
    // The layered command takes finished corners, so the transform is applied here instead of in
    // the emitter.
    q.corners[k].Transform(t.matrix);
    q.uvs[k] = quad.uvs[k];
  }
  // Each layer keeps a pointer into this array, so it must live until SpriteLayers has been
  // called.
  uint32_t layerLists[kExtraLayers] = {};
  VX_SpriteLayerParam layers[kExtraLayers];
  uint32_t count = 0;
  for (int32_t i = 0; i < std::min(s->layerCount, kExtraLayers); ++i) {
    uint32_t layerHandle = kNoTextureHandle, layerFound = 0;
    FindResidentTexture(s->textureSource, &layerHandle, s->layerImages[i].text, &layerFound);
    // A layer whose image isn't found is skipped and the later ones move up. If none is found, the
    // base image is still submitted with a count of 0.
    if (!layerFound) continue;
    layerLists[count] = TextureListOfHandle(layerHandle);
    VX_SpriteLayerParam& l = layers[count];
    l.listId = &layerLists[count];
    l.color = s->layerColours[i];
    l.mode = uint32_t(s->layerBlends[i]);
    const float x = s->layerX[i], y = s->layerY[i], w = s->layerWidth[i], h = s->layerHeight[i];
    // The layer's rectangle is used directly as texture coordinates, in the order top left, top
    // right, bottom left, bottom right. A layer covering its whole image needs x and y 0 and width
    // and height 1; the zeros from Init would stretch a single point over the sprite.
    l.uvs[0] = {x, y}, l.uvs[1] = {x + w, y}, l.uvs[2] = {x, y + h}, l.uvs[3] = {x + w, y + h};
    ++count;
  }
  VX_Draw::SpriteLayers(&q, count, layers);
}
