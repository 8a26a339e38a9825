// The story's key tests. The first pad is the menu pad of the game work's current side,
// read through the key queries with the empty focus name (so an open menu or message
// window takes the keys); the acting pad is the battle key controller of the pad that
// operates the menus.
#include "game/framework/game_work.h"
#include "game/framework/key_config.h"
#include "game/framework/key_controler.h"
#include "game/framework/key_queries.h"
#include "game/framework/system_manager.h"
#include "game/modes/story/adv_mode_info.h"
#include "game/modes/story/story_option_menu.h"

namespace {

constexpr uint32_t kConfirm = 1, kCancel = 2, kStart = 5, kTop = 11, kHide = 14, kBacklog = 15, kSkip = 16,
                   kFastSkip = 18;
constexpr int kFirstPad = kCurrentSidePlayer;
const VX_String32 kNoFocus{};

uint32_t FirstPadTrigger(uint32_t button) { return GAME_IsKeyTrigger(kFirstPad, button, kNoFocus); }
uint32_t FirstPadHeld(uint32_t button) { return GAME_IsKeyOn(kFirstPad, button, kNoFocus); }

uint32_t ActingPadTrigger(uint32_t button) {
  GAME_KeyControler* pad = GetActivePlayerPad();
  return pad ? pad->TestTrigger(GAME_GetButtonMask(button, GAME_GetGameWork().ControllingPad)) : 0;
}

uint32_t ActingPadHeld(uint32_t button) {
  GAME_KeyControler* pad = GetActivePlayerPad();
  return pad ? pad->TestOn(GAME_GetButtonMask(button, GAME_GetGameWork().ControllingPad)) : 0;
}

}  // namespace

GAME_KeyControler* GetActivePlayerPad() {
  return VX_GetSystemManager()->GetBattleKeyControler(GAME_GetGameWork().ControllingPad);
}

GAME_KeyControler* GetFirstPlayerPad() {
  return VX_GetSystemManager()->GetBattleKeyControler(GAME_GetGameWork().GetCurrentSidePad());
}

// The story options take the keys while they are open.
bool GAME_CAdvModeInfo::IsOpen() const { return inputEnabled == 1 && !IsStoryOptionOpen(); }

bool GAME_CAdvModeInfo::IsOpenHideGuarded() const { return IsOpen() && !FirstPadHeld(kHide); }

int GAME_CAdvModeInfo::IsDecidePressed(int guard) {
  if (guard && !IsOpen()) return 0;
  if (!FirstPadTrigger(kConfirm) || framesSinceClick < kDecideFrames) return 0;
  framesSinceClick = 0;
  return 1;
}

int GAME_CAdvModeInfo::IsClickPressed() const {
  return IsOpen() && (FirstPadTrigger(kConfirm) || FirstPadTrigger(kCancel));
}

int GAME_CAdvModeInfo::IsHideHeld() const { return IsOpen() && FirstPadHeld(kHide); }

int GAME_CAdvModeInfo::IsSceneSkipPressed() const {
  return FirstPadTrigger(kStart) || (GAME_GetGameWork().GameMode == kModeGallery && FirstPadTrigger(kCancel));
}

int GAME_CAdvModeInfo::IsButtonPressed(uint32_t button, int guard) const {
  if (guard && !IsOpenHideGuarded()) return 0;
  return FirstPadTrigger(button) != 0;
}

int GAME_CAdvModeInfo::IsOptionMenuPressed() const {
  return IsOpen() && !FirstPadHeld(kHide) && !message.IsPromptOpen() && !menuLocked && ActingPadTrigger(kStart);
}

int GAME_CAdvModeInfo::IsAdvancePressed() {
  if (!IsOpenHideGuarded()) return 0;
  if (!(ActingPadTrigger(kConfirm) || ActingPadTrigger(kCancel)) || framesSinceClick < kAdvanceFrames) return 0;
  framesSinceClick = 0;
  return 1;
}

int GAME_CAdvModeInfo::IsFastSkipHeld() const { return IsOpenHideGuarded() && ActingPadHeld(kFastSkip); }

int GAME_CAdvModeInfo::IsSkipPressed() const {
  return IsOpenHideGuarded() && !menuLocked && ActingPadTrigger(kSkip);
}

int GAME_CAdvModeInfo::IsAutoPressed() const { return IsOpenHideGuarded() && ActingPadTrigger(kTop); }

int GAME_CAdvModeInfo::IsBacklogPressed() const { return IsOpenHideGuarded() && FirstPadTrigger(kBacklog); }

int GAME_CAdvModeInfo::IsRepeatPressed(uint32_t button) const {
  return IsOpenHideGuarded() && GAME_IsKeyRepeat(kFirstPad, button, kNoFocus);
}

// No motion sensor on this platform: the sensor commands read confirm instead.
int GAME_CAdvModeInfo::IsSensorEnabled() const { return 0; }

int32_t GAME_CAdvModeInfo::GetSensorValue(int) const {
  constexpr int32_t kPressedReading = 300;
  return FirstPadHeld(kConfirm) ? kPressedReading : 0;
}
