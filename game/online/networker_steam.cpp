/*
 * Carries game messages between the packet queue and peer datagrams, and turns a platform join
 * request into a stored lobby id and invitation state. Send empties the outgoing queue; Receive
 * offers each accepted datagram to voice chat first and queues what that declines, then steps the
 * ranking reader and writer. Join requests are heard only between Start and Stop.
 */
#include "game/online/networker_steam.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/refusal_log.h"
#include "game/online/ranking.h"
#include "game/online/voice_chat_manager.h"
#include "host/online/platform.h"

// An invitation the player accepted outside the game: its lobby is joined through the
// invitation steps.
class VXSTEAM_CNetworker::JoinRequestReceiver : public host::online::PlatformListener {
 public:
  explicit JoinRequestReceiver(VXSTEAM_CNetworker* owner) : owner_(owner) { host::online::AddListener(this); }
  ~JoinRequestReceiver() override { host::online::RemoveListener(this); }
  void OnPlatformEvent(const host::online::ClientEvent& e) override {
    if (e.kind != host::online::ClientEvent::JoinRequested) return;
    owner_->lobbyId = e.lobby;
    owner_->inviteState_ = kInviteReceived;
  }

 private:
  VXSTEAM_CNetworker* owner_;
};

bool VXSTEAM_IsValidSteamID(uint64_t id) { return host::online::IsValidId(id); }

void VXSTEAM_SendGameMessage(uint64_t peer, const uint8_t* message) {
  const uint32_t size = VX_NetMessageSize(message);
  // A larger message is dropped without notice, since it would not fit the buffer. The first two
  // bytes are sent twice, as prefix and as message start, so a 100-byte message travels as 102
  // bytes.
  if (size > GAME_kMaxNetMessage) return;
  uint8_t outgoing[2 + GAME_kMaxNetMessage];
  outgoing[0] = message[0], outgoing[1] = message[1];
  std::memcpy(outgoing + 2, message, size);
  host::online::SendP2PPacket(peer, outgoing, size + 2, 0);
}

VXSTEAM_CNetworker* VXSTEAM_CNetworker::Get() {
  static VXSTEAM_CNetworker networker;
  return &networker;
}

// Defined here because the unique_ptr needs the complete JoinRequestReceiver to delete it.
VXSTEAM_CNetworker::~VXSTEAM_CNetworker() = default;

int VXSTEAM_CNetworker::Start(uint32_t) {
  const char* adhoc = std::getenv("KS_ONLINE_ADHOC");
  // Unset, empty and "0" give 0; other text, even "no", gives 1.
  localMode = adhoc && *adhoc && std::strcmp(adhoc, "0") != 0 ? 1 : 0;
  if (!joinRequests_) joinRequests_ = std::make_unique<JoinRequestReceiver>(this);
  return 1;
}

int VXSTEAM_CNetworker::Stop() {
  joinRequests_.reset();
  return 1;
}

int VXSTEAM_CNetworker::SignOnTest() const { return host::online::IsLoggedOn() ? 0 : 100; }

std::string VXSTEAM_CNetworker::GetPlayerName() const {
  return host::online::IsLoggedOn() ? host::online::GetPersonaName() : "???";
}

int VXSTEAM_CNetworker::Send() {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  const uint64_t self = host::online::GetUserId();
  const uint8_t* message;
  VX_NetAddress address;
  while (queue->PopSend(&message, &address)) {
    // Without a user id self is 0, which must not match an address whose id is 0.
    if (address.IsLocal() || (self != 0 && address.Id() == self)) {
      queue->PushReceived(message, address);
      continue;
    }
    VXSTEAM_SendGameMessage(address.Id(), message);
  }
  return 1;
}

int VXSTEAM_CNetworker::Receive() {
  VX_NetPacketQueue* queue = VX_NetPacketQueue::Get();
  uint32_t size = 0;
  host::online::UserId from = 0;
  VXSTEAM_CVoiceChatManager* voice = VXSTEAM_CVoiceChatManager::Get();
  voice->Update();
  while (host::online::ReadP2PPacket(incoming_, sizeof incoming_, &size, &from, 0)) {
    // The check must stay ahead of the size - 2 below, which is unsigned and would wrap for a
    // datagram shorter than its prefix.
    if (const char* reason = GAME_CheckDatagram(incoming_, size)) {
      ++refusedDatagrams_;
      VX_LogRefusal("peer datagrams", "%s (from %016llx, %u bytes)", reason, (unsigned long long)from, size);
      continue;
    }
    if (!voice->Receive(incoming_ + 2, size - 2, from)) queue->PushReceived(incoming_ + 2, VX_NetAddress::FromId(from));
  }
  VX_CRankingReader::Get()->Step();
  VX_CRankingWriter::Get()->Step();
  return 1;
}
