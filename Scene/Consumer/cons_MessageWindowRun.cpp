#include "Scene/Consumer/cons_MessageWindowRun.h"

#include "Scene/Consumer/cons_MessageWindow.h"
#include "engine/render/text_queue.h"
#include "game/framework/key_queries.h"

namespace {

constexpr uint32_t kConfirmKey = 1;
constexpr uint32_t kCancelKey = 2;
constexpr uint32_t kWindowLayer = 0x8F;

void Run(GAME_CMessageWindow* window, float y) {
  if (!window->open || window->result) return;
  const GAME_CMessageBoxParam& request = window->request;
  VX_TextDrawParam param;
  param.layer = kWindowLayer;
  param.flags = kTextAlignCentre;
  KS_DrawSystemText(request.key[0], 640.0f, y, &param);
  const float buttons = request.text[0] ? y + 64.0f : y + 32.0f;
  if (request.text[0]) KS_DrawSystemText(request.text, 640.0f, y + 32.0f, &param);
  for (uint32_t b = 0; b < request.buttonCount && b < 3; ++b)
    KS_DrawSystemText(request.buttons[b].key, 440.0f + 200.0f * float(b), buttons, &param);
  if (request.buttonCount == 0) return;
  if (GAME_IsKeyTrigger(kCurrentSidePlayer, kConfirmKey, window->focusName))
    window->result = request.buttons[0].result;
  else if (GAME_IsKeyTrigger(kCurrentSidePlayer, kCancelKey, window->focusName))
    window->result = request.buttons[request.buttonCount > 3 ? 2 : request.buttonCount - 1].result;
}

}  // namespace

void MsgWindow_RunAll() {
  Run(GetMessageWindow(0), 360.0f);
  Run(GetMessageWindow(1), 440.0f);
}
