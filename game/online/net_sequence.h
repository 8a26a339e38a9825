// The network sequencer: once per frame DispatchMessages takes every received message
// from the packet queue, routes it to its handler and leaves the frame's events in the
// 64-bit status word the network-mode steps read. It also holds the lock-step input
// exchange of a match (two round slots of both sides' 9,000 input words), the frame-pending
// (stall), hold and catch-up words, and the battle-start handshake. The exchange sends and
// takes the input messages 0x29 to 0x2C through the packet queue; without a room it sends
// nothing and holds every frame whose other side is missing.
// Main thread only; nothing allocates.
#pragma once
#include <cstdint>

#include "game/online/net_input_messages.h"
#include "game/online/network_mode.h"
#include "game/online/network_session.h"

// The exchange block of the session: per round slot and side the input words and how many
// leading frames of them are in.
struct GAME_CNetExchange {
  static constexpr uint32_t kFrames = GAME_kExchangeFrames;

  uint16_t inputs[2][2][kFrames];
  uint16_t receivedCount[2][2];
  uint8_t roundId[2];
  uint8_t slot;
  uint16_t consecutiveRequests;
  uint8_t countdown[2];
  uint16_t heldFrames;
  uint16_t currentFrame;
  uint8_t inputDelay;
  uint8_t raiseMark;
  uint8_t easeMark;
  uint8_t windowCount;
  uint8_t stalledWindows;
};

// What the battle hands over at a round start and a late spectator starts from: per side
// the rounds won, the burst marks left and the marks available; the battle's flag word.
struct GAME_CNetRoundState {
  uint8_t wins[2];
  uint8_t marksLeft[2];
  uint8_t marksAvailable[2];
  uint32_t flags;
};

// A receiver of one message type: the message (its size checked against its type) and
// the sender's address.
using GAME_NetHandler = void (*)(const uint8_t* message, uint32_t size, const VX_NetAddress& from);

// Bits of the per-frame status word.
enum GAME_NetStatusBit : uint32_t {
  kNetSignInDone = 8,
  kNetSignInFailed = 9,
  kNetCreateDone = 10,
  kNetCreateFailed = 11,
  kNetCloseDone = 12,
  kNetCloseFailed = 13,
  kNetSearchDone = 14,
  kNetSearchFailed = 15,
  kNetJoinDone = 16,
  kNetJoinFailed = 17,
  kNetJoinInvitedDone = 18,
  kNetJoinInvitedFailed = 19,
  kNetLeaveDone = 20,
  kNetMemberJoined = 24,
  kNetMemberJoinFailed = 25,
  kNetMemberLeft = 26,
  kNetMemberLeaveFailed = 27,
  kNetMemberTimedOut = 28,
  kNetHostTimedOut = 29,
  kNetRoomChanged = 30,
  kNetMarkStartedDone = 31,
  kNetMarkStartedFailed = 32,
  kNetNoOpMarkDone = 33,
  kNetNoOpMarkFailed = 34,
  kNetNoOperationDone = 35,
  kNetNoOperationFailed = 36,
  kNetAcknowledgeDone = 37,
  kNetAcknowledgeFailed = 38,
  kNetRemovedByHost = 60,
  kNetInputStarved = 61,
};

class GAME_CNetSequence {
 public:
  enum Role : uint32_t { kFighter0 = 0, kFighter1 = 1, kSpectator = 2, kRelayHost = 3 };
  // Frames the host waits at the battle start before it drops the players still missing.
  static constexpr uint32_t kStartWaitLimit = 900;
  // Frames in a row a fighter reporting a direct link waits for the other's words before
  // it stops reporting the link, so that the host relays.
  static constexpr uint32_t kLinkHeldLimit = 120;

  static constexpr uint32_t kInitialSubState = 15;
  static constexpr uint32_t kNameBytes = 32;
  // Resend slot of a member's request to its host, and the repeat interval of every slot.
  static constexpr uint32_t kRequestSlot = 6;
  static constexpr uint32_t kResendInterval = 10;

  GAME_CNetSequence();
  GAME_CNetSequence(const GAME_CNetSequence&) = delete;
  GAME_CNetSequence& operator=(const GAME_CNetSequence&) = delete;

  // The frame's events.
  bool Status(uint32_t bit) const { return (statusWord >> bit) & 1; }
  void Raise(uint32_t bit) { statusWord |= uint64_t(1) << bit; }
  int IsInputStarved() const { return Status(kNetInputStarved) ? 1 : 0; }
  void SetSubState(uint32_t n) { subState = n; }
  // Installs the receiver of a game message type (1 to 0x36); null removes it.
  void SetHandler(uint32_t type, GAME_NetHandler handler);
  // The receiver installed for a game message type, null for none.
  GAME_NetHandler Handler(uint32_t type) const { return type < kHandlers ? handlers_[type] : nullptr; }
  // Hands the host's own request to its handler, as from this machine.
  void HandleOwn(const uint8_t* message) { Route(message, VX_NetAddress{}); }
  // Voice frames go to the voice chat; other messages of types no game handler takes (the
  // server's included) go to the network server; a test may send them elsewhere (null:
  // dropped and counted) until Reset.
  void SetServerHandler(GAME_NetHandler handler) { serverHandler_ = handler; }
  // The host's per-frame look at the member names and ids: a change raises the room bit.
  void CompareMemberNames(const GAME_CNetworkSession& session);
  // Host: the room state to one member, as the broadcast sends it; with `probe` it asks
  // the member for a keep-alive at once.
  void SendRoomStateTo(const GAME_CNetworkSession& session, const GAME_CMemberRecord& member, bool probe);
  // Messages dropped because nothing was installed to take them, and messages refused
  // because their size does not fit their type.
  uint32_t unhandledMessages = 0;
  uint32_t refusedMessages = 0;

  // Back to the state of a fresh session (exchange and words).
  void Reset();
  // The input exchange's part: a fighter of side 0 or 1 (host or member), a spectator, or
  // a host that does not fight.
  void SetRole(Role role, int host);
  // In a room the role follows the own member record (fighter flag and side, host flag);
  // without an own record the role set last stays.
  void TakeRoleFromRoom();
  // The own member record is a watcher's.
  static int IsLocalSpectator() { return GAME_GetNetworkSession()->IsWatcher(); }
  int IsHost() const { return host_; }
  // The side this machine fights on, -1 when it does not fight.
  int LocalSide() const { return role_ == kFighter0 ? 0 : role_ == kFighter1 ? 1 : -1; }

  // The front end's selection word: the main menu's mode code, cleared by the title. The
  // online steps and menus never read it; it is kept for what the front end writes.
  void SetFrontEndSelection(uint32_t word) { frontEndSelection = word; }
  uint32_t frontEndSelection = 0;

  // Once per wall frame before the battle (the network task's dispatch): clears the
  // status and frame-pending words, hands every received message to its handler (the
  // host first clears the members' signal bytes); on the host a room change (a handler's,
  // or a member's new name) sends the room state to every member once. Logs what came in
  // and the own state's changes. Answers 1.
  int DispatchMessages();

  // The per-frame test of the battle: the hold word says whether the battle may step.
  // mayRequest is 0 on a spectator's extra catch-up steps (no request is sent then).
  void CheckRemoteInput(int mayRequest);
  // Records and sends the local side's word; 0 while the frame is pending or when this
  // machine is not the fighter of that side.
  int PushLocalInput(int side, uint16_t word);
  // The exchanged word of a side at the current frame, flag bits removed.
  uint16_t GetRemoteInput(int side);
  // Current frame + 1 unless the frame is pending.
  void AdvanceFrame();
  // The host's relay and spectator batch (force: send the batch whatever the frame).
  void SendInputs(int force);
  // Build 0x29 (a side's words of frames count - 1 downward, at most 20) and 0x2A (both
  // sides' pairs, at most 40, completion mark 0) from a round slot; the message's size,
  // 0 for count 0 (nothing to send).
  uint32_t FillInputMessage(int side, int slot, uint16_t count, uint8_t* message) const;
  uint32_t FillSpectatorInputMessage(uint16_t count, int slot, uint8_t* message) const;
  // Receivers of the four input messages.
  void OnInputs(const uint8_t* message, uint32_t size, const VX_NetAddress& from);
  void OnSpectatorInputs(const uint8_t* message, uint32_t size, const VX_NetAddress& from);
  void OnInputRequest(const uint8_t* message, uint32_t size, const VX_NetAddress& from);
  void OnSpectatorInputRequest(const uint8_t* message, uint32_t size, const VX_NetAddress& from);
  // Input messages refused (malformed, or from a member that may not send them).
  uint32_t refusedInputs = 0;
  // Switches to the other round slot for round id `roundId` (delay -1: half the current
  // delay plus one). Nothing happens when the current slot already has that id.
  void StartRoundSync(int roundId, int delay);
  // A watcher joins the running round the host described (once per battle).
  void TakeRoundStart(uint8_t roundId, const GAME_CNetRoundState& state);
  void SetRoundState(int count, const uint8_t* wins, const uint8_t* marksLeft, const uint8_t* marksAvailable,
                     uint32_t flags);

  // Battle-start handshake (the battle scene's synchronisation phase), once per battle.
  // A fighter reports its battle word to the host (the host keeps its own and starts its
  // wait); a watcher asks the host for the running round. 1 when this call reported.
  int SendBattleStart(uint32_t value);
  int SendSpectatorReady();
  // The own state moves to `step` once the room is there (SetOwnState): 1 then.
  int IsSyncStepReached(uint32_t step);
  // Host, every frame of the start: past the wait limit the players still missing are
  // removed.
  void WatchSync();
  // Host: orders every player in.
  void SendStartToPlayers();
  // After the match result: back to the room (0x2D to the host, repeated until answered);
  // a member the host announced it removes leaves the room instead.
  int SendReady();
  // Before a player-match or ranked fight, once per frame until it answers 1: the server
  // marks the battle started (a ranked room first runs its no-operation), then a fighter
  // counts up this room kind's disconnect counter and deletes the other kind's.
  int StepStorageExchange();
  // Health carries over between network matches in a player-match room whose team mode
  // keeps the winner on.
  static int IsHealthCarriedOver() {
    const GAME_CNetworkSession* s = GAME_GetNetworkSession();
    return s->IsPlayerMatchRoom() && s->IsTeamModeTwo();
  }

  GAME_CNetExchange& Exchange() { return exchange_; }
  // Empties the input exchange for the next battle: no round is started, so its first
  // round's synchronisation (round 0) starts afresh.
  void ResetExchange();
  const GAME_CNetRoundState& RoundState() const { return roundState_; }

  uint64_t statusWord = 0;
  uint32_t busyWord = 0;  // the host announced this member's removal
  uint32_t subState = kInitialSubState;
  // The names the host last saw per member record; a change raises the room-change bit.
  char memberNames[GAME_CNetworkSession::kMembers][kNameBytes] = {};
  uint64_t memberIds[GAME_CNetworkSession::kMembers] = {};

  // The battle reads the first three every frame; the rest trace the handshake.
  uint32_t holdFlag = 0;
  uint32_t framePending = 0;  // the current frame's remote input is missing
  uint32_t catchUpRequest = 0;  // a spectator's extra undrawn steps per frame, 0 to 2
  uint32_t roundStateReceived = 0;
  uint32_t dispatchCount = 0;
  uint32_t startWait = 0;  // the host's frames at the battle start
  uint32_t batchesSent = 0;
  uint32_t linkHeldFrames = 0;  // frames held in a row while reporting a direct link

 private:
  static constexpr uint32_t kHandlers = 0x37;
  void InstallHandlers();
  void PollServer();
  void ApplyServerResults();
  void Route(const uint8_t* message, const VX_NetAddress& from);
  void BroadcastRoomState(const GAME_CNetworkSession& session);
  void CheckAsFighter(int m);
  // Counts a held frame of a fighter that reports a direct link; at the limit it drops
  // the link.
  void HoldLink();
  void CheckAsRelayHost();
  void CheckAsSpectator(int mayRequest);
  // Sends `to` a request for a side's words (2: both, a watcher's) and counts it.
  void Request(int side, const GAME_CMemberRecord* to);
  // Whether a run for (round id, count) may be written, against side `side`'s count.
  bool AcceptsRun(uint8_t roundId, int side, uint16_t count, uint32_t ahead) const;
  // Whether a run would move side `side`'s count over frames it does not carry.
  bool SkipsFrames(const GAME_CNetInputRun& run, int side) const;
  void TakeRun(const GAME_CNetInputRun& run, int side);
  void TakeSpectatorRun(const GAME_CNetInputRun& run);
  void LowerCatchUp(uint8_t mark);
  void PushToMember(const uint8_t* message, uint32_t size, const GAME_CMemberRecord* to) const;

  GAME_NetHandler handlers_[kHandlers] = {};
  GAME_NetHandler serverHandler_ = nullptr;
  uint16_t loggedState_ = 0;
  Role role_ = kFighter0;
  int host_ = 1;
  GAME_CNetExchange exchange_;
  GAME_CNetRoundState roundState_;
};

GAME_CNetSequence* GAME_GetNetSequence();
// Installs the receivers of the four input messages.
void GAME_InstallInputHandlers(GAME_CNetSequence* sequence);
uint16_t GAME_NetGetRemoteInput(int side);

// Both fighters reach each other directly (the host fights, or both reported a link);
// otherwise the host relays their inputs.
inline bool GAME_AreFightersLinked(const GAME_CNetworkSession& session) {
  constexpr uint8_t kBoth = GAME_CRoomBlock::kDirectLink0 | GAME_CRoomBlock::kDirectLink1;
  return (session.room.flagByte & kBoth) == kBoth;
}

// The session has a room and a network match runs or a match kind is set (network_mode.cpp).
int GAME_IsNetworkSessionLive();
void GAME_NetAdvanceFrame();
