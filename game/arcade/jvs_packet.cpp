// The JVS packet layer: command queues, sending a queue as one packet, and receiving the
// reply with its failures counted and repaired by resend requests.
#include <algorithm>
#include <cstring>

#include "game/arcade/jvs_lib.h"

namespace {

constexpr uint8_t kSync = 0xE0;
constexpr uint8_t kMark = 0xD0;
constexpr uint8_t kResendCommand = 0x2F;
constexpr uint8_t kStatusChecksumError = 3;

// Node numbers above 32, such as the broadcast address 0xFF, share queue 32, which keeps the index
// inside queues_.
uint32_t QueueOf(uint32_t node) { return node > uint32_t(JvsLib::kBroadcastQueue) ? JvsLib::kBroadcastQueue : node; }

}  // namespace

// For node 1 and data 20 02 02 the length byte is 4 (the data and the checksum) and the sum is 01
// + 04 + 20 + 02 + 02 = 29 hex, giving E0 01 04 20 02 02 29. The sum runs over the values before
// marking.
int JvsBuildPacket(uint8_t node, const uint8_t* data, int length, uint8_t* out) {
  int n = 0;
  // E0 leaves as D0 DF and D0 as D0 CF, so after the node byte a bare E0 can only start a new
  // packet.
  auto put = [&](uint8_t value) {
    if (value == kSync || value == kMark) {
      out[n++] = kMark;
      out[n++] = uint8_t(value - 1);
    } else {
      out[n++] = value;
    }
  };
  out[n++] = kSync;
  out[n++] = node;
  uint8_t sum = uint8_t(node + length + 1);
  put(uint8_t(length + 1));
  for (int i = 0; i < length; ++i) {
    put(data[i]);
    sum = uint8_t(sum + data[i]);
  }
  put(sum);
  return n;
}

int JvsLib::AddCommand(uint32_t node, const uint8_t* bytes, uint32_t length) {
  Queue& q = queues_[QueueOf(node)];
  if (!bytes) {
    q.count = 0;
    q.starts[0] = 0;
    return 1;
  }
  if (q.count >= kMaxCommands) return 0;
  const uint32_t used = q.starts[q.count];
  // The offsets in starts are single bytes, so the total must stay at 255 or below: with 250 used,
  // 5 more bytes fit and 6 are refused whole.
  if (used + length >= uint32_t(kQueueBytes)) return 0;
  std::memcpy(q.data + used, bytes, length);
  q.starts[q.count + 1] = uint8_t(used + length);
  ++q.count;
  return 1;
}

int JvsLib::SendPacket(uint32_t node) {
  const Queue& q = queues_[QueueOf(node)];
  const uint32_t size = q.starts[q.count];
  // A queue can fill to 255 bytes but a packet carries at most 253. The packet and its node are
  // kept because ReceivePacket may have to send the packet again or address a resend request.
  if (q.count == 0 || size + 1 >= 255 || !port_) return 0;
  lastNode_ = uint8_t(node);
  lastPacketSize_ = JvsBuildPacket(lastNode_, q.data, int(size), lastPacket_);
  port_->Write(lastPacket_, lastPacketSize_);
  return 1;
}

int JvsLib::NextByte(uint8_t* out) {
  if (inputAt_ >= inputSize_) {
    inputAt_ = inputSize_ = 0;
    if (!port_) return -1;
    const int waiting = port_->Waiting();
    int n;
    if (waiting > 0) {
      n = port_->Read(input_, std::min(waiting, int(sizeof input_)), 0);
    } else {
      // RTS is 0 only during this wait for a single byte and returns to 1 whether or not one came.
      port_->SetRts(0);
      n = port_->Read(input_, 1, readWaitMs_);
      port_->SetRts(1);
    }
    if (n <= 0) return n;
    inputSize_ = n;
  }
  *out = input_[inputAt_++];
  return 1;
}

void JvsLib::SendResendRequest() {
  uint8_t packet[8];
  const int size = JvsBuildPacket(lastNode_, &kResendCommand, 1, packet);
  if (port_) port_->Write(packet, size);
}

int JvsLib::ReceivePacket(uint8_t* buffer, int capacity) {
  enum { kWaitSync, kNodeByte, kLength, kData, kChecksum } state = kWaitSync;
  int failures = 0;
  bool marked = false;
  int dataBytes = 0;
  int stored = 0;
  uint8_t sum = 0;
  // Counts a failure and asks for the reply again; true once the receive gives up.
  auto failed = [&] {
    // The sixth failure ends the receive; one counter covers empty reads, bad lengths, bad
    // checksums and repeats of our own packet.
    if (++failures > kMaxFailures) return true;
    SendResendRequest();
    state = kWaitSync;
    return false;
  };
  for (;;) {
    if (Quitting()) return -1;
    uint8_t b = 0;
    if (NextByte(&b) <= 0) {
      if (failed()) return -1;
      continue;
    }
    // A bare E0 restarts the parse from any state, so a half-read packet is dropped without
    // counting as a failure.
    if (b == kSync) {
      state = kNodeByte;
      marked = false;
      continue;
    }
    if (state == kWaitSync) continue;
    if (state == kNodeByte) {
      // A packet for another node (a device's request echoed on the bus) is skipped.
      state = b == 0 ? kLength : kWaitSync;
      continue;
    }
    if (b == kMark && !marked) {
      marked = true;
      continue;
    }
    const uint8_t value = marked ? uint8_t(b + 1) : b;
    marked = false;
    switch (state) {
      case kLength:
        dataBytes = value - 1;
        // A packet of no length, or longer than the buffer, is a failed receive.
        if (value == 0 || dataBytes > capacity) {
          if (failed()) return -1;
          break;
        }
        sum = value;
        stored = 0;
        state = dataBytes > 0 ? kData : kChecksum;
        break;
      case kData:
        // Data reaches the caller's buffer before the checksum is tested, so its content counts
        // only when a byte count is returned.
        buffer[stored++] = value;
        sum = uint8_t(sum + value);
        if (stored == dataBytes) state = kChecksum;
        break;
      case kChecksum:
        if (value != sum) {
          if (failed()) return -1;
          break;
        }
        if (stored > 0 && (buffer[0] == 1 || buffer[0] == 2 || buffer[0] == 4)) return stored;
        if (stored == 0 || buffer[0] != kStatusChecksumError) return -1;
        // The device saw our packet damaged: it goes again.
        if (++failures > kMaxFailures) return -1;
        if (port_) port_->Write(lastPacket_, lastPacketSize_);
        state = kWaitSync;
        break;
      default:
        break;
    }
  }
}
