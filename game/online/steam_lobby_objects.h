// The lobby primitives of the platform networker: one object per started lobby operation
// (create, enter, search). Each is busy from its start until the platform's result comes
// back through RunCallbacks, then done with a result (0 success, 100 failure). A result
// that comes after its object was cancelled leaves the lobby it produced. The create and
// enter objects also keep the profile handles ("hDCODE") the lobby's members publish.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/online/lobby_data_keys.h"
#include "host/online/ids.h"
#include "host/online/platform.h"

class VXSTEAM_COverlapedObj : public host::online::PlatformListener {
 public:
  VXSTEAM_COverlapedObj() { host::online::AddListener(this); }
  ~VXSTEAM_COverlapedObj() override { host::online::RemoveListener(this); }
  VXSTEAM_COverlapedObj(const VXSTEAM_COverlapedObj&) = delete;
  VXSTEAM_COverlapedObj& operator=(const VXSTEAM_COverlapedObj&) = delete;

  bool busy = false, done = false;
  int32_t result = 0;
  // Drops the operation in flight: its result, when it comes, undoes what it made.
  void Cancel() { busy = false; }

 protected:
  void Finish(int32_t r) {
    busy = false, done = true, result = r;
  }
  host::online::CallId call_ = 0;
};

// The members of one lobby and the profile handles they published.
class VXSTEAM_CMemberHandles {
 public:
  static constexpr int kRecords = 6;
  void Clear() { *this = VXSTEAM_CMemberHandles(); }
  // Reads the member's published handle; a member is updated in place or takes a free record.
  void Update(host::online::LobbyId lobby, host::online::UserId member);
  bool Find(uint64_t member, uint64_t* handle) const;

 private:
  struct Record {
    uint64_t member = 0, handle = 0;
  };
  Record records_[kRecords];
};

// Publishes the own profile handle as the lobby member data "hDCODE".
void VXSTEAM_PublishProfileHandle(host::online::LobbyId lobby, uint64_t handle);

class VXSTEAM_CSessionCreateObj : public VXSTEAM_COverlapedObj {
 public:
  // 0 started, 102 busy, 100 when a request is still out or the platform is not running.
  int Start(const GAME_CNetworkServer::RoomSettings& settings, const char* hostName, uint64_t profileHandle);
  void OnPlatformEvent(const host::online::ClientEvent& event) override;

  char data[GAMESTEAM_kLobbyKeys][GAMESTEAM_kLobbyValueBytes] = {};
  uint8_t memberMax = 0, privateMax = 0;
  uint16_t flags = 0;
  uint32_t word = 0;
  char roomName[20] = {};
  uint64_t profileHandle = 0;
  host::online::LobbyId lobby = 0;
  VXSTEAM_CMemberHandles members;
};

class VXSTEAM_CSessionJoinObj : public VXSTEAM_COverlapedObj {
 public:
  int Start(host::online::LobbyId lobby, uint64_t profileHandle);
  void OnPlatformEvent(const host::online::ClientEvent& event) override;

  host::online::LobbyId toEnter = 0, entered = 0;
  uint64_t profileHandle = 0;
  VXSTEAM_CMemberHandles members;
};

// One lobby a search found: its id and its "name" data.
struct VXSTEAM_SearchResult {
  host::online::LobbyId lobby = 0;
  char name[20] = {};
};

class VXSTEAM_CSessionSearchObj : public VXSTEAM_COverlapedObj {
 public:
  static constexpr uint32_t kMaxResults = 50;
  enum Comparison : uint8_t { kLess, kGreater, kEqual, kEqualOrLess, kEqualOrGreater, kNotEqual };
  enum FilterKind : uint8_t { kNear, kNumeric, kString };
  struct Filter {
    std::string key;
    FilterKind kind = kNumeric;
    Comparison comparison = kEqual;
    int64_t number = 0;
    std::string text;
  };

  int Start();
  void OnPlatformEvent(const host::online::ClientEvent& event) override;

  int distanceMode = 0;
  uint16_t area = 0;
  std::vector<Filter> filters;
  VXSTEAM_SearchResult results[kMaxResults];
  uint32_t resultCount = 0;
};

// Leaves the lobby (0 when none): 0 done.
int VXSTEAM_LeaveLobby(host::online::LobbyId* lobby);
