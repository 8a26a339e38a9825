// The cell draw of a battle object: one snapshot of a cell (an afterimage record) turned
// into render commands. It builds the transform from cell pixels through world units to
// screen pixels, walks the cell's image parts, decides for each whether it is drawn, and
// appends its sprite with corners, texture coordinates, colours, palette, sort depth,
// blend and layer; the object's own picture adds silhouettes, a quad in the world frame
// (the stream quad) and a floor shadow per part.
// Everything lives on the stack; the object's own cell object is switched to the
// record's cell for the call and restored.
#include <cstring>

#include "Scene/Battle/Object/Char/char_Base.h"
#include "Scene/Battle/Object/obj_Base.h"
#include "Scene/Battle/battle_ObjectMngr.h"
#include "Scene/Battle/battle_camera.h"
#include "Scene/Battle/bg_manager.h"
#include "engine/asset/texture.h"
#include "engine/asset/texture_list.h"
#include "engine/core/color.h"
#include "engine/core/det_math.h"
#include "engine/render/composite_quads.h"
#include "engine/render/draw_commands.h"
#include "game/framework/effect_sprites.h"
#include "game/framework/game_work.h"
#include "game/framework/shared_services.h"
#include "game/stage/bg_base.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr int kParamCamouflage = 160;
constexpr uint32_t kShadowShader = 17;
constexpr uint32_t kPartShader = 45;
constexpr uint32_t kLayerWhiteSilhouette = 1;
constexpr uint32_t kLayerFloorShadow = 7;
constexpr uint32_t kLayerStageSilhouette = 9;
constexpr uint32_t kLayerCamouflage = 28;
constexpr uint32_t kScreenTextureIndex = 3;
// Shared by all objects: set when a draw uses the screen texture, and held until TakeScreenCopyUse
// clears it.
bool g_screenCopyUsed = false;

// Flags word A (behaviourFlags) and B (featureFlags) bits this draw reads.
constexpr uint32_t kHideBody = 1u << 2;
constexpr uint32_t kScreenSpace = 1u << 3;
constexpr uint32_t kCamouflage = 1u << 13;
// Besides the silhouettes this bit also stops the stream quad and the floor shadow.
// kSilhouetteAlways overrides it for the silhouettes alone.
constexpr uint32_t kNoSilhouette = 1u << 15;
constexpr uint32_t kWorkTextures = 1u << 6;
constexpr uint32_t kRecordTrail = 1u << 7;  // with bit 6: the trail's wipe
// Makes a part count as solid whatever its blend, even with the body hidden; the stream quad and
// the floor shadow can then still be drawn, while silhouettes also need a shown body.
constexpr uint32_t kSolidAlways = 1u << 8;
constexpr uint32_t kNoFloorShadow = 1u << 12;
constexpr uint32_t kSilhouetteAlways = 1u << 17;
constexpr uint32_t kFlashEveryBlend = 1u << 20;
constexpr uint32_t kPartShaderOn = 1u << 21;

constexpr uint32_t kFlagFilterA = 0x10;
constexpr uint32_t kFlagFilterB = 0x20;
constexpr uint32_t kFlagAdditive = 0x20000;
constexpr uint32_t kFlagShadow = 0x1000000;

// Treats the point as a row vector with z 0 and w 1, so the translation sits in row 3 and matrices
// apply from left to right.
VX_Vector2 Transform(const VX_Matrix& m, float x, float y) {
  return {x * m.At(0, 0) + y * m.At(1, 0) + m.At(3, 0), x * m.At(0, 1) + y * m.At(1, 1) + m.At(3, 1)};
}

// translate(-c) x rotateZ(angle) x translate(c) x scale(1, -1, 1).
VX_Matrix PartMatrix(float cx, float cy, float angle) {
  // The rotation is about the part's own centre and comes before the flip of y. With angle 0 the
  // point (10, -40) becomes (10, 40); the screen matrix later flips y back.
  VX_Matrix p = VX_Matrix::Translation(-cx, -cy, 0.0f);
  p.MultiplyBy(VX_Matrix::RotationZ(angle));
  p.MultiplyBy(VX_Matrix::Translation(cx, cy, 0.0f));
  p.MultiplyBy(VX_Matrix::Scaling(1.0f, -1.0f, 1.0f));
  return p;
}

uint32_t FilterFlags(uint32_t viewFlags) {
  // Bit 0 wins when both bits are set, so at most one filter flag is returned.
  if (viewFlags & 0x1) return kFlagFilterA;
  if (viewFlags & 0x2) return kFlagFilterB;
  return 0;
}

uint32_t ChannelProduct(uint32_t a, uint32_t b, int shift) {
  // Multiplies one channel as fractions of 255 and puts it back in place: 0x80 times 0x80 gives
  // 0x40.
  const float c = float((a >> shift) & 0xFF) / 255.0f * (float((b >> shift) & 0xFF) / 255.0f);
  return uint32_t(VX_FloatToInt(c * 255.0f)) << shift;
}

// Switches the object's cell object to a record's cell for one draw and back.
class CellSwitch {
 public:
  CellSwitch(VX_CCollision_JON& cell, const AfterimageRecord& record) : cell_(cell) {
    // The same data pointer means the record's cell is already attached. Nothing is saved then,
    // and the destructor has nothing to restore.
    if (record.collisionData == cell.GetData()) return;
    switched_ = true;
    savedData_ = cell.GetData();
    savedSize_ = cell.GetSize();
    savedX_ = cell.GetOffsetX();
    savedY_ = cell.GetOffsetY();
    cell.Attach(record.collisionData, record.collisionSize);
    cell.SetOffsetX(record.boxOffsetX);
    cell.SetOffsetY(record.boxOffsetY);
  }
  // Restoring in the destructor covers every early return of DrawCell; without it the object would
  // keep an old cell attached after a trail copy.
  ~CellSwitch() {
    if (!switched_) return;
    cell_.Attach(savedData_, savedSize_);
    cell_.SetOffsetX(savedX_);
    cell_.SetOffsetY(savedY_);
  }
  // A copy would restore the cell a second time, possibly over a later switch, so copying is
  // forbidden.
  CellSwitch(const CellSwitch&) = delete;
  CellSwitch& operator=(const CellSwitch&) = delete;
  bool Switched() const { return switched_; }

 private:
  VX_CCollision_JON& cell_;
  bool switched_ = false;
  const void* savedData_ = nullptr;
  uint32_t savedSize_ = 0;
  int32_t savedX_ = 0, savedY_ = 0;
};

// One sprite quad of the cell draw, pointing at the caller's texture list.
VX_SpriteQuadParam SpriteQuad(const uint32_t& listId, uint32_t textureNumber, const uint32_t* palette,
                              uint32_t paletteIndex, float depth, uint32_t color, uint32_t add, uint32_t blend,
                              uint32_t flags, uint32_t layer, const VX_Vector2* corners, const VX_Vector2* uvs) {
  VX_SpriteQuadParam q;
  // The quad keeps the address of the caller's variable, so that variable must outlive the draw
  // call; a temporary must not be passed. The palette pointer follows the same rule, while corners
  // and texture coordinates are copied.
  q.listId = &listId;
  q.textureIndex = textureNumber;
  q.paletteListId = palette;
  q.paletteIndex = paletteIndex;
  q.depth = depth;
  q.color = color;
  q.addColor = add;
  q.blendMode = blend;
  q.flags = flags;
  q.layer = layer;
  for (int k = 0; k < 4; ++k) q.corners[k] = corners[k], q.uvs[k] = uvs[k];
  return q;
}

}  // namespace

// Layers 6 to 10 rise from 21 to 25, and 11 to 15 fall from 19 to 15, so the two groups spread to
// either side of the default 20. Zero, negative and larger values take the default.
uint32_t ScriptLayerToDrawLayer(int32_t scriptLayer) {
  switch (scriptLayer) {
    case 1: return 32;
    case 2: return 7;
    case 3: return 31;
    case 4: return 34;
    case 5: return 14;
    default: break;
  }
  if (scriptLayer >= 6 && scriptLayer <= 10) return uint32_t(15 + scriptLayer);
  if (scriptLayer >= 11 && scriptLayer <= 15) return uint32_t(30 - scriptLayer);
  return 20;
}

// Kind 0 is the object's own picture, 1 an aura and 2 a trail copy. Parts are handled
// independently, each one either skipped or drawn in full with its extras, and the extras belong
// to kind 0 alone.
void OBJ_CBase::DrawCell(const AfterimageRecord& record, const DrawCellParam& param, uint32_t kind,
                         uint32_t drawIndex, uint32_t keepTextures) {
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  // Must stand before any read of collision, because the part count, images and rectangles below
  // have to come from the record's cell.
  const CellSwitch cellSwitch(collision, record);
  // An older cell may name textures other than the current one's, so they are prepared first. One
  // missing list or failed preparation drops the whole copy rather than drawing it with gaps.
  if (cellSwitch.Switched() && !keepTextures) {
    const int32_t images = collision.GetImageNameCount();
    for (int32_t i = 0; i < images && i < kCellTextureCount; ++i) {
      VX_CTextureList* list = lists->Get(record.textures[i]);
      if (!list || !list->PrepareTexture(record.textureInfo[i])) return;
    }
  }
  const uint32_t partCount = collision.GetChunkCount();
  if (partCount == 0) return;

  const BATTLE_CCamera* camera = BATTLE_CCamera::GetInstance();
  const BG_CBase* stage = BATTLE_CBGManager::GetInstance()->shownStage;
  const GAME_CGameWork& work = GAME_GetGameWork();
  const bool abyssFighterAura = work.GameMode == kModeAbyss && isFighter && kind == 1;
  const OBJ_CCharBase* fighter = isFighter ? static_cast<const OBJ_CCharBase*>(this) : nullptr;
  const OBJ_CBase* ownerObject = owner.Get();
  // The isFighter test guards the cast. The result decides whether an owned object's parts of type
  // 2 are shown.
  const bool ownerModeA = ownerObject && ownerObject->isFighter &&
                          static_cast<const OBJ_CCharBase*>(ownerObject)->faceScript.c_str()[0] == 'a';
  const uint32_t rootFacing = GetRootFacing();

  // The object transform, cell pixels to screen pixels (row vectors).
  const bool mirrored = record.facing == 0;
  // Negated for a mirrored record because the mirror is applied after the pivot is added back.
  // With pivotX 20000 the object turns about -20, which the mirror carries to +20.
  const float px = mirrored ? -float(pivotX) / 1000.0f : float(pivotX) / 1000.0f;
  const float py = float(pivotY) / 1000.0f;
  VX_Matrix m = VX_Matrix::Translation(-px, -py, 0.0f);
  float sx = float(GetRootScaleX()) / 1000.0f, sy = float(GetRootScaleY()) / 1000.0f;
  const float sz = float(GetRootScaleZ()) / 1000.0f;
  if (kind != 0) {
    sx *= param.scaleX;
    sy *= param.scaleY;
    // Copies scale about the body's centre height instead of the pivot, so they grow evenly
    // upwards and downwards. With no pivot offset, root scale 1, centre 100 and scale 1.1, height
    // 200 goes to 210 and height 0 to -10.
    const float centre = float(GetCenterPosY() - GetWorldPosY()) / 1000.0f;
    m.MultiplyBy(VX_Matrix::Translation(0.0f, -centre, 0.0f));
    m.MultiplyBy(VX_Matrix::Scaling(sx, sy, sz));
    m.MultiplyBy(VX_Matrix::Translation(0.0f, centre, 0.0f));
  } else {
    m.MultiplyBy(VX_Matrix::Scaling(sx, sy, sz));
  }
  // The record holds thousandths of a degree, so 90000 becomes about 1.571 radians.
  m.MultiplyBy(VX_Matrix::RotationZ(float(record.rotation) / 1000.0f * kTwoPi / 360.0f));
  m.MultiplyBy(VX_Matrix::Translation(px, py, 0.0f));
  if (mirrored) m.MultiplyBy(VX_Matrix::MirrorX());
  // Kept before position and camera are applied, since the stream quad and the floor shadow place
  // the object differently.
  const VX_Matrix local = m;
  const float shake = float(GetShakeOffset());
  VX_Matrix screen;
  // Screen-space objects ignore the camera's zoom and edges; only y is flipped.
  if (behaviourFlags & kScreenSpace) {
    screen = VX_Matrix::Scaling(1.0f, -1.0f, 1.0f);
  } else {
    const float z = float(camera->zoomPerMille) / 1000.0f;
    screen = VX_Matrix::Scaling(z, -z, 1.0f);
    // A world point lands at zoom times (x - leftEdge, topEdge - y). With zoom 500, left 100 and
    // top 700, the point (300, 200) lands at (100, 250).
    screen.MultiplyBy(VX_Matrix::Translation(-z * float(camera->leftEdge), z * float(camera->topEdge), 0.0f));
  }
  m.MultiplyBy(VX_Matrix::Translation((float(record.x) + shake) / 1000.0f, float(record.y) / 1000.0f, 0.0f));
  m.MultiplyBy(screen);

  const float priority = float(GetChainOffsetX());
  const float finePriority = GetChainOffsetZ();
  const uint32_t layer = ScriptLayerToDrawLayer(drawLayer);
  const uint32_t filter = FilterFlags(camera->viewFlags);
  // Part 0 is the reference for the abyss aura filter in the loop, matching the test in
  // DrawAbyssAuras.
  const uint32_t part0Image = collision.GetChunkWord(0, kChunkImage);
  const uint32_t part0Palette = collision.GetChunkWord(0, kChunkPalette);
  const uint32_t part0Blend = collision.GetChunkWord(0, kChunkBlend);

  for (uint32_t i = 0; i < partCount; ++i) {
    const uint32_t type = collision.GetChunkWord(i, kChunkType);
    const uint32_t image = collision.GetChunkWord(i, kChunkImage);
    const uint32_t blendCode = collision.GetChunkWord(i, kChunkBlend);
    const float partAlpha = collision.GetChunkFloat(i, kChunkAlpha);
    if (kind != 0 && collision.GetChunkWord(i, kChunkNoAura) == 1) continue;
    if (abyssFighterAura && image != part0Image &&
        !(collision.GetChunkWord(i, kChunkPalette) == part0Palette && blendCode == part0Blend))
      continue;
    // On a fighter, type 1 parts appear only in its own picture and only while hideCounter is not
    // positive.
    if (fighter && type == 1 && (kind != 0 || fighter->hideCounter > 0)) continue;
    // Types 5 and 6 are facing variants: 5 shows when the root facing is zero, 6 when it is not.
    if ((type == 5 && rootFacing != 0) || (type == 6 && rootFacing == 0)) continue;
    // Without an owner a type 2 part is drawn like others; with one it needs the owner's face
    // script to begin with 'a', and it never appears in copies.
    if (ownerObject && type == 2 && (kind != 0 || !ownerModeA)) continue;

    // A part whose image names no registered texture is skipped, never read.
    if (image >= kCellTextureCount) continue;
    const uint32_t listId = record.textures[image];
    const uint32_t textureNumber = record.textureInfo[image];
    VX_CTextureList* list = lists->Get(listId);
    VX_CTexture* texture = list ? list->GetTexture(textureNumber) : nullptr;
    if (!texture) continue;
    const float texWidth = float(texture->GetWidth()), texHeight = float(texture->GetHeight());
    VX_CollisionRect src, dst;
    collision.GetClippedChunk(i, &src, &dst, float(texture->GetCropX()), float(texture->GetCropY()), texWidth,
                              texHeight);
    // A negative source width stands for the whole texture. Only the sizes are replaced; the
    // positions stay as read.
    if (src.width < 0.0f) {
      src.width = dst.width = texWidth;
      src.height = dst.height = texHeight;
    }
    // Type 3 parts exist only while the countdown runs, and jitter sideways with shrinking steps:
    // count 8 moves x by +4, 6 by -3, 4 by +3 and 2 by -2, while odd counts leave it in place.
    if (type == 3) {
      const uint32_t c = initCountdown;
      if (c == 0) continue;
      const float d = float(c / 4 + 2);
      if (c % 4 == 0) dst.x += d;
      if (c % 4 == 2) dst.x -= d;
    }

    uint32_t blend = 0;
    float alpha = 0.0f;
    // A blend given by the caller replaces the part's, and the part's own alpha is then ignored.
    // Otherwise the part's code is mapped, with 3 becoming 4, and both alphas multiply.
    if (param.blend != 0) {
      blend = param.blend;
      alpha = param.alpha;
    } else {
      blend = blendCode == 1 ? 1 : blendCode == 2 ? 2 : blendCode == 3 ? 4 : 0;
      alpha = partAlpha * param.alpha;
      if (abyssFighterAura && partAlpha <= 0.0f) continue;
    }
    // Applied after the choice above so that no copy is drawn with blend 0.
    if (kind != 0 && blend == 0) blend = 1;
    uint32_t color = VX_ColorScale(param.multiplyColor, alpha, 1.0f, 1.0f, 1.0f);

    VX_Vector2 uvs[4];
    {
      // The divisor is the size of the whole list, not of the single texture, and v takes the
      // opposite sign of the source y.
      const float w = float(list->GetWidth()), h = float(list->GetHeight());
      const float uL = src.x / w, uR = (src.x + src.width) / w;
      const float vT = -src.y / h, vB = -(src.y + src.height) / h;
      uvs[0] = {uL, vT}, uvs[1] = {uR, vT}, uvs[2] = {uL, vB}, uvs[3] = {uR, vB};
    }
    VX_CollisionRect rect;
    // The turning centre comes from the part's own rectangle, not from dst, so the jitter and the
    // whole-texture fallback do not move it.
    collision.GetChunkDest(&rect, i);
    const float partRotation = collision.GetChunkFloat(i, kChunkRotation);
    const VX_Matrix toScreen =
        VX_Matrix::Multiply(PartMatrix(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f, partRotation), m);
    // The order is top left, top right, bottom left, bottom right, and must match the order of
    // uvs.
    VX_Vector2 corners[4] = {Transform(toScreen, dst.x, dst.y), Transform(toScreen, dst.x + dst.width, dst.y),
                             Transform(toScreen, dst.x, dst.y + dst.height),
                             Transform(toScreen, dst.x + dst.width, dst.y + dst.height)};

    const float classValue = VX_GetDepthOffset(collision.GetChunkWord(i, kChunkDepthClass));
    // One step of priority weighs 200 and one draw index 0.1, so copies are separated without
    // crossing a priority step in ordinary numbers: it would take 2000 of them.
    const float raw = (priority - 0.5f) * 200.0f + finePriority +
                      (classValue + collision.GetChunkFloat(i, kChunkDepthOffset)) * 1000.0f + float(drawIndex) * 0.1f;
    // Maps -4000 to 4000 onto 0 to 1 without clamping. With priority 0 and all other terms zero,
    // raw is -100 and the depth 0.4875.
    const float depth = (raw + 4000.0f) / 8000.0f;

    uint32_t paletteList = 0, paletteIndex = 0;
    SelectPalette(&paletteList, &paletteIndex, kind != 0, collision, i);
    uint32_t flags = 7;
    bool shaderPalette = true;
    // These formats are drawn without a palette in the quads built below. Raising blend 0 to 1
    // also means the part is no longer solid, so it loses silhouettes, stream quad and shadow
    // unless kSolidAlways is set.
    if (texture->GetFormat() >= 32) {
      flags = 0;
      shaderPalette = false;
      if (blend == 0) blend = 1;
    }
    uint32_t flashAdd = 0;
    // Receives the colour by address and may change it, so it has to run before any draw call
    // reads the colour.
    if (blend == 0 || blend == 1 || (featureFlags & kFlashEveryBlend)) flashAdd = ComputeFlashColor(&color);
    const uint32_t add = VX_ColorAddColor(flashAdd, param.addColor);
    if (blend == 2) flags |= kFlagAdditive;

    const bool bodyShown = !(behaviourFlags & kHideBody);
    if (bodyShown) {
      const uint32_t* palette = shaderPalette ? &paletteList : nullptr;
      const uint32_t drawFlags = flags | filter | (kind != 0 ? kFlagAdditive : 0);
      // The branches are exclusive and in order of precedence: camouflage beats extra textures,
      // which beat the screen texture of type 4. The camouflage quad gets the plain flags, without
      // the camera filter or the copies' additive flag.
      if (GetGlobalParam(kParamCamouflage) == 1 || (behaviourFlags & kCamouflage)) {
        DrawCamouflage(SpriteQuad(listId, textureNumber, palette, paletteIndex, depth, color, add, blend, flags,
                                  kLayerCamouflage, corners, uvs));
      } else if (extraTextures[0].name.c_str()[0] != 0) {
        DrawExtraTextures(SpriteQuad(listId, textureNumber, palette, paletteIndex, depth, color, add, blend,
                                     flags | filter, layer, corners, uvs),
                          dst, kind, toScreen);
      } else if (type == 4) {
        const VX_SpriteQuadParam q = SpriteQuad(listId, textureNumber, palette, paletteIndex, depth, color, add, blend,
                                                drawFlags, layer, corners, uvs);
        VX_Draw::SpriteWithScreenTexture(&q);
        g_screenCopyUsed = true;
      } else {
        const uint32_t shader = kPartShader;
        VX_Draw::SpriteEx(&listId, textureNumber, &paletteList, paletteIndex,
                          (featureFlags & kPartShaderOn) ? &shader : nullptr, depth, color, add, blend, drawFlags,
                          layer, corners, uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
      }
    }
    // Copies stop here, so an aura or trail never adds silhouettes, stream quads or shadows.
    if (kind != 0) continue;

    const bool solid = (featureFlags & kSolidAlways) || (bodyShown && blend == 0);
    const bool silhouettesAllowed = !(behaviourFlags & kNoSilhouette) || (featureFlags & kSilhouetteAlways);
    if (bodyShown && silhouettesAllowed && solid) {
      // The stage pointer can be null, so it is tested first. This black silhouette is added only
      // while a stage glow switch is on; the white one below does not depend on the stage.
      if (stage && (stage->IsGlowSwitchOn0() || stage->IsGlowSwitchOn1() || stage->IsGlowSwitchOn2() ||
                    stage->IsGlowSwitchOn3()))
        VX_Draw::SpriteEx(&listId, textureNumber, &paletteList, paletteIndex, nullptr, depth, 0xFF000000u, 0, blend,
                          flags, kLayerStageSilhouette, corners, uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
      // Adding full white keeps the part's shape and alpha while hiding its colours.
      VX_Draw::SpriteEx(&listId, textureNumber, &paletteList, paletteIndex, nullptr, depth, color, 0xFFFFFFu, blend,
                        flags, kLayerWhiteSilhouette, corners, uvs, nullptr, nullptr, nullptr, 0, 0, 0, 0);
    }
    if (!(behaviourFlags & kNoSilhouette) && solid) {
      // The part in the 4096-pixel world frame: cell pixels through the part and object
      // matrices, no world position or camera, then placed by the record's position.
      const VX_Matrix world = VX_Matrix::Multiply(PartMatrix(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f,
                                                             partRotation),
                                                  local);
      // Lifts the quad by 200 pixels plus the object's own offset.
      const float top = dst.y - 200.0f - streamQuadOffset;
      // World x 0 lies at column 2048 and world y 0 at row 3072, with rows growing downwards. A
      // record at (100000, 50000) is placed at (2148, 3022), rounded to whole pixels so that the
      // quad does not drift by fractions. Shake is left out.
      const float placeX = float(VX_FloatToInt(float(record.x) / 1000.0f + 2048.0f));
      const float placeY = float(VX_FloatToInt(float(record.y) / 1000.0f - 3072.0f));
      VX_Vector2 streamCorners[4] = {Transform(world, dst.x, top), Transform(world, dst.x + dst.width, top),
                                     Transform(world, dst.x, top + dst.height),
                                     Transform(world, dst.x + dst.width, top + dst.height)};
      for (VX_Vector2& c : streamCorners) c = {c.x + placeX, -c.y - placeY};
      // Taken from the object's current textures rather than the record's; only the object's own
      // picture reaches this point.
      const uint32_t ownList = cellTextures[image];
      const VX_Vector2 size{texWidth, texHeight};
      VX_Draw::PaletteQuadScreen(&ownList, cellTextureInfo[image], &paletteList, paletteIndex, 0, &size,
                                 streamCorners, uvs);
    }
    if (stage && stage->IsSpriteSwitchOn() && !(featureFlags & kNoFloorShadow) && !(behaviourFlags & kNoSilhouette) &&
        solid) {
      // The picture mirrored about the floor line.
      VX_Matrix object = local;
      // The reflection needs several sign changes together: the height here, and the part's
      // centre, angle and corners below. Changing one alone would detach the shadow from the feet.
      // Shake stays, so picture and shadow move together.
      object.MultiplyBy(VX_Matrix::Translation((float(record.x) + shake) / 1000.0f, -float(record.y) / 1000.0f, 0.0f));
      object.MultiplyBy(screen);
      const float cx = dst.x + dst.width / 2.0f, cy = -(dst.y + dst.height / 2.0f);
      const VX_Matrix shadow = VX_Matrix::Multiply(PartMatrix(cx, cy, -partRotation), object);
      const VX_Vector2 shadowCorners[4] = {
          Transform(shadow, dst.x, -dst.y), Transform(shadow, dst.x + dst.width, -dst.y),
          Transform(shadow, dst.x, -dst.y - dst.height), Transform(shadow, dst.x + dst.width, -dst.y - dst.height)};
      // All four channels are multiplied, alpha included, so a fading part's shadow fades with it.
      const uint32_t shadowColour = ChannelProduct(color, shadowColor, 24) | ChannelProduct(color, shadowColor, 16) |
                                    ChannelProduct(color, shadowColor, 8) | ChannelProduct(color, shadowColor, 0);
      const float zoom = float(camera->zoomPerMille) / 1000.0f;
      // World height 0 appears at topEdge times zoom, so this value lies two world units below the
      // floor line. With topEdge 700 and zoom 500 that is 351 against 350.
      const VX_Vector4 clip{0.0f, (float(camera->topEdge) + 2.0f) * zoom, 0.0f, 0.0f};
      const uint32_t shader = kShadowShader;
      VX_Draw::SpriteEx(&listId, textureNumber, &paletteList, paletteIndex, &shader, depth, shadowColour, 0, blend,
                        flags | kFlagShadow, kLayerFloorShadow, shadowCorners, uvs, &clip, nullptr, nullptr, 0, 0, 0,
                        0);
    }
  }
}

// Reading clears the flag, so a second call answers false until another draw uses the screen
// texture.
bool OBJ_CBase::TakeScreenCopyUse() {
  const bool used = g_screenCopyUsed;
  g_screenCopyUsed = false;
  return used;
}

void OBJ_CBase::DrawCamouflage(const VX_SpriteQuadParam& q) {
  g_screenCopyUsed = true;
  uint32_t screenTexture = 0;
  GAME_CallClassGeneratorSlot5(&screenTexture, kScreenTextureIndex);
  const float sign = float(GetFacingSign());
  // The offset is in thousandths and its x follows the facing: 5000 gives (-5, 5) for sign 1 and
  // (5, 5) for sign -1.
  const VX_Vector2 offset{-sign * float(camouflageOffset) / 1000.0f, float(camouflageOffset) / 1000.0f};
  // The division comes first and drops the remainder, so a rotation of 12345 gives 123, or -123
  // for the opposite facing.
  const int32_t angle = GetWorldRotation() / 100 * GetFacingSign();
  // The quad's add colour and layer are not passed on, so flashes added there do not show and the
  // layer is fixed.
  VX_DrawDistortionSprite(q.listId, q.textureIndex, q.paletteListId, q.paletteIndex, &screenTexture, q.depth, q.color,
                          q.blendMode, q.flags, kLayerCamouflage, q.corners, q.uvs, &offset, angle);
}

void OBJ_CBase::DrawExtraTextures(const VX_SpriteQuadParam& q, const VX_CollisionRect& dst, uint32_t kind,
                                  const VX_Matrix& toScreen) {
  const BATTLE_CSpriteSet& set = BATTLE_CObjectManager::GetInstance()->SpriteSetOf(player);
  VX_TextureListTable* lists = VX_TextureListTable::Get();
  uint32_t extraLists[kExtraTextureCount] = {};
  VX_SpriteLayerParam layers[kExtraTextureCount];
  uint32_t count = 0;
  // The first empty name ends the list, so entries after a gap are not used.
  for (int k = 0; k < kExtraTextureCount && extraTextures[k].name.c_str()[0] != 0; ++k) {
    const ExtraTexture& e = extraTextures[k];
    char name[40];
    const size_t length = std::strlen(e.name.c_str());
    std::memcpy(name, e.name.c_str(), length);
    // Five bytes include the terminator, so the buffer holds names of up to 35 characters.
    std::memcpy(name + length, ".hip", 5);
    uint32_t number = 0;
    extraLists[count] = set.GetTextureHandle(name, &number);
    VX_CTextureList* list = lists->Get(extraLists[count]);
    VX_CTexture* texture = list ? list->GetTexture(number) : nullptr;
    // The count does not advance, so the next entry reuses this slot and the layers stay packed
    // without gaps.
    if (!texture) continue;
    const float tw = float(texture->GetWidth()), th = float(texture->GetHeight());
    // Integer division comes first, so offsets snap to whole pixels: 1500 becomes 1.
    const float ox = float(e.x / 1000), oy = float(e.y / 1000);
    const float uL = (dst.x - ox) / tw, vT = -(dst.y - oy) / th;
    // A larger scale covers less of the texture and so enlarges it: a part 32 wide on a 64-wide
    // texture spans 0.5 at scale 1000 and 0.25 at 2000.
    const float uR = uL + dst.width / tw * 1000.0f / float(e.scaleX);
    const float vB = -((dst.y - oy) / th + dst.height / th * 1000.0f / float(e.scaleY));
    VX_SpriteLayerParam& l = layers[count];
    // Points into the local array, which is sized for all entries up front so that the addresses
    // hold until the draw call.
    l.listId = &extraLists[count];
    l.textureIndex = number;
    l.color = uint32_t(e.word);
    l.mode = e.flag;
    l.uvs[0] = {uL, vT}, l.uvs[1] = {uR, vT}, l.uvs[2] = {uL, vB}, l.uvs[3] = {uR, vB};
    ++count;
  }
  // The work record is taken in the step; without one (the pool was full) the part keeps
  // its plain overlay draw. Drawing only reads the record.
  if (!(featureFlags & kWorkTextures) || !extraWork) {
    VX_Draw::SpriteLayers(&q, count, layers);
    return;
  }
  // Limited to kind 0 so that auras and trail copies do not record the part again.
  if (kind == 0 && (featureFlags & kRecordTrail)) {
    const float rect[4] = {dst.x, dst.y, dst.width, dst.height};
    VX_Draw::RecordTrail(&q, count ? layers : nullptr, extraWork, rect, toScreen);
    // Works on a copy, because the caller's quad is const and only the palette index differs.
    VX_SpriteQuadParam camouflage = q;
    camouflage.paletteIndex = 0;
    DrawCamouflage(camouflage);
  } else {
    VX_Draw::TrailSprite(&q, VX_TrailWork::Word(extraWork, VX_TrailWork::kStrength), count, layers);
  }
}
