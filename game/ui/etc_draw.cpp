// The sprite draw of a UI object: its layout's parts and its quads as sprites, filled
// rectangles and lines (or through the 3-D, effect, multi-layer and subdivided draws its
// flags ask for), then its texts, its 3-D model and its text effect.
#include <algorithm>
#include <cmath>

#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/texture_list.h"
#include "engine/core/profiler.h"
#include "engine/render/composite_quads.h"
#include "engine/render/draw_commands.h"
#include "engine/render/text_queue.h"
#include "game/framework/effect_sprites.h"
#include "game/framework/game_work.h"
#include "game/framework/text_effect_draw.h"
#include "game/online/replay_data.h"
#include "game/stage/bg_base.h"
#include "game/ui/etc_camera_space.h"
#include "game/ui/etc_command_values.h"
#include "game/ui/etc_manager.h"

namespace {

constexpr uint32_t kSpriteFlags = 0x120000;
constexpr uint32_t kLineFlags = 0x60100000;
constexpr uint32_t kRectFlags = 0x1F;
constexpr uint32_t kShaderAlt = 0x2D;
// The double draw sends a sprite to these two layers in place of the object's own renderLayer.
constexpr uint32_t kDoubleLayerA = 2;
constexpr uint32_t kDoubleLayerB = 3;
// Objects on layers below kShadowBelowLayer can get a black copy on kShadowLayer while the stage
// dims; see shadow_.
constexpr uint32_t kShadowLayer = 9;
constexpr uint32_t kShadowBelowLayer = 29;
constexpr uint32_t kShadowColour = 0xFF000000;
constexpr int kFreeTransformMeter = 13;
// Indices of the values in one layout part. Parts reads the blend kind and image slot as words and
// the factor, rotation and pivot as floats, so an index has to be used with the matching getter.
constexpr uint32_t kChunkBlendFactor = 10;
constexpr uint32_t kChunkBlendKind = 11;
constexpr uint32_t kChunkRotation = 12;
constexpr uint32_t kChunkPivotX = 13;
constexpr uint32_t kChunkPivotY = 14;
constexpr uint32_t kChunkImageSlot = 15;

// Colours are packed with alpha in the top byte, so shift 24 gives alpha and 0 to 16 the colour
// channels.
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Per channel a + b, capped at 255.
uint32_t AddCapped(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Two bytes can add up to 510, and without the cap the carry would spill into the next
    // channel: 0xC0 + 0x80 is 0x140 and becomes 0xFF.
    const uint32_t sum = Channel(a, shift) + Channel(b, shift);
    out |= (sum > 255 ? 255 : sum) << shift;
  }
  return out;
}

// Maps priorities -20000 to 20000 onto depths 0 to 1, so priority 0 gives 0.5 and 10000 gives
// 0.75. Nothing is clamped, and a priority outside that range gives a depth outside 0 to 1.
float SortDepth(float priority) { return (priority + 20000.0f) / 40000.0f; }

// Any of the shown stage's four dimming states (its glow switches).
bool IsStageDimming() {
  // With no stage shown the answer is false, so nothing gets a shadow.
  const BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  return stage && (stage->IsGlowSwitchOn0() || stage->IsGlowSwitchOn1() || stage->IsGlowSwitchOn2() ||
                   stage->IsGlowSwitchOn3());
}

// One part or quad, ready to emit.
struct Element {
  const KS_ColorQuad* quad = nullptr;  // null for a layout part
  uint32_t slot = 0;
  // Quads uses this to decide whether the image slot needs checking; Emit goes by the quad's kind
  // instead.
  bool textured = true;
  uint32_t blend = 1;
  // Has to start at 0, because the per-channel multiply in Quads ORs its results into it.
  uint32_t colour = 0;
  uint32_t addColour = 0;
  float depth = 0.0f;
  VX_Vector2 corners[4];  // top-left, top-right, bottom-left, bottom-right (a line: 0 and 1)
  VX_Vector2 uvs[4];
};

// Draws one object for one call of DrawSprite. Parts and Quads each turn their source data into an
// Element with world-space corners, and Emit picks the draw command for it; Texts queues its
// strings directly. The flags, shadow state and alpha byte are worked out once in the constructor
// and shared by all three passes. The object is held by pointer and has to outlive this.
class SpriteDraw {
 public:
  explicit SpriteDraw(GAME_CETCObjParam* o) : o_(o) {
    const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
    flags_ = o->renderFlags | kSpriteFlags;
    // The two view flags exclude each other here: if both are set, 0x1000 wins and 0x20 is not
    // added.
    if (camera->viewFlags & 0x1000)
      flags_ |= 0x10;
    else if (camera->viewFlags & 0x2000)
      flags_ |= 0x20;
    // All three conditions are needed: the object asks for it, the stage is dimming, and the
    // object lies on a layer below kShadowBelowLayer.
    shadow_ = (o->flags & GAME_CETCObjParam::kDimShadow) && IsStageDimming() && o->renderLayer < kShadowBelowLayer;
    alphaByte_ = etc::AlphaToByte(o->alpha);
  }

  void Parts();
  void Quads();
  void Texts();

 private:
  bool Image(uint32_t slot) const;
  void Texture(const float rect[4], uint32_t slot, VX_Vector2* uvs) const;
  // The corners by local x world; no local matrix stands for the identity.
  void Transform(const VX_Matrix* local, Element* e) const;
  void Emit(Element& e);
  void EmitSprite(const Element& e, uint32_t layer, uint32_t blend, uint32_t colour, uint32_t addColour,
                  bool shader) const;
  void EmitLayers(const Element& e) const;
  void EmitEffect(const Element& e) const;
  void Emit3D(const Element& e) const;

  GAME_CETCObjParam* o_;
  uint32_t flags_ = 0;
  bool shadow_ = false;
  int32_t alphaByte_ = 0;
};

bool SpriteDraw::Image(uint32_t slot) const {
  // The slot comes from layout or quad data and indexes the fixed image arrays, so the range is
  // checked before the lookup. Callers skip the element on false, which also covers a texture list
  // that is not found.
  if (slot >= GAME_CETCObjParam::kImages) {
    ETC_Warning("image slot %u is out of range", slot);
    return false;
  }
  return VX_TextureListTable::Get()->Get(o_->images.textureList[slot]) != nullptr;
}

// The texel rectangle (x, y, w, h) as texture coordinates of the slot's image, V negative.
void SpriteDraw::Texture(const float rect[4], uint32_t slot, VX_Vector2* uvs) const {
  // The insets are in texels and are added to every edge, so narrowing the rectangle takes
  // positive left and top values and negative right and bottom ones.
  const bool inset = o_->flags & GAME_CETCObjParam::kUvInset;
  const float l = inset ? o_->uvInset[0] : 0.0f, r = inset ? o_->uvInset[1] : 0.0f;
  const float t = inset ? o_->uvInset[2] : 0.0f, b = inset ? o_->uvInset[3] : 0.0f;
  const float w = float(o_->images.width[slot]), h = float(o_->images.height[slot]);
  // For example, the rectangle 32, 16, 64, 32 in a 256 by 128 image without inset gives U 0.125 to
  // 0.375 and V -0.125 to -0.375.
  const float left = (rect[0] + l) / w, right = (rect[0] + rect[2] + r) / w;
  const float top = -(rect[1] + t) / h, bottom = -(rect[1] + rect[3] + b) / h;
  uvs[0] = {left, top}, uvs[1] = {right, top}, uvs[2] = {left, bottom}, uvs[3] = {right, bottom};
}

void SpriteDraw::Transform(const VX_Matrix* local, Element* e) const {
  // The local matrix comes first in the product, so a part turns about its pivot in layout space
  // before the object's world matrix places it.
  const VX_Matrix m = local ? VX_Matrix::Multiply(*local, o_->world) : o_->world;
  for (auto& corner : e->corners) corner.Transform(m);
}

void SpriteDraw::Parts() {
  if (o_->flags & GAME_CETCObjParam::kQuadsOnly) return;
  const VX_CCollision_JON& layout = o_->layout;
  for (uint32_t i = 0; i < layout.GetChunkCount(); ++i) {
    Element e;
    e.slot = layout.GetChunkWord(i, kChunkImageSlot);
    if (!Image(e.slot)) continue;
    float factor = 1.0f;
    e.blend = o_->blendMode;
    const uint32_t kind = layout.GetChunkWord(i, kChunkBlendKind);
    // Blend kinds 1 and 2 replace the object's blend mode and bring their own alpha factor. Any
    // other kind keeps the object's mode and a factor of 1.
    if (kind == 1 || kind == 2) {
      e.blend = kind;
      factor = layout.GetChunkFloat(i, kChunkBlendFactor);
    }
    // The factor comes from the file: the product is kept inside a byte (a NaN is 0) before it
    // is truncated.
    const float product = float(alphaByte_) * factor;
    // With an alpha byte of 128, a factor of 0.5 gives 64, a factor of 3 gives 384 and is cut to
    // 255, and a negative factor gives 0. The comparison is false for a NaN, which is how it ends
    // up as 0.
    const float alpha = product > 0.0f ? std::min(product, 255.0f) : 0.0f;
    e.colour = uint32_t(int32_t(alpha)) << 24 | (o_->colour & 0xFFFFFF);
    e.addColour = o_->addColour;
    e.depth = SortDepth(o_->priority + o_->priorityOffset);
    VX_CollisionRect source, dest;
    layout.GetChunkSource(&source, i);
    layout.GetChunkDest(&dest, i);
    const float rect[4] = {source.x, source.y, source.width, source.height};
    Texture(rect, e.slot, e.uvs);
    // The corners follow the same order as the texture coordinates from Texture; changing one
    // order alone would flip or twist the image.
    e.corners[0] = {dest.x, dest.y}, e.corners[1] = {dest.x + dest.width, dest.y};
    e.corners[2] = {dest.x, dest.y + dest.height}, e.corners[3] = {dest.x + dest.width, dest.y + dest.height};
    const float angle = layout.GetChunkFloat(i, kChunkRotation);
    if (angle != 0.0f) {
      const float px = layout.GetChunkFloat(i, kChunkPivotX), py = layout.GetChunkFloat(i, kChunkPivotY);
      // Moves the pivot to the origin, turns by the negated angle and moves back. The pivot is in
      // the same layout coordinates as the destination rectangle.
      VX_Matrix local = VX_Matrix::Translation(-px, -py, 0.0f);
      local.RotateZ(-angle, 1);
      local.Translate(px, py, 0.0f, 1);
      Transform(&local, &e);
    } else {
      Transform(nullptr, &e);
    }
    Emit(e);
  }
}

void SpriteDraw::Quads() {
  // The count is also held to the array size, so a larger quadCount cannot read past the quads.
  for (uint32_t q = 0; q < o_->quadCount && q < GAME_CETCObjParam::kQuads; ++q) {
    const KS_ColorQuad& quad = o_->quads[q];
    // Unknown kinds have to be dropped here, since the default case of the switch below would
    // treat them as lines.
    if (quad.kind > KS_ColorQuad::kLine) {
      ETC_Warning("quad %u has the unknown kind %u", q, quad.kind);
      continue;
    }
    Element e;
    e.quad = &quad;
    // Filled rectangles and lines use no image, so their slot is neither checked nor read.
    e.textured = quad.kind == KS_ColorQuad::kImageRect || quad.kind == KS_ColorQuad::kFreeQuad;
    e.slot = quad.imageSlot;
    if (e.textured && !Image(e.slot)) continue;
    // A negative blend means the quad inherits the object's mode.
    e.blend = quad.blend >= 0 ? uint32_t(quad.blend) : o_->blendMode;
    const uint32_t c = uint32_t(alphaByte_) << 24 | (o_->colour & 0xFFFFFF);
    // In mode 0 the quad keeps its own colour and takes just the object's alpha: 128 against 128
    // gives 128 * 128 / 255 = 64. The add colour likewise sums the alpha bytes but keeps the
    // quad's other channels.
    if (quad.colourMode == 0) {
      const uint32_t a = Channel(quad.colour, 24) * Channel(c, 24) / 255;
      e.colour = a << 24 | (quad.colour & 0xFFFFFF);
      e.addColour = AddCapped(o_->addColour & 0xFF000000, quad.addColour & 0xFF000000) | (quad.addColour & 0xFFFFFF);
    } else {
      // In the other modes all four channels are multiplied by the object's. Each product is
      // divided by 255 before the shift, so it stays within its byte: 200 and 100 give 78.
      for (int shift = 0; shift < 32; shift += 8) e.colour |= Channel(quad.colour, shift) * Channel(c, shift) / 255 << shift;
      e.addColour = AddCapped(o_->addColour, quad.addColour);
    }
    e.depth = SortDepth(o_->priority + o_->priorityOffset + quad.priority);
    const VX_Vector2* p = quad.points;
    switch (quad.kind) {
      case KS_ColorQuad::kImageRect: {
        // For an image rectangle the first UV point is the texel origin and the second the size.
        // The corners are those of a filled rectangle, hence the fall through.
        const float rect[4] = {quad.uvPoints[0].x, quad.uvPoints[0].y, quad.uvPoints[1].x, quad.uvPoints[1].y};
        Texture(rect, e.slot, e.uvs);
        [[fallthrough]];
      }
      case KS_ColorQuad::kFilledRect:
        // The first point is the position and the second the size, not the opposite corner.
        e.corners[0] = p[0], e.corners[1] = {p[0].x + p[1].x, p[0].y};
        e.corners[2] = {p[0].x, p[0].y + p[1].y}, e.corners[3] = {p[0].x + p[1].x, p[0].y + p[1].y};
        break;
      case KS_ColorQuad::kFreeQuad:
        for (int k = 0; k < 4; ++k) {
          // Each corner has its own texel position. A rectangle of no size turns it into texture
          // coordinates, and the first result is the one kept, so the left and top insets apply to
          // all four corners.
          const float rect[4] = {quad.uvPoints[k].x, quad.uvPoints[k].y, 0.0f, 0.0f};
          VX_Vector2 uv[4];
          Texture(rect, e.slot, uv);
          e.uvs[k] = uv[0];
          e.corners[k] = p[k];
        }
        break;
      default:
        e.corners[0] = p[0], e.corners[1] = p[1];
        break;
    }
    Transform(nullptr, &e);
    Emit(e);
  }
}

void SpriteDraw::EmitSprite(const Element& e, uint32_t layer, uint32_t blend, uint32_t colour, uint32_t addColour,
                            bool shader) const {
  // The palette and shader are passed by pointer, with null for none, so they need locals that
  // last through the call.
  const uint32_t alt = kShaderAlt;
  const uint32_t palette = uint32_t(o_->images.paletteList[e.slot]);
  // A palette list of -1 means the image has no palette. With one, the placement flags also get
  // the low three bits.
  const bool hasPalette = o_->images.paletteList[e.slot] != -1;
  VX_Draw::SpriteEx(&o_->images.textureList[e.slot], o_->images.textureNo[e.slot], hasPalette ? &palette : nullptr,
                    o_->images.paletteNo[e.slot], shader && (o_->flags & GAME_CETCObjParam::kAltShader) ? &alt : nullptr,
                    e.depth, colour, addColour, blend, hasPalette ? flags_ | 7 : flags_, layer, e.corners, e.uvs,
                    nullptr, nullptr, nullptr, 0, 0, 0, 0);
}

void SpriteDraw::EmitLayers(const Element& e) const {
  int32_t count = e.quad && e.quad->layerCountOverride >= 0 ? e.quad->layerCountOverride : int32_t(o_->layerCount);
  // The cap keeps the loop inside both the local array and the object's layer arrays. Emit calls
  // this with a count above 0, so the first layer is filled in for the single-layer draw below.
  if (count > int32_t(GAME_CETCObjParam::kLayers)) count = GAME_CETCObjParam::kLayers;
  const uint32_t palette = uint32_t(o_->images.paletteList[e.slot]);
  VX_SpriteQuadParam q;
  q.listId = &o_->images.textureList[e.slot];
  q.textureIndex = o_->images.textureNo[e.slot];
  q.paletteListId = o_->images.paletteList[e.slot] != -1 ? &palette : nullptr;
  q.paletteIndex = o_->images.paletteNo[e.slot];
  q.depth = e.depth;
  q.color = e.colour;
  q.addColor = e.addColour;
  q.blendMode = e.blend;
  q.flags = flags_;
  q.layer = o_->renderLayer;
  for (int k = 0; k < 4; ++k) q.corners[k] = e.corners[k], q.uvs[k] = e.uvs[k];
  VX_SpriteLayerParam layers[GAME_CETCObjParam::kLayers];
  for (int32_t i = 0; i < count; ++i) {
    // The scroll is the layer's UV origin and the scale its UV extent: scroll 0.25 with scale 2
    // runs from 0.25 to 2.25.
    const VX_Vector2 s = o_->layerScroll[i], k = o_->layerScale[i];
    layers[i].listId = &o_->layerTexture[i];
    layers[i].color = o_->layerColour[i];
    layers[i].mode = o_->layerBlend[i];
    layers[i].uvs[0] = s, layers[i].uvs[1] = {s.x + k.x, s.y};
    layers[i].uvs[2] = {s.x, s.y + k.y}, layers[i].uvs[3] = {s.x + k.x, s.y + k.y};
  }
  // Mode 0 hands over every prepared layer; any other mode uses the first one alone.
  if (o_->layerMode == 0)
    VX_Draw::SpriteLayers(&q, uint32_t(count), layers);
  else
    VX_Draw::SpriteLayer(&q, &layers[0]);
}

void SpriteDraw::EmitEffect(const Element& e) const {
  VX_Vector2 maskUvs[4];
  // Set 1 gives the mask its own UV rectangle from an origin and a size; otherwise it follows the
  // sprite's coordinates.
  if (o_->effectUvSet == 1) {
    const VX_Vector2 a = o_->effectUvOrigin, s = o_->effectUvSize;
    maskUvs[0] = a, maskUvs[1] = {a.x + s.x, a.y}, maskUvs[2] = {a.x, a.y + s.y}, maskUvs[3] = {a.x + s.x, a.y + s.y};
  } else {
    for (int k = 0; k < 4; ++k) maskUvs[k] = e.uvs[k];
  }
  const VX_Vector4 values{o_->effectValueA, o_->effectValueB, 0.0f, 0.0f};
  const VX_Vector4 params{o_->effectParams[0], o_->effectParams[1], o_->effectParams[2], 0.0f};
  const uint32_t alt = (o_->flags & GAME_CETCObjParam::kAltShader) ? 1 : 0;
  // If both effect flags are set, the gradation draw wins.
  if (o_->flags & GAME_CETCObjParam::kEffectDrawA)
    VX_DrawGradationSprite(&o_->images.textureList[e.slot], o_->images.textureNo[e.slot], &o_->effectTexture, e.corners, e.uvs,
                           &values, &params, maskUvs, e.depth, e.colour, e.addColour, e.blend, flags_, o_->renderLayer,
                           alt);
  else
    VX_DrawFlashSprite(&o_->images.textureList[e.slot], 0, &o_->effectTexture, e.corners, e.uvs, &values, &params, maskUvs,
                       e.depth, e.colour, e.addColour, e.blend, flags_, o_->renderLayer, alt);
}

// The element as a 3-D sprite at the object's centre in the battle camera's world.
void SpriteDraw::Emit3D(const Element& e) const {
  VX_Vector2 centre;
  centre.Transform(o_->world);
  const VX_Vector3 at = etc::ScreenToBattle(centre.x, centre.y);
  const float k = BATTLE_CCamera::GetInstance()->zoom;
  VX_Vector3 corners[4];
  // The corners become offsets from the centre, scaled by the zoom and with Y negated. With the
  // centre at 100, 100 and a zoom of 0.5, a corner at 110, 90 becomes 5, 5.
  for (int i = 0; i < 4; ++i)
    corners[i] = {(e.corners[i].x - centre.x) * k, -(e.corners[i].y - centre.y) * k, 0.0f};
  const VX_Vector4 position{at.x, at.y, at.z, 1.0f};
  VX_Draw::Quad3D(&o_->images.textureList[e.slot], o_->images.textureNo[e.slot], corners, e.uvs, &position, e.colour, e.blend,
                  o_->renderLayer, e.depth, kLineFlags);
}

void SpriteDraw::Emit(Element& e) {
  // A layout part has no quad and is handled as an image rectangle. Rectangles and lines return
  // early, so everything after them has an image slot that Image has accepted.
  const uint32_t kind = e.quad ? e.quad->kind : KS_ColorQuad::kImageRect;
  if (kind == KS_ColorQuad::kFilledRect) {
    VX_RectDrawParam rect;
    rect.layer = o_->renderLayer;
    // The rectangle command takes its corners round the edge.
    rect.corner[0] = e.corners[0], rect.corner[1] = e.corners[2], rect.corner[2] = e.corners[3];
    rect.corner[3] = e.corners[1];
    rect.depth = e.depth;
    rect.color = e.colour;
    rect.blendMode = e.blend;
    rect.flags = kRectFlags;
    VX_Draw::Command1007(&rect);
    return;
  }
  if (kind == KS_ColorQuad::kLine) {
    VX_Draw::Command1006(&e.corners[0], &e.corners[1], e.depth, e.colour, e.blend, o_->renderLayer, kLineFlags);
    return;
  }
  // The same choice as in EmitLayers, and the two have to agree. An override of 0 turns layers off
  // for this quad even when the object has some.
  const int32_t layers = e.quad && e.quad->layerCountOverride >= 0 ? e.quad->layerCountOverride : int32_t(o_->layerCount);
  // The first match wins, and the object's flags come before layers and subdivision: a subdivided
  // quad on an object with layers is drawn as layers unless its override is 0.
  if (o_->flags & GAME_CETCObjParam::kDoubleDraw) {
    EmitSprite(e, kDoubleLayerA, e.blend, e.colour, e.addColour, true);
    // The second copy maps blend 0 to 12 and the others to 13; blend 2 gets no second copy.
    if (e.blend != 2) EmitSprite(e, kDoubleLayerB, e.blend == 0 ? 12 : 13, e.colour, e.addColour, true);
  } else if (o_->flags & GAME_CETCObjParam::kRotate3D) {
    Emit3D(e);
  } else if (o_->flags & (GAME_CETCObjParam::kEffectDrawA | GAME_CETCObjParam::kEffectDrawB)) {
    EmitEffect(e);
  } else if (layers > 0) {
    EmitLayers(e);
  } else if (e.quad && e.quad->subdivision >= 2) {
    // The meter runs to the end of this branch, so it times the subdivided draws alone.
    VX_Profiler::Scope meter(kFreeTransformMeter);
    const uint32_t palette = uint32_t(o_->images.paletteList[e.slot]);
    VX_StripQuadParam strip;
    strip.listId = &o_->images.textureList[e.slot];
    strip.textureIndex = o_->images.textureNo[e.slot];
    strip.paletteListId = o_->images.paletteList[e.slot] != -1 ? &palette : nullptr;
    strip.paletteIndex = o_->images.paletteNo[e.slot];
    strip.depth = e.depth;
    strip.color = e.colour;
    strip.addColor = e.addColour;
    strip.blendMode = e.blend;
    strip.placement = flags_;
    strip.layer = o_->renderLayer;
    strip.corners = e.corners;
    strip.uvs = e.uvs;
    VX_Draw::StripQuad(&strip, e.quad->subdivision);
  } else {
    EmitSprite(e, o_->renderLayer, e.blend, e.colour, e.addColour, true);
  }
  // The shadow is an extra plain sprite with the same corners, whichever draw was chosen above. It
  // is black without add colour, and the alternate shader is left out.
  if (shadow_) EmitSprite(e, kShadowLayer, e.blend, kShadowColour, 0, false);
}

void SpriteDraw::Texts() {
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  const uint32_t objectAlpha = uint32_t(alphaByte_);
  for (uint32_t i = 0; i < o_->textSlotCount && i < GAME_CETCObjParam::kTextSlots; ++i) {
    const ETCTextSlot& slot = o_->textSlots[i];
    if (!slot.text) continue;
    VX_TextDrawParam param;
    const uint32_t selector = slot.fontSelector;
    // Low selectors index the manager's shared values, so the font follows the value held there at
    // draw time. Higher ones carry the font number directly, offset by 16.
    param.font = int32_t(selector < GAME_CETCManager::kSharedValues ? manager->sharedValues[selector] : selector - 16);
    uint32_t colour = Channel(slot.colour, 24) * objectAlpha / 255 << 24;
    // Text colours are multiplied by the object's in every channel, with no counterpart to the
    // quads' mode 0.
    for (int shift = 0; shift < 24; shift += 8) colour |= Channel(slot.colour, shift) * Channel(o_->colour, shift) / 255 << shift;
    param.color = colour;
    param.addColor = AddCapped(o_->addColour, slot.addColour);
    param.depth = SortDepth(slot.priority + o_->priority);
    // The object's horizontal scale is applied here because the world matrix below moves just the
    // anchor point.
    param.scale = slot.scale.x * o_->scale.x;
    param.glyphScale = slot.scale.y;
    param.flags = slot.flags;
    param.blendMode = o_->blendMode;
    param.layer = o_->renderLayer;
    param.placement = flags_;
    param.skip = int32_t(slot.params[0]);
    param.limit = int32_t(slot.params[1]);
    param.wrapWidth = int32_t(slot.params[2]);
    param.visibleLimit = int32_t(slot.params[3]);
    // Either the slot or the object can ask for the alternate shader; otherwise the parameter
    // keeps its default.
    if (slot.shader >= 0 || (o_->flags & GAME_CETCObjParam::kAltShader)) param.shader = int32_t(kShaderAlt);
    VX_Vector2 at = slot.offset;
    at.Transform(o_->world);
    KS_DrawSystemText(slot.text, at.x, at.y, &param);
    if (!shadow_) continue;
    // The second pass reuses the parameters with another colour and layer. They are built afresh
    // for each slot, so the change does not reach the next text.
    param.color = kShadowColour;
    param.layer = kShadowLayer;
    KS_DrawSystemText(slot.text, at.x, at.y, &param);
  }
}

// A cleared visible flag or either hidden flag hides any object. The replay, round and title demo
// conditions apply just to objects marked as hideable. The replay data is read during playback
// alone, because the mode test comes first.
bool IsHiddenNow(const GAME_CETCObjParam* o) {
  if (!(o->flags & GAME_CETCObjParam::kVisible)) return true;
  if (o->flags & (GAME_CETCObjParam::kHidden | GAME_CETCObjParam::kHiddenHard)) return true;
  if (!(o->flags & GAME_CETCObjParam::kHideable)) return false;
  const uint32_t bits = GAME_CETCManager::GetInstance()->stateBits;
  return (IsReplayPlaybackMode() && GetReplayData()->IsHudHidden()) ||
         (bits & (GAME_CETCManager::kHideRound | GAME_CETCManager::kHideObjects)) ||
         GAME_GetGameWork().GameMode == kModeTitleDemo;
}

}  // namespace

// Returns 0 when hidden, before anything is queued, and 1 after drawing. The model and text effect
// stand outside SpriteDraw, so its shadow and camera flags do not apply to them.
int GAME_CETCObjParam::DrawSprite() {
  if (IsHiddenNow(this)) return 0;
  SpriteDraw draw(this);
  draw.Parts();
  draw.Quads();
  draw.Texts();
  if (flags & kModel) DrawModel();
  if (flags & kTextEffect) {
    // The text effect is placed at the object's local origin carried through its world matrix.
    VX_Vector2 origin;
    origin.Transform(world);
    const VX_Vector3 at{origin.x, origin.y, 0.0f};
    GAME_DrawTextEffect(&textEffect, &at, SortDepth(priority), 0, renderLayer);
  }
  return 1;
}
