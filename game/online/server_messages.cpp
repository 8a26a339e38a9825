/*
 * Turns the join, refusal, acceptance and notice messages into bytes and back. Each writer has
 * PutHead clear the buffer and store size and type, then places its fields at fixed offsets. Each
 * reader has CheckHead match size and type before it copies fields out, and returns nullptr or a
 * text saying why it refused. The offsets are written out by hand on both sides, so a writer and
 * its reader must change together.
 */
#include "game/online/server_messages.h"

#include <bit>
#include <cstring>

#include "engine/core/net_packet_queue.h"

// Put64 and Get64 copy native bytes, whereas the 16-bit helpers shift and would work in either
// byte order.
static_assert(std::endian::native == std::endian::little, "messages are copied as little-endian bytes");

namespace {

void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void Put64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
uint16_t ReadMessage16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t Get64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The stored size counts the head itself: a join request (64 bytes, type 0x38) starts 40 00 38 00.
void PutHead(uint8_t* out, uint16_t type, uint32_t size) {
  std::memset(out, 0, size);
  Put16(out, uint16_t(size));
  Put16(out + 2, type);
}

// The received size is compared first, so the head of a message that is too short is not read.
const char* CheckHead(const uint8_t* message, uint32_t size, uint16_t type, uint32_t expected) {
  if (size != expected || VX_NetMessageSize(message) != expected) return "server message of a bad size";
  if (VX_NetMessageType(message) != type) return "server message of another type";
  return nullptr;
}

}  // namespace

void GAME_WriteJoinRequest(const GAME_JoinRequest& r, uint8_t out[GAME_kJoinRequestSize]) {
  PutHead(out, GAME_kMsgJoinRequest, GAME_kJoinRequestSize);
  Put64(out + 8, r.playerId);
  std::memcpy(out + 16, r.name, sizeof r.name);
  // The name fills bytes 16 to 35; this ends a name that uses all 20, at the cost of its last
  // character.
  out[35] = 0;
  Put16(out + 36, r.level);
  Put16(out + 38, r.seat);
  Put16(out + 40, r.side);
  Put16(out + 42, r.versions[0]);
  Put16(out + 44, r.versions[1]);
  Put64(out + 48, r.steamId);
  Put64(out + 56, r.profileHandle);
}

const char* GAME_ReadJoinRequest(const uint8_t* m, uint32_t size, GAME_JoinRequest* out) {
  if (const char* bad = CheckHead(m, size, GAME_kMsgJoinRequest, GAME_kJoinRequestSize)) return bad;
  // Gathered in a local, so a refused side or seat leaves the caller's request untouched.
  GAME_JoinRequest r;
  r.playerId = Get64(m + 8);
  std::memcpy(r.name, m + 16, sizeof r.name);
  r.name[sizeof r.name - 1] = 0;
  r.level = ReadMessage16(m + 36);
  r.seat = ReadMessage16(m + 38);
  r.side = ReadMessage16(m + 40);
  r.versions[0] = ReadMessage16(m + 42);
  r.versions[1] = ReadMessage16(m + 44);
  r.steamId = Get64(m + 48);
  r.profileHandle = Get64(m + 56);
  if (r.side > 2) return "join request with an unknown side";
  // Either bit, both (0x3000) or neither passes; one other bit, as in 0x4000, refuses the request.
  if (r.seat & ~(GAME_kSeatPlayer | GAME_kSeatSpectator)) return "join request with an unknown seat";
  *out = r;
  return nullptr;
}

void GAME_WriteJoinRefused(uint16_t reason, uint8_t out[GAME_kJoinRefusedSize]) {
  PutHead(out, GAME_kMsgJoinRefused, GAME_kJoinRefusedSize);
  Put16(out + 4, reason);
}

const char* GAME_ReadJoinRefused(const uint8_t* m, uint32_t size, uint16_t* reason) {
  if (const char* bad = CheckHead(m, size, GAME_kMsgJoinRefused, GAME_kJoinRefusedSize)) return bad;
  *reason = ReadMessage16(m + 4);
  return nullptr;
}

void GAME_WriteJoinAcceptedHead(uint8_t out[GAME_kJoinAcceptedSize]) {
  PutHead(out, GAME_kMsgJoinAccepted, GAME_kJoinAcceptedSize);
}

const char* GAME_ReadJoinAccepted(const uint8_t* m, uint32_t size, GAME_CRoomSettings* settings) {
  if (const char* bad = CheckHead(m, size, GAME_kMsgJoinAccepted, GAME_kJoinAcceptedSize)) return bad;
  // The settings travel as raw bytes, so their struct must fit the 548 bytes after the head.
  std::memcpy(settings, m + 4, sizeof *settings);
  return nullptr;
}

void GAME_WriteNotice(uint16_t type, uint8_t out[GAME_kNoticeSize]) { PutHead(out, type, GAME_kNoticeSize); }
