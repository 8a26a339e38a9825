/*
 * Runs lobby creation, entry and search as asynchronous platform calls. Start clears the last
 * outcome, issues the call and keeps its id in call_; OnPlatformEvent takes only the result with
 * that id and ends in Finish. Cancel clears busy but not call_, so a new Start is refused until
 * the late result arrives. Creating or entering also starts voice chat, which VXSTEAM_LeaveLobby
 * stops.
 */
#include "game/online/steam_lobby_objects.h"

#include "game/online/voice_chat_manager.h"

#include <cstdio>
#include <cstring>

using host::online::ClientEvent;

void VXSTEAM_CMemberHandles::Update(host::online::LobbyId lobby, host::online::UserId member) {
  const std::string text = host::online::GetLobbyMemberData(lobby, member, "hDCODE");
  // A member with nothing published yet keeps any handle already recorded.
  if (text.empty()) return;
  const uint64_t handle = uint64_t(GAMESTEAM_ParseLobbyNumber(text.c_str()));
  Record* free = nullptr;
  for (Record& r : records_) {
    if (r.member == member) {
      r.handle = handle;
      return;
    }
    // The free record is only remembered, since the member may still turn up further on and would
    // then be stored twice. With all six records taken by others, the handle is dropped.
    if (!free && r.member == 0) free = &r;
  }
  if (free) *free = {member, handle};
}

bool VXSTEAM_CMemberHandles::Find(uint64_t member, uint64_t* handle) const {
  // Member 0 marks a free record, so looking up 0 finds nothing; on failure the caller's handle is
  // left as it was.
  for (const Record& r : records_)
    if (member != 0 && r.member == member) {
      *handle = r.handle;
      return true;
    }
  return false;
}

void VXSTEAM_PublishProfileHandle(host::online::LobbyId lobby, uint64_t handle) {
  char text[GAMESTEAM_kLobbyValueBytes];
  // Printed as signed, so a handle with all bits set goes out as -1; Update casts the parsed
  // number back to unsigned.
  std::snprintf(text, sizeof text, "%lld", (long long)handle);
  host::online::SetLobbyMemberData(lobby, "hDCODE", text);
}

namespace {

// A lobby data update about a member of this lobby.
void TakeMemberUpdate(const ClientEvent& e, host::online::LobbyId lobby, VXSTEAM_CMemberHandles* members) {
  if (e.kind != ClientEvent::LobbyDataUpdate || lobby == 0 || e.lobby != lobby) return;
  // Steam reports a change of the lobby's own data with the lobby's id as the member, which is no
  // member to record.
  if (e.member == lobby || !host::online::IsValidId(e.member)) return;
  members->Update(lobby, e.member);
}

}  // namespace

int VXSTEAM_CSessionCreateObj::Start(const GAME_CNetworkServer::RoomSettings& s, const char* hostName,
                                     uint64_t handle) {
  if (busy) return GAME_kServerBusy;
  // A call still out while not busy is a cancelled creation. Starting another would overwrite its
  // id, and the late lobby would no longer be recognised and left.
  if (call_ != 0) return GAME_kServerFailed;
  done = false, result = 0, lobby = 0;
  GAMESTEAM_FillLobbyData(s, hostName, data);
  flags = s.flags, memberMax = s.memberMax, privateMax = s.privateMax, word = s.word;
  std::memcpy(roomName, s.name, sizeof roomName);
  roomName[sizeof roomName - 1] = 0;
  profileHandle = handle;
  members.Clear();
  call_ = host::online::CreateLobby(2, s.memberMax);
  if (call_ == 0) return GAME_kServerFailed;
  busy = true;
  VXSTEAM_CVoiceChatManager::Get()->Start();
  return 0;
}

void VXSTEAM_CSessionCreateObj::OnPlatformEvent(const ClientEvent& e) {
  // Runs ahead of the checks below because member updates belong to no pending call and go on
  // after creation is done.
  TakeMemberUpdate(e, lobby, &members);
  if (e.kind != ClientEvent::LobbyCreated || call_ == 0 || e.call != call_) return;
  call_ = 0;
  if (!busy) {
    // The creation was cancelled, but the platform made the lobby anyway, so it is left again.
    if (e.result == 1) host::online::LeaveLobby(e.lobby);
    return;
  }
  if (e.result != 1) return Finish(GAME_kServerFailed);
  // Set before the data is written; from here on TakeMemberUpdate also accepts this lobby's
  // updates.
  lobby = e.lobby;
  host::online::SetLobbyData(lobby, "name", roomName);
  for (uint32_t k = 0; k < GAMESTEAM_kLobbyKeys; ++k)
    host::online::SetLobbyData(lobby, GAMESTEAM_kLobbyKeyNames[k], data[k]);
  VXSTEAM_PublishProfileHandle(lobby, profileHandle);
  Finish(0);
}

int VXSTEAM_CSessionJoinObj::Start(host::online::LobbyId lobby, uint64_t handle) {
  // Unlike creation, a cancelled entry whose result is still due also answers busy.
  if (busy || call_ != 0) return GAME_kServerBusy;
  done = false, result = 0, entered = 0;
  toEnter = lobby, profileHandle = handle;
  members.Clear();
  call_ = host::online::JoinLobby(lobby);
  if (call_ == 0) return GAME_kServerFailed;
  busy = true;
  VXSTEAM_CVoiceChatManager::Get()->Start();
  return 0;
}

void VXSTEAM_CSessionJoinObj::OnPlatformEvent(const ClientEvent& e) {
  TakeMemberUpdate(e, entered, &members);
  if (e.kind != ClientEvent::LobbyEntered || call_ == 0 || e.call != call_) return;
  call_ = 0;
  if (!busy) {
    if (e.result == 1) host::online::LeaveLobby(e.lobby);
    return;
  }
  if (e.result != 1) return Finish(GAME_kServerFailed);
  // Until this is set, entered is 0 and member updates are ignored.
  entered = e.lobby;
  VXSTEAM_PublishProfileHandle(entered, profileHandle);
  Finish(0);
}

int VXSTEAM_CSessionSearchObj::Start() {
  if (busy || call_ != 0) return GAME_kServerBusy;
  // Indexed by Comparison, so its order must follow that enum: kEqualOrLess is 3 and gives -2.
  static constexpr int kPlatformComparison[] = {-1, 1, 0, -2, 2, 3};
  done = false, result = 0, resultCount = 0;
  // Steam applies these filters to the next list request, so they must all be added before
  // RequestLobbyList.
  host::online::AddRequestLobbyListDistanceFilter(distanceMode);
  for (const Filter& f : filters) {
    if (f.kind == kNear)
      host::online::AddRequestLobbyListNearValueFilter(f.key, f.number);
    else if (f.kind == kNumeric)
      host::online::AddRequestLobbyListNumericalFilter(f.key, f.number, kPlatformComparison[f.comparison]);
    else
      host::online::AddRequestLobbyListStringFilter(f.key, f.text, kPlatformComparison[f.comparison]);
  }
  call_ = host::online::RequestLobbyList();
  if (call_ == 0) return GAME_kServerFailed;
  busy = true;
  return 0;
}

void VXSTEAM_CSessionSearchObj::OnPlatformEvent(const ClientEvent& e) {
  if (e.kind != ClientEvent::LobbyList || call_ == 0 || e.call != call_) return;
  call_ = 0;
  resultCount = 0;
  // A cancelled search entered no lobby, so there is nothing to undo.
  if (!busy) return;
  // Lobbies past the first 50 are dropped.
  for (size_t n = 0; n < e.lobbies.size() && resultCount < kMaxResults; ++n) {
    VXSTEAM_SearchResult& r = results[resultCount++];
    r.lobby = host::online::GetLobbyByIndex(int(n));
    // Names are cut to 19 characters and always terminated.
    std::snprintf(r.name, sizeof r.name, "%s", host::online::GetLobbyData(r.lobby, "name").c_str());
  }
  Finish(0);
}

int VXSTEAM_LeaveLobby(host::online::LobbyId* lobby) {
  // The id is zeroed afterwards, so a repeated call leaves no lobby twice and only stops voice
  // chat again.
  if (*lobby != 0) host::online::LeaveLobby(*lobby);
  *lobby = 0;
  VXSTEAM_CVoiceChatManager::Get()->Stop();
  return 0;
}
