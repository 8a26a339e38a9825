// The process-wide packet queue every game message passes through: senders push a
// finished message with its peer address into the send buffer (or load a resend slot
// that repeats it), the network-send task hands the send buffer to the networker once
// per frame, and the network-receive task fills the receive buffer the dispatcher reads.
// A record is the 16-byte address followed by the message (u16 size, u16 type, ...).
// Main thread only; no lock.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/random.h"

// A peer: the 64-bit platform id (low word first), the port word and a spare word.
// Two addresses name the same peer when their first three words agree.
struct VX_NetAddress {
  static constexpr uint32_t kPeerPort = 1000;
  static constexpr uint32_t kLoopbackLow = 0x7F000001;

  uint32_t low = 0, high = 0, port = 0, spare = 0;

  static VX_NetAddress FromId(uint64_t id) { return {uint32_t(id), uint32_t(id >> 32), kPeerPort, 0}; }
  uint64_t Id() const { return uint64_t(high) << 32 | low; }
  bool SamePeer(const VX_NetAddress& o) const { return low == o.low && high == o.high && port == o.port; }
  // An all-zero id, or the loopback low word with a zero high word: this machine.
  bool IsLocal() const { return high == 0 && (low == 0 || low == kLoopbackLow); }
};
static_assert(sizeof(VX_NetAddress) == 16);

class VX_NetPacketQueue {
 public:
  static constexpr uint32_t kRecordHead = sizeof(VX_NetAddress);
  static constexpr uint32_t kMessageHead = 4;

  VX_NetPacketQueue() { faults_.Seed(0x4B53u); }
  static VX_NetPacketQueue* Get();
  // Releases every buffer and slot (at exit, and between tests).
  static void Free();

  // Allocates both buffers and, with lanes > 0, that many delay lanes of the send
  // capacity. Fails when either capacity is 0.
  int Init(uint32_t sendCapacity, uint32_t receiveCapacity, uint32_t lanes);
  // Allocates the resend slots, all stopped, each holding up to payloadCapacity bytes.
  int InitResend(uint32_t slots, uint32_t payloadCapacity);

  // Appends the message (its own size word long) for the peer; 0 when it does not fit or
  // is shorter than a head.
  int Push(const void* message, const VX_NetAddress& address);
  // Length (16 + size) of the next unsent record, its message and address; 0 when none.
  // The message stays valid until FlushSent.
  uint32_t PopSend(const uint8_t** message, VX_NetAddress* address);
  // Empties the send buffer; with delay lanes also the current lane, then moves on.
  int FlushSent();
  // How many times the send buffer was emptied: what was pushed before has gone out once
  // this has moved on.
  uint32_t FlushCount() const { return flushes_; }

  int PushReceived(const void* message, const VX_NetAddress& address);
  uint32_t PopReceived(const uint8_t** message, VX_NetAddress* address);
  void ResetReceived();

  // Loads the slot: the message goes out at the next tick and then every interval frames.
  // 0 for a slot out of range or a message that is no head or over the slot's capacity.
  int SetResend(uint32_t slot, uint32_t interval, const void* message, const VX_NetAddress& address);
  // Stops the slot when type is negative or the type of the message it holds; else 0.
  int StopResend(uint32_t slot, int type);
  // Pushes the message of every running slot whose countdown ran out.
  int ResendTick();

  bool IsResending(uint32_t slot) const { return slot < slots_.size() && slots_[slot].interval > 0; }
  uint32_t SlotCount() const { return uint32_t(slots_.size()); }
  uint32_t SendUsed() const { return send_.used; }
  uint32_t ReceiveUsed() const { return receive_.used; }

  // Test and fault-injection knobs: a loss percentage applied to every push (drawn from
  // the queue's own generator, never from the battle's), and the lag switch that sends
  // pushes through a random delay lane.
  void SetLoss(uint32_t percent) { lossPercent_ = percent; }
  void SetLagSwitch(uint32_t on) { lagSwitch_ = on; }

 private:
  struct Buffer {
    std::vector<uint8_t> data;
    uint32_t used = 0, read = 0;
    int Append(const void* message, uint32_t size, const VX_NetAddress& address);
    uint32_t Pop(const uint8_t** message, VX_NetAddress* address);
    void Clear() { used = read = 0; }
  };
  struct Slot {
    uint32_t interval = 0;
    int32_t countdown = 0;
    uint32_t repeats = 0;
    VX_NetAddress address;
    std::vector<uint8_t> payload;
  };

  Buffer send_, receive_;
  std::vector<Buffer> lanes_;
  uint32_t lane_ = 0;
  std::vector<Slot> slots_;
  uint32_t payloadCapacity_ = 0;
  uint32_t lagSwitch_ = 0, lossPercent_ = 0;
  uint32_t flushes_ = 0;
  VX_MTRandom faults_;
};

// The size word at the start of a message.
inline uint32_t VX_NetMessageSize(const void* message) {
  const uint8_t* p = static_cast<const uint8_t*>(message);
  return uint32_t(p[0] | p[1] << 8);
}
inline uint32_t VX_NetMessageType(const void* message) {
  const uint8_t* p = static_cast<const uint8_t*>(message);
  return uint32_t(p[2] | p[3] << 8);
}
