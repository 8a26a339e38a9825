// The network team battle's elements of the character select: a window per member of the
// local team, the team description, the team order window and the VS window with both
// teams' panels. They read the room's member records and the controller; only the VS
// window writes the controller (it clears the stage window bits once).
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuDraw.h"
#include "engine/render/draw_commands.h"
#include "game/framework/fade_task.h"
#include "engine/asset/texture_list.h"
#include "game/online/char_select_link.h"
#include "game/ui/char_select_kind_parts.h"
#include "game/ui/char_select_kind_util.h"
#include "game/ui/char_select_team_windows.h"
#include "game/ui/etc_manager.h"

namespace charsel {
namespace {

using C = CharSelectController;
using O = GAME_CETCObjParam;

constexpr uint32_t kTeamMessageGreen = 0xFF00FF00u, kTeamTextWhite = 0xFFFFFFFFu;
// The room's team byte values. They are consecutive, which lets DrawTeamVsPanel turn its window
// index t into a team with kTeamA + t.
constexpr uint32_t kTeamA = 2, kTeamB = 3;
constexpr uint32_t kVsPanelLayer = 37;
constexpr uint32_t kCentred = KS_SpriteDrawParam::kAlignCentre;

// Any byte other than kTeamB, including that of a member without a team, gives the team A layout.
bool LocalInTeamB() { return GAME_GetOwnTeamByte() == kTeamB; }

// A handle of 0 means no child was made. The search uses the owner's layer, so a child has to live
// on the same layer to be found.
O* FindChild(uint32_t handle, const O& owner) {
  return handle ? UiManager()->FindObjectByHandle(handle, owner.layer) : nullptr;
}

// An image of the screen's packs by name with its top-left corner at (x, y), at its own size.
void DrawTeamImage(const char* name, float x, float y, float alpha, uint32_t layer) {
  uint32_t list = O::kNoList, texture = 0, paletteNo = 0;
  int32_t palette = -1;
  // An empty or unknown name draws nothing, so callers need not check that an image exists.
  if (!name[0] || !UiManager()->GetTextureInfo(name, &list, &texture, &palette, &paletteNo)) return;
  VX_CTextureList* images = VX_TextureListTable::Get()->Get(list);
  // The quad's size comes from the texture list, so a missing list or a zero dimension ends the
  // draw here.
  if (!images || !images->GetWidth() || !images->GetHeight()) return;
  const float w = float(images->GetWidth()), h = float(images->GetHeight());
  const VX_Vector2 corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  // The corners run top left, top right, bottom left, bottom right, and v goes from 0 at the top
  // to -1 at the bottom; both arrays must keep the same order.
  const VX_Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, -1}, {1, -1}};
  // Only meaningful when palette is not -1. The same test picks the pointer and the flag word in
  // the call below, and the two have to agree.
  const uint32_t paletteList = uint32_t(palette);
  VX_Draw::SpriteEx(&list, texture, palette != -1 ? &paletteList : nullptr, paletteNo, nullptr, 0.0f,
                    WithAlpha(kTeamTextWhite, alpha), 0, 1, palette != -1 ? 0xA0007u : 0xA0000u, layer, corners, uvs, nullptr,
                    nullptr, nullptr, 0, 0, 0, 0);
}

// A VS panel's line: the member's fighter icon, then its short name.
void DrawMemberLine(const GAME_CRoomMemberView& m, float x, float y, uint32_t layer) {
  char id[32], icon[32];
  FighterShortNameId(m.fighter, id);
  FighterIconName(m.fighter, icon);
  // The icon is raised by 20 and the text moved right by 48, so that both read as one line at y.
  DrawTeamImage(icon, x, y - 20.0f, 1.0f, layer);
  DrawCharSelectText(id, false, x + 48.0f, y, kTeamTextWhite, layer);
}

}  // namespace

// With literal set the text is drawn as given, as for member names and numbers; otherwise it is
// passed as the id of a localized text. Null or empty text draws nothing.
void DrawCharSelectText(const char* text, bool literal, float x, float y, uint32_t colour, uint32_t layer,
                        uint32_t align) {
  if (!text || !text[0]) return;
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.text = text;
  p.literal = literal ? 1 : 0;
  p.colour = colour;
  p.renderLayer = layer;
  p.align = align;
  DrawLocalizeText(&p);
}

// userInt[0] the member, [1] the message shown, [3] its frames left, [4] the slide;
// userFloat[0] the text alpha.
void DrawTeamMemberWindow(O& o) {
  GAME_CRoomMemberView m{};
  // Without a member record only the window's own sprite is drawn, and the stored slide, alpha and
  // message stay as they are.
  if (GAME_GetRoomMemberView(int(o.userInt[0]), m)) {
    const bool teamB = LocalInTeamB();
    const bool chosen = m.fighter >= 0;
    // The window's animation state lives in the object's user fields: it is loaded into this
    // frame, advanced by StepTeamWindow and written back. The advance happens in the draw, so each
    // further draw call would also speed the animation up.
    TeamWindowFrame f{int32_t(o.userInt[4]), o.userFloat[0], {int32_t(o.userInt[1]), int32_t(o.userInt[3])}};
    // This frame shows the slide and alpha reached so far; the step moves them on.
    const float slide = float(f.slide), alpha = f.alpha;
    const bool message = StepTeamWindow(f, chosen, m.message, GAME_IsPlatformOverlayAllowed() != 0);
    o.userInt[1] = uint32_t(f.hold.message), o.userInt[3] = uint32_t(f.hold.framesLeft);
    o.userInt[4] = uint32_t(f.slide), o.userFloat[0] = f.alpha;
    // Takes the slide saved before the step, not f.slide, so the layout and the text alpha belong
    // to the same frame.
    const TeamWindowLayout l = LayOutTeamWindow(o.position.x, o.position.y, slide, teamB);
    DrawCharSelectText(m.name, true, l.memberName.x, l.memberName.y, kTeamTextWhite, o.renderLayer);
    if (chosen) {
      char id[32], icon[32];
      FighterShortNameId(m.fighter, id);
      FighterIconName(m.fighter, icon);
      DrawCharSelectText(id, false, l.shortName.x, l.shortName.y, WithAlpha(kTeamTextWhite, alpha), o.renderLayer);
      DrawTeamImage(icon, l.icon.x, l.icon.y, 1.0f, o.renderLayer);
      // A null result means the order has no number image, and the icon then stands alone.
      if (const char* number = TeamOrderNumberImage(m.order))
        DrawTeamImage(number, l.orderNumber.x, l.orderNumber.y, 1.0f, o.renderLayer);
    }
    if (message) {
      char text[32];
      // The number comes from the held message, not from the member's record, so the text follows
      // the hold's frames. Even the longest int fits: 12 letters, 11 characters and the terminator
      // make 24 of 32.
      std::snprintf(text, sizeof text, "PMML_Message%02d", int(f.hold.message));
      DrawTeamImage("ks15miniwaku_tips.hip", l.memberName.x, l.memberName.y - 48.0f, 1.0f, o.renderLayer);
      DrawCharSelectText(text, false, l.memberName.x + 16.0f, l.memberName.y - 36.0f, kTeamMessageGreen, o.renderLayer);
    }
  }
  o.DrawSprite();
}

// Only the x depends on the local team; the text stays 42 above the object.
void DrawTeamDescription(O& o) {
  DrawCharSelectText("BTPM_TeamBattleWindowDesc", false, TeamDescriptionX(o.position.x, LocalInTeamB()),
                     o.position.y - 42.0f, kTeamTextWhite, o.renderLayer);
  o.DrawSprite();
}

// userInt[0] the "TeamOrderWindow" child's handle once made.
void UpdateTeamOrderWindow(O& o, const C& c) {
  // Once the own order is no longer open, both the window and its child are hidden. The handle is
  // kept, so the test below does not make a second child.
  if (GAME_GetOwnOrderByte() != GAME_kOrderOpen) {
    Show(o, false);
    if (O* child = FindChild(o.userInt[0], o)) Show(*child, false);
    return;
  }
  if (c.stagePhase != C::kTeamOrder || o.userInt[0]) return;
  if (O* child = o.CreateChildByName("TeamOrderWindow")) {
    // The position is copied once, at creation; the child does not follow later moves of this
    // object.
    child->position = o.position;
    o.userInt[0] = child->handle;
  }
}

void DrawTeamOrderWindow(O& o) {
  const O* child = FindChild(o.userInt[0], o);
  // The child must exist because its alpha drives the shade and both frames. The hidden flag is
  // tested as well, since everything below is drawn by direct calls and not through the object's
  // sprite.
  if (!child || (o.flags & O::kHiddenHard)) return;
  const C& c = UiManager()->charSelectController;
  const TeamOrderWindowLayout l = LayOutTeamOrderWindow(o.position.x, o.position.y, child->alpha);
  GAME_DrawScreenRect(o.renderLayer, 0.0f, 0.0f, kScreenShadeWidth, kScreenShadeHeight,
                      WithAlpha(0xFF000000u, l.shadeAlpha));
  // Each frame is centred midway between the two lines it encloses, so it follows changes to the
  // layout. The frames go before the texts they surround.
  DrawFrameWindow(kFrameWindowGeneral, l.title.x, (l.title.y + l.choice.y) / 2.0f, 480.0f, 140.0f, 0.0f,
                  int32_t(o.renderLayer), WithAlpha(kTeamTextWhite, child->alpha), -1, 1, 0);
  DrawFrameWindow(kFrameWindowGeneral, l.timeTitle.x, (l.timeTitle.y + l.seconds.y) / 2.0f, 320.0f, 100.0f, 0.0f,
                  int32_t(o.renderLayer), WithAlpha(kTeamTextWhite, child->alpha), -1, 1, 0);
  const uint32_t layer = o.renderLayer;
  DrawCharSelectText("BTPM_TeamBattleOrder", false, l.title.x, l.title.y, kTeamTextWhite, layer, kCentred);
  const uint32_t order = uint32_t(c.teamOrderCursor);
  // Choice 0 is a text id to be localized, while the other choices are drawn literally.
  DrawCharSelectText(TeamOrderChoiceText(order), order != 0, l.choice.x, l.choice.y, kTeamTextWhite, layer, kCentred);
  DrawCharSelectText("BTPM_TeamBattleOrderTime", false, l.timeTitle.x, l.timeTitle.y, kTeamTextWhite, layer, kCentred);
  // Twelve bytes hold any int: up to ten digits, a sign and the terminator.
  char seconds[12];
  std::snprintf(seconds, sizeof seconds, "%d", int(c.seconds));
  DrawCharSelectText(seconds, true, l.seconds.x, l.seconds.y, kTeamTextWhite, layer, kCentred);
}

// userInt[0] the panel child's handle, [1] the team (2 A, 3 B).
void UpdateVsWindow(O& o, C& c) {
  if (c.stagePhase != C::kTeamOrder) {
    // Outside the team order phase the child's switch 0 is turned off and its handle forgotten, so
    // a later team order phase makes a new panel.
    if (O* child = FindChild(o.userInt[0], o)) child->switches[0] = 0;
    o.userInt[0] = 0;
    return;
  }
  O* child = FindChild(o.userInt[0], o);
  if (!child) {
    const bool teamB = o.userInt[1] == kTeamB;
    child = o.CreateChildByName(teamB ? "TeamBattleVSWinB" : "TeamBattleVSWinA");
    if (!child) return;
    // The kind and layer are overwritten after creation, and userInt[1] carries the team that
    // DrawTeamVsPanel reads for its layout.
    child->kind = kTeamVsPanel;
    child->renderLayer = kVsPanelLayer;
    child->userInt[1] = teamB ? kTeamB : kTeamA;
    o.userInt[0] = child->handle;
    // Sits in the creation branch so the stage window bits are cleared once per panel and not on
    // each update. Only roles 1 and 2, the ones that own a slot, do this.
    if (GAME_GetTeamRole() == 1 || GAME_GetTeamRole() == 2) c.flags &= ~C::kStageWindows;
  }
  // Unlike the team order window, this child is moved along with its owner on every update.
  child->position = o.position;
}

void DrawTeamVsPanel(O& o) {
  const TeamVsPanelLayout l = LayOutTeamVsPanel(o.position.x, o.position.y, o.userInt[1] == kTeamB);
  static constexpr const char* kWindows[2] = {"team_battle_window_A01.hip", "team_battle_window_B01.hip"};
  static constexpr const char* kTitles[2] = {"BTPM_TeamNameUseChara_A", "BTPM_TeamNameUseChara_B"};
  for (uint32_t t = 0; t < 2; ++t) {
    const TeamWindowPoint w = l.window[t];
    DrawTeamImage(kWindows[t], w.x, w.y, 1.0f, o.renderLayer);
    DrawCharSelectText(kTitles[t], false, w.x + kVsTitleX, w.y + kVsTitleY, kTeamTextWhite, o.renderLayer);
    float line = w.y + kVsTitleY + kVsLineStep;
    for (int i = 0; i < 6; ++i) {
      GAME_CRoomMemberView m{};
      // The line position advances only for members of this team, so the list has no gaps: members
      // 0, 2 and 5 of team A take its first three lines.
      if (!GAME_GetRoomMemberView(i, m) || m.team != kTeamA + t) continue;
      DrawMemberLine(m, w.x + kVsTitleX, line, o.renderLayer);
      line += kVsLineStep;
    }
  }
}

}  // namespace charsel
