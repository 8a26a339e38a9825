// Long-term signing keys on disk: a user's key pair (chosen by KS_ONLINE_USER, one file
// per user under the online data folder, mode 0600), the hub's own key pair, and the hub
// keys a client has seen, pinned on first use.
#pragma once
#include <cstdint>
#include <string>

namespace host::online {

struct KeyPair {
  uint8_t pk[32] = {};
  uint8_t sk[64] = {};
};

// $XDG_DATA_HOME/kestrion/online, else $HOME/.local/share/kestrion/online.
std::string OnlineDataDir();
// The user KS_ONLINE_USER names ("player" when unset); only letters, digits, '_' and '-'
// are kept so the name can never steer a path.
std::string OnlineUserName();
// Loads the key pair in the file, or creates it (mode 0600) when there is none. False with
// a message when the file exists but is not a key file, or cannot be written.
bool LoadOrCreateKeyPair(const std::string& path, KeyPair* out, std::string* error);
// The first key seen for a hub address is stored; later a different key is refused.
bool CheckPinnedHubKey(const std::string& dir, const std::string& hubAddress, const uint8_t pk[32],
                       std::string* error);

}  // namespace host::online
