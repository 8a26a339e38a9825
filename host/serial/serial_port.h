// The serial port of the cabinet's I/O board: raw bytes at 115,200 baud, 8N1, no flow
// control, and the two modem lines the bus uses (CTS read, RTS driven). A real port drives
// its lines through the terminal's modem-control calls; a pseudo-terminal has none, so a
// simulated board serves them on a side channel (board_line.h). One thread uses a port at
// a time.
#pragma once
#include <cstdint>
#include <memory>

namespace host {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Bytes that wait to be read; -1 when the port cannot say.
  virtual int Waiting() = 0;
  // Reads up to `capacity` bytes; when none wait, waits up to `waitMs` milliseconds for
  // the first. Answers the count (0 when nothing came), -1 when the port failed.
  virtual int Read(uint8_t* out, int capacity, uint32_t waitMs) = 0;
  // Writes every byte; answers 1, or 0 when they could not all be written.
  virtual int Write(const uint8_t* data, int size) = 0;
  // The CTS line: 1 or 0; -1 when it cannot be read.
  virtual int GetCts() = 0;
  // Sets (1) or clears (0) RTS; answers 1, or 0 when the line cannot be driven.
  virtual int SetRts(int on) = 0;
};

// What a port name stands for: "COM2" is the environment setting KS_JVS_PORT; null when
// that is unset or empty, and for every other name.
const char* SerialPortSetting(const char* name);

// Opens a port from a setting "device" or "device,side channel": an existing device only,
// not shared with another opener, raw 115,200-baud 8N1 without flow control, input and
// output emptied. Null when the device or the side channel cannot be opened.
std::unique_ptr<SerialPort> OpenSerialPort(const char* setting);

}  // namespace host
