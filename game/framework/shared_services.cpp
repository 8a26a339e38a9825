/*
 * Gives the rest of the game guarded access to shared state. The parameter functions all go
 * through one range-checked lookup, and the battle-halt test gathers replay, training, pause-menu
 * and network conditions into one answer.
 */
#include "game/framework/shared_services.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Scene/Battle/Object/obj_GlobalParam.h"
#include "engine/core/class_generator.h"
#include "engine/core/fatal_error.h"
#include "game/framework/game_work.h"
#include "game/modes/training_mode_info.h"
#include "game/online/replay_data.h"

namespace {

GAME_CGlobalParam* Param(int id) {
  GAME_CGlobalParamTable& table = GetGlobalParamTable();
  // Answers null for an id outside the table; each accessor turns that into 0 or no write.
  return id >= 0 && id < GAME_CGlobalParamTable::kCount ? &table.params[id] : nullptr;
}

}  // namespace

int KS_Assert(const char* file, int line, const char* format, ...) {
  // Longer messages are cut to 1023 characters. The text is passed on as an argument, not as a
  // format, so a percent sign in it is harmless.
  static char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  return VX_FatalError("KS_Assert\n file - %s\n line - %d\n%s\n", file, line, message);
}

int32_t GetGlobalParam(int id) {
  GAME_CGlobalParam* p = Param(id);
  return p ? p->value : 0;
}

void SetGlobalParam(int id, int32_t value) {
  if (GAME_CGlobalParam* p = Param(id)) p->value = value;
}

int IsGlobalParamDefault(int id) {
  GAME_CGlobalParam* p = Param(id);
  return p ? p->value == p->defaultValue : 0;
}

int IsGlobalParamFlag16(int id) {
  GAME_CGlobalParam* p = Param(id);
  return p ? (p->flags & 16) != 0 : 0;
}

bool IsBattleHalted() {
  if (IsReplayPlaybackMode() && GetReplayData()->playbackState == ReplayData::kPlaybackPaused) return true;
  if (GAME_CTrainingModeInfo::GetInstance()->IsActive()) return true;
  // An open pause menu does not halt a network match.
  if (IsBattlePauseMenuOpen() && !IsNetworkMatchMode()) return true;
  return GetNetHoldFlag() != 0;
}

void GAME_InstallClassGenerator(VX_Factory<GAME_CClassGenerator>* factory) {
  // A null factory leaves the installed generator in place.
  if (factory) GAME_SetClassGenerator(factory->Create());
}

int IsModelFileName(const char* name) {
  if (!name || !*name) return -1;
  const char* dot = std::strrchr(name, '.');
  // Without a dot the first character is skipped, so "xMUA" also answers 1. The comparison is
  // case-sensitive and ignores what follows the third character.
  const char* ext = dot ? dot + 1 : name + 1;
  if (std::strlen(ext) < 3) return -1;
  if (std::strncmp(ext, "MUA", 3) == 0) return 1;
  if (std::strncmp(ext, "DIG", 3) == 0) return 0;
  return -1;
}

CInstallManager* GetInstallManager() {
  static CInstallManager_NULL manager;
  return &manager;
}
