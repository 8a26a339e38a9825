// The legion scene's drawing: the title menu, the map with its nodes and the current
// node's panel, the roster page, the battle order and the phase screens, all in frame
// windows and texts over the menu backdrop, then the fade.
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_SpriteDrawParam.h"
#include "engine/core/color.h"
#include "game/framework/fade_task.h"
#include "game/modes/abyss_param_window.h"
#include "game/modes/legion_info.h"
#include "game/modes/legion_scene.h"

namespace {

// Over the menu backdrop (layer 45), under the help lines, message windows and the fade.
constexpr uint32_t kWindowLayer = 51, kTextLayer = 53, kFadeLayer = 128;
constexpr uint32_t kLit = 0xFFFFFFFF, kDim = 0xFF808080;

void Text(const char* text, float x, float y, uint32_t colour, uint32_t literal = 0) {
  DrawAbyssText(text, x, y, colour, literal, KS_SpriteDrawParam::kAlignCentre, kTextLayer);
}

// The card back: it stays inside its rectangle (the general window's border reaches about
// 80 pixels past it, over the neighbouring nodes).
void Box(float x, float y, float w, float h, uint32_t colour) {
  DrawFrameWindow(kFrameWindowCardBack, x, y, w, h, 0.5f, int32_t(kWindowLayer), colour, -1, 0, 0);
}

void DrawRoster(const GAME_CLegionInfo& legion, int32_t cursor, bool order) {
  for (int s = 0; s < kLegionPageSlots; ++s) {
    const int slot = legion.rosterPage * kLegionPageSlots + s;
    const LegionRosterEntry& e = legion.roster[slot];
    const float x = 200.0f + float(s / 5) * 300.0f, y = 160.0f + float(s % 5) * 100.0f;
    const bool blocked = order && !legion.CanJoinOrder(slot);
    Box(x, y, 280.0f, 90.0f, s == cursor ? kLit : blocked ? 0xFF404040 : kDim);
    char line[48];
    if (e.fighter) {
      const int32_t shown = e.health == -1 || e.maxHealth <= 0 ? 100 : int32_t(int64_t(e.health) * 100 / e.maxHealth);
      std::snprintf(line, sizeof line, "F%02d %s %3d%%", e.fighter - 1,
                    e.kind == 2 ? "UNL" : e.kind == 1 ? "EX" : "", shown);
    } else {
      std::snprintf(line, sizeof line, "-");
    }
    Text(line, x + 140.0f, y + 45.0f, kLit, 1);
  }
}

}  // namespace

void SCENE_CLegion::Draw() const {
  const GAME_CLegionInfo& legion = *GAME_CLegionInfo::GetInstance();
  const LegionEnemyNode* nodes = legion.Map();
  char line[64];
  switch (legion.phase) {
    case kLegionTitle:
      if (sub == 2 || sub == 6) {
        for (int m = 0; m < kLegionMaps; ++m) {
          std::snprintf(line, sizeof line, "MAP %d", m + 1);
          Text(line, 340.0f + float(m) * 300.0f, 384.0f, m == cursor.index ? kLit : kDim, 1);
        }
      } else {
        static constexpr const char* kItems[4] = {"LEGION_NewGame", "LEGION_Continue", "LEGION_GameRule",
                                                  "LEGION_Exit"};
        for (int i = 0; i < 4; ++i) Text(kItems[i], 640.0f, 300.0f + float(i) * 60.0f, i == cursor.index ? kLit : kDim);
      }
      break;
    case kLegionMapIntro:
    case kLegionMap:
      if (!nodes) break;
      for (int i = 0; i < kLegionNodes; ++i) {
        if (!nodes[i].present) continue;
        const float x = float(nodes[i].x) + 640.0f - travel.cameraX, y = float(nodes[i].y) + 384.0f - travel.cameraY;
        const uint32_t colour = legion.conquered[i] ? 0xFF6080FF : legion.IsNodeOpen(i) ? kLit : 0xFFFF6060;
        Box(x - 40.0f, y - 30.0f, 80.0f, 60.0f, i == legion.node ? kLit : colour);
        std::snprintf(line, sizeof line, "%d L%d", nodes[i].MemberCount(), legion.levels[i]);
        Text(line, x, y, colour, 1);
      }
      std::snprintf(line, sizeof line, "TURN %d  NODE %d", legion.turn, legion.node);
      Text(line, 1000.0f, 80.0f, kLit, 1);
      if (sub == 1) DrawRoster(legion, -1, false);
      break;
    case kLegionBattleOrder:
      for (int o = 0; o < kLegionOrder; ++o) {
        const int32_t slot = legion.order[o];
        std::snprintf(line, sizeof line, "%d: %s", o + 1, slot >= 0 ? "F" : "-");
        if (slot >= 0) std::snprintf(line, sizeof line, "%d: F%02d", o + 1, legion.roster[slot].fighter - 1);
        Text(line, 120.0f, 150.0f + float(o) * 120.0f, o < legion.GetOrderLimit() ? kLit : kDim, 1);
      }
      if (const LegionEnemyNode* n = legion.CurrentNode())
        for (int m = 0; m < kLegionMembers; ++m) {
          std::snprintf(line, sizeof line, "F%02d", n->members[m].fighter - 1);
          Text(n->members[m].fighter ? line : "-", 1160.0f, 150.0f + float(m) * 120.0f, kLit, 1);
        }
      if (sub == 2) DrawRoster(legion, rosterCursor, true);
      break;
    case kLegionVersus:
      Text("VS", 640.0f, 384.0f, kLit, 1);
      break;
    case kLegionMapConqueredShow:
      Text("CONQUEST", 640.0f, 384.0f, kLit, 1);
      break;
    case kLegionResults:
      std::snprintf(line, sizeof line, "%d:%02d:%02d", legion.playTime / 216000, legion.playTime / 3600 % 60,
                    legion.playTime / 60 % 60);
      Text(sub == 3 ? line : "RESULT", 640.0f, 384.0f, kLit, 1);
      break;
    case kLegionGameOver:
      Text("GAME OVER", 640.0f, 384.0f, kLit, 1);
      break;
    case kLegionNodeConquered:
      if (sub == 5 || sub == 6) {
        DrawRoster(legion, rosterCursor, false);
      } else if (const LegionEnemyNode* n = legion.CurrentNode()) {
        for (int m = 0; m < kLegionMembers; ++m) {
          std::snprintf(line, sizeof line, "F%02d", n->members[m].fighter - 1);
          Text(n->members[m].fighter ? line : "-", 300.0f + float(m) * 170.0f, 384.0f,
               sub >= 2 && sub < 7 && m == cursor.index ? kLit : kDim, 1);
        }
        Text("LEGION_Get_Cancel2", 150.0f, 500.0f, sub == 7 || sub == 8 ? kLit : kDim);
      }
      break;
    case kLegionRetreat:
      Text("RETREAT", 640.0f, 384.0f, kLit, 1);
      break;
    default:
      break;
  }
  if (fade > 0) GAME_DrawFadeRect(kFadeLayer, VX_ColorFromFloat4(float(fade) / 30.0f, 0.0f, 0.0f, 0.0f));
}
