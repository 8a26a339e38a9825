// A serial port without a device, for tests and fuzzing: bytes arrive in the chunks a
// script lists (an empty chunk is a read that finds nothing in time; past the script every
// read finds nothing), what is written is kept, and CTS reads as set.
#pragma once
#include <deque>
#include <vector>

#include "host/serial/serial_port.h"

namespace host {

class ScriptedSerialPort : public SerialPort {
 public:
  using Bytes = std::vector<uint8_t>;

  void Arrive(const Bytes& chunk) { arrivals.push_back(chunk); }

  int Waiting() override;
  int Read(uint8_t* out, int capacity, uint32_t waitMs) override;
  int Write(const uint8_t* data, int size) override;
  int GetCts() override { return cts; }
  int SetRts(int on) override {
    rts = on;
    return 1;
  }

  std::deque<Bytes> arrivals;
  Bytes written;
  int cts = 1;
  int rts = 0;
};

}  // namespace host
