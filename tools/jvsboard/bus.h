// A simulated JVS bus: 0 to 31 (or more) I/O devices behind the host, each with its
// identification, revisions and features, switches and coin counters with their condition
// bits and general-purpose outputs, plus the interface board at node 0. It takes the
// host's bytes and answers what the bus would send back; test commands insert coins, press
// switches, jam or unplug slots and make replies go missing, damaged or refused.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace jvsboard {

using Bytes = std::vector<uint8_t>;

struct DeviceSpec {
  int players = 2;
  int switches = 13;
  int coins = 2;
  int outputs = 0;
};

class Bus {
 public:
  // `echo`: the host hears its own bytes as on a half-duplex bus, and nothing answers
  // node 0; otherwise the interface board answers node 0's requests.
  Bus(const std::vector<DeviceSpec>& devices, bool echo);

  // Takes bytes from the host; answers the bytes that go back.
  Bytes Take(const uint8_t* data, int size);
  // The sense line: 1 when every device has an address.
  int Sense() const;
  // Runs one command line; answers the line to print.
  std::string Command(const std::string& line);

 private:
  struct Device {
    DeviceSpec spec;
    int address = 0;
    uint8_t system = 0;
    Bytes players;
    std::vector<uint16_t> counters;
    Bytes condition;  // per slot: 0 normal, 1 jammed, 2 unplugged
    Bytes outputs;
    Bytes lastRequest;
    Bytes lastReply;
  };

  void Decode(uint8_t b, Bytes* out);
  void Handle(uint8_t node, const Bytes& data, bool intact, Bytes* out);
  void HandleBroadcast(const Bytes& data, Bytes* out);
  // The data of a device's reply to a request (status byte first).
  Bytes Answer(Device& device, const Bytes& request);
  // Sends a reply, or drops or damages it as the forced behaviours say.
  void Reply(const Bytes& data, Bytes* out);
  Device* AtAddress(int address);

  std::vector<Device> devices_;
  bool echo_;
  Bytes interfaceRequest_;
  Bytes interfaceReply_;
  int drops_ = 0;
  int garbles_ = 0;
  int forcedStatus_ = 1;
  int forcedCount_ = 0;

  enum { kSync, kNode, kLength, kData, kChecksum } state_ = kSync;
  bool marked_ = false;
  uint8_t node_ = 0;
  int length_ = 0;
  uint8_t sum_ = 0;
  Bytes data_;
};

}  // namespace jvsboard
