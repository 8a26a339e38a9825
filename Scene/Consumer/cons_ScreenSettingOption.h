// The screen setting menu of the option hub: frame-rate display, light bloom,
// anti-aliasing, the vertical offsets of the battle HUD (previewed behind the window), the
// resolution and full screen or window. Steps change the game work's display words at
// once; the renderer is switched only when the player decides on the anti-aliasing,
// resolution or screen-mode row or leaves the menu, and only when something differs from
// what it last got. The save sequence writes the words to "DisplaySetting.cfg".
#pragma once
#include <cstdint>

#include "Scene/Consumer/cons_MenuItemManager.h"
#include "engine/render/display_modes.h"
#include "game/framework/display_settings_file.h"

class CScreenSettingOptionManager : public CMenuItemManager {
 public:
  enum : int32_t {
    kScalingType,
    kFpsDisplay,
    kLightBloom,
    kAntiAliasing,
    kTopCockpit,
    kBottomCockpit,
    kResolution,
    kScreenMode,
    kDefault,
    kExit,
    kItems,
  };
  static constexpr int32_t kPriority = 2000;

  CScreenSettingOptionManager();
  int32_t OnOpen() override;
  int32_t Decide() override;
  int32_t Cancel() override;
  int32_t OnValueChanged(int32_t itemIndex) override;
  // Once the renderer has taken a mode it was told: a mode the device refused leaves it in
  // its fall-back window, which the display words and "DisplaySetting.cfg" then hold.
  int32_t PreUpdate() override;

  // The renderer gets the current resolution, screen mode and anti-aliasing when they
  // differ from the snapshot; the snapshot then holds the display words.
  void ApplyDisplayChange();

  CMenuItem rows[kItems];
  MenuWindowLayout window;
  int32_t snapshot[kDisplaySettingCount];
  int32_t modeAsked = 0;  // told the renderer a mode it has not taken yet

 private:
  void BuildRows();
  // The rows' values from the display words and the save words.
  void ShowValues();
  // Puts the resolution row on the list of the current screen mode. Opening matches the
  // aspect too and, when the current size is not on the list, shows the first size without
  // taking it; a screen-mode change takes the list's first size then.
  void FindResolution(bool opening);
};

CScreenSettingOptionManager* GetScreenSettingOptionManager();
// The resolution list of a screen mode (0 full screen, 1 window) and its default entry:
// the last 1280 x 768 one, else the first.
const VX_ResolutionEntry* GetScreenModeList(int32_t screenMode, uint32_t* count);
int32_t DefaultResolutionIndex(const VX_ResolutionEntry* list, uint32_t count);
// The text hook of "gr_johchu" for the resolution row's values ("MOSS_ResolutionV<n>"):
// "%dx%d", or "%dx%d[ARCADE]" / "%dx%d[FULL]" for the two full-screen entries of a 16:9
// size. Answers 0 for any other text.
int ScreenResolutionText(char* out, const char* id);
