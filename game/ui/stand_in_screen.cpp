/*
 * Runs a plain caption screen through the scene phases. Each phase method moves on with NextPhase
 * once its work is done; Frame draws and polls the confirm key until then, and Leave asks for the
 * next top mode before ending the task. A derived screen can replace Draw, TextLayer or GoNext and
 * keep the rest.
 */
#include "game/ui/stand_in_screen.h"

#include <algorithm>

#include "Scene/Consumer/cons_FrontEndPanels.h"
#include "Scene/Consumer/cons_LocalizeDraw.h"
#include "game/framework/fade_controller.h"
#include "game/framework/game_env.h"
#include "game/framework/game_main.h"
#include "game/framework/game_work.h"
#include "game/framework/key_queries.h"
#include "game/framework/scene_resources.h"
#include "game/framework/steam_system_manager.h"

namespace {

constexpr uint32_t kConfirmKey = 1;
constexpr int32_t kCaptionMinimumWidth = 360;

}  // namespace

// Only the pointer is kept, so the caption string must outlive the screen.
SCENE_CStandInScreen::SCENE_CStandInScreen(const char* caption, uint32_t nextMode)
    : caption_(caption), nextMode_(nextMode) {
  name = caption;
}

void SCENE_CStandInScreen::Phase1() {
  GAME_CGameEnv* env = GAME_GetGameEnv();
  // The selection is made once, while UpdateReload is polled each frame until it reports nothing
  // left to do.
  if (!reloadChecked_) {
    env->SelectForScene();
    reloadChecked_ = true;
  }
  if (!env->UpdateReload()) NextPhase();
}

void SCENE_CStandInScreen::RequestLoads() {
  MarkResourceTables();
  NextPhase();
}

void SCENE_CStandInScreen::Build() {
  GAME_FadeBlackNow();
  GAME_FadeBack(kFadeFrames);
  NextPhase();
}

void SCENE_CStandInScreen::Draw() {
  KS_SpriteDrawParam text;
  text.x = 640.0f;
  text.y = 384.0f;
  text.text = caption_;
  text.align = KS_SpriteDrawParam::kAlignCentre;
  text.centreVertically = 1;
  text.renderLayer = TextLayer();
  // Measured before the window is drawn, because the window takes its size from the text. A
  // caption 200 wide still gets a window of 360.
  const int32_t width = std::max(MeasureLocalizeText(&text), kCaptionMinimumWidth);
  DrawFrameWindow(kFrameWindowGeneral, 640.0f, 384.0f, float(width), float(text.lineCount) * text.lineHeight, 0.6f,
                  int32_t(TextLayer()), 0xFFFFFFFF, -1, 1, 0);
  DrawLocalizeText(&text);
}

void SCENE_CStandInScreen::Frame() {
  // As the pad-configuration screen does while it is open: a pad plugged in now goes to a
  // side that has none.
  if (VXSTEAM_SystemManager* platform = GAME_GetPlatformManager()) platform->RefillPads();
  Draw();
  if (GAME_IsKeyTrigger(kCurrentSidePlayer, kConfirmKey, VX_String32{})) NextPhase();
}

void SCENE_CStandInScreen::GoNext() { GAME_GetGameWork().RequestedTopMode = nextMode_; }

void SCENE_CStandInScreen::Leave() {
  GoNext();
  Kill();
}
