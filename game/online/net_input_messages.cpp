/*
 * Packs and checks the little-endian messages by which the lock-step exchange sends input words
 * and asks for missing ones. Both run readers go through one shared check and differ in type,
 * bytes per frame and frame limit. A reader answers null or a refusal text, and a run it accepts
 * points into the message, so that buffer must outlive the run. Writers fill the body first and
 * the head last, and answer the full size.
 */
#include "game/online/net_input_messages.h"

#include "game/online/net_room_snapshot.h"

namespace {

uint32_t WriteInputHead(uint8_t* out, uint32_t size, uint32_t type) {
  GAME_PutNetWord(out, size);
  GAME_PutNetWord(out + 2, type);
  return size;
}

// The common part of both runs: the size agrees with n, n with the frame count, and the
// frame count stays inside a round slot.
const char* ReadRun(const uint8_t* m, uint32_t size, uint32_t type, uint32_t step, uint32_t most,
                    GAME_CNetInputRun* out) {
  // The length test comes first, so the head and the frame number at byte 8 are not read from a
  // message too short to hold them.
  if (size < 10 || GAME_NetWord(m) != size || GAME_NetWord(m + 2) != type) return "input message of a bad head";
  const uint32_t n = m[8];
  if (n > most) return "input message carrying too many frames";
  if (size != 10 + step * n) return "input message size disagrees with its frame number";
  const uint32_t count = GAME_NetWord(m + 4);
  // Frames run from count - 1 down to count - n. With count 5 and n 3 they are 4, 3 and 2; with
  // count 2 the last would be frame -1.
  if (count < n) return "input message reaching below frame 0";
  if (count > GAME_kExchangeFrames) return "input message past the round's last frame";
  *out = {uint16_t(count), m[6], m[7], uint8_t(n), m + 10};
  return nullptr;
}

}  // namespace

const char* GAME_ReadInputs(const uint8_t* message, uint32_t size, GAME_CNetInputRun* out) {
  if (const char* bad = ReadRun(message, size, kNetInputs, 2, GAME_kInputsPerMessage, out)) return bad;
  // ReadRun has filled out by now, even when the side is then refused, so a caller must go by the
  // answer.
  return out->sideOrMark > 1 ? "input message of an unknown side" : nullptr;
}

const char* GAME_ReadSpectatorInputs(const uint8_t* message, uint32_t size, GAME_CNetInputRun* out) {
  return ReadRun(message, size, kNetSpectatorInputs, 4, GAME_kPairsPerMessage, out);
}

const char* GAME_ReadInputRequest(const uint8_t* message, uint32_t size, GAME_CNetInputAsk* out) {
  if (size != GAME_kInputRequestBytes || GAME_NetWord(message) != size || GAME_NetWord(message + 2) != kNetInputRequest)
    return "input request of a bad head";
  *out = {GAME_NetWord(message + 4), GAME_NetWord(message + 6), message[8]};
  return out->side > 1 ? "input request for an unknown side" : nullptr;
}

const char* GAME_ReadSpectatorRequest(const uint8_t* message, uint32_t size, GAME_CNetInputAsk* out) {
  if (size != GAME_kSpectatorRequestBytes || GAME_NetWord(message) != size || GAME_NetWord(message + 2) != kNetSpectatorRequest)
    return "watcher's input request of a bad head";
  *out = {GAME_NetWord(message + 4), 0, message[6]};
  return nullptr;
}

// Only the ten head bytes are written here, yet the answer counts the words too: three words of 2
// bytes give 16. The caller has to put the words in place before sending.
uint32_t GAME_WriteInputRunHead(uint8_t* out, uint32_t type, uint32_t step, uint32_t n, uint16_t count,
                                uint8_t roundId, uint8_t sideOrMark) {
  GAME_PutNetWord(out + 4, count);
  out[6] = roundId;
  out[7] = sideOrMark;
  out[8] = uint8_t(n);
  out[9] = 0;
  return WriteInputHead(out, 10 + step * n, type);
}

uint32_t GAME_WriteInputRequest(uint8_t* out, uint16_t frame, uint16_t side, uint8_t roundId) {
  GAME_PutNetWord(out + 4, frame);
  GAME_PutNetWord(out + 6, side);
  out[8] = roundId;
  out[9] = 0;
  return WriteInputHead(out, GAME_kInputRequestBytes, kNetInputRequest);
}

uint32_t GAME_WriteSpectatorRequest(uint8_t* out, uint16_t frame, uint8_t roundId) {
  GAME_PutNetWord(out + 4, frame);
  out[6] = roundId;
  out[7] = 0;
  return WriteInputHead(out, GAME_kSpectatorRequestBytes, kNetSpectatorRequest);
}
