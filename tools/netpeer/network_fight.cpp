/*
 * Runs the game itself for one network match and saves its replay. Random pad input is written to
 * a file and named in the environment before the game starts, since the game runs inside this call
 * until it ends. Afterwards the replay record is finalized, verified and written under a free
 * name.
 */
#include "tools/netpeer/network_fight.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/program_entry.h"
#include "game/framework/game_main.h"
#include "game/online/replay_data.h"
#include "game/online/standalone_network_battle.h"
#include "host/gfx/device.h"

namespace {

// Longer than any match: two rounds of the longest time with their calls and endings.
constexpr uint32_t kPadFrames = 24000;

// Takes the lowest free number, so with replay0 and replay2 present it answers replay1.
std::string FreeReplayPath(const std::string& dataDir) {
  for (int n = 0;; ++n) {
    const std::string path = dataDir + "/replay" + std::to_string(n) + ".dat";
    if (!std::filesystem::exists(path)) return path;
  }
}

}  // namespace

std::string RandomFightPadScript(uint32_t seed, uint32_t frames, int side) {
  static const char* const kDirections[] = {"-",       "up",       "down",       "left",      "right",
                                            "left+up", "right+up", "left+down", "right+down"};
  static const char* const kTowards[2][4] = {{"right", "right", "right+down", "-"}, {"left", "left", "left+down", "-"}};
  static const char* const kButtons[] = {"a", "b", "x", "y"};
  // The same seed, frames and side give the same script, since all choices come from this one
  // generator.
  std::mt19937 random(seed);
  std::string script = "sync\n";
  const bool pressing = side == 0 || side == 1;
  // Each input is held for 1 to 20 frames before the next line replaces it.
  for (uint32_t frame = 1; frame < frames; frame += 1 + random() % 20) {
    std::string held = pressing ? kTowards[side][random() % 4] : kDirections[random() % 9];
    // A pressing side adds a button half the time, others a quarter. "-" is dropped when a button
    // joins it: "-" with a gives "a", "right" gives "right+a".
    if (random() % (pressing ? 2 : 4) == 0) held = (held == "-" ? "" : held + "+") + kButtons[random() % 4];
    script += std::to_string(frame) + " " + held + "\n";
  }
  return script;
}

int FightNetworkBattle(const char* program, const std::string& dataDir, uint32_t seed, int side, std::string* saved) {
  std::filesystem::create_directories(dataDir);
  const std::string pad = dataDir + "/fight-pad.txt";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // game starts.
  std::ofstream(pad) << RandomFightPadScript(seed, kPadFrames, side);
  setenv("KS_PAD_SCRIPT", pad.c_str(), 1);
  host::gfx::SelectNullBackendsWhenAsked();
  GAME_SetStandaloneNetworkBattle(true);
  const char* const arguments[] = {program, nullptr};
  const int status = VX_ProgramEntry(1, arguments, GAME_Main);
  // Cleared before the status is looked at, so a failed run does not leave the mode on.
  GAME_SetStandaloneNetworkBattle(false);
  if (status != 0) return status;
  ReplayData* replay = GetReplayData();
  replay->Finalize();
  if (!replay->Verify()) {
    std::fprintf(stderr, "netpeer: the battle's record does not verify: %s\n", replay->Refusal());
    return 1;
  }
  *saved = FreeReplayPath(dataDir);
  std::ofstream file(*saved, std::ios::binary);
  file.write(reinterpret_cast<const char*>(replay->image), ReplayData::kFileSize);
  return file.good() ? 0 : 1;
}
