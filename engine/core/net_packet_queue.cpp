/*
 * Stores messages as address-plus-message records packed end to end in fixed buffers, each with a
 * write mark and a read mark. Pushes go to the send buffer or, under the lag switch, to a random
 * lane; PopSend drains the send buffer and then the current lane, and FlushSent empties both.
 * Resend slots keep their own copy of a message and feed it back through Push. Init and InitResend
 * set the sizes and must come before use.
 */
#include "engine/core/net_packet_queue.h"

#include <cstring>

namespace {

VX_NetPacketQueue*& Instance() {
  static VX_NetPacketQueue* queue = nullptr;
  return queue;
}

}  // namespace

VX_NetPacketQueue* VX_NetPacketQueue::Get() {
  VX_NetPacketQueue*& queue = Instance();
  if (!queue) queue = new VX_NetPacketQueue;
  return queue;
}

// The next Get builds a new queue without buffers or slots, so both must be set up again.
void VX_NetPacketQueue::Free() {
  delete Instance();
  Instance() = nullptr;
}

int VX_NetPacketQueue::Init(uint32_t sendCapacity, uint32_t receiveCapacity, uint32_t lanes) {
  if (sendCapacity == 0 || receiveCapacity == 0) return 0;
  send_ = Buffer{};
  send_.data.assign(sendCapacity, 0);
  receive_ = Buffer{};
  receive_.data.assign(receiveCapacity, 0);
  lanes_.assign(lanes, Buffer{});
  // Any message that fits an empty send buffer also fits an empty lane.
  for (Buffer& lane : lanes_) lane.data.assign(sendCapacity, 0);
  lane_ = 0;
  return 1;
}

int VX_NetPacketQueue::InitResend(uint32_t slots, uint32_t payloadCapacity) {
  // With room for a head, StopResend can read the type word even of a slot that was never loaded.
  if (payloadCapacity < kMessageHead) return 0;
  slots_.assign(slots, Slot{});
  for (Slot& slot : slots_) slot.payload.assign(payloadCapacity, 0);
  payloadCapacity_ = payloadCapacity;
  return 1;
}

int VX_NetPacketQueue::Buffer::Append(const void* message, uint32_t size, const VX_NetAddress& address) {
  // The sum is taken in 64 bits so it cannot wrap. With 40 of 64 bytes used, an 8-byte message
  // fits exactly (40 + 16 + 8) and a 9-byte one is refused whole.
  if (size < kMessageHead || uint64_t(used) + kRecordHead + size > data.size()) return 0;
  std::memcpy(data.data() + used, &address, kRecordHead);
  std::memcpy(data.data() + used + kRecordHead, message, size);
  used += kRecordHead + size;
  return 1;
}

uint32_t VX_NetPacketQueue::Buffer::Pop(const uint8_t** message, VX_NetAddress* address) {
  if (read + kRecordHead + kMessageHead > used) return 0;
  const uint8_t* record = data.data() + read;
  // The length comes from the message's own size word: an 8-byte message makes a 24-byte record.
  const uint32_t length = kRecordHead + VX_NetMessageSize(record + kRecordHead);
  if (length > used - read) return 0;
  std::memcpy(address, record, kRecordHead);
  *message = record + kRecordHead;
  read += length;
  return length;
}

// A message dropped by the loss setting still answers 1, so the sender cannot tell it from a
// queued one.
int VX_NetPacketQueue::Push(const void* message, const VX_NetAddress& address) {
  // Fault injection only: the draw never happens at 0 %, so the other generators stay put.
  if (lossPercent_ != 0 && faults_.Next31() % 100 < lossPercent_) return 1;
  Buffer* target = &send_;
  if (lagSwitch_ && !lanes_.empty()) target = &lanes_[faults_.Next31() % lanes_.size()];
  return target->Append(message, VX_NetMessageSize(message), address);
}

uint32_t VX_NetPacketQueue::PopSend(const uint8_t** message, VX_NetAddress* address) {
  if (uint32_t length = send_.Pop(message, address)) return length;
  return lanes_.empty() ? 0 : lanes_[lane_].Pop(message, address);
}

int VX_NetPacketQueue::FlushSent() {
  ++flushes_;
  send_.Clear();
  if (!lanes_.empty()) {
    lanes_[lane_].Clear();
    // One lane comes due per flush. With three lanes and lane 0 current, a message in lane 2 waits
    // for two flushes.
    lane_ = (lane_ + 1) % uint32_t(lanes_.size());
  }
  return 1;
}

int VX_NetPacketQueue::PushReceived(const void* message, const VX_NetAddress& address) {
  return receive_.Append(message, VX_NetMessageSize(message), address);
}

uint32_t VX_NetPacketQueue::PopReceived(const uint8_t** message, VX_NetAddress* address) {
  return receive_.Pop(message, address);
}

void VX_NetPacketQueue::ResetReceived() { receive_.Clear(); }

int VX_NetPacketQueue::SetResend(uint32_t slot, uint32_t interval, const void* message,
                                 const VX_NetAddress& address) {
  const uint32_t size = VX_NetMessageSize(message);
  if (slot >= slots_.size() || size < kMessageHead || size > payloadCapacity_) return 0;
  Slot& s = slots_[slot];
  s.interval = interval;
  // Zero makes the next tick send at once, even when the slot was in the middle of a wait.
  s.countdown = 0;
  s.repeats = 0;
  s.address = address;
  std::memcpy(s.payload.data(), message, size);
  return 1;
}

int VX_NetPacketQueue::StopResend(uint32_t slot, int type) {
  if (slot >= slots_.size()) return 0;
  Slot& s = slots_[slot];
  if (type >= 0 && uint32_t(type) != VX_NetMessageType(s.payload.data())) return 0;
  // The payload stays in place; a zero interval is what marks a slot as stopped.
  s.interval = 0;
  return 1;
}

int VX_NetPacketQueue::ResendTick() {
  for (Slot& s : slots_) {
    if (s.interval == 0) continue;
    // With interval 3 the first tick sends and leaves 2, the next two leave 1 and 0, and the
    // fourth sends again.
    if (s.countdown < 1) {
      Push(s.payload.data(), s.address);
      s.countdown = int32_t(s.interval);
    }
    --s.countdown;
    ++s.repeats;
  }
  return 1;
}
