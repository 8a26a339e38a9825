// JVS packets as a board sends them (sync, node, length, data, checksum, with every byte
// after the node that equals 0xE0 or 0xD0 sent as 0xD0 and the value less one), and the
// seeds of the JVS reply fuzz target. Only tools and tests use it.
#pragma once
#include <cstdint>
#include <string>

#include "tools/kit/byte_writer.h"

namespace kit {

Bytes WriteJvsPacket(uint8_t node, const Bytes& data);
// Seeds for jvs_reply_fuzz: four bytes choosing a device's players, switches per player,
// coin slots and outputs, then the replies a board sends.
bool WriteJvsFuzzSeeds(const std::string& root);

}  // namespace kit
