// netpeer: one copy of the game's online layer driven by a script of room actions, for
// forming rooms between processes on one machine (see room_script.h for the actions).
//
//   netpeer --hub 127.0.0.1:PORT --user NAME --script FILE [--transcript FILE]
//           [--data DIR] [--signals DIR] [--rate FRAMES_PER_SECOND] [--seconds LIMIT]
//           [--catalog VERSION]
//   netpeer --play [REPLAY_FILE]
//
// --catalog is the newest settings record of the data this copy stands for (a host refuses
// a joiner whose catalogue is older than its own); 0 unless given.
// With KS_RENDERER=null it runs headless; else it opens a window showing the room and the
// last transcript lines (see peer_screen.h). Exit code 0 when every action finished, 1 when
// one failed or timed out (its line is named) or the window could not open or was closed,
// 2 on bad arguments.
//
// A script ending in "fight", or with "team-fights", runs in the game's data folder too: the
// game itself takes the room over at the battle wait and fights each match in its own
// window, so netpeer opens none of its own (see network_fight.h).
//
// --play runs in the game's data folder and plays the replay file (the sample data's replay
// when none is named) as the game's replay theater does, then quits; a broken file is
// refused with its reason and exit code 1 (see replay_play.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/framework/game_env.h"
#include "tools/netpeer/network_fight.h"
#include "tools/netpeer/peer_copy.h"
#include "tools/netpeer/peer_screen.h"
#include "tools/netpeer/replay_play.h"
#include "tools/netpeer/room_script.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "netpeer: %s\nusage: netpeer --hub HOST:PORT --user NAME --script FILE [--transcript FILE] "
                       "[--data DIR] [--signals DIR] [--rate N] [--seconds N] [--catalog N]\n"
                       "       netpeer --play [REPLAY_FILE]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--play") == 0) {
    if (argc > 3) return Usage("--play takes one replay file at most");
    return PlayReplayFile(argv[0], argc == 3 ? argv[2] : kSampleReplayPath);
  }
  std::map<std::string, std::string> options = {
      {"--transcript", "-"}, {"--data", "netpeer-data"}, {"--signals", "."}, {"--rate", "240"}, {"--seconds", "30"},
      {"--catalog", "0"}};
  for (int n = 1; n < argc; n += 2) {
    if (std::strncmp(argv[n], "--", 2) != 0 || n + 1 >= argc) return Usage("options come as --name value");
    options[argv[n]] = argv[n + 1];
  }
  for (const char* needed : {"--hub", "--user", "--script"})
    if (!options.count(needed)) return Usage((std::string(needed) + " is needed").c_str());
  const int rate = std::atoi(options["--rate"].c_str()), seconds = std::atoi(options["--seconds"].c_str());
  if (rate < 1 || rate > 1000 || seconds < 1 || seconds > 3600) return Usage("rate 1-1000, seconds 1-3600");
  const int catalog = std::atoi(options["--catalog"].c_str());
  if (catalog < 0 || catalog >= GAME_CGameEnv::kRecords) return Usage("catalog 0 to the last settings record");
  GAME_GetGameEnv()->NewestVersion = catalog;
  const char* renderer = std::getenv("KS_RENDERER");
  const bool headless = renderer && std::strcmp(renderer, "null") == 0;

  std::ifstream file(options["--script"]);
  if (!file) return Usage(("cannot read " + options["--script"]).c_str());
  std::stringstream text;
  text << file.rdbuf();
  std::vector<RoomAction> actions;
  std::string error;
  if (!ParseRoomScript(text.str(), &actions, &error)) return Usage((options["--script"] + ": " + error).c_str());

  FILE* transcript = options["--transcript"] == "-" ? stdout : std::fopen(options["--transcript"].c_str(), "w");
  if (!transcript) return Usage(("cannot write " + options["--transcript"]).c_str());
  PeerCopy copy;
  const bool fights = std::any_of(actions.begin(), actions.end(),
                                  [](const RoomAction& a) { return a.verb == "fight" || a.verb == "team-fights"; });
  std::unique_ptr<PeerScreen> screen;
  if (!headless && !fights) {
    screen = std::make_unique<PeerScreen>(options["--user"]);
    if (!screen->Open(copy, rate)) return 1;
  }
  if (!copy.Start(options["--hub"], options["--user"], options["--data"], rate)) {
    std::fprintf(stderr, "netpeer: %s could not sign in to the hub at %s\n", options["--user"].c_str(),
                 options["--hub"].c_str());
    return 1;
  }
  RoomScriptRun run{&copy, transcript, options["--signals"], rate * seconds, {}, {}};
  if (screen) run.onLine = [&screen](const std::string& line) { screen->Add(line); };
  run.fight = [&](uint32_t seed, int side) {
    std::fflush(transcript);
    std::string saved;
    return FightNetworkBattle(argv[0], options["--data"], seed, side, &saved) == 0 ? saved : std::string();
  };
  const int failedLine = RunRoomScript(actions, run);
  if (screen) screen->Finish();
  copy.Stop();
  if (transcript != stdout) std::fclose(transcript);
  if (failedLine != 0) {
    std::fprintf(stderr, "netpeer: %s: line %d failed\n", options["--user"].c_str(), failedLine);
    return 1;
  }
  return 0;
}
