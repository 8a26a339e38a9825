/*
 * Shows the message windows and turns key presses into their results. MsgWindow_RunAll gives each
 * window its own height on the screen, and Run lays out the text, the extra line and the buttons
 * from one measurement before reading the keys. Run only stores the result: the window stays open,
 * no longer drawn, until other code closes it.
 */
#include "Scene/Consumer/cons_MessageWindowRun.h"

#include <algorithm>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "Scene/Consumer/cons_MenuSE.h"
#include "Scene/Consumer/cons_MessageWindow.h"
#include "engine/render/text_queue.h"
#include "game/framework/key_queries.h"

namespace {

constexpr uint32_t kConfirmKey = 1;
constexpr uint32_t kCancelKey = 2;
constexpr uint32_t kWindowLayer = 130;
constexpr float kButtonGap = 200.0f;
constexpr int32_t kMinimumWidth = 480;

void Run(GAME_CMessageWindow* window, float y) {
  if (!window->open || window->result) return;
  const GAME_CMessageBoxParam& request = window->request;
  const uint32_t buttons = request.buttonCount < 3 ? request.buttonCount : 3;
  KS_SpriteDrawParam text;
  text.x = 640.0f;
  text.y = y;
  text.text = request.key[0];
  text.align = KS_SpriteDrawParam::kAlignCentre;
  text.renderLayer = kWindowLayer;
  // Measuring also fills in the line count and line height that the positions below are built
  // from, so it comes first.
  const int32_t width = std::max(MeasureLocalizeText(&text), kMinimumWidth);
  // A notice may name a file under its text: one more line, in the system font.
  const float fileLine = request.text[0] ? text.lineHeight : 0.0f;
  const float height =
      float(text.lineCount) * text.lineHeight + fileLine + (buttons ? text.lineHeight + 12.0f : 0.0f);
  DrawFrameWindow(kFrameWindowGeneral, 640.0f - float(width / 2), y, float(width), height, 0.6f, kWindowLayer,
                  0xFFFFFFFF, -1, 0, 0);
  DrawLocalizeText(&text);
  if (request.text[0]) {
    VX_TextDrawParam param;
    param.layer = kWindowLayer;
    param.flags = kTextAlignCentre;
    KS_DrawSystemText(request.text, 640.0f, y + float(text.lineCount) * text.lineHeight, &param);
  }
  const float buttonY = y + float(text.lineCount) * text.lineHeight + fileLine + 12.0f;
  for (uint32_t b = 0; b < buttons; ++b) {
    VX_String64 key;
    key.Assign(request.buttons[b].key);
    // Spreads the buttons evenly around the centre: two stand at 540 and 740, a single one at 640.
    const float x = 640.0f + kButtonGap * (float(b) - float(buttons - 1) / 2.0f);
    DrawLocalizeTextEx(0, x, buttonY, 0.5f, kWindowLayer, key, 0xFFFFFFFF, KS_SpriteDrawParam::kAlignCentre, -1, -1, 1,
                       0, 0, 0);
  }
  // A window without buttons takes no keys, so its result has to come from elsewhere.
  if (buttons == 0) return;
  if (GAME_IsKeyTrigger(kCurrentSidePlayer, kConfirmKey, window->focusName)) {
    window->result = request.buttons[0].result;
    PlayMenuSE_00();
  } else if (GAME_IsKeyTrigger(kCurrentSidePlayer, kCancelKey, window->focusName)) {
    // With a single button, cancel gives the same result as confirm.
    window->result = request.buttons[buttons - 1].result;
    PlayMenuSE_01();
  }
}

}  // namespace

void MsgWindow_RunAll() {
  Run(GetMessageWindow(0), 340.0f);
  Run(GetMessageWindow(1), 440.0f);
}
