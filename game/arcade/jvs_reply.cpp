// What the JVS library asks each cycle and how it stores the answers: the host's cycle
// queue, the reply walk and parser, and the identification records. Every stored value is
// checked against the reply's length and the record's room.
#include <algorithm>
#include <cstring>

#include "game/arcade/jvs_lib.h"

namespace {

constexpr uint8_t kSwitchInputs = 0x20;
constexpr uint8_t kCoinInputs = 0x21;
constexpr uint8_t kCoinDecrease = 0x30;
constexpr uint8_t kOutputs = 0x32;
constexpr uint8_t kReadId = 0x10;
constexpr uint8_t kFeatureCheck = 0x14;
constexpr uint8_t kInterfaceRequest[] = {0x01, 0x02};
constexpr int kLastNodeCommand = 8;

}  // namespace

// The queues are rebuilt outside the lock, which works because the thread leaves them alone while
// the status is ready. The order of commands in a queue matters: WalkReply matches the answers to
// them by position alone.
int JvsLib::QueueRequests() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queues belong to the thread outside the ready status.
    if (status_ != kReady) return 1;
  }
  AddCommand(0, nullptr, 0);
  AddCommand(0, kInterfaceRequest, sizeof kInterfaceRequest);
  for (int n = 1; n <= GetDeviceCount() && n < kNodes; ++n) {
    const Node& node = nodes_[n];
    const uint8_t(&f)[kFeatures][4] = node.identity.features;
    AddCommand(uint32_t(n), nullptr, 0);
    // Switches are rounded up to whole bytes per player: 2 players with 13 switches give (13 + 7)
    // / 8 = 2, so the command is 20 02 02. A device that reported no switches is still asked, with
    // zeros.
    const uint8_t switches[] = {kSwitchInputs, f[kFeatureSwitches][1], uint8_t((f[kFeatureSwitches][2] + 7) / 8)};
    AddCommand(uint32_t(n), switches, sizeof switches);
    if (const int outputs = f[kFeatureOutputs][1]) {
      const int bytes = std::min((outputs + 7) / 8, kOutputBytes);
      uint8_t command[2 + kOutputBytes] = {kOutputs, uint8_t(bytes)};
      std::memcpy(command + 2, node.outputs, size_t(bytes));
      AddCommand(uint32_t(n), command, uint32_t(2 + bytes));
    }
    const int slots = f[kFeatureCoins][1];
    for (int s = 1; s <= std::min(slots, kCoinSlots); ++s) {
      // An amount stays pending, and is queued again each cycle, until ParseReply sees the device
      // acknowledge it. It travels high byte first: 300 goes as 01 2C.
      const uint16_t amount = node.pendingDecrease[s - 1];
      if (!amount) continue;
      const uint8_t decrease[] = {kCoinDecrease, uint8_t(s), uint8_t(amount >> 8), uint8_t(amount)};
      AddCommand(uint32_t(n), decrease, sizeof decrease);
    }
    // The full slot count is requested even above kCoinSlots; ParseReply reads it back from the
    // command to size the answer and stores the first four.
    const uint8_t coins[] = {kCoinInputs, uint8_t(slots)};
    AddCommand(uint32_t(n), coins, sizeof coins);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // The status is tested again because it may have changed while the queues were built; a final or
  // closed status must not be overwritten by a request.
  if (status_ == kReady) {
    status_ = kRequested;
    cv_.notify_all();
  }
  return 1;
}

// The reply carries no lengths of its own, so the size of each answer is worked out from the
// command that asked for it. A report other than 1 takes one byte and leaves the record as it was.
int JvsLib::ParseReply(uint32_t node, const uint8_t* command, uint32_t commandLength, const uint8_t* reply,
                       int position, int length) {
  if (position >= length || commandLength == 0 || node >= uint32_t(kNodes)) return -1;
  const uint8_t report = reply[position];
  const uint8_t code = command[0];
  Node& record = nodes_[node];
  if (node == 0) {
    if (code > kLastNodeCommand) return -1;
    if (report != 1) return 1;
    switch (code) {
      case 1:
        if (position + 3 > length) return -1;
        record.switches[0] = reply[position + 1];
        record.switches[1] = reply[position + 2];
        return 3;
      case 2:
      case 6:
      case 8:
        return 2;
      default:
        return 1;
    }
  }
  if (report != 1) return 1;
  switch (code) {
    case kSwitchInputs: {
      if (commandLength < 3) return -1;
      // Two players of 2 bytes give 4, so the answer takes 6 bytes: report, system byte and 4
      // player bytes. The copy stops at 16 bytes, but the full size is returned so that the next
      // command starts at the right place.
      const int bytes = command[1] * command[2];
      if (position + 2 + bytes > length) return -1;
      record.switches[0] = reply[position + 1];
      std::memcpy(record.switches + 1, reply + position + 2, size_t(std::min(bytes, kPlayerSwitchBytes)));
      return 2 + bytes;
    }
    case kCoinInputs: {
      if (commandLength < 2) return -1;
      const int slots = command[1];
      if (position + 1 + 2 * slots > length) return -1;
      for (int s = 0; s < std::min(slots, kCoinSlots); ++s)
        record.coins[s] = uint16_t(reply[position + 1 + 2 * s] << 8 | reply[position + 2 + 2 * s]);
      return 1 + 2 * slots;
    }
    case kCoinDecrease:
      // The slot comes from the queued command, since the answer holds only the report.
      if (commandLength >= 2 && command[1] >= 1 && command[1] <= kCoinSlots) record.pendingDecrease[command[1] - 1] = 0;
      return 1;
    case kOutputs:
      return 1;
    default:
      return -1;
  }
}

void JvsLib::WalkReply(uint32_t node, const uint8_t* reply, int length) {
  const Queue& q = queues_[node < uint32_t(kBroadcastQueue) ? node : kBroadcastQueue];
  int position = 1;  // after the status byte
  // With the switch command above and two coin slots, the answers start at 1 and 7 and a full
  // reply is 12 bytes long. When the walk ends early, the remaining commands keep their earlier
  // stored values.
  for (uint32_t k = 0; k < q.count && position < length; ++k) {
    const int used = ParseReply(node, q.data + q.starts[k], uint32_t(q.starts[k + 1] - q.starts[k]), reply, position,
                                length);
    if (used < 0) return;
    position += used;
  }
}

void JvsLib::StoreIdentity(int n, uint8_t command, const uint8_t* reply, int length) {
  if (n < 0 || n >= kNodes) return;
  Identity& id = identity_[n];
  // The status and report bytes are skipped; a reply shorter than that gives size 0, and no data
  // is read.
  const uint8_t* data = reply + 2;
  const int size = std::max(length - 2, 0);
  switch (command) {
    case kReadId: {
      const int kept = std::min(size, kIdText - 1);
      std::memcpy(id.idText, data, size_t(kept));
      id.idText[kept] = 0;
      break;
    }
    case kReadId + 1:
      id.commandRevision = size > 0 ? data[0] : 0;
      break;
    case kReadId + 2:
      id.jvsRevision = size > 0 ? data[0] : 0;
      break;
    case kReadId + 3:
      id.commRevision = size > 0 ? data[0] : 0;
      break;
    case kFeatureCheck:
      std::memset(id.features, 0, sizeof id.features);
      // Entries are four bytes each: 01 02 0D 00 fills features[1], which QueueRequests reads as 2
      // players with 13 switches. Codes outside 1 to 31 are skipped, and so is an incomplete entry
      // at the end.
      for (int at = 0; at + 4 <= size; at += 4) {
        const uint8_t code = data[at];
        if (code >= 1 && code < kFeatures) std::memcpy(id.features[code], data + at, 4);
      }
      break;
    default:
      break;
  }
}
