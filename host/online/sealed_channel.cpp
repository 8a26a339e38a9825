/*
 * Cuts a byte stream into length-prefixed frames, builds and checks the two clear hellos, and
 * seals what follows. The client's hello brings its exchange key, the hub answers with a signed
 * hello, and then both sides derive session keys through InitClient or InitHub. From there Seal
 * and Open keep one counter per direction, so frames must be opened in exactly the order they were
 * sealed. The client's signature over SignInTranscript ties the sign-in to these same exchange
 * keys.
 */
#include "host/online/sealed_channel.h"

#include <sodium.h>

#include <cstring>

#include "host/online/protocol.h"

namespace host::online {

namespace {

// The two contexts differ so that a signature over one kind of message cannot pass for the other.
// Their sizeof includes the closing zero byte, which is therefore signed too.
constexpr char kHubHelloContext[] = "kshub-hello-v1";
constexpr char kSignInContext[] = "kshub-signin-v1";

// Builds the 12-byte nonce from four zero bytes and the 8-byte counter in the machine's byte
// order; on a little-endian host counter 1 gives a 1 at index 4 and zeros elsewhere.
void Nonce(uint64_t counter, uint8_t out[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
  std::memset(out, 0, crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
  std::memcpy(out + 4, &counter, 8);
}

}  // namespace

void AppendFrame(std::vector<uint8_t>* out, const uint8_t* data, size_t size) {
  const uint32_t n = uint32_t(size);
  const auto* p = reinterpret_cast<const uint8_t*>(&n);
  out->insert(out->end(), p, p + 4);
  out->insert(out->end(), data, data + size);
}

// Takes one frame per call, so call it until it stops answering 1. With 10 bytes holding a length
// of 3, the first call returns 3 bytes and leaves 3, too few for another length. After -1 nothing
// is consumed, so later calls answer -1 again.
int FrameBuffer::Next(std::vector<uint8_t>* frame) {
  const size_t avail = bytes_.size() - read_;
  if (avail < 4) return 0;
  uint32_t n = 0;
  std::memcpy(&n, bytes_.data() + read_, 4);
  // Judged from the length alone, before waiting for the body, so an oversized frame is never
  // collected.
  if (n > kMaxFrame) return -1;
  if (avail < 4 + size_t(n)) return 0;
  frame->assign(bytes_.begin() + long(read_ + 4), bytes_.begin() + long(read_ + 4 + n));
  read_ += 4 + n;
  // Consumed bytes are erased only when the buffer is used up or more than 1 MiB of it is spent,
  // which avoids moving the remainder after each small frame.
  if (read_ == bytes_.size() || read_ > (1u << 20)) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + long(read_));
    read_ = 0;
  }
  return 1;
}

bool SealedChannel::InitClient(const uint8_t clientPk[32], const uint8_t clientSk[32], const uint8_t hubPk[32]) {
  rxCounter_ = txCounter_ = 0;
  // The client's receive key equals the hub's send key and the reverse, so each end must use its
  // own Init call. The derivation fails for an unacceptable peer key, which leaves the channel not
  // ready.
  ready_ = crypto_kx_client_session_keys(rx_, tx_, clientPk, clientSk, hubPk) == 0;
  return ready_;
}

bool SealedChannel::InitHub(const uint8_t hubPk[32], const uint8_t hubSk[32], const uint8_t clientPk[32]) {
  rxCounter_ = txCounter_ = 0;
  ready_ = crypto_kx_server_session_keys(rx_, tx_, hubPk, hubSk, clientPk) == 0;
  return ready_;
}

std::vector<uint8_t> SealedChannel::Seal(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(size + kTag);
  uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
  // Counting up on each call keeps a nonce from being used twice with the same key; a sealed frame
  // that is not sent puts the other side's counter out of step.
  Nonce(txCounter_++, nonce);
  unsigned long long len = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(out.data(), &len, data, size, nullptr, 0, nullptr, nonce, tx_);
  out.resize(size_t(len));
  return out;
}

bool SealedChannel::Open(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  if (!ready_ || size < kTag) return false;
  out->resize(size - kTag);
  uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
  Nonce(rxCounter_, nonce);
  unsigned long long len = 0;
  if (crypto_aead_chacha20poly1305_ietf_decrypt(out->data(), &len, nullptr, data, size, nullptr, 0, nonce, rx_) != 0)
    return false;
  // Moves on only after the tag has passed, so a frame that fails leaves the expected counter
  // unchanged.
  ++rxCounter_;
  out->resize(size_t(len));
  return true;
}

std::vector<uint8_t> MakeClientHello(const uint8_t kxPk[32]) {
  WireWriter w;
  w.Raw(kHelloMagic, 4);
  w.U16(kProtocolVersion);
  w.Raw(kxPk, 32);
  return std::move(w.Bytes());
}

bool ParseClientHello(const uint8_t* data, size_t size, uint8_t kxPk[32]) {
  WireReader r(data, size);
  char magic[4];
  r.Raw(magic, 4);
  const uint16_t version = r.U16();
  r.Raw(kxPk, 32);
  // The key has been copied out before these checks, so kxPk may be used only after a true answer.
  return r.Complete() && std::memcmp(magic, kHelloMagic, 4) == 0 && version == kProtocolVersion;
}

namespace {

// Signer and verifier both build the signed bytes here, so they agree exactly: 15 bytes of context
// and three 32-byte fields make 111.
std::vector<uint8_t> HelloSigned(const uint8_t clientKxPk[32], const uint8_t hubKxPk[32], const uint8_t challenge[32]) {
  WireWriter w;
  w.Raw(kHubHelloContext, sizeof kHubHelloContext);
  w.Raw(clientKxPk, 32);
  w.Raw(hubKxPk, 32);
  w.Raw(challenge, 32);
  return std::move(w.Bytes());
}

}  // namespace

std::vector<uint8_t> MakeHubHello(const uint8_t signPk[32], const uint8_t signSk[64], const uint8_t kxPk[32],
                                  const uint8_t clientKxPk[32], const uint8_t challenge[32]) {
  // The client's key is signed but not sent back; the client puts in its own, so a hello made for
  // another connection does not verify.
  const std::vector<uint8_t> msg = HelloSigned(clientKxPk, kxPk, challenge);
  uint8_t sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, msg.data(), msg.size(), signSk);
  WireWriter w;
  w.Raw(kHelloMagic, 4);
  w.U16(kProtocolVersion);
  w.Raw(signPk, 32);
  w.Raw(kxPk, 32);
  w.Raw(challenge, 32);
  w.Raw(sig, sizeof sig);
  return std::move(w.Bytes());
}

bool ParseHubHello(const uint8_t* data, size_t size, const uint8_t clientKxPk[32], HubHello* out) {
  WireReader r(data, size);
  char magic[4];
  r.Raw(magic, 4);
  const uint16_t version = r.U16();
  r.Raw(out->signPk, 32);
  r.Raw(out->kxPk, 32);
  r.Raw(out->challenge, 32);
  uint8_t sig[crypto_sign_BYTES];
  r.Raw(sig, sizeof sig);
  if (!r.Complete() || std::memcmp(magic, kHelloMagic, 4) != 0 || version != kProtocolVersion) return false;
  const std::vector<uint8_t> msg = HelloSigned(clientKxPk, out->kxPk, out->challenge);
  // Verified with the key that the hello itself carries: true shows that the sender holds that
  // signing key, not whose key it is.
  return crypto_sign_verify_detached(sig, msg.data(), msg.size(), out->signPk) == 0;
}

std::vector<uint8_t> SignInTranscript(const uint8_t challenge[32], const uint8_t clientKxPk[32],
                                      const uint8_t hubKxPk[32]) {
  WireWriter w;
  w.Raw(kSignInContext, sizeof kSignInContext);
  w.Raw(challenge, 32);
  w.Raw(clientKxPk, 32);
  w.Raw(hubKxPk, 32);
  return std::move(w.Bytes());
}

}  // namespace host::online
