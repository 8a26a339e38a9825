#include "game/ui/title_loop.h"

#include "engine/render/text_queue.h"

void SCENE_CTitleLoop::Draw() {
  SCENE_CStandInScreen::Draw();
  VX_TextDrawParam param;
  param.layer = kTextLayer;
  param.flags = kTextAlignCentre;
  param.color = 0xFFC0C0C0u;
  KS_DrawSystemText("PRESS START", 640.0f, 480.0f, &param);
}
