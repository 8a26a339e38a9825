// The portrait-side elements of the character select: the highlight over the chosen
// portrait, the large portrait's select flash, the portrait strips, the side panels that
// make room for a single human player, the info panels and the centre effect.
#include <algorithm>
#include <cmath>

#include "engine/render/draw_commands.h"
#include "engine/render/renderer.h"
#include "game/framework/class_generator_steam.h"
#include "game/ui/char_select_kind_parts.h"
#include "game/ui/char_select_kind_util.h"
#include "game/ui/etc_manager.h"

namespace charsel {
namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;


// A square of the highlight image, x and y being its top-left corner. The size is also the width
// and height drawn on screen, so a 256 cell covers more of the screen than a 160 one.
struct Cell {
  int16_t x, y, size;
};
// The highlight image's cell of each fighter.
constexpr Cell kHighlightCells[C::kFighters] = {
    {640, 0, 160},   {800, 0, 160},   {480, 0, 160},   {0, 160, 160},   {320, 0, 160},
    {0, 0, 160},     {160, 0, 160},   {320, 160, 160}, {480, 160, 160}, {160, 160, 160},
    {800, 160, 160}, {640, 160, 160}, {160, 320, 160}, {0, 320, 160},   {0, 512, 256},
    {256, 512, 256}, {768, 512, 256}, {512, 512, 256}, {768, 768, 256}};

constexpr float kScreenWidth = 1280.0f, kScreenHeight = 768.0f;

}  // namespace

// userInt[0] the variant: 0 per slot, 1 once for a matched pair, 2 whenever assigned.
void UpdateHighlight(O& o, const C& c) {
  // Masking the side keeps every per-slot index at 0 or 1.
  const uint32_t s = o.side & 1, variant = o.userInt[0];
  const bool matched = c.assigned[0] && c.assigned[1] && !c.hoveredButton[0] && !c.hoveredButton[1] &&
                       c.fighter[0] == c.fighter[1];
  // Variant 0 gives way as soon as the slots match, and variant 1 then draws for side 0 alone, so
  // two slots resting on fighter 4 get one shared quad instead of two stacked ones.
  bool drawn = variant == 0 ? c.assigned[s] && !matched && !c.hoveredButton[s]
               : variant == 1 ? matched && s == 0
               : variant == 2 && c.assigned[s];
  const int32_t f = c.fighter[s];
  // The range test must stay ahead of portraitPresent[f], because the fighter can lie outside the
  // roster; the cell and position lookups below rely on it too.
  drawn = drawn && f >= 0 && f < C::kFighters && c.portraitPresent[f];
  o.quadCount = 0;
  Show(o, drawn);
  if (!drawn) return;
  o.flags |= O::kQuadsOnly;
  const Cell& cell = kHighlightCells[f];
  const C::Point at = c.portraitPositions[f];
  // Half the cell centres the quad on the portrait: fighter 0 is shifted by 80, fighter 14 with
  // its 256 cell by 128.
  const int32_t half = cell.size / 2;
  KS_ColorQuad& q = AddImageQuad(o, 0, at.x - float(half), at.y - float(half), cell.size,
                                 cell.size, cell.x, cell.y);
  // Variant 2 can be visible over the same portrait as one of the other two, so it gets a priority
  // of its own.
  q.priority = variant == 2 ? 10.0f : 0.0f;
}

// userByte[0] set once the flash of this confirmation has started, userInt[1] its frame.
void UpdateSelectFlash(O& o, const C& c, bool current) {
  // Cleared before the early returns, so no quad of the previous frame outlives the flash.
  o.quadCount = 0;
  if (c.slotState[o.side & 1] != C::kSlotConfirmed) {
    // Leaving the confirmed state re-arms the flash for the next confirmation.
    o.userByte[0] = 0;
    return;
  }
  if (!o.userByte[0]) {
    // Being current matters only for the start; a flash already running plays to its end without
    // it.
    if (!current) return;
    o.userByte[0] = 1;
    o.userInt[1] = 0;
    if (O* effect = o.CreateChildByName("SelectEffectMain")) effect->side = o.side;
    o.StopEffect();
    o.StartEffect("efbg_chslef_select");
  }
  const uint32_t t = o.userInt[1];
  // The counter stops at 60 while userByte[0] stays set, which keeps the flash from repeating as
  // long as the slot remains confirmed.
  if (t >= 60) return;
  ++o.userInt[1];
  // Rises over five frames and fades over the next 55: 0 at t = 0, 0.8 at t = 4, 1 at t = 5 and
  // about 0.02 at t = 59.
  const float alpha = t < 5 ? float(t) / 5.0f : 1.0f - float(t - 5) / 55.0f;
  const float size = 800.0f * (t < 5 ? 1.006f : 1.0303636f);
  KS_ColorQuad& q = AddImageQuad(o, 0, -size / 2, -size / 2, size, size, 0, 0, 800, 800);
  // The alpha goes into the top byte over white, so 0.8 becomes 204 and the colour 0xCCFFFFFF.
  q.colour = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFF;
  q.priority = -10.0f;
  q.blend = 2;  // additive
}

// userInt[0] the display entry, userInt[1] the entry last seen current (+1, 0 before the
// first frame), userInt[2] the frames since this strip became current.
void UpdateStrip(O& o, const C& c) {
  const uint32_t s = o.side & 1, entry = o.userInt[0] & 1;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    // This start value lasts only for a strip that is not current on its first frame; a current
    // one is moved to 896 just below.
    o.offset.y = 640.0f;
  }
  const bool current = c.shownIndex[s] == entry;
  // Storing the index plus one makes the first frame count as a change even when the index is 0.
  if (o.userInt[1] != c.shownIndex[s] + 1) {
    o.userInt[1] = c.shownIndex[s] + 1;
    o.userInt[2] = 0;
    if (current) {
      o.offset.y = 896.0f;
      o.alpha = 0.0f;
    }
  }
  o.quadCount = 0;
  const int32_t fighter = c.shownFighter[s][entry];
  if (fighter == C::kHidden) return;
  // Only the current strip takes a new texture, so the outgoing one keeps its old picture while it
  // slides away.
  if (current && fighter >= 0) o.images.textureNo[0] = uint32_t(fighter);
  if (!current) {
    o.alphaVelocity = -0.1f;
    o.offset.y = Towards(o.offset.y, -896.0f, 89.6f);
    return;
  }
  const uint32_t t = o.userInt[2];
  // The entrance is over: the resting values are set outright, as the last step at t = 59 still
  // leaves an offset of 0.4 and an alpha velocity.
  if (t >= 60) {
    o.offset.y = 0.0f;
    o.alpha = 1.0f;
    o.alphaVelocity = 0.0f;
    return;
  }
  ++o.userInt[2];
  const float tf = float(t);
  // Both branches meet at t = 10. The fast part runs from 896 down to 107.6 at t = 9, and the slow
  // part takes over at 20 and creeps towards 0.
  if (t < 10) {
    o.alphaVelocity = tf * 0.075f;
    o.offset.y = 896.0f - 87.6f * tf;
  } else {
    o.alphaVelocity = 0.75f + (tf - 10.0f) * 0.005f;
    o.offset.y = 20.0f - 0.4f * (tf - 10.0f);
  }
  // The ghost is an enlarged second copy that shrinks from 1.1 towards 1. Its alpha climbs to 0.5
  // at t = 10 and falls to 0.01 at t = 59, while its sideways shift of 10, mirrored for side 1,
  // closes over the same last fifty frames.
  const float scale = 1.1f - tf / 600.0f;
  const float shift = (t < 10 ? 10.0f : 10.0f * (60.0f - tf) / 50.0f) * (s ? -1.0f : 1.0f);
  const float alpha = t < 10 ? tf * 0.05f : 0.5f - (tf - 10.0f) / 100.0f;
  const float w = 512.0f * scale, h = 1024.0f * scale;
  KS_ColorQuad& ghost = AddImageQuad(o, 0, shift - w / 2, -h / 2, w, h, 0, 0, 512, 1024);
  ghost.colour = uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFF;
  ghost.priority = -100.0f;
}

// userFloat[0] and [1] the left and right panel widths; userInt[0] and [1] the handles of
// the two "Select_26" objects.
void UpdateSidePanels(O& o, const C& c) {
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.StartEffect("efbg_charaseEX_bg");
    for (uint32_t i = 0; i < 2; ++i)
      if (O* edge = o.CreateChildByName("Select_26")) o.userInt[i] = edge->handle;
  }
  const bool cpu0 = IsCpuSlot(c, 0), cpu1 = IsCpuSlot(c, 1);
  // Equal slots share the room at 200 each. With only slot 0 a CPU, the left panel goes to 0 and
  // the right one to 350.
  const float left = cpu0 == cpu1 ? 200.0f : cpu0 ? 0.0f : 350.0f;
  const float right = cpu0 == cpu1 ? 200.0f : cpu0 ? 350.0f : 0.0f;
  o.userFloat[0] = Towards(o.userFloat[0], left, 10.0f);
  o.userFloat[1] = Towards(o.userFloat[1], right, 10.0f);
  // The strips are separate objects, so they are moved here to stay centred in their panels: a
  // left width of 350 puts side 0 at 175, a right width of 350 puts side 1 at 1105.
  for (O* r = UiManager()->First(GAME_CETCManager::kSceneLayer); r; r = GAME_CETCManager::Next(r))
    if (r->kind == kPortraitStrip && !r->deleted)
      r->position.x = (r->side & 1) ? kScreenWidth - o.userFloat[1] / 2 : o.userFloat[0] / 2;
}

// Uses the widths and handles that UpdateSidePanels keeps in the object. Without a render target
// the edge objects are still placed and only the panel quads are skipped.
void DrawSidePanels(O& o) {
  GAME_CClassGenerator* generator = GAME_GetClassGenerator();
  VX_CRenderer* renderer = generator ? generator->GetRenderer() : nullptr;
  const uint32_t* target = renderer ? renderer->GetPostEffectTarget(1) : nullptr;
  for (uint32_t side = 0; side < 2; ++side) {
    const float width = o.userFloat[side];
    O* edge = o.userInt[side] ? UiManager()->FindObjectByHandle(o.userInt[side], o.layer) : nullptr;
    // Has to come before the width test below, or the edge of a closed panel would stay visible
    // where it last stood.
    if (edge) Show(*edge, width > 0.0f);
    if (width <= 0.0f) continue;
    const float x0 = side ? kScreenWidth - width : 0.0f, x1 = side ? kScreenWidth : width;
    // The edge sits on the panel's inner border: x1 on the left, x0 on the right, for example 930
    // for a right panel 350 wide.
    if (edge) edge->position.x = side ? x0 : x1;
    if (!target) continue;
    VX_PolygonVertex corners[4];
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {0, 0, kScreenHeight, kScreenHeight};
    // Texture coordinates are the screen position divided by the screen size, so the panel shows
    // the part of the target that lies at its own place, not a squeezed copy.
    for (int k = 0; k < 4; ++k) corners[k] = {xs[k], ys[k], xs[k] / kScreenWidth, ys[k] / kScreenHeight};
    VX_PolygonDrawParam d;
    d.listId = target;
    d.blendMode = 1;
    d.flags = kSpriteNoDepth;
    d.vertexCount = 4;
    d.vertices = corners;
    d.layer = o.renderLayer;
    VX_Draw::Polygon(&d);
  }
}

// userFloat[0] the slid value (starts at 200 with alpha 0).
void UpdateInfoPanel(O& o, const C& c) {
  const uint32_t s = o.side & 1;
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.userFloat[0] = 200.0f;
    o.alpha = 0.0f;
  }
  const bool one = OneCpuSlot(c), cpuSide = IsCpuSlot(c, s);
  float goal = 200.0f;
  bool visible = false;
  // The kInfoPanel kind rests at 100 normally, comes fully in at 0 on the human side and leaves to
  // 200 on the CPU side. The other kind appears only on the human side when one slot is a CPU.
  if (o.kind == kInfoPanel) {
    goal = !one ? 100.0f : cpuSide ? 200.0f : 0.0f;
    visible = !one || !cpuSide;
  } else if (one && !cpuSide) {
    goal = 0.0f;
    visible = true;
  }
  o.userFloat[0] = Towards(o.userFloat[0], goal, 10.0f);
  o.alphaVelocity = visible ? 0.1f : -0.1f;
  // The two kinds slide in from opposite directions on one side: at 200, side 0 has an offset of
  // -200 for kInfoPanel and +200 for the other kind.
  const bool leftward = (s == 0) == (o.kind == kInfoPanel);
  o.offset.x = leftward ? -o.userFloat[0] : o.userFloat[0];
  Show(o, o.kind != kInfoPanel || (c.fighter[s] != C::kHidden && c.ShownFighter(s) != C::kHidden));
}

void UpdateCentreEffect(O& o, const C& c) {
  if (!o.userState[0]) {
    o.userState[0] = 1;
    o.StartEffect("efbg_charaseEX");
  }
  // The effect moves away from the widened panel: with slot 1 the CPU, the left panel grows to 350
  // and the goal is +150, ten steps of 15 from the middle.
  const float goal = !OneCpuSlot(c) ? 0.0f : IsCpuSlot(c, 1) ? 150.0f : -150.0f;
  o.offset.x = Towards(o.offset.x, goal, 15.0f);
}

}  // namespace charsel
