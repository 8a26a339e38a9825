/*
 * Plays back queued chunks in order and gathers writes in one buffer; a read never crosses from
 * one chunk into the next.
 */
#include "host/serial/scripted_port.h"

#include <algorithm>
#include <cstring>

namespace host {

int ScriptedSerialPort::Waiting() { return arrivals.empty() ? 0 : int(arrivals.front().size()); }

int ScriptedSerialPort::Read(uint8_t* out, int capacity, uint32_t) {
  if (arrivals.empty()) return 0;
  Bytes& chunk = arrivals.front();
  const int n = std::min(capacity, int(chunk.size()));
  if (n > 0) std::memcpy(out, chunk.data(), size_t(n));
  chunk.erase(chunk.begin(), chunk.begin() + n);
  // With capacity 3, a 5-byte chunk gives 3, then 2, and is dropped.
  if (chunk.empty()) arrivals.pop_front();
  return n;
}

int ScriptedSerialPort::Write(const uint8_t* data, int size) {
  written.insert(written.end(), data, data + size);
  return 1;
}

}  // namespace host
