#include "game/online/networker_steam.h"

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

VXSTEAM_CNetworker* VXSTEAM_CNetworker::Get() {
  static VXSTEAM_CNetworker networker;
  return &networker;
}

VXSTEAM_CNetworker::~VXSTEAM_CNetworker() = default;

int VXSTEAM_CNetworker::Start(uint32_t) {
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
