// What the program entry reads from its command line: the windowed flag (the whole
// command line is exactly "w") and the lobby id that follows "+connect_lobby" (the last
// such pair wins; strtoll rules, so "12x" is 12 and "abc" is 0).
#pragma once
#include <cstdint>
#include <string>

// The process-wide lobby id to join once online play is up (0: none).
uint64_t VX_GetLobbyId();
void VX_SetLobbyId(uint64_t id);

// Scans the argument vector (program name included) and stores the lobby id.
void VX_ScanLobbyArguments(int argc, const char* const* argv);
// The command line without the program name, as one text.
std::string VX_RawCommandLine(int argc, const char* const* argv);
int VX_IsWindowedCommandLine(const std::string& raw);

// The whole entry: scans the arguments and calls the game main with the windowed flag.
int VX_ProgramEntry(int argc, const char* const* argv, int (*gameMain)(int windowed));
