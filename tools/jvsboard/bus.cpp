/*
 * Simulates the I/O board end of a JVS line in memory. Host bytes go through a decoder that keeps
 * its place between calls; a finished packet is dispatched by node to a broadcast, the interface
 * board or an addressed device, and any answer is framed and appended to the bytes going back.
 * Devices start at address 0 and stay silent until a broadcast gives them an address. Test
 * commands change the same device state and fault counters that the packet side reads, so their
 * effect shows in later replies.
 */
#include "tools/jvsboard/bus.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tools/kit/jvs.h"

namespace jvsboard {
namespace {

constexpr uint8_t kSyncByte = 0xE0;
constexpr uint8_t kMark = 0xD0;
// Counts stay within 14 bits because a coin report carries the slot's condition in the top two
// bits of the same 16-bit word.
constexpr uint16_t kCounterMax = 0x3FFF;
constexpr uint8_t kCommandRevision = 0x13;
constexpr uint8_t kJvsRevision = 0x30;
constexpr uint8_t kCommRevision = 0x10;

std::string Hex(const Bytes& bytes) {
  std::string text;
  // Room for a space, two hex digits and the terminating zero.
  char b[4];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, text.empty() ? "%02X" : " %02X", v);
    text += b;
  }
  return text;
}

}  // namespace

Bus::Bus(const std::vector<DeviceSpec>& devices, bool echo) : echo_(echo) {
  for (const DeviceSpec& spec : devices) {
    Device d;
    d.spec = spec;
    // Switches are packed eight to a byte, rounded up per player: 13 switches take 2 bytes, so two
    // players take 4.
    d.players.assign(size_t(spec.players * ((spec.switches + 7) / 8)), 0);
    d.counters.assign(size_t(spec.coins), 0);
    d.condition.assign(size_t(spec.coins), 0);
    d.outputs.assign(size_t((spec.outputs + 7) / 8), 0);
    devices_.push_back(d);
  }
}

int Bus::Sense() const {
  // One unaddressed device holds the line at 0; an empty bus reads 1.
  for (const Device& d : devices_)
    if (d.address == 0) return 0;
  return 1;
}

// Address 0 means unassigned, so it matches no device even though several may hold it.
Bus::Device* Bus::AtAddress(int address) {
  for (Device& d : devices_)
    if (d.address == address && address != 0) return &d;
  return nullptr;
}

Bytes Bus::Take(const uint8_t* data, int size) {
  Bytes out;
  // The echo goes in first, so the host reads its own bytes ahead of any reply.
  if (echo_) out.assign(data, data + size);
  for (int i = 0; i < size; ++i) Decode(data[i], &out);
  return out;
}

void Bus::Decode(uint8_t b, Bytes* out) {
  // A raw sync byte restarts decoding from any state, abandoning a half-received packet.
  if (b == kSyncByte) {
    state_ = kNode;
    marked_ = false;
    return;
  }
  if (state_ == kSync) return;
  if (state_ == kNode) {
    node_ = b;
    state_ = kLength;
    return;
  }
  if (b == kMark && !marked_) {
    marked_ = true;
    return;
  }
  // The byte after a mark was sent one lower: D0 DF stands for E0, and D0 CF for D0.
  const uint8_t v = marked_ ? uint8_t(b + 1) : b;
  marked_ = false;
  switch (state_) {
    case kLength:
      length_ = v;
      sum_ = uint8_t(node_ + v);
      data_.clear();
      // The length counts the data and the checksum, so 1 means no data and 0 drops the packet.
      state_ = v > 1 ? kData : (v == 1 ? kChecksum : kSync);
      break;
    case kData:
      data_.push_back(v);
      sum_ = uint8_t(sum_ + v);
      if (int(data_.size()) == length_ - 1) state_ = kChecksum;
      break;
    case kChecksum:
      state_ = kSync;
      Handle(node_, data_, v == sum_, out);
      break;
    default:
      break;
  }
}

void Bus::Reply(const Bytes& data, Bytes* out) {
  // A dropped reply does not use up a pending garble.
  if (drops_ > 0) {
    --drops_;
    return;
  }
  Bytes packet = kit::WriteJvsPacket(0, data);
  if (garbles_ > 0) {
    --garbles_;
    // A checksum one off (never the sync or the mark itself).
    uint8_t& sum = packet.back();
    // For example 41 goes out as 42, but DF becomes DD, since adding one would make E0.
    sum = uint8_t(sum == 0xDF ? 0xDD : sum == 0xCF ? 0xCD : sum + 1);
  }
  out->insert(out->end(), packet.begin(), packet.end());
}

void Bus::Handle(uint8_t node, const Bytes& data, bool intact, Bytes* out) {
  if (node == 0xFF) {
    if (intact) HandleBroadcast(data, out);
    return;
  }
  if (node == 0) {
    interfaceRequest_ = data;
    if (echo_) return;
    interfaceReply_ = intact ? Bytes{1, 1, 0xA5, 0x5A} : Bytes{3};
    Reply(interfaceReply_, out);
    return;
  }
  Device* device = AtAddress(node);
  if (!device) return;
  if (!intact) {
    device->lastReply = {3};
    Reply(device->lastReply, out);
    return;
  }
  // Sends the stored reply again without running the request, so a coin decrease whose reply was
  // lost is not applied twice.
  if (data.size() == 1 && data[0] == 0x2F) {
    Reply(device->lastReply, out);
    return;
  }
  device->lastRequest = data;
  // A forced status replaces the whole answer and the request is not carried out, so counters and
  // outputs stay as they were.
  if (forcedCount_ > 0) {
    --forcedCount_;
    device->lastReply = {uint8_t(forcedStatus_)};
  } else {
    device->lastReply = Answer(*device, data);
  }
  Reply(device->lastReply, out);
}

void Bus::HandleBroadcast(const Bytes& data, Bytes* out) {
  if (data.size() == 2 && data[0] == 0xF0 && data[1] == 0xD9) {
    for (Device& d : devices_) d.address = 0;
    return;
  }
  if (data.size() == 2 && data[0] == 0xF1) {
    // The first device without an address takes the offered one, so repeated offers number the
    // devices in bus order.
    for (Device& d : devices_) {
      if (d.address != 0) continue;
      d.address = data[1];
      d.lastReply = {1, 1};
      Reply(d.lastReply, out);
      return;
    }
  }
}

// Walks the commands packed in one request, adding a report byte and data for each after the
// leading status. An unknown or cut-short command discards the reports so far and answers status 2
// alone.
Bytes Bus::Answer(Device& d, const Bytes& request) {
  Bytes r = {1};
  const int bytesPerPlayer = (d.spec.switches + 7) / 8;
  for (size_t i = 0; i < request.size();) {
    const uint8_t c = request[i];
    // The count includes the command byte itself.
    auto need = [&](size_t n) { return i + n <= request.size(); };
    if (c == 0x10 && need(1)) {
      r.push_back(1);
      const std::string id = "KESTRION JVS SIMULATOR;" + std::to_string(d.spec.players) + "P";
      r.insert(r.end(), id.begin(), id.end());
      r.push_back(0);
      i += 1;
    } else if (c >= 0x11 && c <= 0x13) {
      r.push_back(1);
      r.push_back(c == 0x11 ? kCommandRevision : c == 0x12 ? kJvsRevision : kCommRevision);
      i += 1;
    } else if (c == 0x14) {
      r.push_back(1);
      r.insert(r.end(), {0x01, uint8_t(d.spec.players), uint8_t(d.spec.switches), 0});
      r.insert(r.end(), {0x02, uint8_t(d.spec.coins), 0, 0});
      if (d.spec.outputs) r.insert(r.end(), {0x12, uint8_t(d.spec.outputs), 0, 0});
      r.insert(r.end(), {0, 0, 0, 0});
      i += 1;
    } else if (c == 0x20 && need(3)) {
      r.push_back(1);
      r.push_back(d.system);
      for (int p = 0; p < request[i + 1]; ++p)
        for (int b = 0; b < request[i + 2]; ++b) {
          const size_t at = size_t(p * bytesPerPlayer + b);
          // The host chooses how many players and bytes it reads; those beyond the device's own
          // are filled with zero.
          r.push_back(p < d.spec.players && b < bytesPerPlayer ? d.players[at] : 0);
        }
      i += 3;
    } else if (c == 0x21 && need(2)) {
      r.push_back(1);
      for (int s = 0; s < request[i + 1]; ++s) {
        // Five coins in a jammed slot give 0x4005, sent as 40 05.
        const uint16_t v = s < d.spec.coins ? uint16_t(d.counters[s] | d.condition[s] << 14) : 0;
        r.push_back(uint8_t(v >> 8));
        r.push_back(uint8_t(v));
      }
      i += 2;
    } else if (c == 0x30 && need(4)) {
      const int s = request[i + 1] - 1;
      const int amount = request[i + 2] << 8 | request[i + 3];
      // Slots count from 1 on the wire. Taking more than is there stops at 0, and a slot the
      // device lacks is ignored but still reported as done.
      if (s >= 0 && s < d.spec.coins) d.counters[s] = uint16_t(std::max(0, d.counters[s] - amount));
      r.push_back(1);
      i += 4;
    } else if (c == 0x32 && need(2) && need(2 + size_t(request[i + 1]))) {
      const int n = request[i + 1];
      // Output bytes past the device's own are skipped, yet the request index moves over all of
      // them.
      for (int k = 0; k < n && k < int(d.outputs.size()); ++k) d.outputs[k] = request[i + 2 + k];
      r.push_back(1);
      i += 2 + size_t(n);
    } else {
      return {2};
    }
  }
  return r;
}

std::string Bus::Command(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  // A number left off the line stays -1, which the commands below read as absent.
  int a = -1, b = -1, c = -1;
  in >> a >> b >> c;
  // Commands name devices by their place on the bus (1 first), which is also the address
  // start-up gives them.
  auto device = [&]() { return a >= 1 && a <= int(devices_.size()) ? &devices_[size_t(a - 1)] : nullptr; };
  auto slot = [&](Device* d) { return d && b >= 1 && b <= d->spec.coins; };
  if (verb == "coin") {
    Device* d = device();
    if (!slot(d)) return "error no such slot";
    const int n = c < 0 ? 1 : c;
    d->counters[b - 1] = uint16_t(std::min<int>(kCounterMax, d->counters[b - 1] + n));
    return "ok";
  }
  if (verb == "press" || verb == "release") {
    Device* d = device();
    const int bytesPerPlayer = d ? (d->spec.switches + 7) / 8 : 0;
    const bool on = verb == "press";
    if (d && b == 0 && c >= 0 && c < 8) {
      d->system = uint8_t(on ? d->system | 0x80 >> c : d->system & ~(0x80 >> c));
      return "ok";
    }
    // Any bit of the player's bytes: a device may report bits past its switch count.
    if (!d || b < 1 || b > d->spec.players || c < 0 || c >= bytesPerPlayer * 8) return "error no such switch";
    // Switch 0 is the top bit of a player's first byte. With 2 bytes per player, player 2's switch
    // 9 is bit 0x40 of byte 3.
    uint8_t& byte = d->players[size_t((b - 1) * bytesPerPlayer + c / 8)];
    byte = uint8_t(on ? byte | 0x80 >> (c % 8) : byte & ~(0x80 >> (c % 8)));
    return "ok";
  }
  if (verb == "jam" || verb == "unplug" || verb == "fix") {
    Device* d = device();
    if (!slot(d)) return "error no such slot";
    d->condition[b - 1] = verb == "jam" ? 1 : verb == "unplug" ? 2 : 0;
    return "ok";
  }
  // The new count replaces the old one, so 0 or no number cancels what was pending.
  if (verb == "drop" || verb == "garble") {
    (verb == "drop" ? drops_ : garbles_) = std::max(a, 0);
    return "ok";
  }
  if (verb == "status") {
    forcedStatus_ = a;
    // Without a count, one request is refused.
    forcedCount_ = b < 0 ? 1 : b;
    return "ok";
  }
  if (verb == "lose") {
    Device* d = device();
    if (!d) return "error no such node";
    // The device stops answering and the sense line falls to 0 until the host offers an address
    // again.
    d->address = 0;
    return "ok";
  }
  if (verb == "last") {
    if (a == 0) return Hex(interfaceRequest_);
    Device* d = device();
    return d ? Hex(d->lastRequest) : "error no such node";
  }
  if (verb == "counter") {
    Device* d = device();
    return slot(d) ? std::to_string(d->counters[b - 1]) : "error no such slot";
  }
  if (verb == "outputs") {
    Device* d = device();
    return d ? Hex(d->outputs) : "error no such node";
  }
  return "error unknown command";
}

}  // namespace jvsboard
