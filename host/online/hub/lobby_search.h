// Lobby search: the filters of a lobby-list request applied to the lobbies in memory.
// A numerical filter keeps lobbies whose value compares to the filter's number as given
// (a lobby without a number under the key is left out); a string filter compares the
// text; near filters sort by distance, the first one first. Full and private lobbies are
// never listed. At most the given count is answered.
#pragma once
#include <cstdint>
#include <vector>

#include "host/online/protocol.h"

namespace host::online::hub {

constexpr uint8_t kLobbyPublic = 2;

std::vector<LobbyId> SearchLobbies(const std::vector<const LobbySnapshot*>& lobbies,
                                   const std::vector<LobbyFilter>& filters, uint32_t maxResults);

}  // namespace host::online::hub
