// Feeds the JVS packet receiver with a board's bytes and walks each reply against a
// device's cycle; the first four bytes choose the device's players, switches per player,
// coin slots and outputs (its feature table, stored through identification).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/arcade/jvs_lib.h"
#include "host/serial/scripted_port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  auto owned = std::make_unique<host::ScriptedSerialPort>();
  host::ScriptedSerialPort* port = owned.get();
  JvsLib lib;
  lib.AttachPort(std::move(owned));
  const uint8_t features[] = {1, 1, 0x01, data[0], data[1], 0, 0x02, data[2], 0, 0, 0x12, data[3], 0, 0};
  lib.StoreIdentity(1, 0x14, features, sizeof features);
  const uint8_t(&f)[JvsLib::kFeatures][4] = lib.ThreadIdentity(1).features;

  // The cycle the host queues for such a device, with a decrease pending on every slot.
  lib.AddCommand(1, nullptr, 0);
  const uint8_t switches[] = {0x20, f[1][1], uint8_t((f[1][2] + 7) / 8)};
  lib.AddCommand(1, switches, sizeof switches);
  const uint8_t outputs[] = {0x32, 1, 0x5A};
  if (f[0x12][1]) lib.AddCommand(1, outputs, sizeof outputs);
  for (uint8_t s = 1; s <= f[2][1] && s <= JvsLib::kCoinSlots; ++s) {
    const uint8_t decrease[] = {0x30, s, 0, 1};
    lib.AddCommand(1, decrease, sizeof decrease);
  }
  const uint8_t coins[] = {0x21, f[2][1]};
  lib.AddCommand(1, coins, sizeof coins);
  lib.SendPacket(1);
  const uint8_t interfaceRequest[] = {0x01, 0x02};
  lib.AddCommand(0, interfaceRequest, sizeof interfaceRequest);

  // Bytes arrive in chunks of up to 7, so packets straddle reads.
  for (size_t at = 4; at < size; at += 7) port->Arrive({data + at, data + std::min(size, at + 7)});
  uint8_t reply[JvsLib::kReplyBytes];
  for (int round = 0; round < 64 && !port->arrivals.empty(); ++round) {
    const int n = lib.ReceivePacket(reply, sizeof reply);
    if (n <= 0) continue;
    lib.WalkReply(1, reply, n);
    lib.WalkReply(0, reply, n);
    for (uint8_t command = 0x10; command <= 0x14; ++command) lib.StoreIdentity(2, command, reply, n);
  }
  return 0;
}
