// Common commands of theme colours, effect draws, extra texture layers and quads (141 to
// 211), and the instant fade (227).
#include "game/framework/fade_controller.h"
#include "game/framework/game_work.h"
#include "game/ui/etc_command_values.h"
#include "game/ui/etc_manager.h"

using etc::InRange;
using etc::SetFlag;

namespace {

// One of a quad's four-point sets (points, texture points and their velocities).
using PointSet = VX_Vector2 (KS_ColorQuad::*)[4];

// The texture list of script name n's image; 0 when the name or the image is unknown.
uint32_t ListOfName(const GAME_CETCObjParam* o, int32_t n) {
  // The name is resolved in the object's layer, then the manager is asked for that image's texture
  // list alone; the null pointers are outputs not needed here.
  GAME_CETCManager* manager = GAME_CETCManager::GetInstance();
  const char* name = n >= 0 ? manager->GetScriptName(uint32_t(n), o->layer) : nullptr;
  if (!name) {
    ETC_Warning("script name %d does not exist", n);
    return 0;
  }
  // The result of the lookup is not tested, so the variable starts at the 0 that callers store for
  // no texture.
  uint32_t list = 0;
  manager->GetTextureInfo(name, &list, nullptr, nullptr, nullptr);
  return list;
}

// The guard of every command that takes a layer index: a bad index warns and the command changes
// nothing.
int Layer(int32_t i) { return InRange(i, GAME_CETCObjParam::kLayers, "texture layer"); }

// Channels are expected in 0 to 255 and are not masked: a green of 256 would land in the lowest
// bit of red. Argb(255, 128, 64, 32) gives 0xFF804020.
uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// The next free quad, reset; null (with a warning) when all twelve are in use.
KS_ColorQuad* AppendQuad(GAME_CETCObjParam* o, uint32_t kind) {
  // Testing before the increment keeps quadCount from passing kQuads, so it can always serve as a
  // bound on the array.
  if (o->quadCount >= GAME_CETCObjParam::kQuads) {
    ETC_Warning("an object has no room for a 13th quad");
    return nullptr;
  }
  // Quads are numbered in the order they are added: with quadCount at 4 this hands out quad 4 and
  // leaves the count at 5. Scripts use that number as q in the point commands.
  KS_ColorQuad* quad = &o->quads[o->quadCount++];
  // The reset comes before the kind is set, so that it cannot wipe it; callers fill in the rest
  // afterwards.
  quad->Reset();
  quad->kind = kind;
  return quad;
}

// Thousandths to an alpha byte in the top bits, rounding down: 1000 gives 255, and 500 gives 127,
// so 0x7F000000. The product is taken in 64 bits because alpha x 255 would overflow 32 bits above
// 8421504.
uint32_t AlphaByte(int32_t alpha) { return uint32_t(int64_t(alpha) * 255 / 1000) << 24; }

// A rectangle (corner and size) or a line (its two ends) of one colour.
void AddShape(GAME_CETCObjParam* o, uint32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  // When the object has no room, AppendQuad has already warned and the shape is dropped.
  if (KS_ColorQuad* quad = AppendQuad(o, kind)) {
    quad->points[0] = {float(x0), float(y0)};
    quad->points[1] = {float(x1), float(y1)};
    quad->colour = colour;
  }
}

// Point p of quad q's point set, or null (with a warning) out of range.
VX_Vector2* QuadPoint(GAME_CETCObjParam* o, PointSet set, int32_t p, int32_t q) {
  // q is checked against the size of the array, not against quadCount. Points may be written to a
  // quad not yet added, but adding it resets it, so a script must add a quad first and set its
  // points after.
  if (!InRange(q, GAME_CETCObjParam::kQuads, "quad") || !InRange(p, 4, "quad point")) return nullptr;
  // The parentheses are needed: [] binds tighter than .*, and without them p would index the
  // member pointer instead of the array it selects.
  return &(o->quads[q].*set)[p];
}

// Quad values are whole units with no divisor, velocities included, since those are set through
// these same helpers.
void SetPointX(GAME_CETCObjParam* o, PointSet set, int32_t v, int32_t p, int32_t q) {
  if (VX_Vector2* point = QuadPoint(o, set, p, q)) point->x = float(v);
}
void SetPointY(GAME_CETCObjParam* o, PointSet set, int32_t v, int32_t p, int32_t q) {
  if (VX_Vector2* point = QuadPoint(o, set, p, q)) point->y = float(v);
}
// Writes both coordinates at once, while the two helpers above leave the other coordinate alone.
void SetPoint(GAME_CETCObjParam* o, PointSet set, int32_t x, int32_t y, int32_t p, int32_t q) {
  if (VX_Vector2* point = QuadPoint(o, set, p, q)) *point = {float(x), float(y)};
}

// Tweens of quad points: the point set and its velocity set; axis 0 x, 1 y, 2 both.
void TweenPoint(GAME_CETCObjParam* o, PointSet set, PointSet velocity, int axis,
                const int32_t* from, const int32_t* to, int32_t frames, int32_t p, int32_t q) {
  // QuadPoint checks p and q for both sets, so the velocity set below is indexed with them without
  // a second check.
  VX_Vector2* point = QuadPoint(o, set, p, q);
  if (!point) return;
  VX_Vector2* speed = &(o->quads[q].*velocity)[p];
  // For a single axis, the other coordinate and its velocity keep their values, so separate x and
  // y tweens can run side by side on one point.
  if (axis != 1) etc::Tween(&point->x, &speed->x, from[0], to[0], frames, 1.0f);
  // The y-only commands pass the address of a single number, so y is at index 0 there; the
  // two-axis commands pass {x, y}, so it is at index 1. Tweening y from 10 to 40 over 6 frames
  // sets 10 and a velocity of 5; over 0 frames it sets 40 and 0.
  if (axis != 0) etc::Tween(&point->y, &speed->y, from[axis == 1 ? 0 : 1], to[axis == 1 ? 0 : 1], frames, 1.0f);
}

}  // namespace

// This writes the same field as SetColourFrom, so whichever runs later decides the colour the lerp
// starts from.
void GAME_CETCObjectBase::SetThemeColourOfSide(int32_t side) {
  currentObject->colourFrom = GAME_CETCManager::GetSideThemeColour(uint32_t(side));
}

// The current side is read when the command runs; the colour is not looked up again if the side
// changes.
void GAME_CETCObjectBase::SetThemeColourOfCurrentSide() {
  currentObject->colourFrom = GAME_CETCManager::GetSideThemeColour(uint32_t(GAME_GetGameWork().CurrentSide));
}

// Both of these take two arguments and leave the object as it is.
void GAME_CETCObjectBase::Nop143(int32_t, int32_t) {}
void GAME_CETCObjectBase::Nop144(int32_t, int32_t) {}

// The two effect flags are independent: turning one on does not turn the other off.
void GAME_CETCObjectBase::SetEffectDrawA(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kEffectDrawA, on); }
void GAME_CETCObjectBase::SetEffectDrawB(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kEffectDrawB, on); }
// An unknown name stores 0, which replaces any effect texture set before.
void GAME_CETCObjectBase::SetEffectTexture(int32_t name) { currentObject->effectTexture = ListOfName(currentObject, name); }

// The first two parameters are thousandths, but the third is taken whole: (500, 250, 3) is stored
// as 0.5, 0.25 and 3.
void GAME_CETCObjectBase::SetEffectParams(int32_t a, int32_t b, int32_t c) {
  currentObject->effectParams[0] = float(a) / etc::kThousandth;
  currentObject->effectParams[1] = float(b) / etc::kThousandth;
  currentObject->effectParams[2] = float(c);
}

// w and h are a size, not the opposite corner: (250, 0, 500, 1000) gives the origin (0.25, 0) and
// the size (0.5, 1). The mark that a rectangle was given is raised here and not lowered by this
// command.
void GAME_CETCObjectBase::SetEffectUv(int32_t x, int32_t y, int32_t w, int32_t h) {
  currentObject->effectUvSet = 1;
  currentObject->effectUvOrigin = {float(x) / etc::kThousandth, float(y) / etc::kThousandth};
  currentObject->effectUvSize = {float(w) / etc::kThousandth, float(h) / etc::kThousandth};
}

// Extra texture layers (160 to 188).
void GAME_CETCObjectBase::SetLayerCount(int32_t count) {
  // The count is held to 0 to 3 without a warning, so 5 becomes 3 and -1 becomes 0. Lowering it
  // does not clear the layers beyond it; their settings are still there if it is raised again.
  currentObject->layerCount = count < 0 ? 0 : count > 3 ? 3 : uint32_t(count);
}

// The layer is checked first, so a bad index skips the name lookup. With a good index and an
// unknown name, the layer's texture becomes 0.
void GAME_CETCObjectBase::SetLayerTexture(int32_t name, int32_t i) {
  if (Layer(i)) currentObject->layerTexture[i] = ListOfName(currentObject, name);
}

// The number in each of these names is the value stored; the layer keeps the last one set.
void GAME_CETCObjectBase::SetLayerBlend1(int32_t i) {
  if (Layer(i)) currentObject->layerBlend[i] = 1;
}
void GAME_CETCObjectBase::SetLayerBlend2(int32_t i) {
  if (Layer(i)) currentObject->layerBlend[i] = 2;
}
void GAME_CETCObjectBase::SetLayerBlend5(int32_t i) {
  if (Layer(i)) currentObject->layerBlend[i] = 5;
}

// The layer index is the last argument, as in all the layer commands. Unlike the object's own
// colours, a layer's colour carries an alpha.
void GAME_CETCObjectBase::SetLayerColourFrom(int32_t a, int32_t r, int32_t g, int32_t b, int32_t i) {
  if (Layer(i)) currentObject->layerColourFrom[i] = Argb(a, r, g, b);
}
void GAME_CETCObjectBase::SetLayerColourTo(int32_t a, int32_t r, int32_t g, int32_t b, int32_t i) {
  if (Layer(i)) currentObject->layerColourTo[i] = Argb(a, r, g, b);
}

// The factor is in thousandths, so 500 is halfway, and it is not clamped to 0..1 here.
void GAME_CETCObjectBase::SetLayerColourT(int32_t v, int32_t i) {
  if (Layer(i)) currentObject->layerColourT[i] = float(v) / etc::kThousandth;
}
void GAME_CETCObjectBase::SetLayerColourTVelocity(int32_t v, int32_t i) {
  if (Layer(i)) currentObject->layerColourTVelocity[i] = float(v) / etc::kThousandth;
}
// From 0 to 1000 over 20 frames, the factor starts at 0 with a velocity of 0.05 per frame.
void GAME_CETCObjectBase::TweenLayerColourT(int32_t from, int32_t to, int32_t frames, int32_t i) {
  if (Layer(i))
    etc::Tween(&currentObject->layerColourT[i], &currentObject->layerColourTVelocity[i], from, to, frames, etc::kThousandth);
}

// Makes nine commands for one two-component layer value: set, set velocity and tween, each for x,
// y and both. Name is pasted into the method names; value and velocity are the arrays written. All
// are in thousandths and do nothing for a bad layer. Keep // comments out of the body: the
// backslash at a line's end would carry the comment on over the rest of the macro.
#define ETC_LAYER_VECTOR_COMMANDS(Name, value, velocity)                                                          \
  void GAME_CETCObjectBase::SetLayer##Name##X(int32_t v, int32_t i) {                                            \
    if (Layer(i)) currentObject->value[i].x = float(v) / etc::kThousandth;                                            \
  }                                                                                                               \
  void GAME_CETCObjectBase::SetLayer##Name##Y(int32_t v, int32_t i) {                                            \
    if (Layer(i)) currentObject->value[i].y = float(v) / etc::kThousandth;                                            \
  }                                                                                                               \
  void GAME_CETCObjectBase::SetLayer##Name(int32_t x, int32_t y, int32_t i) {                                    \
    if (Layer(i)) currentObject->value[i] = {float(x) / etc::kThousandth, float(y) / etc::kThousandth};                    \
  }                                                                                                               \
  void GAME_CETCObjectBase::SetLayer##Name##VelocityX(int32_t v, int32_t i) {                                    \
    if (Layer(i)) currentObject->velocity[i].x = float(v) / etc::kThousandth;                                         \
  }                                                                                                               \
  void GAME_CETCObjectBase::SetLayer##Name##VelocityY(int32_t v, int32_t i) {                                    \
    if (Layer(i)) currentObject->velocity[i].y = float(v) / etc::kThousandth;                                         \
  }                                                                                                               \
  void GAME_CETCObjectBase::SetLayer##Name##Velocity(int32_t x, int32_t y, int32_t i) {                          \
    if (Layer(i)) currentObject->velocity[i] = {float(x) / etc::kThousandth, float(y) / etc::kThousandth};                 \
  }                                                                                                               \
  void GAME_CETCObjectBase::TweenLayer##Name##X(int32_t from, int32_t to, int32_t frames, int32_t i) {           \
    if (Layer(i))                                                                                                 \
      etc::Tween(&currentObject->value[i].x, &currentObject->velocity[i].x, from, to, frames, etc::kThousandth);      \
  }                                                                                                               \
  void GAME_CETCObjectBase::TweenLayer##Name##Y(int32_t from, int32_t to, int32_t frames, int32_t i) {           \
    if (Layer(i))                                                                                                 \
      etc::Tween(&currentObject->value[i].y, &currentObject->velocity[i].y, from, to, frames, etc::kThousandth);      \
  }                                                                                                               \
  void GAME_CETCObjectBase::TweenLayer##Name(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames,    \
                                             int32_t i) {                                                         \
    if (Layer(i))                                                                                                 \
      etc::Tween2(&currentObject->value[i], &currentObject->velocity[i], x0, y0, x1, y1, frames, etc::kThousandth);   \
  }

// This line defines SetLayerScrollX through TweenLayerScroll, so a text search for those full
// names does not find their definitions.
ETC_LAYER_VECTOR_COMMANDS(Scroll, layerScroll, layerScrollVelocity)
ETC_LAYER_VECTOR_COMMANDS(Scale, layerScale, layerScaleVelocity)
#undef ETC_LAYER_VECTOR_COMMANDS

void GAME_CETCObjectBase::SetLayerMode(int32_t on) { currentObject->layerMode = on ? 1 : 0; }

// Quads (189 to 210).
void GAME_CETCObjectBase::AddBlackRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha) {
  // The colour is the alpha byte alone, with red, green and blue left at 0, which makes it black;
  // an alpha of 500 gives 0x7F000000.
  AddShape(currentObject, KS_ColorQuad::kFilledRect, x, y, w, h, AlphaByte(alpha));
}

void GAME_CETCObjectBase::AddWhiteRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha) {
  // Filling the low 24 bits makes the colour white without touching the alpha: 500 gives
  // 0x7FFFFFFF.
  AddShape(currentObject, KS_ColorQuad::kFilledRect, x, y, w, h, AlphaByte(alpha) | 0xFFFFFF);
}

// The third and fourth numbers are the line's other end, not a size as in the rectangle commands.
void GAME_CETCObjectBase::AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t alpha) {
  AddShape(currentObject, KS_ColorQuad::kLine, x0, y0, x1, y1, AlphaByte(alpha) | 0xFFFFFF);
}

void GAME_CETCObjectBase::AddImageRect(int32_t slot, int32_t u, int32_t v, int32_t w, int32_t h) {
  // The slot is checked before a quad is taken, so a bad slot does not use up one of the twelve or
  // shift the numbers of later quads.
  if (!InRange(slot, GAME_CETCObjParam::kImages, "image slot")) return;
  if (KS_ColorQuad* quad = AppendQuad(currentObject, KS_ColorQuad::kImageRect)) {
    quad->imageSlot = uint32_t(slot);
    // The corner is half the size back from the origin, so the rectangle is centred on it. A size
    // of 64 x 32 gives the corner (-32, -16); the halves are whole numbers, so a width of 65 gives
    // -32 too.
    quad->points[0] = {float(-(w / 2)), float(-(h / 2))};
    quad->points[1] = {float(w), float(h)};
    // The texture rectangle starts at (u, v) and has the same w and h as the drawn one, in whole
    // units and not thousandths.
    quad->uvPoints[0] = {float(u), float(v)};
    quad->uvPoints[1] = {float(w), float(h)};
  }
}

// Makes the x, y and two-axis set commands for one of a quad's point sets. The set is passed on as
// a pointer to member, so one group of helpers and one range check serve all of them.
#define ETC_QUAD_SET_COMMANDS(Name, set)                                                                      \
  void GAME_CETCObjectBase::SetQuad##Name##X(int32_t v, int32_t p, int32_t q) {                                \
    SetPointX(currentObject, &KS_ColorQuad::set, v, p, q);                                                     \
  }                                                                                                             \
  void GAME_CETCObjectBase::SetQuad##Name##Y(int32_t v, int32_t p, int32_t q) {                                \
    SetPointY(currentObject, &KS_ColorQuad::set, v, p, q);                                                     \
  }                                                                                                             \
  void GAME_CETCObjectBase::SetQuad##Name(int32_t x, int32_t y, int32_t p, int32_t q) {                        \
    SetPoint(currentObject, &KS_ColorQuad::set, x, y, p, q);                                                   \
  }

// The velocity sets go through the same macro as the points and texture points, since setting a
// velocity is a plain write of the same shape. The tween macro further down writes a value set and
// its velocity set together.
ETC_QUAD_SET_COMMANDS(Point, points)
ETC_QUAD_SET_COMMANDS(Uv, uvPoints)
ETC_QUAD_SET_COMMANDS(PointVelocity, pointVelocity)
ETC_QUAD_SET_COMMANDS(UvVelocity, uvVelocity)
#undef ETC_QUAD_SET_COMMANDS

#define ETC_QUAD_TWEEN_COMMANDS(Name, set, velocity)                                                          \
  void GAME_CETCObjectBase::TweenQuad##Name##X(int32_t from, int32_t to, int32_t frames, int32_t p, int32_t q) { \
    TweenPoint(currentObject, &KS_ColorQuad::set, &KS_ColorQuad::velocity, 0, &from, &to, frames, p, q);      \
  }                                                                                                             \
  void GAME_CETCObjectBase::TweenQuad##Name##Y(int32_t from, int32_t to, int32_t frames, int32_t p, int32_t q) { \
    TweenPoint(currentObject, &KS_ColorQuad::set, &KS_ColorQuad::velocity, 1, &from, &to, frames, p, q);      \
  }                                                                                                             \
  void GAME_CETCObjectBase::TweenQuad##Name(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t frames,    \
                                            int32_t p, int32_t q) {                                             \
    const int32_t from[2] = {x0, y0}, to[2] = {x1, y1};                                                         \
    TweenPoint(currentObject, &KS_ColorQuad::set, &KS_ColorQuad::velocity, 2, from, to, frames, p, q);         \
  }

ETC_QUAD_TWEEN_COMMANDS(Point, points, pointVelocity)
ETC_QUAD_TWEEN_COMMANDS(Uv, uvPoints, uvVelocity)
#undef ETC_QUAD_TWEEN_COMMANDS

void GAME_CETCObjectBase::SetRotate3D(int32_t on) { SetFlag(currentObject, GAME_CETCObjParam::kRotate3D, on); }

// Acts on the game's fade and not on the current object, so it reads and changes none of the
// object's fields.
void GAME_CETCObjectBase::FadeBlackNow() { GAME_FadeBlackNow(); }
