/*
 * Loads the replay before the game starts, so a bad file never opens the game, then runs the whole
 * game on it.
 */
#include "tools/netpeer/replay_play.h"

#include <cstdio>

#include "Scene/Consumer/cons_ReplayPlayback.h"
#include "engine/core/program_entry.h"
#include "game/framework/game_main.h"
#include "host/gfx/device.h"

int PlayReplayFile(const char* program, const std::string& path) {
  std::string refusal;
  if (!CONS_LoadReplayFile(path, &refusal)) {
    std::fprintf(stderr, "netpeer: %s is refused: %s\n", path.c_str(), refusal.c_str());
    return 1;
  }
  host::gfx::SelectNullBackendsWhenAsked();
  CONS_SetStandaloneReplay(true);
  const char* const arguments[] = {program, nullptr};
  const int status = VX_ProgramEntry(1, arguments, GAME_Main);
  // A refusal can also turn up during the run; it replaces the game's status with 1, even if that
  // was 0.
  if (const std::string& late = CONS_StandaloneReplayRefusal(); !late.empty()) {
    std::fprintf(stderr, "netpeer: %s is refused: %s\n", path.c_str(), late.c_str());
    return 1;
  }
  return status;
}
