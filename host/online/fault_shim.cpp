/*
 * Reads fault settings from text and applies them to datagrams on their way to the socket. Process
 * decides the fate of one datagram: dropped, passed on, doubled, or held back until the next one
 * has gone out. Configure restarts the generator, the clock and the counts, so one seed repeats
 * the same draws. The owner also has to call Tick now and then, or a held datagram with no
 * successor would stay here.
 */
#include "host/online/fault_shim.h"

#include <cstdlib>
#include <sstream>

namespace host::online {

bool FaultConfig::Active() const {
  return loss > 0 || burstStart > 0 || duplicate > 0 || reorder > 0 || oneWayLoss > 0 || partitionMs > 0 ||
         blockedPeer != 0;
}

// Items are gathered in c and copied at the end, so a bad item leaves *out untouched. Empty text
// and empty items are accepted.
bool ParseFaultConfig(const std::string& text, FaultConfig* out, std::string* error) {
  FaultConfig c;
  std::stringstream items(text);
  std::string item;
  auto number = [](const std::string& s, double* v) {
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0 && *v >= 0;
  };
  // Milliseconds and lengths: whole numbers a 32-bit count holds.
  auto count = [&number](const std::string& s, uint32_t* v) {
    double x = 0;
    if (!number(s, &x) || x > 4294967295.0) return false;
    *v = uint32_t(x);
    return true;
  };
  auto id = [](const std::string& s, uint64_t* v) {
    char* end = nullptr;
    *v = std::strtoull(s.c_str(), &end, 10);
    return !s.empty() && *end == 0;
  };
  while (std::getline(items, item, ',')) {
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    // Splits a two-part value: "burst=30:8" gives a = "30" and b = "8". Without a separator b is
    // empty, which the helpers refuse, so burst, oneway and partition need both parts.
    const size_t sep = value.find_first_of(":@");
    const std::string a = value.substr(0, sep);
    const std::string b = sep == std::string::npos ? "" : value.substr(sep + 1);
    uint64_t u = 0;
    bool ok = false;
    if (key == "loss") ok = number(value, &c.loss);
    else if (key == "dup") ok = number(value, &c.duplicate);
    else if (key == "reorder") ok = number(value, &c.reorder);
    else if (key == "seed") ok = id(value, &c.seed);
    else if (key == "block")
      ok = id(a, &c.blockedPeer) && (sep == std::string::npos || (value[sep] == '@' && count(b, &c.blockAfterMs)));
    else if (key == "burst") ok = number(a, &c.burstStart) && count(b, &c.burstLength);
    else if (key == "oneway") {
      ok = number(a, &c.oneWayLoss) && id(b, &u);
      c.oneWayPeer = u;
    } else if (key == "partition") ok = count(a, &c.partitionEveryMs) && count(b, &c.partitionMs);
    if (!ok) {
      *error = "KS_NET_FAULTS: \"" + item + "\" is not understood";
      return false;
    }
  }
  *out = c;
  return true;
}

void FaultShim::Configure(const FaultConfig& config) {
  config_ = config;
  counts_ = FaultCounts();
  state_ = config.seed;
  burstLeft_ = 0;
  start_ = std::chrono::steady_clock::now();
  held_.clear();
}

double FaultShim::Roll() {
  // splitmix64: small, seedable and the same on every machine.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits divided by 2^53 and scaled give 0 up to but not including 100, so a setting of
  // 0 never hits and 100 always does.
  return double(z >> 11) * (100.0 / 9007199254740992.0);
}

bool FaultShim::InPartition() const {
  if (config_.partitionMs == 0 || config_.partitionEveryMs == 0) return false;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
  // The cut lies at the end of each period: with 2000:500, milliseconds 0 to 1499 pass and 1500 to
  // 1999 are dropped.
  return uint64_t(ms.count()) % config_.partitionEveryMs >= config_.partitionEveryMs - config_.partitionMs;
}

bool FaultShim::Blocks(UserId to) const {
  if (config_.blockedPeer == 0 || to != config_.blockedPeer) return false;
  return std::chrono::steady_clock::now() - start_ >= std::chrono::milliseconds(config_.blockAfterMs);
}

void FaultShim::Process(UserId to, const uint8_t* data, size_t size, const Emit& emit) {
  ++counts_.seen;
  if (!config_.Active()) return emit(to, data, size);
  // Every draw is made for every datagram, so one fault does not shift the others.
  const double loss = Roll(), burst = Roll(), oneWay = Roll(), dup = Roll(), reorder = Roll();
  if (Blocks(to)) {
    ++counts_.blocked;
    return;
  }
  if (InPartition()) {
    ++counts_.partitioned;
    return;
  }
  // The datagram that starts a burst is its first loss: a length of 8 drops this one and the next
  // 7 that get this far.
  if (burstLeft_ == 0 && burst < config_.burstStart) burstLeft_ = config_.burstLength;
  if (burstLeft_ > 0) {
    --burstLeft_;
    ++counts_.lost;
    return;
  }
  if (loss < config_.loss || (to == config_.oneWayPeer && oneWay < config_.oneWayLoss)) {
    ++counts_.lost;
    return;
  }
  const int copies = dup < config_.duplicate ? 2 : 1;
  if (copies == 2) ++counts_.duplicated;
  // Only one datagram is held at a time. Its bytes are copied, and if it was also doubled, the
  // second copy goes out now.
  if (held_.empty() && reorder < config_.reorder) {
    ++counts_.reordered;
    held_.assign(data, data + size);
    heldTo_ = to;
    heldAt_ = std::chrono::steady_clock::now();
    if (copies == 2) emit(to, data, size);
    return;
  }
  for (int i = 0; i < copies; ++i) emit(to, data, size);
  // The current datagram is already out, so releasing the held one here completes the swap.
  Tick(emit, true);
}

void FaultShim::Tick(const Emit& emit, bool force) {
  if (held_.empty()) return;
  if (!force && std::chrono::steady_clock::now() - heldAt_ < std::chrono::milliseconds(20)) return;
  std::vector<uint8_t> out;
  // held_ is emptied before emit runs, so the slot is already free during the call.
  out.swap(held_);
  emit(heldTo_, out.data(), out.size());
}

}  // namespace host::online
