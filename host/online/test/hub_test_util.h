// Test helpers: a hub on 127.0.0.1 in the test's own folder, clients with their own key
// folders, and waiting for a client's events.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "host/online/client.h"
#include "host/online/hub/hub.h"
#include "host/online/platform.h"

namespace hubtest {

using namespace host::online;

// How long a test waits for what the hub or a client's reader thread brings about. Only a
// failing test waits it out, and a busy machine can hold a thread back for seconds.
constexpr int kWaitMs = 30000;

// Waits until `done` holds (for state a reader thread changes without an event).
template <class Condition>
bool WaitUntil(Condition done, int timeoutMs = kWaitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline hub::HubDefinitions TestDefinitions() {
  hub::HubDefinitions d;
  for (int n = 1; n <= 50; ++n) d.achievements.push_back((n < 10 ? "ACHIEVE_ID_0" : "ACHIEVE_ID_") + std::to_string(n));
  for (const char* s : {"stat_05", "stat_18", "stat_21", "stat_25", "stat_26", "stat_27"}) d.stats.push_back(s);
  d.boards = {"POINT", "MONTH0ALL"};
  d.linkedBoards = {"MONTH1ALL"};
  return d;
}

inline hub::HubOptions TestHubOptions(const std::string& dir) {
  std::filesystem::create_directories(dir);
  hub::HubOptions o;
  o.port = 0;
  o.database = dir + "/hub.db";
  o.keyFile = dir + "/hub.key";
  o.definitions = TestDefinitions();
  return o;
}

inline ClientOptions TestClientOptions(uint16_t port, const std::string& user, const std::string& dir = "keys") {
  ClientOptions o;
  o.hub = "127.0.0.1:" + std::to_string(port);
  o.user = user;
  o.dataDir = dir;
  o.peerHost = "127.0.0.1";
  o.timeoutMs = kWaitMs;
  return o;
}

// Starts the hub in the test's folder and signs the game's own platform in to it as user.
inline void StartHubAndSignIn(hub::Hub* hub, const char* user) {
  std::string error;
  ASSERT_TRUE(hub->Start(TestHubOptions("hub"), &error)) << error;
  const std::string address = "127.0.0.1:" + std::to_string(hub->Port());
  setenv("XDG_DATA_HOME", "xdg", 1);
  setenv("KS_ONLINE", "lan", 1);
  setenv("KS_HUB", address.c_str(), 1);
  setenv("KS_ONLINE_USER", user, 1);
  ASSERT_EQ(StartPlatform(), 1);
}

// Waits for the first event of the kind (and call, when given); other events are kept.
class EventWaiter {
 public:
  explicit EventWaiter(Client* c) : client_(c) {}
  bool Wait(ClientEvent::Kind kind, ClientEvent* out, CallId call = 0, int timeoutMs = kWaitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      for (const ClientEvent& e : client_->TakeEvents()) kept_.push_back(e);
      for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->kind == kind && (call == 0 || it->call == call)) {
          *out = *it;
          kept_.erase(it);
          return true;
        }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  Client* client_;
  std::vector<ClientEvent> kept_;
};

}  // namespace hubtest
