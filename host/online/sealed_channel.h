// The hub connection's framing and sealing: u32 length-prefixed frames on a byte stream,
// the two clear hello frames of the key exchange, and sealed frames after it (each
// direction its own key and a counter as nonce, so a replayed, dropped or reordered frame
// fails to open). Used by the hub and by the client.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::online {

// Appends u32 length + bytes.
void AppendFrame(std::vector<uint8_t>* out, const uint8_t* data, size_t size);

// Collects stream bytes and cuts them into frames.
class FrameBuffer {
 public:
  void Append(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
  // 1 with a frame, 0 when more bytes are needed, -1 when the length is over the limit.
  int Next(std::vector<uint8_t>* frame);

 private:
  std::vector<uint8_t> bytes_;
  size_t read_ = 0;
};

class SealedChannel {
 public:
  static constexpr size_t kTag = 16;
  // Client side keys from its exchange pair and the hub's exchange key; hub side likewise.
  bool InitClient(const uint8_t clientPk[32], const uint8_t clientSk[32], const uint8_t hubPk[32]);
  bool InitHub(const uint8_t hubPk[32], const uint8_t hubSk[32], const uint8_t clientPk[32]);
  std::vector<uint8_t> Seal(const uint8_t* data, size_t size);
  bool Open(const uint8_t* data, size_t size, std::vector<uint8_t>* out);
  bool Ready() const { return ready_; }

 private:
  uint8_t rx_[32] = {};
  uint8_t tx_[32] = {};
  uint64_t rxCounter_ = 0;
  uint64_t txCounter_ = 0;
  bool ready_ = false;
};

struct HubHello {
  uint8_t signPk[32];
  uint8_t kxPk[32];
  uint8_t challenge[32];
};

std::vector<uint8_t> MakeClientHello(const uint8_t kxPk[32]);
// False for a wrong magic, version or length.
bool ParseClientHello(const uint8_t* data, size_t size, uint8_t kxPk[32]);
std::vector<uint8_t> MakeHubHello(const uint8_t signPk[32], const uint8_t signSk[64], const uint8_t kxPk[32],
                                  const uint8_t clientKxPk[32], const uint8_t challenge[32]);
// Checks the hub's signature over both exchange keys.
bool ParseHubHello(const uint8_t* data, size_t size, const uint8_t clientKxPk[32], HubHello* out);
// What a user signs to sign in: the challenge bound to this connection's exchange keys.
std::vector<uint8_t> SignInTranscript(const uint8_t challenge[32], const uint8_t clientKxPk[32],
                                      const uint8_t hubKxPk[32]);

}  // namespace host::online
