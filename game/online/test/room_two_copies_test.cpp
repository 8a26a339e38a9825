// Two copies of the game form a room over a hub on 127.0.0.1: each copy is its own process
// with its own session, sequencer, network server and packet queue, and runs the frames the
// network tasks run (callbacks, receive, dispatch, resend, send) at a fixed 240 Hz. The
// host signs in and creates a room; the guest signs in, finds it, joins through the seat
// handshake, and both end up holding the same room and each other's profile cards (fetched
// by the share handles the lobby publishes); then the guest leaves, comes back and is told
// when the host closes the room. A second pair goes from ready through character and stage
// choice and the battle start to the report back after the result. A third pair fights in
// lock-step from the battle start, through lost, doubled and reordered datagrams and a
// stall of one copy longer than the silence limit, and a watcher joining in the fight plays its second round from the host's round state.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/net_packet_queue.h"
#include "game/online/net_room_snapshot.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/room_membership.h"
#include "game/online/stall_keepalive.h"
#include "game/online/test/room_copies_fixture.h"
#include "host/online/client.h"
#include "host/online/platform.h"
#include "host/online/test/hub_test_util.h"

namespace {

using namespace hubtest;
using namespace roomcopies;

constexpr uint64_t kHostPoints = 5000, kGuestPoints = 777;

// The points on the profile block this copy holds for the member of that name (0: none).
uint64_t PointsOf(const char* name) {
  GAME_CNetworkSession* s = GAME_GetNetworkSession();
  const GAME_CMemberRecord* m = Named(name);
  if (!m || GAME_GetProfileTransferState(s->room.profiles[m->index]) != 0) return 0;
  return s->room.profiles[m->index].block.GetPoints();
}

// What the guest saw, reported to the host's test through a pipe.
struct GuestReport {
  uint8_t step;  // the last step reached
  uint8_t members;
  uint8_t hostIsFighter, selfIsFighter, hostSide, selfSide, preferred;
  uint64_t hostPoints, ownPoints;
  uint8_t snapshot[400];
};

// The joined guest as a fighter through ready, its choice (fighter 7, colour 2), the stage
// (4, music 9) and the battle wait to the storage exchange: 0, or the step it failed at.
int GuestToTheBattleStart(Copy& copy) {
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  if (!copy.UntilTrue([&] { return PresentCount() == 2 && session->Self() && session->Self()->IsFighter(); })) return 21;
  if (!GAME_SendReadyRequest(0)) return 22;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberCharacterSelect); })) return 23;
  if (!GAME_SendSelection(1, 7, 2, 0, 0, 0, 0)) return 24;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberStageSelect); })) return 25;
  if (!GAME_SendStageChoice(4, 9)) return 26;
  if (!copy.UntilTrue([&] { return session->SetOwnState(kMemberBattleWait); })) return 27;
  // The battle scene's synchronisation, a frame at a time.
  if (!copy.UntilTrue([&] { return net->StepStorageExchange(); })) return 28;
  return 0;
}

// The guest copy: joins the room, reports it and, once told, leaves. Its exit code is the
// step it failed at (0 when it finished).
int Guest(int portFd, int reportFd, int goFd) {
  uint16_t port = 0;
  if (read(portFd, &port, sizeof port) != sizeof port) return 1;
  Copy copy;
  if (!copy.Start(port, "bram", "xdg-bram")) return 2;
  if (!copy.SignIn(kGuestPoints)) return 3;
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  if (const int failed = FindAndJoin(copy)) return failed;
  // The host's first snapshot after the join names both members.
  if (!copy.UntilTrue([] { return PresentCount() == 2 && Named("alba") && Named("bram"); })) return 8;
  GuestReport report{};
  report.step = 9;
  report.members = uint8_t(PresentCount());
  report.hostIsFighter = Named("alba")->IsFighter();
  report.selfIsFighter = session->Self() && session->Self()->IsFighter();
  report.hostSide = uint8_t(Named("alba")->FighterSide());
  report.selfSide = uint8_t(Named("bram")->FighterSide());
  report.preferred = Named("bram")->profile.preferredSide;
  // Each member's card is fetched from its owner's storage by the handle it published.
  if (!copy.UntilTrue([] { return PointsOf("alba") != 0 && PointsOf("bram") != 0; })) return 19;
  report.hostPoints = PointsOf("alba");
  report.ownPoints = PointsOf("bram");
  // Stay in step a while so the report reflects the host's latest snapshot.
  for (int n = 0; n < 70; ++n) copy.Frame();
  GAME_WriteRoomSnapshot(*session, kNetRoomState, report.snapshot);
  if (write(reportFd, &report, sizeof report) != sizeof report) return 10;
  // Kept in the room (keep-alives) until the host's test has checked it.
  char go = 0;
  for (int n = 0; n < kFrameLimit; ++n) {
    copy.Frame();
    pollfd p{goFd, POLLIN, 0};
    if (poll(&p, 1, 0) == 1) break;
  }
  if (read(goFd, &go, 1) != 1) return 11;
  if (GAME_StartLeaveRoom() != 0 || !copy.Until(kNetLeaveDone)) return 12;
  if (session->IsInRoom() || PresentCount() != 0) return 13;
  // Back in, until the host closes the room: its three notices make this copy leave once.
  if (GAME_StartSearchRooms() != 0 || !copy.Until(kNetSearchDone) || server->ResultCount() != 1) return 14;
  if (GAME_StartJoinRoom() != 0 || !copy.Until(kNetJoinDone)) return 15;
  if (!copy.Until(kNetLeaveDone)) return 16;
  if (session->IsInRoom()) return 17;
  for (int n = 0; n < 240; ++n)
    if (copy.Frame() >> kNetLeaveDone & 1) return 18;
  copy.Stop();
  return 0;
}

// The host's side of a two-copy test: the guest copy forked with its pipes (port, report,
// go), the hub, and this copy signed in as "alba".
class RoomTwoCopies : public ::testing::Test {
 protected:
  using GuestMain = int (*)(int portFd, int reportFd, int goFd);
  // With `watcherMain` a third copy is forked, with pipes of its own.
  void Begin(GuestMain guestMain, GuestMain watcherMain = nullptr) {
    ASSERT_EQ(pipe(portPipe), 0);
    ASSERT_EQ(pipe(reportPipe), 0);
    ASSERT_EQ(pipe(goPipe), 0);
    // The guests are forked before this process starts any thread.
    guest = fork();
    ASSERT_GE(guest, 0);
    if (guest == 0) _exit(guestMain(portPipe[0], reportPipe[1], goPipe[0]));
    if (watcherMain) {
      ASSERT_EQ(pipe(watcherPortPipe), 0);
      ASSERT_EQ(pipe(watcherReportPipe), 0);
      ASSERT_EQ(pipe(watcherGoPipe), 0);
      watcher = fork();
      ASSERT_GE(watcher, 0);
      if (watcher == 0) _exit(watcherMain(watcherPortPipe[0], watcherReportPipe[1], watcherGoPipe[0]));
    }
    std::string error;
    ASSERT_TRUE(hub.Start(TestHubOptions("hub"), &error)) << error;
    const uint16_t port = hub.Port();
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), ssize_t(sizeof port));
    if (watcherMain) {
      ASSERT_EQ(write(watcherPortPipe[1], &port, sizeof port), ssize_t(sizeof port));
    }
    ASSERT_TRUE(copy.Start(port, "alba", "xdg-alba"));
    ASSERT_TRUE(copy.SignIn(kHostPoints));
  }
  // The host's room through the guest's join, ready (0x11), its choice (fighter 5, colour
  // 3), the stage (0x12), the battle wait (0x16), the storage exchange and the battle start
  // until the guest's 0x25.
  void HostToTheBattleStart() {
    GAME_CNetworkSession* session = GAME_GetNetworkSession();
    GAME_CNetSequence* net = GAME_GetNetSequence();
    ASSERT_EQ(StartHostRoom(), 0);
    ASSERT_TRUE(copy.Until(kNetCreateDone));
    ASSERT_TRUE(copy.Until(kNetMemberJoined));
    ASSERT_EQ(GAME_SendReadyRequest(0), 1);
    ASSERT_TRUE(copy.UntilTrue([&] { return session->SetOwnState(kMemberCharacterSelect); })) << "0x11 acknowledged";
    GAME_SendSelection(0, 5, 3, 0, 0, 0, 0);
    ASSERT_TRUE(copy.UntilTrue([&] { return session->SetOwnState(kMemberStageSelect); })) << "0x12 acknowledged";
    ASSERT_TRUE(copy.UntilTrue([&] { return session->SetOwnState(kMemberBattleWait); })) << "0x16 acknowledged";
    ASSERT_TRUE(copy.UntilTrue([&] { return net->StepStorageExchange(); }));
    ASSERT_EQ(net->SendBattleStart(GetOnlineStorageTransfer()->counter), 1);
    ASSERT_TRUE(copy.UntilTrue([&] {
      net->WatchSync();
      return net->IsSyncStepReached(kMemberInBattle);
    })) << "the guest's 0x25";
  }
  // Reads the guest's report, running frames meanwhile; false when none came in time.
  template <class Report>
  bool ReadReport(Report* report) {
    bool reported = false;
    for (int n = 0; n < kFrameLimit && !reported; ++n) {
      copy.Frame();
      pollfd p{reportPipe[0], POLLIN, 0};
      reported = poll(&p, 1, 0) == 1;
    }
    return reported && read(reportPipe[0], report, sizeof *report) == ssize_t(sizeof *report);
  }
  // A guest's exit code: the step it failed at, 0 when it finished.
  static int ExitOf(pid_t pid) {
    int status = -1;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  int GuestExit() { return ExitOf(guest); }
  void TearDown() override {
    VX_NetPacketQueue::Free();
    copy.Stop();
  }

  int portPipe[2] = {}, reportPipe[2] = {}, goPipe[2] = {};
  int watcherPortPipe[2] = {}, watcherReportPipe[2] = {}, watcherGoPipe[2] = {};
  pid_t guest = -1, watcher = -1;
  hub::Hub hub;
  Copy copy;
};

TEST_F(RoomTwoCopies, AHostAndAGuestFormARoomSeeEachOtherAndPartByLeavingAndByClosing) {
  Begin(Guest);
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  EXPECT_STREQ(session->name, "alba");
  EXPECT_EQ(session->playerId, host::online::GetUserId());

  ASSERT_EQ(StartHostRoom(), 0);
  EXPECT_EQ(session->room.state, GAME_CRoomBlock::kEntering);
  ASSERT_TRUE(copy.Until(kNetCreateDone));
  ASSERT_EQ(session->room.state, GAME_CRoomBlock::kInRoom);
  ASSERT_TRUE(session->Self());
  EXPECT_EQ(GAME_IsNetBattleActive(), 1);
  EXPECT_EQ(GAME_GetLocalBattleSide(), 1) << "the side option puts the host on side 0";

  // The guest's request is admitted: the server reports the member's arrival.
  ASSERT_TRUE(copy.Until(kNetMemberJoined));
  const GAME_CMemberRecord* bram = Named("bram");
  ASSERT_TRUE(bram);
  EXPECT_EQ(session->room.memberCount, 2);
  EXPECT_TRUE(bram->Has(GAME_CMemberState::kMember | GAME_CMemberState::kPlayerSeat));
  EXPECT_TRUE(bram->IsFighter()) << "the second seat fights";
  EXPECT_EQ(bram->FighterSide(), 1);
  EXPECT_EQ(bram->profile.preferredSide, 2);
  EXPECT_TRUE(copy.UntilTrue([] { return PointsOf("bram") != 0; }));
  EXPECT_EQ(PointsOf("bram"), kGuestPoints) << "the guest's card, fetched by its published handle";
  EXPECT_EQ(PointsOf("alba"), kHostPoints) << "the own record holds the own profile";

  // The guest reports the room it holds: the same snapshot as the host's.
  GuestReport report{};
  ASSERT_TRUE(ReadReport(&report));
  EXPECT_EQ(report.members, 2);
  EXPECT_TRUE(report.hostIsFighter);
  EXPECT_TRUE(report.selfIsFighter);
  EXPECT_EQ(report.hostSide, 0);
  EXPECT_EQ(report.selfSide, 1);
  EXPECT_EQ(report.hostPoints, kHostPoints);
  EXPECT_EQ(report.ownPoints, kGuestPoints);
  uint8_t own[400];
  GAME_WriteRoomSnapshot(*session, kNetRoomState, own);
  EXPECT_EQ(std::memcmp(own, report.snapshot, sizeof own), 0) << "both copies hold the same room";

  // The guest leaves: its notice removes it from the host's room.
  ASSERT_EQ(write(goPipe[1], "g", 1), 1);
  ASSERT_TRUE(copy.Until(kNetMemberLeft)) << (copy.seen >> kNetMemberTimedOut & 1 ? "the guest was timed out before" : "");
  EXPECT_EQ(PresentCount(), 1);
  EXPECT_EQ(session->room.memberCount, 1);
  EXPECT_FALSE(Named("bram"));

  // The guest comes back; the host closes the room, telling it so.
  ASSERT_TRUE(copy.Until(kNetMemberJoined));
  EXPECT_EQ(PresentCount(), 2);
  ASSERT_EQ(GAME_StartCloseRoom(), 0);
  EXPECT_EQ(session->IsLeaving(), 1);
  ASSERT_TRUE(copy.Until(kNetCloseDone));
  EXPECT_EQ(session->IsInRoom(), 0);
  const int failed = GuestExit();
  EXPECT_EQ(failed, 0) << "the guest failed at its step " << failed;
}

// What the guest of a match saw, reported to the host's test.
struct MatchReport {
  GAME_CCharChoice choice;
  GAME_CMatchSettings settings;
  uint32_t battleWord;
};

constexpr uint32_t kGuestDisconnects = 2;

// The guest of a match: ready, its character, the stage, the battle start (its stored
// disconnect count goes up by one and travels as its battle word) and the report back
// after the result. Exit code: the step it failed at.
int MatchGuest(int portFd, int reportFd, int goFd) {
  uint16_t port = 0;
  if (read(portFd, &port, sizeof port) != sizeof port) return 1;
  Copy copy;
  if (!copy.Start(port, "bram", "xdg-bram")) return 2;
  if (!copy.SignIn(kGuestPoints)) return 3;
  GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
  uint32_t count = kGuestDisconnects;
  int written = -100;
  if (storage->WriteUserFile(GAME_COnlineStorageTransfer::kFileDisconnectP, &count, 4) != 0 ||
      !copy.UntilTrue([&] { return (written = storage->PollUserStorage(&count)) != -100; }) || written != 0)
    return 20;
  if (const int failed = FindAndJoin(copy)) return failed;
  if (const int failed = GuestToTheBattleStart(copy)) return failed;
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  if (!net->SendBattleStart(storage->counter) || net->SendBattleStart(storage->counter)) return 29;
  if (!copy.UntilTrue([&] { return net->IsSyncStepReached(kMemberInBattle); })) return 30;
  // After the result: reported back, the host's answer ends the repeats.
  if (!net->SendReady()) return 31;
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  if (!copy.UntilTrue([&] { return !queue->IsResending(GAME_CNetSequence::kRequestSlot); })) return 32;
  MatchReport report{session->match.choice, session->match.settings, storage->counter};
  if (write(reportFd, &report, sizeof report) != sizeof report) return 33;
  // Kept in the room until the host's test has checked it.
  for (int n = 0; n < kFrameLimit; ++n) {
    copy.Frame();
    pollfd p{goFd, POLLIN, 0};
    if (poll(&p, 1, 0) == 1) break;
  }
  copy.Stop();
  return 0;
}

// Both ready, both characters, the stage, the battle start over the real transport; the
// guest reports back after the result and both hold the same match.
TEST_F(RoomTwoCopies, AHostAndAGuestGoFromReadyThroughTheBattleStartBackToTheRoom) {
  Begin(MatchGuest);
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  ASSERT_NO_FATAL_FAILURE(HostToTheBattleStart());
  EXPECT_LT(net->startWait, GAME_CNetSequence::kStartWaitLimit);
  const GAME_CMemberRecord* bram = Named("bram");
  ASSERT_TRUE(bram);
  EXPECT_EQ(bram->st.battleWord, kGuestDisconnects + 1) << "the guest's counted disconnects";
  net->SendStartToPlayers();
  GAME_StartMatchResult();
  ASSERT_TRUE(copy.UntilTrue([&] { return bram->st.state == kMemberBackInRoom; })) << "the guest's 0x2D";
  MatchReport report{};
  ASSERT_TRUE(ReadReport(&report));
  EXPECT_EQ(report.battleWord, kGuestDisconnects + 1);
  EXPECT_EQ(std::memcmp(&report.choice, &session->match.choice, sizeof report.choice), 0);
  EXPECT_EQ(report.choice.side[1].character, 7);
  EXPECT_EQ(std::memcmp(&report.settings, &session->match.settings, sizeof report.settings), 0)
      << "the same stage and seeds";
  EXPECT_EQ(report.settings.stage1, 4);
  ASSERT_EQ(write(goPipe[1], "g", 1), 1);
  const int failed = GuestExit();
  EXPECT_EQ(failed, 0) << "the guest failed at its step " << failed;
}

// Lock-step: both copies play the same frames from the words each side's fighter
// recorded. The battle here is a stand-in that folds both sides' words of every played
// frame into a running hash; the hash of every played frame is the state compared. It
// has two rounds of 600 frames: the second starts from the round state the first left,
// which is what a watcher joining then learns from the host.
constexpr uint32_t kRoundFrames = 600;
constexpr uint32_t kLockStepFrames = 2 * kRoundFrames;
constexpr uint32_t kLockStepWallLimit = 240 * 60;
constexpr uint64_t kFoldStart = 0xCBF29CE484222325ull;
// Frames of round 2 the fighters have played when the watcher is told to ask.
constexpr uint32_t kWatcherLead = 300;
// The guest's frame that stalls, when the test asks for one (set before the fork): longer
// than the host's 300 silent frames at 240 Hz.
constexpr uint32_t kStalledFrame = 200;
constexpr auto kStall = std::chrono::seconds(2);
bool guestStalls = false;

uint64_t Fold(uint64_t state, uint32_t value) { return (state ^ value) * 0x100000001B3ull; }

// The round state the stand-in hands over at round 2's start, drawn from round 1's last
// hash, and the hash round 2 starts from.
GAME_CNetRoundState LockStepRoundState(uint64_t hash) {
  GAME_CNetRoundState r{};
  for (int side = 0; side < 2; ++side) {
    r.wins[side] = uint8_t(hash >> side & 1);
    r.marksLeft[side] = uint8_t(hash >> (2 + 2 * side) & 3);
    r.marksAvailable[side] = uint8_t(hash >> (6 + 2 * side) & 3);
  }
  r.flags = uint32_t(hash >> 32);
  return r;
}
uint64_t RoundStartHash(const GAME_CNetRoundState& r) {
  uint64_t h = kFoldStart;
  for (int side = 0; side < 2; ++side) h = Fold(Fold(Fold(h, r.wins[side]), r.marksLeft[side]), r.marksAvailable[side]);
  return Fold(h, r.flags);
}

// The word a fighter of `side` records as its `n`th input: a seeded stream of game input
// bits (0 to 13) that the other copy cannot guess.
uint16_t LockStepWord(int side, uint32_t n) {
  uint32_t x = (n + 1) * 0x9E3779B9u ^ (side ? 0x85EBCA6Bu : 0xC2B2AE35u);
  x ^= x >> 15, x *= 0x2C1B3C6Du, x ^= x >> 12;
  return uint16_t(x & 0x3FFF);
}

struct LockStepLog {
  uint64_t hashes[kLockStepFrames];
  uint32_t played;
  uint32_t flagBitsSeen;  // words read with bit 14 or 15 set
  uint32_t delayAtEnd;
  uint32_t roundDelays[2];     // the input delay each round started with
  uint64_t datagramsLost;      // by this copy's fault shim
  uint32_t requestsSent;       // for the other side's missing words
  uint64_t standIns;           // keep-alives sent while a frame stalled
};

// The battle's calling order of one wall frame (after the dispatch): the check (counting
// the requests it sends), the local word, both exchanged words, and the step with its send
// and advance unless held. True when a frame was played; its hash is then *state.
bool LockStepFrame(Copy& copy, int side, uint32_t* flagBitsSeen, uint32_t* requests, uint64_t* state) {
  copy.Frame();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  const GAME_CNetExchange& e = net->Exchange();
  const uint16_t asked = e.consecutiveRequests;
  net->CheckRemoteInput(1);
  *requests += e.consecutiveRequests > asked;
  net->PushLocalInput(side, LockStepWord(side, e.receivedCount[e.slot][side]));
  const uint16_t words[2] = {GAME_NetGetRemoteInput(0), GAME_NetGetRemoteInput(1)};
  if (net->holdFlag) return false;
  for (uint16_t w : words) {
    *flagBitsSeen += (w & 0xC000) != 0;
    *state = Fold(*state, w);
  }
  net->SendInputs(0);
  GAME_NetAdvanceFrame();
  return true;
}

// From the battle start: the battle scene's round sync, then faults on this copy's
// sending side, then frames until kLockStepFrames were played; round 2 starts as the
// battle's next round does (the new round's sync, then its state). 300 frames into round
// 2 the host writes "r" to `roundTwoFd` when given, so a watcher told then has to catch up.
// With `stall`, the frame after kStalledFrame was played takes kStall. A peer that times
// the other out ends the fight.
bool FightLockStep(Copy& copy, int side, uint64_t faultSeed, LockStepLog* log, uint64_t* state, int roundTwoFd = -1,
                   bool stall = false) {
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->StartRoundSync(0, 1);
  log->roundDelays[0] = net->Exchange().inputDelay;
  SendWithFaults(faultSeed);
  *state = kFoldStart;
  const uint64_t timedOut = 1ull << kNetMemberTimedOut | 1ull << kNetHostTimedOut;
  for (uint32_t n = 0; n < kLockStepWallLimit && log->played < kLockStepFrames && !(copy.seen & timedOut); ++n) {
    if (!LockStepFrame(copy, side, &log->flagBitsSeen, &log->requestsSent, state)) continue;
    log->hashes[log->played++] = *state;
    if (stall && log->played == kStalledFrame) std::this_thread::sleep_for(kStall);
    if (log->played == kRoundFrames + kWatcherLead && roundTwoFd >= 0 && write(roundTwoFd, "r", 1) != 1) return false;
    if (log->played != kRoundFrames) continue;
    const GAME_CNetRoundState next = LockStepRoundState(*state);
    net->StartRoundSync(1, -1);
    net->SetRoundState(2, next.wins, next.marksLeft, next.marksAvailable, next.flags);
    log->roundDelays[1] = net->Exchange().inputDelay;
    *state = RoundStartHash(next);
  }
  log->datagramsLost = host::online::LanClient()->Peers().Faults().lost;
  log->standIns = GAME_CStallKeepAlive::Get()->Sent();
  SendWithoutFaults();
  log->delayAtEnd = GAME_GetNetSequence()->Exchange().inputDelay;
  return log->played == kLockStepFrames;
}

// Plays on (so the other copy gets the words it still misses) until `fd` can be read.
bool PlayOnUntilReadable(Copy& copy, int side, uint64_t* state, int fd) {
  uint32_t ignored = 0;
  for (int n = 0; n < kFrameLimit; ++n) {
    LockStepFrame(copy, side, &ignored, &ignored, state);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) == 1) return true;
  }
  return false;
}

// The guest of the lock-step pair: into the battle as MatchGuest, then the fight; its log
// goes to the host's test. Exit code: the step it failed at.
int LockStepGuest(int portFd, int reportFd, int goFd) {
  uint16_t port = 0;
  if (read(portFd, &port, sizeof port) != sizeof port) return 1;
  Copy copy;
  if (!copy.Start(port, "bram", "xdg-bram")) return 2;
  if (!copy.SignIn(kGuestPoints)) return 3;
  if (const int failed = FindAndJoin(copy)) return failed;
  if (const int failed = GuestToTheBattleStart(copy)) return failed;
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  if (!net->SendBattleStart(GetOnlineStorageTransfer()->counter)) return 29;
  if (!copy.UntilTrue([&] { return net->IsSyncStepReached(kMemberInBattle); })) return 30;
  static LockStepLog log;
  const int side = session->Self()->FighterSide();
  uint64_t state = 0;
  const bool fought = FightLockStep(copy, side, 77, &log, &state, -1, guestStalls);
  if (write(reportFd, &log, sizeof log) != sizeof log) return 31;
  // Kept in the battle until the host's test has its log too.
  PlayOnUntilReadable(copy, side, &state, goFd);
  copy.Stop();
  return fought ? 0 : 32;
}

// Runs frames until `fd` holds the byte `signal`; false when it does not come in time.
bool UntilSignal(Copy& copy, int fd, char signal) {
  for (int n = 0; n < kFrameLimit; ++n) {
    copy.Frame();
    pollfd p{fd, POLLIN, 0};
    char got = 0;
    if (poll(&p, 1, 0) == 1 && read(fd, &got, 1) == 1) return got == signal;
  }
  return false;
}

// What the watcher played of round 2.
struct WatchLog {
  uint64_t hashes[kRoundFrames];
  uint32_t played;
  uint32_t extraSteps;  // undrawn catch-up steps among them
  uint32_t roundId;
  uint32_t flagBitsSeen;
};

// One battle step of a watcher: the check (asking only when `mayRequest`), both exchanged
// words, and the step with its advance unless held.
bool WatchStep(int mayRequest, uint32_t* flagBitsSeen, uint64_t* state) {
  GAME_CNetSequence* net = GAME_GetNetSequence();
  net->CheckRemoteInput(mayRequest);
  const uint16_t words[2] = {GAME_NetGetRemoteInput(0), GAME_NetGetRemoteInput(1)};
  if (net->holdFlag) return false;
  for (uint16_t w : words) {
    *flagBitsSeen += (w & 0xC000) != 0;
    *state = Fold(*state, w);
  }
  GAME_NetAdvanceFrame();
  return true;
}

// The watcher of the lock-step match: it takes a spectator seat once told ("j") the
// battle has begun and asks the host for the running round only once told ("r") round 2
// is well under way. It starts round 2 from the host's 0x27 and plays it from the host's
// batches, catching up with undrawn steps; its log goes to the host's test.
int LockStepWatcher(int portFd, int reportFd, int goFd) {
  uint16_t port = 0;
  if (read(portFd, &port, sizeof port) != sizeof port) return 1;
  Copy copy;
  if (!copy.Start(port, "cato", "xdg-cato")) return 2;
  if (!copy.SignIn(42)) return 3;
  if (!UntilSignal(copy, goFd, 'j')) return 40;
  if (const int failed = FindAndJoin(copy, true)) return failed;
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  if (!session->IsWatcher()) return 41;
  if (!UntilSignal(copy, goFd, 'r')) return 42;
  SendWithFaults(79);
  if (!net->SendSpectatorReady()) return 43;
  if (!copy.UntilTrue([&] { return net->IsSyncStepReached(kMemberInBattle) && net->roundStateReceived; })) return 44;
  static WatchLog log;
  log.roundId = net->Exchange().roundId[net->Exchange().slot];
  uint64_t state = RoundStartHash(net->RoundState());
  for (uint32_t n = 0; n < kLockStepWallLimit && log.played < kRoundFrames; ++n) {
    copy.Frame();
    if (WatchStep(1, &log.flagBitsSeen, &state)) log.hashes[log.played++] = state;
    // The extra steps of the catch-up level, each after the stall flag is cleared.
    for (uint32_t k = 0; k < net->catchUpRequest && log.played < kRoundFrames; ++k) {
      net->framePending = 0;
      if (!WatchStep(0, &log.flagBitsSeen, &state)) break;
      log.hashes[log.played++] = state;
      ++log.extraSteps;
    }
  }
  SendWithoutFaults();
  if (write(reportFd, &log, sizeof log) != sizeof log) return 45;
  if (!UntilSignal(copy, goFd, 'g')) return 46;
  copy.Stop();
  return log.played == kRoundFrames ? 0 : 47;
}

// The host on side 0 and the guest on side 1 fight 1,200 frames in lock-step while a tenth
// of their datagrams are lost and some doubled or reordered, and one of the guest's frames
// lasts 480 of the host's: missing words are asked for again, the stalled guest's
// keep-alive goes on, and both copies play the same frames with the same words, so every
// frame's hash agrees; the flag bits never reach the battle.
TEST_F(RoomTwoCopies, TwoFightersPlayTheSameFramesInLockStepThroughLossDuplicationAndAStall) {
  guestStalls = true;
  Begin(LockStepGuest);
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  GAME_CNetSequence* net = GAME_GetNetSequence();
  ASSERT_NO_FATAL_FAILURE(HostToTheBattleStart());
  net->SendStartToPlayers();
  EXPECT_TRUE(GAME_AreFightersLinked(*session)) << "the host fights, so the fighters exchange directly";
  static LockStepLog own;
  uint64_t state = 0;
  ASSERT_TRUE(FightLockStep(copy, 0, 78, &own, &state)) << "played " << own.played << " frames";
  // The guest may still be playing: this copy plays on, sending what it still misses.
  ASSERT_TRUE(PlayOnUntilReadable(copy, 0, &state, reportPipe[0]));
  static LockStepLog guestLog;
  ASSERT_EQ(read(reportPipe[0], &guestLog, sizeof guestLog), ssize_t(sizeof guestLog));
  ASSERT_EQ(guestLog.played, kLockStepFrames);
  uint32_t firstDifference = kLockStepFrames;
  for (uint32_t f = 0; f < kLockStepFrames && firstDifference == kLockStepFrames; ++f)
    if (own.hashes[f] != guestLog.hashes[f]) firstDifference = f;
  EXPECT_EQ(firstDifference, kLockStepFrames) << "the first frame whose hash differs";
  EXPECT_EQ(own.flagBitsSeen + guestLog.flagBitsSeen, 0u);
  EXPECT_GT(own.datagramsLost, 0u);
  EXPECT_GT(guestLog.datagramsLost, 0u);
  EXPECT_GT(own.requestsSent + guestLog.requestsSent, 0u) << "lost words were asked for again";
  EXPECT_EQ(own.delayAtEnd, guestLog.delayAtEnd) << "the delay rose on both at the same frame";
  EXPECT_EQ(copy.seen >> kNetMemberTimedOut & 1, 0u) << "the stalled guest was not timed out";
  EXPECT_GT(guestLog.standIns, 0u) << "its keep-alive went on while it stalled";
  EXPECT_EQ(own.roundDelays[1], guestLog.roundDelays[1]) << "round 2 starts with the same delay on both";
  ASSERT_EQ(write(goPipe[1], "g", 1), 1);
  const int failed = GuestExit();
  EXPECT_EQ(failed, 0) << "the guest failed at its step " << failed;
}

// A watcher takes a spectator seat during the fight and asks for the running round only
// 300 frames into round 2: the host's 0x27 gives it round 2's id and start state, its
// requests and the host's batches give it the words (datagrams lost, doubled and
// reordered on every copy), and it plays round 2 frame for frame as the fighters did,
// catching up with undrawn steps.
TEST_F(RoomTwoCopies, AWatcherAskingInRoundTwoPlaysThatRoundAsTheFightersDid) {
  Begin(LockStepGuest, LockStepWatcher);
  GAME_CNetSequence* net = GAME_GetNetSequence();
  ASSERT_NO_FATAL_FAILURE(HostToTheBattleStart());
  net->SendStartToPlayers();
  ASSERT_EQ(write(watcherGoPipe[1], "j", 1), 1);
  static LockStepLog own;
  uint64_t state = 0;
  ASSERT_TRUE(FightLockStep(copy, 0, 78, &own, &state, watcherGoPipe[1])) << "played " << own.played << " frames";
  ASSERT_TRUE(PlayOnUntilReadable(copy, 0, &state, reportPipe[0]));
  static LockStepLog guestLog;
  ASSERT_EQ(read(reportPipe[0], &guestLog, sizeof guestLog), ssize_t(sizeof guestLog));
  ASSERT_TRUE(PlayOnUntilReadable(copy, 0, &state, watcherReportPipe[0])) << "the watcher's log";
  static WatchLog watched;
  ASSERT_EQ(read(watcherReportPipe[0], &watched, sizeof watched), ssize_t(sizeof watched));
  EXPECT_EQ(watched.roundId, 1u);
  ASSERT_EQ(watched.played, kRoundFrames);
  uint32_t firstDifference = kRoundFrames;
  for (uint32_t f = 0; f < kRoundFrames && firstDifference == kRoundFrames; ++f)
    if (watched.hashes[f] != own.hashes[kRoundFrames + f] || watched.hashes[f] != guestLog.hashes[kRoundFrames + f])
      firstDifference = f;
  EXPECT_EQ(firstDifference, kRoundFrames) << "the first frame of round 2 whose hash differs";
  EXPECT_GT(watched.extraSteps, 0u) << "it caught up";
  EXPECT_EQ(watched.flagBitsSeen, 0u);
  const GAME_CMemberRecord* cato = Named("cato");
  ASSERT_TRUE(cato);
  EXPECT_EQ(cato->st.state, kMemberInBattle) << "its request marked it watching";
  ASSERT_EQ(write(goPipe[1], "g", 1), 1);
  ASSERT_EQ(write(watcherGoPipe[1], "g", 1), 1);
  const int failed = GuestExit();
  EXPECT_EQ(failed, 0) << "the guest failed at its step " << failed;
  const int watcherFailed = ExitOf(watcher);
  EXPECT_EQ(watcherFailed, 0) << "the watcher failed at its step " << watcherFailed;
}

}  // namespace
