// The gate every peer datagram passes before the packet queue takes it: a datagram is a
// u16 length prefix followed by one message whose head repeats that length, and each
// message type has the sizes it may have. Anything else is refused with a reason, so a
// hostile or broken peer can never hand the handlers a short or overlong message.
#pragma once
#include <cstdint>

// Largest message a datagram carries, and so the staging areas' size.
constexpr uint32_t GAME_kMaxNetMessage = 1264;

// nullptr when the datagram (prefix included) is sound, else why it is not.
const char* GAME_CheckDatagram(const uint8_t* datagram, uint32_t size);
// nullptr when a message of this type may be this many bytes long.
const char* GAME_CheckMessageSize(uint32_t type, uint32_t size);
