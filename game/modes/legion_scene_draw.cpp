// The legion scene's drawing over the menu backdrop: the title and map-select texts, the
// map with its lines, nodes, plates and trail, the node panel and turn line, the roster
// page, the battle order, the recruit screen and the phase screens (versus, conquest,
// game over, retreat) from the images of the legion pack, the help lines, then the fade.
#include <cmath>
#include <cstdio>

#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "Scene/Consumer/cons_UISprite.h"
#include "engine/asset/texture.h"
#include "engine/core/color.h"
#include "game/framework/fade_task.h"
#include "game/framework/roster.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_scene.h"
#include "game/modes/legion_sprites.h"

namespace {

// Over the menu backdrop (layer 45): the map, the panels over it, the texts, the phase
// screens over those, then the fade.
constexpr uint32_t kMapLayer = 51, kPanelLayer = 52, kTextLayer = 53, kScreenLayer = 54, kFadeLayer = 128;
// Colours of the chosen entry and of the others; the same pair marks the lit item on the title, in
// the map choice and on the recruit screen.
constexpr uint32_t kLit = 0xFFFFFFFF, kDim = 0xFF808080;
constexpr float kDepth = 0.5f;

// Centred text on the text layer. With literal at 0 the callers pass a text key to be looked up,
// with 1 a finished line such as a formatted number.
void Text(const char* text, float x, float y, uint32_t colour, uint32_t literal = 0) {
  DrawAbyssText(text, x, y, colour, literal, KS_SpriteDrawParam::kAlignCentre, kTextLayer);
}

void DrawSprite(const LegionTextures& images, const LegionSprite& s, uint32_t layer) {
  // A sprite with a fill width is a plain coloured rectangle centred on x and y; its image name is
  // not used.
  if (s.fillWidth > 0.0f) {
    DrawUISprite2(s.x - s.fillWidth * 0.5f, s.y - s.fillHeight * 0.5f, s.fillWidth, s.fillHeight, kDepth, s.colour,
                  kBlendNormal, 0, 0, layer, nullptr);
    return;
  }
  const uint32_t handle = images.Find(s.image);
  VX_CTexture* texture = GetTextureFromHandle(handle, 0);
  // An image that is not found is left out without stopping the rest of the list.
  if (!texture) return;
  const float tw = float(texture->GetWidth()), th = float(texture->GetHeight());
  // cutWidth alone decides whether part of the image is used, so a sprite that sets it must set
  // cutHeight as well.
  const float w = s.cutWidth > 0.0f ? s.cutWidth : tw, h = s.cutWidth > 0.0f ? s.cutHeight : th;
  // stretchX is a target width in pixels: 300 over a 200 pixel image gives a factor of 1.5. It
  // affects the width only; the height still follows scale.
  const float sx = s.stretchX > 0.0f ? s.stretchX / w : s.scale;
  // Scaled and turned about the centre; drawn at the image's own size round it.
  KS_TextTransform turn;
  // The sprite is moved to the origin, scaled, turned and moved back. Without the two moves it
  // would scale and swing about the screen's corner instead of its own centre.
  turn.matrix = VX_Matrix::Multiply(
      VX_Matrix::Multiply(VX_Matrix::Translation(-s.x, -s.y, 0.0f), VX_Matrix::Scaling(sx, s.scale, 1.0f)),
      VX_Matrix::Multiply(VX_Matrix::RotationZ(s.angle), VX_Matrix::Translation(s.x, s.y, 0.0f)));
  const uint32_t blend = s.additive ? kBlendAdditive : kBlendNormal;
  if (s.cutWidth > 0.0f)
    DrawUISpriteTiled(handle, s.x - w * 0.5f, s.y - h * 0.5f, w, h, kDepth, layer, s.colour, blend, s.cutX, s.cutY,
                      &turn);
  else
    DrawUISprite(handle, s.x, s.y, kDepth, s.colour, blend, layer, 1, 1.0f, 1.0f, &turn, 0);
}

void DrawList(const LegionTextures& images, const LegionSpriteList& list, uint32_t layer) {
  // Each item's raise is added to the list's layer, so one list can put some of its sprites above
  // the others.
  for (int i = 0; i < list.count; ++i) DrawSprite(images, list.items[i], layer + list.items[i].raise);
}

// The scene's help line names the keys of the device used last, and stands over the
// scene's own windows (the map menu, the rule pages), whose keys it names too.
void Help(const char* key) {
  UIText_SetIfOwner(GetHelpLine(), GetResidentGroup_Johchu(), key, *GetUIExclusiveName(), 1, 1);
}

void BlackQuad(float alpha, uint32_t layer) {
  DrawUISprite2(0.0f, 0.0f, 1280.0f, 768.0f, kDepth, VX_ColorFromFloat4(alpha, 0.0f, 0.0f, 0.0f), kBlendNormal, 0, 0,
                layer, nullptr);
}

// One image sliding from off the right edge to the centre over `frames`.
void SlideIn(const LegionTextures& images, const char* image, int32_t frame, int32_t frames, uint32_t layer) {
  // The test comes before the division, so a count of zero frames is not divided by, and late
  // frames stay at the end position.
  const float t = frame >= frames ? 1.0f : float(frame) / float(frames);
  // Fast at first and slow at the end: halfway through, t = 0.5 gives 1 - 0.25 = 0.75, so the
  // image is at 640 + 900 * 0.25 = 865.
  const float ease = 1.0f - (1.0f - t) * (1.0f - t);
  LegionSprite s;
  std::snprintf(s.image, sizeof s.image, "%s", image);
  s.x = 640.0f + 900.0f * (1.0f - ease), s.y = 384.0f;
  DrawSprite(images, s, layer);
}

// "versus.hip" in two halves, each sliding in from its side over 14 frames.
void VersusHalves(const LegionTextures& images, int32_t frame) {
  VX_CTexture* texture = GetTextureFromHandle(images.Find("versus.hip"), 0);
  if (!texture) return;
  const float w = float(texture->GetWidth()), h = float(texture->GetHeight());
  const float t = frame >= 14 ? 1.0f : float(frame) / 14.0f;
  for (int half = 0; half < 2; ++half) {
    LegionSprite s;
    std::snprintf(s.image, sizeof s.image, "versus.hip");
    // The halves come to rest a quarter of the image's width either side of the centre and meet
    // there: 800 wide gives centres at 440 and 840, each half 400 wide.
    const float home = 640.0f + (half ? w * 0.25f : -w * 0.25f);
    s.x = home + (half ? 1.0f : -1.0f) * 700.0f * (1.0f - t), s.y = 384.0f;
    // The right half starts its cut at the middle of the image; both are cut to the full height.
    s.cutX = half ? w * 0.5f : 0.0f, s.cutWidth = w * 0.5f, s.cutHeight = h;
    DrawSprite(images, s, kScreenLayer);
  }
}

void RosterTexts(const GAME_CLegionInfo& legion) {
  char line[16];
  // rosterPage counts from 0, the line shown from 1.
  std::snprintf(line, sizeof line, "%d / 2", legion.rosterPage + 1);
  Text(line, 920.0f, 120.0f, kLit, 1);
}

// The results: pages 1 and 2 each fighter's wins and losses (both kinds together), page 3
// the play time and the totals.
void ResultPage(const GAME_CLegionInfo& legion, int32_t page) {
  char line[64];
  // The page is the scene's sub, so this covers the opening at 0 and the fade-out at 4, which show
  // only the heading.
  if (page < 1 || page > 3) {
    Text("RESULT", 640.0f, 384.0f, kLit, 1);
    return;
  }
  if (page == 3) {
    int32_t wins = 0, losses = 0;
    for (int f = 0; f < kRosterSize; ++f) {
      wins += legion.stats[kLegionWins][f] + legion.stats[kLegionWinsUnlimited][f];
      losses += legion.stats[kLegionLosses][f] + legion.stats[kLegionLossesUnlimited][f];
    }
    // Play time is in frames at 60 a second, so an hour is 60 * 60 * 60 = 216000. For example
    // 225930 frames print as 1:02:45.
    std::snprintf(line, sizeof line, "TIME %d:%02d:%02d", legion.playTime / 216000, legion.playTime / 3600 % 60,
                  legion.playTime / 60 % 60);
    Text(line, 640.0f, 330.0f, kLit, 1);
    std::snprintf(line, sizeof line, "WINS %d  LOSSES %d", wins, losses);
    Text(line, 640.0f, 400.0f, kLit, 1);
    return;
  }
  // Page 1 takes fighters 0 to 9 and page 2 the rest. Rows start again at the top of each page, so
  // fighter 12 stands at 150 + 2 * 48 = 246.
  const int first = page == 1 ? 0 : 10, last = page == 1 ? 10 : kRosterSize;
  for (int f = first; f < last; ++f) {
    std::snprintf(line, sizeof line, "%s  %2d WIN  %2d LOSE", kRosterCodes[f],
                  legion.stats[kLegionWins][f] + legion.stats[kLegionWinsUnlimited][f],
                  legion.stats[kLegionLosses][f] + legion.stats[kLegionLossesUnlimited][f]);
    Text(line, 640.0f, 150.0f + float(f - first) * 48.0f, kLit, 1);
  }
}

}  // namespace

// Draws what Step has just left behind and changes none of the campaign's state. The phase and sub
// choose the lists and texts; the one sprite list is filled and drawn again for each group.
void SCENE_CLegion::Draw() const {
  const GAME_CLegionInfo& legion = *GAME_CLegionInfo::GetInstance();
  const LegionTables* tables = GetLegionTables();
  // The page and the map index are checked before they reach the tables; out of range they give a
  // null pointer, which is handed on to the list builders.
  const LegionPlayerInfo* page =
      legion.rosterPage >= 0 && legion.rosterPage < kLegionRosterPages ? tables->playerInfo[legion.rosterPage] : nullptr;
  const int32_t* timer = legion.map >= 0 && legion.map < kLegionMaps ? tables->timer[legion.map] : nullptr;
  LegionSpriteList& list = *sprites_;
  char line[64];
  const auto map = [&] {
    list.count = 0;
    ListLegionMap(legion, lines, travel, trail, clock_, &list);
    DrawList(images_, list, kMapLayer);
  };
  switch (legion.phase) {
    case kLegionTitle:
      // The maps stay on screen while the overwrite question of sub 6 is open, with the chosen one
      // still lit.
      if (sub == 2 || sub == 6) {
        for (int m = 0; m < kLegionMaps; ++m) {
          std::snprintf(line, sizeof line, "MAP %d", m + 1);
          Text(line, 340.0f + float(m) * 300.0f, 384.0f, m == cursor.index ? kLit : kDim, 1);
        }
      } else {
        static constexpr const char* kItems[4] = {"LEGION_NewGame", "LEGION_Continue", "LEGION_GameRule",
                                                  "LEGION_Exit"};
        // The rows follow the order of the title's item values, so i can be compared with the
        // cursor directly.
        for (int i = 0; i < 4; ++i) Text(kItems[i], 640.0f, 300.0f + float(i) * 60.0f, i == cursor.index ? kLit : kDim);
      }
      break;
    case kLegionMapIntro:
    case kLegionMap:
    case kLegionSaving:
      map();
      // Emptied before each group, as the sprites of the last one are already drawn and would
      // otherwise appear again on the next layer.
      list.count = 0;
      ListLegionPanel(legion, timer, &list);
      DrawList(images_, list, kPanelLayer);
      if (legion.phase == kLegionMap && sub == 1) {
        list.count = 0;
        // The roster on the map is for viewing only, so it gets -1 in place of a cursor slot.
        ListLegionRoster(legion, page, false, -1, &list);
        DrawList(images_, list, kScreenLayer);
        RosterTexts(legion);
      }
      // The intro and saving phases share the map and panel but give no key help.
      if (legion.phase != kLegionMap) break;
      if (sub == 0 || sub == 7) {
        Help("LEGION_Map_Key_Info");
        const LegionEnemyNode* n = legion.CurrentNode();
        // Tips exist for bonus kinds 1 to 6; a node without a bonus, or with another kind, shows
        // none.
        if (n && n->bonus >= 1 && n->bonus <= 6) {
          std::snprintf(line, sizeof line, "LEGION_BonusTips%d", n->bonus);
          UIText_SetIfOwner(GetControlTipsLine(), nullptr, line, VX_String32{}, 0, 0);
        }
      } else if (sub == 1) {
        Help("LEGION_Map_Player_Key_Info");
      } else if (sub >= 2 && sub <= 5) {
        Help("LEGION_Map_Option_Key_Info");
      } else if (sub == 6) {
        Help("LEGION_GameRule_Key_Info");
      }
      break;
    case kLegionBattleOrder:
    case kLegionVersus:
    case kLegionRetreat:
      list.count = 0;
      ListLegionOrder(legion, &list);
      DrawList(images_, list, kMapLayer);
      // The roster lies over the order only while a fighter is being picked, and the slot under
      // the cursor is marked.
      if (legion.phase == kLegionBattleOrder && sub == 2) {
        list.count = 0;
        ListLegionRoster(legion, page, true, rosterCursor, &list);
        DrawList(images_, list, kPanelLayer);
        RosterTexts(legion);
        Help("LEGION_Map_Player_Key_Info2");
      } else if (legion.phase == kLegionBattleOrder && sub == 1) {
        Help("LEGION_Vs_Select_Slot");
      }
      if (legion.phase == kLegionVersus) VersusHalves(images_, frames);
      if (legion.phase == kLegionRetreat) SlideIn(images_, "retreat.hip", frames, 20, kScreenLayer);
      break;
    case kLegionMapConquered:
    case kLegionMapConqueredShow:
      map();
      BlackQuad(0.7f, kScreenLayer);
      if (legion.phase == kLegionMapConqueredShow) SlideIn(images_, "conquest.hip", frames, 30, kScreenLayer);
      break;
    case kLegionResults:
      // sub serves as the page number, so stepping it in Results turns the page.
      ResultPage(legion, sub);
      break;
    case kLegionGameOver:
      BlackQuad(0.8f, kScreenLayer);
      // Frame and length are equal, so the image stands at the centre from the start instead of
      // sliding in.
      SlideIn(images_, "gameover.hip", 30, 30, kScreenLayer);
      break;
    case kLegionNodeConquered:
      // The release pages replace the recruit screen altogether, also while the question about
      // releasing is open.
      if (sub == 5 || sub == 6) {
        list.count = 0;
        ListLegionRoster(legion, page, false, rosterCursor, &list);
        DrawList(images_, list, kPanelLayer);
        RosterTexts(legion);
        Help("LEGION_Delete_Key_Info");
        break;
      }
      list.count = 0;
      // No member is marked until the cursor has been set up for them at sub 2; subs 7 and 8 mark
      // the decline entry instead.
      ListLegionRecruit(legion, sub >= 2 ? cursor.index : -1, sub == 7 || sub == 8, &list);
      DrawList(images_, list, kMapLayer);
      Text("LEGION_Get_Cancel2", 150.0f, 500.0f, sub == 7 || sub == 8 ? kLit : kDim);
      if (sub == 2) Help("LEGION_Get_Key_Info");
      break;
    default:
      break;
  }
  // Drawn last and on the highest layer used here, so it covers texts and panels too. The 0 to 30
  // count becomes the opacity: 15 gives half black.
  if (fade > 0) GAME_DrawFadeRect(kFadeLayer, VX_ColorFromFloat4(float(fade) / 30.0f, 0.0f, 0.0f, 0.0f));
}
