// jvsboard: a simulated JVS I/O board on a pseudo-terminal, for running the game's cabinet
// path without a cabinet. It prints the port setting to give the game, then serves the
// bus and takes one command per line on its standard input, answering each with one line.
//
//   jvsboard [--echo] [N x]PLAYERS:SWITCHES:COINS[:OUTPUTS] ...
//
// Each device argument adds one device (or N alike); none gives an empty bus. --echo makes
// the host hear its own bytes, as on a half-duplex bus, with no interface board at node 0.
// Commands, naming devices by their place on the bus (1 first): coin DEVICE SLOT [N],
// press|release DEVICE PLAYER SWITCH (player 0: the system switches), jam|unplug|fix
// DEVICE SLOT, drop N, garble N, status 2|3|4 [N], lose DEVICE, last DEVICE (0: the
// interface board), counter DEVICE SLOT, outputs DEVICE. The board ends when its input
// closes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/serial/board_line.h"
#include "tools/jvsboard/bus.h"

namespace {

bool ParseDevice(std::string text, std::vector<jvsboard::DeviceSpec>* devices) {
  int repeat = 1;
  const size_t x = text.find('x');
  if (x != std::string::npos) {
    repeat = std::atoi(text.substr(0, x).c_str());
    text = text.substr(x + 1);
  }
  jvsboard::DeviceSpec spec;
  const int n = std::sscanf(text.c_str(), "%d:%d:%d:%d", &spec.players, &spec.switches, &spec.coins, &spec.outputs);
  if (n < 3 || repeat < 1 || spec.players < 0 || spec.players > 8 || spec.switches < 0 || spec.switches > 64 ||
      spec.coins < 0 || spec.coins > 8 || spec.outputs < 0 || spec.outputs > 64)
    return false;
  devices->insert(devices->end(), size_t(repeat), spec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool echo = false;
  std::vector<jvsboard::DeviceSpec> devices;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--echo") {
      echo = true;
    } else if (!ParseDevice(arg, &devices)) {
      std::fprintf(stderr, "usage: jvsboard [--echo] [N x]PLAYERS:SWITCHES:COINS[:OUTPUTS] ...\n");
      return 2;
    }
  }
  host::BoardLine line;
  if (!line.Open()) {
    std::fprintf(stderr, "jvsboard: cannot make a pseudo-terminal\n");
    return 1;
  }
  line.WatchInput();
  std::printf("KS_JVS_PORT=%s\n", line.Setting().c_str());
  std::fflush(stdout);

  jvsboard::Bus bus(devices, echo);
  line.SetSense(bus.Sense());
  for (;;) {
    const int ready = line.Wait(1000);
    if (ready & host::BoardLine::kHostBytes) {
      uint8_t bytes[512];
      const int n = line.Read(bytes, sizeof bytes);
      const jvsboard::Bytes back = bus.Take(bytes, n);
      line.SetSense(bus.Sense());
      if (!back.empty()) line.Write(back.data(), int(back.size()));
    }
    for (std::string command; line.TakeInputLine(&command);) {
      std::printf("%s\n", bus.Command(command).c_str());
      std::fflush(stdout);
      line.SetSense(bus.Sense());
    }
    if (ready & host::BoardLine::kInputClosed) return 0;
  }
}
