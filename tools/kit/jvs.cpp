/*
 * Builds one JVS packet at a time and, from such packets, three seed files for the reply fuzz
 * target. A seed is four device bytes followed by packets addressed to node 0; the garbled one
 * puts a packet for node 1 in front and spoils the last checksum.
 */
#include "tools/kit/jvs.h"

namespace kit {

Bytes WriteJvsPacket(uint8_t node, const Bytes& data) {
  Bytes out;
  out.reserve(2 * data.size() + 6);  // at worst every byte escaped
  out.push_back(0xE0);
  out.push_back(node);
  // Sends 0xE0 as 0xD0 0xDF; the sync and node bytes bypass this.
  auto put = [&out](uint8_t v) {
    if (v == 0xE0 || v == 0xD0) {
      out.push_back(0xD0);
      out.push_back(uint8_t(v - 1));
    } else {
      out.push_back(v);
    }
  };
  // The sum covers the unescaped values, modulo 256. The length counts the checksum as well, so
  // 254 data bytes are the most it can describe.
  uint8_t sum = uint8_t(node + data.size() + 1);
  put(uint8_t(data.size() + 1));
  for (uint8_t b : data) {
    put(b);
    sum = uint8_t(sum + b);
  }
  put(sum);
  return out;
}

bool WriteJvsFuzzSeeds(const std::string& root) {
  auto seed = [](std::initializer_list<uint8_t> device, std::initializer_list<Bytes> replies) {
    Bytes out(device);
    for (const Bytes& r : replies) {
      const Bytes packet = WriteJvsPacket(0, r);
      out.insert(out.end(), packet.begin(), packet.end());
    }
    return out;
  };
  const Bytes identity = {1, 1, 'K', 'S', ' ', 'I', '/', 'O', 0};
  const Bytes features = {1, 1, 0x01, 2, 13, 0, 0x02, 2, 0, 0, 0x12, 8, 0, 0, 0x00, 0, 0, 0};
  // A cycle: switches, outputs, a decrease of slot 1, two coin counters (one jammed).
  const Bytes cycle = {1, 1, 0x80, 0xE0, 0x00, 0xD0, 0x40, 1, 1, 1, 0x00, 0x05, 0x40, 0x02};
  bool ok = true;
  ok &= WriteFile(root + "/jvs_reply_fuzz/cycle.bin", seed({2, 13, 2, 8}, {identity, features, cycle}));
  ok &= WriteFile(root + "/jvs_reply_fuzz/retry.bin",
                  seed({1, 10, 1, 0}, {{3}, {1, 1, 0x10, 0x40, 0xC0, 1, 0x00, 0x01}, {2}}));
  Bytes garbled = WriteJvsPacket(0, cycle);
  // The checksum 0xCB becomes 0x91.
  garbled.back() ^= 0x5A;
  // The packet for node 1 has a matching sum: 1 + 2 + 0x2F = 0x32.
  garbled.insert(garbled.begin(), {2, 13, 2, 8, 0xE0, 0x01, 0x02, 0x2F, 0x32});
  ok &= WriteFile(root + "/jvs_reply_fuzz/garbled.bin", garbled);
  return ok;
}

}  // namespace kit
