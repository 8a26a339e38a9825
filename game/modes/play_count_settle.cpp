/*
 * Runs a modal menu panel from one static request record, whose active, closing and frameCounter
 * fields are its whole state. Opening zeroes the counter and pushes an exclusive focus name; each
 * update reads the decide key under that name, draws, then counts the frame. The counter restarts
 * when closing begins, because it also drives the slide. Amounts are read from the save on each
 * draw, and both ways of ending go through FinishSettlement, which clears active so that a later
 * call finds nothing to settle.
 */
#include "game/modes/play_count_settle.h"

#include <algorithm>
#include <cstdio>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MenuTextRecord.h"
#include "Scene/Consumer/cons_UIFocusStack.h"
#include "game/framework/fade_task.h"
#include "game/framework/key_queries.h"
#include "game/framework/menu_key_context.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"

namespace {

constexpr uint32_t kSettleLayer = 130;
constexpr float kSettleDepth = 0.5f;
constexpr uint32_t kDecideKey = 3;
constexpr const char* kSettleFocusName = "GalleryShopLiquidate";
constexpr const char* kSettleControlTip = "GShop_LiquidateControl";

VX_String32 SettleFocus() { return VX_String32::Of(kSettleFocusName); }

// Piecewise-linear through (0, a), (2, b), (5, c) for k in 0 to 5.
float SettleCurve(int32_t k, float a, float b, float c) {
  // The two pieces meet at b when k is 2. With 0, 0.3 and 1, k = 1 gives 0.15 and k = 4 gives 0.3
  // + 0.7 * 2 / 3, about 0.77.
  if (k <= 2) return a + (b - a) * float(k) / 2.0f;
  return b + (c - b) * float(std::min(k, 5) - 2) / 3.0f;
}

void SettleText(const char* text, float x, float y, uint32_t align, uint32_t literal) {
  KS_SpriteDrawParam p;
  p.x = x;
  p.y = y;
  p.z = kSettleDepth;
  p.text = text;
  p.literal = literal;
  p.align = align;
  p.centreVertically = 1;
  p.renderLayer = kSettleLayer;
  DrawLocalizeText(&p);
}

void SettleNumber(const char* format, uint32_t value, float x, float y) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  SettleText(text, x, y, KS_SpriteDrawParam::kAlignRight, 1);
}

void SettleAmounts(uint32_t money, uint32_t points, float y) {
  SettleNumber("%u", money, 940.0f, y);
  SettleText("GShop_GetActPD", 980.0f, y, KS_SpriteDrawParam::kAlignRight, 0);
  SettleNumber("%u", points, 1160.0f, y);
  SettleText("GShop_GetActRP", 1200.0f, y, KS_SpriteDrawParam::kAlignRight, 0);
}

void DrawSettlePanel(const PlayCountSettleRequest& panel) {
  const float y = PlayCountSettlePanelTop(panel.frameCounter, panel.closing);
  DrawFrameWindow(kFrameWindowLarge, 108.0f, y - 30.0f, 1064.0f, 486.0f, kSettleDepth, int32_t(kSettleLayer), 0xFFFFFFFF,
                  -1, 0, 0);
  const CSaveDataManager* save = CSaveDataManager::GetInstance();
  uint32_t totalMoney = 0, totalPoints = 0;
  float rowY = y;
  for (uint32_t kind = 0; kind < kSavePlayKinds; ++kind) {
    uint32_t count = 0, money = 0, points = 0;
    save->GetPlayReward(kind, &count, &money, &points);
    // A kind that earned nothing takes no row, even if its count is above 0, so the listed rows
    // stay packed.
    if (money == 0 && points == 0) continue;
    char label[24];
    std::snprintf(label, sizeof label, "GShop_GetAct%02u", kind);
    SettleText(label, 128.0f, rowY, KS_SpriteDrawParam::kAlignLeft, 0);
    SettleNumber("x%u", count, 760.0f, rowY);
    SettleAmounts(money, points, rowY);
    totalMoney += money;
    totalPoints += points;
    rowY += 32.0f;
  }
  // The sum row sits at a fixed 416 below the top. Rows are 32 apart, so thirteen fit above it and
  // a fourteenth would land on it.
  GAME_DrawScreenRect(kSettleLayer, 88.0f, y + 416.0f - 1.0f, 1114.0f, 2.0f, 0xFFFFFFFF);
  SettleText("GShop_GetActSum", 760.0f, y + 416.0f, KS_SpriteDrawParam::kAlignRight, 0);
  SettleAmounts(totalMoney, totalPoints, y + 416.0f);
}

// The panel closes for good: the counters become money and points, once.
void FinishSettlement(PlayCountSettleRequest& panel) {
  panel.active = 0;
  CSaveDataManager::GetInstance()->SettlePlayCounts();
  PopUIExclusiveName(SettleFocus());
}

}  // namespace

PlayCountSettleRequest& GetPlayCountSettleRequest() {
  static PlayCountSettleRequest request;
  return request;
}

// The counter is held at 5, where the slide ends. Opening runs from -562 at frame 0 through -72 at
// frame 2 to 138; closing runs from 74 through 284 to 774.
float PlayCountSettlePanelTop(int32_t frameCounter, uint32_t closing) {
  const int32_t k = std::min(frameCounter, 5);
  return closing ? 74.0f + 700.0f * SettleCurve(k, 0.0f, 0.3f, 1.0f) : 138.0f - 700.0f * SettleCurve(k, 1.0f, 0.3f, 0.0f);
}

int StartPlayCountSettlement() {
  PlayCountSettleRequest& panel = GetPlayCountSettleRequest();
  // Leaving early keeps the focus name pushed once per opening, to match the single pop in
  // FinishSettlement.
  if (panel.active) return 1;
  PlayMenuSE_04();
  panel.frameCounter = 0;
  panel.active = 1;
  panel.closing = 0;
  PushUIExclusiveName(SettleFocus());
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, kSettleControlTip, SettleFocus(), 0, 1);
  CMenuTextRecord::Reset(GetHelpLine());
  GAME_SetMenuKeyContext(0);
  return 0;
}

void UpdatePlayCountSettlement() {
  PlayCountSettleRequest& panel = GetPlayCountSettleRequest();
  if (!panel.active) return;
  if (!panel.closing && panel.frameCounter >= PlayCountSettleRequest::kFirstDecideFrame &&
      GAME_IsKeyTrigger(kCurrentSidePlayer, kDecideKey, SettleFocus())) {
    // The key is ignored once closing is set, so a second press cannot restart the slide.
    panel.closing = 1;
    panel.frameCounter = 0;
    PlayMenuSE_00();
  }
  // Closing frames 0 to 10 are drawn; the next call finds the counter at 11, settles and returns
  // without drawing.
  if (panel.closing && panel.frameCounter > PlayCountSettleRequest::kClosingFrames) {
    FinishSettlement(panel);
    GAME_RestoreMenuKeyContext();
    return;
  }
  // The control line lives a few frames a call; the panel keeps it up while it is open.
  UIText_SetIfOwner(GetControlTipsLine(), nullptr, kSettleControlTip, SettleFocus(), 0, 1);
  DrawSettlePanel(panel);
  ++panel.frameCounter;
}

void ProcessPlayCountSettleRequest() {
  PlayCountSettleRequest& panel = GetPlayCountSettleRequest();
  if (panel.active) FinishSettlement(panel);
}
