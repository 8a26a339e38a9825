// Arbitrary bytes as a server message (each reader in turn) and as a lobby's published
// data (key=value lines decoded into a search result node): nothing may read outside the
// input, and whatever a reader takes must be usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/online/search_result_node.h"
#include "game/online/server_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const uint32_t n = uint32_t(size);
  GAME_JoinRequest request;
  if (GAME_ReadJoinRequest(data, n, &request) == nullptr) {
    if (std::strlen(request.name) >= sizeof request.name || request.side > 2) abort();
  }
  uint16_t reason;
  GAME_ReadJoinRefused(data, n, &reason);
  GAME_CRoomSettings settings;
  GAME_ReadJoinAccepted(data, n, &settings);

  GAMESTEAM_SearchResultNode node;
  node.Begin("fuzz", int(size));
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) node.Decode(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str());
    start = end + 1;
  }
  if (std::strlen(node.HostName()) >= 20 || std::strlen(node.RoomName()) >= 20) abort();
  return 0;
}
