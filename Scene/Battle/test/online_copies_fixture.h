// Real battles between copies of the game in processes of their own, over a hub on
// 127.0.0.1: the match they play, the copies forked with their pipes, a fighter's way from
// the room to the battle wait, and the battle itself through the harness's online run,
// each copy writing its hash log (KS_HASH_LOG, "<user>.hashes"), the frames at which its
// input delay rose ("<user>.delays") and its replay record ("<user>.record"), so the test
// compares the files.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Scene/Battle/test/resim_fixture.h"
#include "game/online/test/room_copies_fixture.h"

namespace onlinecopies {

// Two rounds to win, the sample fighters; every copy's pads draw from one seed (each
// fighter plays only its own side's words).
MatchDescription OnlineMatch();
const MatchInputs& OnlineInputs();

// A copy forked with its pipes: the hub's port in, its reports out, go signals in. Its
// main answers its exit code (the step it failed at, 0 when it finished).
struct Forked {
  using Main = std::function<int(int portFd, int reportFd, int goFd)>;
  int port[2] = {}, report[2] = {}, go[2] = {};
  pid_t pid = -1;
  bool Fork(const Main& main);
  bool SendPort(uint16_t hubPort);
  bool Tell(char c);
  // Runs the copy's frames until this one reports `c`.
  bool AwaitReport(roomcopies::Copy& copy, char c);
  int Exit();
};

// Reads the hub's port from the pipe; 0 when none came.
uint16_t ReadPort(int portFd);
// Runs frames until `fd` holds the byte `signal`; false when it does not come in time.
bool UntilSignal(roomcopies::Copy& copy, int fd, char signal);

// A fighter through ready, its choice (the sample fighter of its slot) and the stage (side
// 1 picks it) to the battle wait; the battle scene does the rest. 0, or the step it
// failed at.
int ToTheBattleWait(roomcopies::Copy& copy, uint8_t slot);

// The copy plays the match as its member record says, drawing in a random pattern of
// `drawSeed`; `alsoEachFrame` runs after each frame's network tasks. The hash log, the
// delay raises and the record go to the user's files.
RunResult FightOnline(roomcopies::Copy& copy, const char* user, uint32_t drawSeed,
                      const std::function<void()>& alsoEachFrame = nullptr);

// The lines of a copy's file.
std::vector<std::string> ReadLines(const std::string& path);
std::string HashLogOf(const char* user);
std::string DelaysOf(const char* user);
std::string RecordOf(const char* user);
std::vector<uint8_t> ReadBytes(const std::string& path);
// Sets the hash log of this process's next battle.
void LogAs(const char* user);
// The first line at which two files differ from lines a and b on, -1 when they agree to
// the end of both.
int FirstDifferentLine(const std::vector<std::string>& a, size_t fromA, const std::vector<std::string>& b,
                       size_t fromB);

}  // namespace onlinecopies
