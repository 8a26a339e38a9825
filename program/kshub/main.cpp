// kshub: the hub two copies of the game meet at (KS_ONLINE=lan, KS_HUB=host:port).
//   kshub [--listen HOST:PORT] [--database FILE] [--key FILE] [--definitions FILE]
//         [--quota BYTES] [--time-offset SECONDS]
// Logs to stderr; ends on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "host/online/hub/hub.h"
#include "host/online/sockets.h"

namespace {

volatile std::sig_atomic_t stop = 0;

void OnSignal(int) { stop = 1; }

void Log(const std::string& line) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
}

int Usage() {
  std::fprintf(stderr,
               "usage: kshub [--listen HOST:PORT] [--database FILE] [--key FILE] [--definitions FILE]\n"
               "             [--quota BYTES] [--time-offset SECONDS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace host::online;
  hub::HubOptions options;
  options.log = Log;
  std::string definitions = "data/hub_definitions.txt";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--listen") {
      if (!ParseHostPort(value, hub::kDefaultHubPort, &options.host, &options.port)) return Usage();
    } else if (arg == "--database") {
      options.database = value;
    } else if (arg == "--key") {
      options.keyFile = value;
    } else if (arg == "--definitions") {
      definitions = value;
    } else if (arg == "--quota") {
      options.quotaBytes = std::strtoull(value.c_str(), nullptr, 10);
    } else if (arg == "--time-offset") {
      options.timeOffset = std::strtoll(value.c_str(), nullptr, 10);
    } else {
      return Usage();
    }
  }
  std::string error;
  if (!hub::LoadDefinitions(definitions, &options.definitions, &error)) {
    Log(error);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  hub::Hub server;
  if (!server.Start(options, &error)) {
    Log(error);
    return 1;
  }
  // The port is printed alone on stdout so scripts and tests can use a free one (port 0).
  std::printf("%u\n", server.Port());
  std::fflush(stdout);
  while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  Log("hub stopped");
  return 0;
}
