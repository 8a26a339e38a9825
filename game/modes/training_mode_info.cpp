/*
 * Answers short questions about tutorial and challenge battles: whether start was pressed, which
 * mode runs, and what a fighter's training setting reads as during a lesson. The mission runtime
 * and the tutorial progress are function-local statics, built on the first GetInstance call and
 * shared by every caller after it.
 */
#include "game/modes/training_mode_info.h"

#include <cstring>
#include <iterator>

#include "engine/core/random.h"
#include "game/framework/game_work.h"
#include "game/framework/key_controler.h"
#include "game/framework/save_block.h"
#include "game/framework/save_data_manager.h"
#include "game/framework/system_manager.h"

GAME_CMissionModeInfo* GAME_CMissionModeInfo::GetInstance() {
  static GAME_CMissionModeInfo instance;
  return &instance;
}

GAME_CTutorialProgress* GAME_CTutorialProgress::GetInstance() {
  static GAME_CTutorialProgress instance;
  return &instance;
}

int AnyPlayerPressedStart() {
  constexpr uint32_t kStartKey = 0x1000000;
  VX_SystemManager* system = VX_GetSystemManager();
  for (int side = 0; side < 2; ++side) {
    // Without a system manager, or without keys for a side, that side counts as not pressed.
    const GAME_KeyControler* keys = system ? system->GetMenuKeyControlerOfSide(side) : nullptr;
    if (keys && keys->TestTrigger(kStartKey)) return 1;
  }
  return 0;
}

int IsTutorialClassDOrLater() { return GAME_CTutorialProgress::GetInstance()->tutorialClass >= 3 ? 1 : 0; }

bool IsTutorialModeGame() { return GAME_GetGameWork().GameMode == kModeTutorial; }
bool IsChallengeMode() { return GAME_GetGameWork().GameMode == kModeChallenge; }
int GetControlledSide() { return GAME_GetGameWork().GetCurrentSide(); }

// The fighter logic's training-setting keys answered from the gauge codes a lesson set.
int32_t GAME_CMissionModeInfo::GetTrainingSpecialSetting(const char* key) const {
  // The mode check comes first, so even the keys listed as always on answer 0 elsewhere.
  if (!key || !(IsTutorialModeGame() || IsChallengeMode())) return 0;
  const auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
  if (is("TRI_GorboldsSpark")) return gaugeFlags & 0x1 ? 1 : 0;
  if (is("TRI_QuorrithsCurse")) return gaugeFlags & 0x2 ? specialValue : 0;
  // Bit 0x4 wins when both bits are set: 0xC gives 1, and 0x8 alone gives 2.
  if (is("TRI_TessiksHurinkazan")) return gaugeFlags & 0x4 ? 1 : gaugeFlags & 0x8 ? 2 : 0;
  if (is("TRI_MirekosInstall")) return gaugeFlags & 0x10 ? specialValue : 0;
  if (is("TRI_TWItemA") || is("TRI_TWItemB")) return gaugeFlags & 0x20 ? specialValue : 0;
  // These answer 1 in every lesson and challenge, whatever gaugeFlags holds.
  static const char* const kAlwaysOn[] = {"TRI_IlmardesWind",   "TRI_IlmardesFlog",    "TRI_TessiksNail",
                                          "TRI_OstrelsDoll",    "TRI_IvrenesGravity",  "TRI_GrausholtsWolf",
                                          "TRI_TWItemRecover",  "TRI_OndrechtDoll"};
  for (const char* name : kAlwaysOn)
    if (is(name)) return 1;
  return 0;
}
