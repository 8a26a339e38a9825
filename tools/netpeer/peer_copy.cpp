/*
 * Brings up one peer's online layer and then drives it from a single thread, one Frame call at a
 * time. Start builds the platform first and the queue, session, sequencer and server on top of it;
 * Frame and SignIn need a Start that returned true. SignIn waits by running frames itself, so
 * traffic and the after-frame hook go on while it blocks. The parts are reached through
 * process-wide accessors, and the object itself holds little more than its clock, frame count and
 * hook.
 */
#include "tools/netpeer/peer_copy.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/frame_timer.h"
#include "engine/core/net_packet_queue.h"
#include "game/online/net_sequence.h"
#include "game/online/network_server.h"
#include "game/online/network_server_ops.h"
#include "game/online/networker_steam.h"
#include "game/online/online_storage_transfer.h"
#include "game/online/profile_transfer.h"
#include "game/online/ranking_platform.h"
#include "game/online/ranking_thread_manager.h"
#include "game/online/session_room_view.h"
#include "game/online/stall_keepalive.h"
#include "game/online/user_managed_storage.h"
#include "host/online/platform.h"

bool PeerCopy::Start(const std::string& hub, const std::string& user, const std::string& dataDir,
                     int framesPerSecond) {
  // The last argument 1 replaces a value already in the environment, so the parameters win over
  // what the process was started with. All four are set before the platform starts.
  setenv("XDG_DATA_HOME", dataDir.c_str(), 1);
  setenv("KS_ONLINE", "lan", 1);
  setenv("KS_HUB", hub.c_str(), 1);
  setenv("KS_ONLINE_USER", user.c_str(), 1);
  // Whole microseconds, rounded down: 240 frames a second give 4166, 60 give 16666. The rate must
  // not be 0.
  period_ = std::chrono::microseconds(1000000 / framesPerSecond);
  if (host::online::StartPlatform() != 1) return false;
  // As the game's start-up does: the board definitions, reader and writer the receive step steps.
  GAME_InitRanking();
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  if (!queue->Init(0x40000, 0x40000, 0) || !queue->InitResend(7, 1024)) return false;
  GAME_GetNetworkSession()->Reinitialise();
  // The transcript follows the messages received and the own state through these logs.
  GAME_GetNetworkSession()->AllocateLogNodes(kReceiveLogNodes, kStateLogNodes);
  GAME_GetNetSequence()->Reset();
  GAME_CNetworkServer* server = GAME_GetNetworkServer();
  server->BuildResultNodes(20);
  server->Initialise();
  server->SetRoomView(GAME_GetSessionRoomView());
  // The schedule counts from the end of the set-up, so the time spent above does not make the
  // first frame late.
  next_ = std::chrono::steady_clock::now();
  return true;
}

// The keep-alive and the ranking manager stop before the queue is freed and the platform shut
// down, so neither outlives them.
void PeerCopy::Stop() {
  GAME_CStallKeepAlive::Get()->Stop();
  VXSTEAM_CRankingThreadManager::Get()->Stop();
  VX_NetPacketQueue::Free();
  host::online::ShutdownPlatform();
}

uint64_t PeerCopy::Frame() {
  host::online::RunCallbacks();
  VXSTEAM_CNetworker::Get()->Receive();
  // Dispatch sits between Receive and Send, so a message is handled in the frame it arrives and an
  // answer its handler queues can leave in that same frame.
  GAME_GetNetSequence()->DispatchMessages();
  VX_NetPacketQueue::Get()->ResendTick();
  VXSTEAM_CNetworker::Get()->Send();
  VX_NetPacketQueue::Get()->FlushSent();
  // The copy's frame is the program's: what waits on frames (the stall keep-alive) sees it.
  VX_FrameTimer::Get().CountFrame(1);
  // Counted before the hook runs, so the hook sees the number of the frame just done, 1 on the
  // first.
  ++frame_;
  if (afterFrame_) afterFrame_();
  // Every peer runs the same rate; a late frame is not made up by a burst.
  next_ += period_;
  const auto now = std::chrono::steady_clock::now();
  // At 240 Hz, a frame that took 1000 microseconds sleeps about 3166 more; one that took 10000
  // returns at once and the schedule restarts from now.
  if (next_ > now) std::this_thread::sleep_until(next_);
  else next_ = now;
  return GAME_GetNetSequence()->statusWord;
}

bool PeerCopy::SignIn(uint64_t points, int frameLimit) {
  // Runs a frame before each test, so even a condition that already holds costs one frame. The
  // limit counts anew for each of the three waits below, which together may take three times
  // `frameLimit`.
  const auto until = [&](auto done) {
    for (int n = 0; n < frameLimit; ++n) {
      Frame();
      if (done()) return true;
    }
    return false;
  };
  if (GAME_StartSignIn() != 0 || !until([] { return GAME_GetNetSequence()->statusWord >> kNetSignInDone & 1; }))
    return false;
  if (VXSTEAM_CRankingThreadManager::Get()->Start() != 1) return false;
  GAME_CPlayerProfile card;
  card.MakeFresh(1000);
  card.SetPoints(points);
  card.UpdateChecksum();
  GAME_COnlineStorageTransfer* storage = GetOnlineStorageTransfer();
  if (storage->WriteUserFile(GAME_COnlineStorageTransfer::kFileCard, card.bytes, GAME_CPlayerProfile::kSize) != 0)
    return false;
  // -100 means the write is still pending. Any other value ends the wait, and only 0 lets the
  // handle be published.
  int written = -100;
  if (!until([&] { return (written = storage->PollUserStorage(card.bytes)) != -100; }) || written != 0) return false;
  VXSTEAM_CNetworker::Get()->SetProfileHandle(VXSTEAM_CUserManagedStorage::Get()->shareHandle);
  GAME_CNetworkSession* session = GAME_GetNetworkSession();
  const GAME_CRoomInfo info = session->OwnRoomInfo();
  GAME_CProfileKey key;
  key.playerId = session->playerId;
  std::memcpy(key.name, info.RecordName(), sizeof key.name - 1);
  GAME_StartProfileFetch(session->GetStatusBlock(), key, true, 0, 0);
  return until([&] { return session->OwnProfileState() == 0; });
}
