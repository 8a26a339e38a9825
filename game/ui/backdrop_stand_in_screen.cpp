/*
 * Runs a captioned screen on top of the menu backdrop, fed by a graphic group that may be null.
 * RequestLoads starts the group's load, WaitLoads holds the phase until it is ready, and Build
 * sets it up before the backdrop receives it. Frame and Leave both go through DrawBackdrop, which
 * counts frames_ for the entry fade and reads leaveFrames_ for the exit fade.
 */
#include "game/ui/backdrop_stand_in_screen.h"

#include "Scene/Consumer/cons_MenuBackdrop.h"
#include "Scene/Consumer/cons_ResidentPack.h"
#include "engine/core/color.h"
#include "engine/core/fatal_error.h"
#include "game/framework/fade_task.h"

SCENE_CBackdropStandInScreen::SCENE_CBackdropStandInScreen(const char* caption, uint32_t nextMode,
                                                           const char* groupName, int32_t variant)
    : SCENE_CStandInScreen(caption, nextMode), group_(GetResidentGroup(groupName)), variant_(variant) {}

SCENE_CBackdropStandInScreen::~SCENE_CBackdropStandInScreen() {
  if (group_) group_->Reset();
}

void SCENE_CBackdropStandInScreen::RequestLoads() {
  SCENE_CStandInScreen::RequestLoads();
  if (group_) group_->Load();
}

void SCENE_CBackdropStandInScreen::WaitLoads() {
  if (!group_ || group_->IsReady()) NextPhase();
}

void SCENE_CBackdropStandInScreen::Build() {
  if (group_) {
    group_->Setup();
    // A missing file was reported as the load started; a broken one is reported here.
    if (group_->commonLoaded &&
        group_->textureCount[CResidentPack::kCommon] + group_->textureCount[CResidentPack::kLanguage] == 0)
      VX_LogError("graphic group %s holds no images: the backdrop shows stand-in images", group_->name.text);
  }
  MenuBackdrop::Init(group_);
  MenuBackdrop::SetVariant(variant_);
  SCENE_CStandInScreen::Build();
}

void SCENE_CBackdropStandInScreen::DrawBackdrop() {
  MenuBackdrop::Update();
  MenuBackdrop::Draw();
  // Once leaving has begun, leaveFrames_ alone sets the cover, even if the entry fade was still
  // running.
  const float cover = leaveFrames_ ? float(leaveFrames_) / kFadeFrames
                                   : frames_ < kFadeFrames ? float(kFadeFrames - frames_) / kFadeFrames : 0.0f;
  if (cover > 0.0f) GAME_DrawFadeRect(kVeilLayer, VX_ColorFromFloat4(cover, 0.0f, 0.0f, 0.0f));
  ++frames_;
}

void SCENE_CBackdropStandInScreen::Frame() {
  DrawBackdrop();
  SCENE_CStandInScreen::Frame();
}

// Holds the base Leave back for kFadeFrames calls, the last of them drawn with cover at 1.
void SCENE_CBackdropStandInScreen::Leave() {
  if (leaveFrames_ < kFadeFrames) {
    ++leaveFrames_;
    DrawBackdrop();
    Draw();
    return;
  }
  SCENE_CStandInScreen::Leave();
}
