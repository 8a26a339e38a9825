/*
 * Keys are kept as small fixed-size files that are read whole and checked by exact length, and
 * written through a temporary file that is renamed into place. The key pair loader and the hub pin
 * check share these two helpers: each tries to read first and writes a new file only when the read
 * could not open one. Names that come from outside pass through a character filter before they
 * become part of a file name.
 */
#include "host/online/identity.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host::online {

namespace {

constexpr char kKeyMagic[4] = {'K', 'S', 'I', 'D'};
// Magic in bytes 0 to 3, public key in 4 to 35, secret key in 36 to 99: 100 bytes in total.
constexpr size_t kKeyFileSize = 4 + 32 + 64;

// False means only that the file could not be opened. A wrong length shows in got: less than size
// for a short file, size + 1 for a long one, so callers must compare it.
bool ReadWhole(const std::string& path, uint8_t* buf, size_t size, size_t* got) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  *got = 0;
  for (;;) {
    const ssize_t n = read(fd, buf + *got, size - *got);
    if (n <= 0) break;
    *got += size_t(n);
    if (*got == size) {
      uint8_t extra;
      // One more byte is tried, into a separate variable, to notice a longer file without writing
      // past buf.
      if (read(fd, &extra, 1) == 1) *got = size + 1;
      break;
    }
  }
  close(fd);
  return true;
}

bool WriteNew(const std::string& path, const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The data goes to a side file and is synced before the rename, so a failed write never leaves a
  // half-written file under the real name.
  const std::string tmp = path + ".new";
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode given to open counts only when the file is created; a leftover .new file would keep
  // its old mode without this call.
  fchmod(fd, 0600);
  const bool ok = write(fd, data, size) == ssize_t(size) && fsync(fd) == 0;
  close(fd);
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::string SafeName(const std::string& s) {
  std::string out;
  for (char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
      out += c;
  return out.substr(0, 31);
}

}  // namespace

std::string OnlineDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/kestrion/online";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/kestrion/online";
}

std::string OnlineUserName() {
  const char* v = std::getenv("KS_ONLINE_USER");
  std::string name = SafeName(v ? v : "");
  // A name made only of dropped characters, such as "../", also ends up as "player".
  return name.empty() ? "player" : name;
}

bool LoadOrCreateKeyPair(const std::string& path, KeyPair* out, std::string* error) {
  if (sodium_init() < 0) {
    *error = "the crypto library did not start";
    return false;
  }
  uint8_t buf[kKeyFileSize + 1];
  size_t got = 0;
  if (ReadWhole(path, buf, kKeyFileSize, &got)) {
    if (got != kKeyFileSize || std::memcmp(buf, kKeyMagic, 4) != 0) {
      *error = "\"" + path + "\" is not a key file";
      return false;
    }
    std::memcpy(out->pk, buf + 4, 32);
    std::memcpy(out->sk, buf + 36, 64);
    uint8_t check[32];
    // An Ed25519 secret key in libsodium's form carries its public key in the second half.
    // Comparing that with the stored public key finds a file whose two parts do not belong
    // together.
    crypto_sign_ed25519_sk_to_pk(check, out->sk);
    if (std::memcmp(check, out->pk, 32) != 0) {
      *error = "\"" + path + "\" holds a broken key";
      return false;
    }
    return true;
  }
  crypto_sign_keypair(out->pk, out->sk);
  std::memcpy(buf, kKeyMagic, 4);
  std::memcpy(buf + 4, out->pk, 32);
  std::memcpy(buf + 36, out->sk, 64);
  const bool ok = WriteNew(path, buf, kKeyFileSize);
  // The stack copy of the secret key is wiped whether or not the write worked.
  sodium_memzero(buf, sizeof buf);
  if (!ok) *error = "cannot write \"" + path + "\"";
  return ok;
}

bool CheckPinnedHubKey(const std::string& dir, const std::string& hubAddress, const uint8_t pk[32],
                       std::string* error) {
  std::string name;
  // Separators become '_' because SafeName would drop them: "a.b:1" gives "a_b_1" and not "ab1".
  for (char c : hubAddress) name += (c == ':' || c == '/' || c == '.') ? '_' : c;
  const std::string path = dir + "/hubs/" + SafeName(name) + ".pin";
  uint8_t buf[33];
  size_t got = 0;
  if (ReadWhole(path, buf, 32, &got)) {
    // A pin file of the wrong length is treated like a different key, and the stored pin is left
    // as it is.
    if (got == 32 && std::memcmp(buf, pk, 32) == 0) return true;
    *error = "the hub at " + hubAddress + " has a different key than the one seen before";
    return false;
  }
  if (!WriteNew(path, pk, 32)) {
    *error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace host::online
