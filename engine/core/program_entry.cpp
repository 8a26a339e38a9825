/*
 * Reads the lobby id and the windowed flag from the arguments, then calls the game main and
 * returns its result.
 */
#include "engine/core/program_entry.h"

#include <cstdlib>
#include <cstring>

namespace {
uint64_t g_lobbyId = 0;
}

uint64_t VX_GetLobbyId() { return g_lobbyId; }
void VX_SetLobbyId(uint64_t id) { g_lobbyId = id; }

void VX_ScanLobbyArguments(int argc, const char* const* argv) {
  // Stops one short of the end, so a trailing "+connect_lobby" without a value leaves the id
  // unchanged.
  for (int i = 0; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "+connect_lobby") == 0)
      g_lobbyId = static_cast<uint64_t>(std::strtoll(argv[i + 1], nullptr, 10));
  }
}

std::string VX_RawCommandLine(int argc, const char* const* argv) {
  std::string raw;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) raw += ' ';
    raw += argv[i];
  }
  return raw;
}

// Any further argument, as in "w w", makes this 0.
int VX_IsWindowedCommandLine(const std::string& raw) { return raw == "w" ? 1 : 0; }

int VX_ProgramEntry(int argc, const char* const* argv, int (*gameMain)(int windowed)) {
  VX_ScanLobbyArguments(argc, argv);
  return gameMain(VX_IsWindowedCommandLine(VX_RawCommandLine(argc, argv)));
}
