// The network character select against arbitrary room traffic: the fuzzer's bytes are cut
// into messages from the host of a hand-built room (each a size word, a type word and a
// payload) and fed one a frame for 600 frames, with the room's steps taken from the bytes
// too. Whatever arrives, the screen's values stay inside their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/net_packet_queue.h"
#include "game/framework/game_work.h"
#include "game/online/net_sequence.h"
#include "game/online/network_session.h"
#include "game/ui/char_select_controller.h"

namespace {

using C = CharSelectController;

// Fills a three-member room with the local player as member 1 and the host as member 0. Bits of
// shape choose the variant: 0, 1 and 5 go to the room flags, 2 sets team mode, and 6 seats the
// local member as a spectator instead of a side fighter. For 0x45 that gives flags 0x01, team mode
// 1 and a spectator.
void BuildRoom(GAME_CNetworkSession& s, uint8_t shape) {
  s.Reinitialise();
  GAME_CRoomBlock& room = s.room;
  room.state = GAME_CRoomBlock::kInRoom;
  room.settings.roomFlags = uint16_t(shape & 0x23);
  room.teamMode = uint8_t(shape >> 2 & 1);
  for (int i = 0; i < 3; ++i) {
    GAME_CMemberRecord& m = room.members[i];
    m.presence = GAME_CMemberRecord::kPresent;
    m.address = VX_NetAddress::FromId(0x4400000000ull + uint64_t(i));
    m.st.state = 2;
    m.st.teamChoice = uint8_t(2 + (i & 1));
  }
  room.members[0].st.flags = GAME_CMemberState::kHost | GAME_CMemberState::kFighter;
  room.members[1].st.flags = shape & 0x40 ? uint16_t(GAME_CMemberState::kSpectatorSeat)
                                          : uint16_t(GAME_CMemberState::kFighter | GAME_CMemberState::kSide);
  room.self = 1, room.host = 0;
  room.memberCount = 3;
}

// Checks the ranges after a frame. kHidden passes for either side; the shown fighter may reach
// kAlternateShown itself, while the chosen one must stay below kFighters.
bool Sound(const C& c) {
  for (int s = 0; s < 2; ++s) {
    if (c.fighter[s] != C::kHidden && (c.fighter[s] < 0 || c.fighter[s] >= C::kFighters)) return false;
    if (c.ShownFighter(s) != C::kHidden && (c.ShownFighter(s) < 0 || c.ShownFighter(s) > C::kAlternateShown)) return false;
  }
  return c.stageCursor < c.stageCount && c.musicCursor < c.musicCount && c.teamOrderCursor >= 0 &&
         c.teamOrderCursor <= 5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  if (!queue->Init(0x20000, 0x20000, 0) || !queue->InitResend(7, 1024)) std::abort();
  GAME_CNetworkSession& session = *GAME_GetNetworkSession();
  // The first byte only shapes the room; messages are cut from byte 1 on.
  BuildRoom(session, data[0]);
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->Reset();
  GAME_GetGameWork().GameMode = kModeNetwork;
  C* c = new C;
  // Room, game mode and enabled fighters are in place before Setup runs, so the screen starts from
  // this input's state.
  for (uint32_t& f : GAME_GetGameWork().FighterEnabled) f = 1;
  c->Setup();
  size_t at = 1;
  uint8_t message[1100];
  const VX_NetAddress host = session.room.members[0].address;
  // Frames go on after the input is used up, so the screen also runs with no new messages.
  for (int frame = 0; frame < 600; ++frame) {
    if (at + 5 <= size) {
      const uint32_t length = std::min<uint32_t>(uint32_t(data[at] | data[at + 1] << 8) % 1100, uint32_t(size - at - 4));
      std::memset(message, 0, sizeof message);
      const uint32_t total = 4 + length;
      message[0] = uint8_t(total), message[1] = uint8_t(total >> 8);
      message[2] = data[at + 2], message[3] = data[at + 3] & 0x3F;
      session.room.members[1].requestedState = data[at + 4] % 16;
      std::memcpy(message + 4, data + at + 5, std::min<uint32_t>(length, uint32_t(size - at - 5)));
      at += 5 + length;
      queue->PushReceived(message, host);
    }
    // Dispatch comes before the step, so a message pushed this frame can already take effect when
    // the ranges are checked.
    net->DispatchMessages();
    c->Step();
    if (!Sound(*c)) std::abort();
    const uint8_t* out;
    VX_NetAddress to;
    // Outgoing packets are popped and dropped, as no peer exists to receive them.
    while (queue->PopSend(&out, &to)) {
    }
    queue->FlushSent();
  }
  delete c;
  // The session and the queue outlive this call, so both are cleared for the next input.
  session.Reinitialise();
  VX_NetPacketQueue::Free();
  return 0;
}
