// The hub: one process that signs users in, keeps lobbies, searches and invitations in
// memory, hands lobby members their pair keys, and keeps statistics, achievements and
// files in its database. Start runs it on a thread of its own; Stop ends it. Every
// connection is sealed; a frame of the wrong length or type, or a request for another
// user, closes that connection and is counted.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/online/hub/hub_definitions.h"

namespace host::online::hub {

constexpr uint16_t kDefaultHubPort = 27100;

struct HubOptions {
  std::string host = "127.0.0.1";
  uint16_t port = kDefaultHubPort;  // 0 picks a free port
  std::string database = "kshub.db";
  std::string keyFile = "kshub.key";
  HubDefinitions definitions;
  uint64_t quotaBytes = 8u << 20;
  int64_t timeOffset = 0;  // seconds added to the server time (tests)
  std::function<void(const std::string&)> log;
};

struct HubCounters {
  std::atomic<uint32_t> connections{0};
  std::atomic<uint32_t> signIns{0};
  std::atomic<uint32_t> refusedSignIns{0};
  std::atomic<uint32_t> closedBadFrame{0};     // wrong length, type or seal
  std::atomic<uint32_t> closedWrongUser{0};    // a request for another user
};

class Hub {
 public:
  Hub();
  ~Hub();
  bool Start(const HubOptions& options, std::string* error);
  void Stop();
  uint16_t Port() const;
  const HubCounters& Counters() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host::online::hub
