/*
 * A set of free functions gives the game lobbies, packets, files, leaderboards and stats on top of
 * one Client held in a shared State. Calls that need the hub first ask Current for the client and
 * return 0, false or an empty value without a connection. Calls that return a CallId finish later:
 * RunCallbacks takes the client's events, updates the shared state and then tells the listeners.
 * StartPlatform has to succeed first, and RunCallbacks has to be called regularly for lists, board
 * counts and stats to change.
 */
#include "host/online/platform.h"

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "host/online/identity.h"

namespace host::online {

namespace {

constexpr uint32_t kAppId = 0x4B5300;  // the lan platform's own application id

// The mutex guards the fields below it. It is not recursive, so a function must release it before
// calling another one here that locks, such as Current or BoardName.
struct State {
  std::mutex mutex;
  std::unique_ptr<Client> client;
  std::vector<PlatformListener*> listeners;
  // Filters gathered for the next RequestLobbyList, which takes them away.
  std::vector<LobbyFilter> filters;
  // The lobbies of the latest list event; GetLobbyByIndex counts into this.
  std::vector<LobbyId> lastList;
  // The lobby last created or entered with success, 0 for none; invitations and name lookups use
  // it.
  LobbyId lastLobby = 0;
  StatSet stats;  // the user's values as the game last set them
  std::vector<std::string> boards;            // handle n names boards[n - 1]
  std::map<CallId, BoardHandle> boardCalls;    // finds and downloads under way
  // Entry counts from the last successful find or download of each board.
  std::map<BoardHandle, int32_t> entryCounts;
};

// Kept to the end of the process: listeners may leave after static destruction began.
State& S() {
  static State* state = new State;
  return *state;
}

// Gives null both before the start and after the connection is lost. The pointer is used after the
// lock is released and stays valid only until ShutdownPlatform, so no other call may still be
// running then.
Client* Current() {
  std::lock_guard<std::mutex> lock(S().mutex);
  Client* c = S().client.get();
  return c && c->Connected() ? c : nullptr;
}

const std::string* FindValue(const KeyValues& kv, const std::string& key) {
  for (const auto& [k, v] : kv)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace

int StartPlatform() {
  const char* variant = std::getenv("KS_ONLINE");
  // Only the exact value "lan" turns the platform on; unset or different values return 0 without a
  // message.
  if (!variant || std::strcmp(variant, "lan") != 0) return 0;
  ClientOptions options;
  if (const char* hub = std::getenv("KS_HUB"); hub && *hub) options.hub = hub;
  options.user = OnlineUserName();
  options.timeoutMs = 5000;
  auto client = std::make_unique<Client>();
  std::string error;
  // Connecting happens before the lock is taken, so other calls do not wait for the network. On
  // failure the new client is destroyed and the shared state stays untouched.
  if (!client->Connect(options, &error)) {
    std::fprintf(stderr, "online: %s; playing offline\n", error.c_str());
    return 0;
  }
  std::lock_guard<std::mutex> lock(S().mutex);
  S().client = std::move(client);
  return 1;
}

void ShutdownPlatform() {
  // Declared outside the locked block so that the client is destroyed after the mutex is released.
  std::unique_ptr<Client> client;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    client = std::move(S().client);
    S().lastList.clear();
    S().lastLobby = 0;
    // The board names are kept, so handles given out earlier still mean the same boards.
    S().stats = StatSet();
  }
}

Client* LanClient() { return Current(); }

void RunCallbacks() {
  Client* c = Current();
  if (!c) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // A client that has lost its connection still gets past this point, so events it has queued
    // reach the listeners; only a missing client ends the call.
    if (!S().client) return;
  }
  std::vector<ClientEvent> events;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (S().client) events = S().client->TakeEvents();
  }
  for (ClientEvent& e : events) {
    // For each event the state is updated first and the listeners are called after the lock is
    // released. A listener can therefore call GetLobbyByIndex or GetStat and see the new values,
    // or add and remove listeners. The list is copied per event, so such a change counts from the
    // next event on.
    std::vector<PlatformListener*> listeners;
    {
      std::lock_guard<std::mutex> lock(S().mutex);
      if (e.kind == ClientEvent::LobbyList) S().lastList = e.lobbies;
      if (e.kind == ClientEvent::BoardFound || e.kind == ClientEvent::ScoresDownloaded) {
        // The event knows only its call id; boardCalls leads from there to the board. The entry
        // count is updated only on success, but the call is forgotten either way because it has
        // finished.
        auto it = S().boardCalls.find(e.call);
        if (it != S().boardCalls.end()) {
          if (e.result == 1) S().entryCounts[it->second] = int32_t(e.size);
          // A found board's result carries its handle.
          if (e.kind == ClientEvent::BoardFound) e.handle = e.result == 1 ? it->second : 0;
          S().boardCalls.erase(it);
        }
      }
      if ((e.kind == ClientEvent::LobbyCreated || e.kind == ClientEvent::LobbyEntered) && e.result == 1)
        S().lastLobby = e.lobby;
      // Received values, or the stored ones again after the hub refused a store.
      if ((e.kind == ClientEvent::StatsReceived || (e.kind == ClientEvent::StatsStored && e.result == 8)) &&
          S().client)
        S().stats = S().client->LastStats();
      listeners = S().listeners;
    }
    for (PlatformListener* l : listeners) l->OnPlatformEvent(e);
  }
}

void AddListener(PlatformListener* listener) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().listeners.push_back(listener);
}

void RemoveListener(PlatformListener* listener) {
  std::lock_guard<std::mutex> lock(S().mutex);
  auto& l = S().listeners;
  // Removes each occurrence, so a listener that was added twice is gone after one call; an unknown
  // one changes nothing.
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

bool IsLoggedOn() { return Current() != nullptr; }
UserId GetUserId() {
  Client* c = Current();
  return c ? c->Id() : 0;
}
std::string GetPersonaName() {
  Client* c = Current();
  return c ? c->Name() : std::string();
}

std::string GetFriendPersonaName(UserId user) {
  Client* c = Current();
  if (!c) return {};
  // The user's own name needs no lobby. Other names are known only through the members of lobbies
  // the client can look up.
  if (user == c->Id()) return c->Name();
  std::vector<LobbyId> ids;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    ids = S().lastList;
    // The current lobby is added because it may be missing from the last list, for instance when
    // it is private or full.
    ids.push_back(S().lastLobby);
  }
  LobbySnapshot s;
  for (LobbyId id : ids)
    if (c->GetLobby(id, &s))
      for (const LobbyMember& m : s.members)
        if (m.user == user) return m.name;
  return {};
}

uint32_t GetServerRealTime() {
  Client* c = Current();
  uint32_t t = 0;
  // 0 stands for both no connection and no server time.
  return c && c->ServerTime(&t) ? t : 0;
}

uint32_t GetAppId() { return Current() ? kAppId : 0; }

bool IsOverlayEnabled() { return false; }

void ActivateGameOverlay(const std::string& dialog) {
  Client* c = Current();
  const char* who = std::getenv("KS_INVITE");
  LobbyId lobby;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    lobby = S().lastLobby;
  }
  // Only the lobby invitation does anything: it invites the user named in KS_INVITE to the lobby
  // last created or entered, and needs both to be set.
  if (c && dialog == "LobbyInvite" && who && *who && lobby) c->Invite(who, lobby);
}

CallId CreateLobby(uint8_t type, uint16_t maxMembers) {
  Client* c = Current();
  return c ? c->CreateLobby(type, maxMembers) : 0;
}

CallId JoinLobby(LobbyId lobby) {
  Client* c = Current();
  return c ? c->JoinLobby(lobby) : 0;
}

void LeaveLobby(LobbyId lobby) {
  if (Client* c = Current()) c->LeaveLobby(lobby);
  std::lock_guard<std::mutex> lock(S().mutex);
  // Only the remembered lobby is forgotten; leaving another one keeps it. This happens without a
  // connection too.
  if (S().lastLobby == lobby) S().lastLobby = 0;
}

void AddRequestLobbyListDistanceFilter(int) {
  // Every lobby of a hub is near on a LAN.
}

void AddRequestLobbyListNearValueFilter(const std::string& key, int64_t value) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // The comparison only fills its place: SearchLobbies uses near filters for sorting and does not
  // compare with them.
  S().filters.push_back({kFilterNear, kEqual, key, value, {}});
}

void AddRequestLobbyListNumericalFilter(const std::string& key, int64_t value, int comparison) {
  std::lock_guard<std::mutex> lock(S().mutex);
  S().filters.push_back({kFilterNumeric, int8_t(comparison), key, value, {}});
}

void AddRequestLobbyListStringFilter(const std::string& key, const std::string& value, int comparison) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // The number stays 0 because a string filter is matched on its text alone.
  S().filters.push_back({kFilterString, int8_t(comparison), key, 0, value});
}

CallId RequestLobbyList() {
  std::vector<LobbyFilter> filters;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    // The swap empties the shared list before the connection is checked, so filters serve one
    // request only, even one that could not be sent.
    filters.swap(S().filters);
  }
  Client* c = Current();
  return c ? c->RequestLobbyList(filters) : 0;
}

LobbyId GetLobbyByIndex(int n) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // 0 for a negative index, one past the end, or before a list has arrived.
  return n >= 0 && size_t(n) < S().lastList.size() ? S().lastList[size_t(n)] : 0;
}

namespace {

// Fills a copy of the lobby, so the functions below work on their own snapshot. Two calls in a row
// may see different states, and an index from one call need not fit the next.
bool Lobby(LobbyId id, LobbySnapshot* s) {
  Client* c = Current();
  return c && c->GetLobby(id, s);
}

}  // namespace

bool SetLobbyData(LobbyId lobby, const std::string& key, const std::string& value) {
  Client* c = Current();
  LobbySnapshot s;
  // Only the owner may change lobby data, judged by the client's own snapshot. True means that the
  // change was passed on, not that the hub has confirmed it.
  if (!c || !c->GetLobby(lobby, &s) || s.owner != c->Id()) return false;
  c->SetLobbyData(lobby, key, value);
  return true;
}

std::string GetLobbyData(LobbyId lobby, const std::string& key) {
  LobbySnapshot s;
  // The pointer leads into s, so the value is copied before s goes away. A missing key and an
  // empty value look the same to the caller.
  const std::string* v = Lobby(lobby, &s) ? FindValue(s.data, key) : nullptr;
  return v ? *v : std::string();
}

int GetLobbyDataCount(LobbyId lobby) {
  LobbySnapshot s;
  return Lobby(lobby, &s) ? int(s.data.size()) : 0;
}

bool GetLobbyDataByIndex(LobbyId lobby, int n, std::string* key, std::string* value) {
  LobbySnapshot s;
  if (!Lobby(lobby, &s) || n < 0 || size_t(n) >= s.data.size()) return false;
  *key = s.data[size_t(n)].first;
  *value = s.data[size_t(n)].second;
  return true;
}

void SetLobbyMemberData(LobbyId lobby, const std::string& key, const std::string& value) {
  if (Client* c = Current()) c->SetMemberData(lobby, key, value);
}

std::string GetLobbyMemberData(LobbyId lobby, UserId member, const std::string& key) {
  LobbySnapshot s;
  if (!Lobby(lobby, &s)) return {};
  // An unknown member and a missing key both end in an empty string.
  for (const LobbyMember& m : s.members)
    if (m.user == member)
      if (const std::string* v = FindValue(m.data, key)) return *v;
  return {};
}

int GetNumLobbyMembers(LobbyId lobby) {
  LobbySnapshot s;
  return Lobby(lobby, &s) ? int(s.members.size()) : 0;
}

UserId GetLobbyMemberByIndex(LobbyId lobby, int n) {
  LobbySnapshot s;
  // The lobby lookup comes first because the size check reads the snapshot it fills.
  return Lobby(lobby, &s) && n >= 0 && size_t(n) < s.members.size() ? s.members[size_t(n)].user : 0;
}

UserId GetLobbyOwner(LobbyId lobby) {
  LobbySnapshot s;
  return Lobby(lobby, &s) ? s.owner : 0;
}

bool SendP2PPacket(UserId to, const void* data, uint32_t size, int channel) {
  Client* c = Current();
  if (!c || size + 1 > kMaxDatagramPayload) return false;
  uint8_t buf[kMaxDatagramPayload];
  // The channel travels in the first byte and the data follows from byte 1, which leaves one byte
  // less for the packet than a datagram's payload can hold.
  buf[0] = uint8_t(channel);
  std::memcpy(buf + 1, data, size);
  return c->Peers().Send(to, buf, size + 1);
}

bool ReadP2PPacket(void* buffer, uint32_t capacity, uint32_t* size, UserId* from, int channel) {
  Client* c = Current();
  if (!c) return false;
  uint8_t buf[kMaxDatagramPayload];
  size_t got = 0;
  while (c->Peers().Receive(buf, sizeof buf, &got, from)) {
    if (got < 1 || buf[0] != uint8_t(channel) || got - 1 > capacity) continue;
    // The channel byte is taken off again: 11 received bytes give a size of 10.
    std::memcpy(buffer, buf + 1, got - 1);
    *size = uint32_t(got - 1);
    return true;
  }
  return false;
}

bool AcceptP2PSessionWithUser(UserId user) {
  Client* c = Current();
  // There is no handshake to answer; a peer counts as accepted once the link holds its key.
  return c && c->Peers().HasPeer(user);
}

bool IsCloudEnabled() { return Current() != nullptr; }

bool FileWrite(const std::string& name, const void* data, uint32_t size) {
  Client* c = Current();
  // Only a result of 1 counts as success; other codes are reduced to false.
  return c && c->FileWrite(name, static_cast<const uint8_t*>(data), size) == 1;
}

int32_t FileRead(const std::string& name, void* buffer, uint32_t size, uint32_t offset) {
  Client* c = Current();
  std::vector<uint8_t> bytes;
  // The whole file is fetched on each call and the wanted part is cut out of it. An offset at or
  // past the end reads 0 bytes, the same answer as a failure.
  if (!c || !c->FileRead(name, &bytes) || offset >= bytes.size()) return 0;
  // The check above keeps offset below the size, so the subtraction cannot wrap. For 100 bytes, an
  // offset of 90 and a size of 20 give 10.
  const uint32_t n = std::min<uint32_t>(size, uint32_t(bytes.size()) - offset);
  std::memcpy(buffer, bytes.data() + offset, n);
  return int32_t(n);
}

bool FileExists(const std::string& name) {
  Client* c = Current();
  bool exists = false;
  uint32_t size = 0;
  // The query must work and the file must exist, so false can also mean that the hub could not be
  // asked.
  return c && c->FileInfo(name, &exists, &size) && exists;
}

int32_t GetFileSize(const std::string& name) {
  Client* c = Current();
  bool exists = false;
  uint32_t size = 0;
  // A missing file and an empty one both give 0; FileExists tells them apart.
  return c && c->FileInfo(name, &exists, &size) && exists ? int32_t(size) : 0;
}

bool FileDelete(const std::string& name) {
  Client* c = Current();
  return c && c->FileDelete(name);
}

bool GetQuota(uint64_t* total, uint64_t* available) {
  // Both results are set to 0 below before the query, so they hold a defined value without a
  // connection as well.
  Client* c = Current();
  *total = *available = 0;
  return c && c->Quota(total, available);
}

CallId FileShare(const std::string& name) {
  Client* c = Current();
  return c ? c->FileShare(name) : 0;
}

CallId UGCDownload(ShareHandle handle) {
  Client* c = Current();
  return c ? c->UgcDownload(handle) : 0;
}

int32_t UGCRead(ShareHandle handle, void* buffer, uint32_t size, uint32_t offset) {
  Client* c = Current();
  std::vector<uint8_t> bytes;
  // Reads from what the client holds for this handle, so UGCDownload has to come first. Offset and
  // size are handled as in FileRead.
  if (!c || !c->DownloadedFile(handle, &bytes) || offset >= bytes.size()) return 0;
  const uint32_t n = std::min<uint32_t>(size, uint32_t(bytes.size()) - offset);
  std::memcpy(buffer, bytes.data() + offset, n);
  return int32_t(n);
}

namespace {

std::string BoardName(BoardHandle board) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // Handles start at 1. Handle 0 or one never given out yields an empty name, which the callers
  // take as no such board.
  return board >= 1 && board <= S().boards.size() ? S().boards[board - 1] : std::string();
}

}  // namespace

CallId FindLeaderboard(const std::string& name) {
  Client* c = Current();
  if (!c) return 0;
  const CallId call = c->FindBoard(name);
  std::lock_guard<std::mutex> lock(S().mutex);
  auto& boards = S().boards;
  auto it = std::find(boards.begin(), boards.end(), name);
  // A name is added once and never removed, so finding it again gives the same handle. With two
  // names stored, a new one lands at index 2 and gets handle 3.
  if (it == boards.end()) it = boards.insert(boards.end(), name);
  // RunCallbacks uses this entry to put the handle into the result; a call id of 0 means nothing
  // was started, so nothing is recorded.
  if (call) S().boardCalls[call] = BoardHandle(it - boards.begin() + 1);
  return call;
}

std::string GetLeaderboardName(BoardHandle board) { return BoardName(board); }

int32_t GetLeaderboardEntryCount(BoardHandle board) {
  std::lock_guard<std::mutex> lock(S().mutex);
  auto it = S().entryCounts.find(board);
  // Reads 0 until a find or download of this board has succeeded and RunCallbacks has handled it.
  return it == S().entryCounts.end() ? 0 : it->second;
}

CallId UploadLeaderboardScore(BoardHandle board, int method, int32_t score, const int32_t* details, int count) {
  Client* c = Current();
  const std::string name = BoardName(board);
  // A negative count is refused here because the cast below would turn it into a huge unsigned
  // one.
  if (!c || name.empty() || count < 0) return 0;
  return c->UploadScore(name, uint8_t(method), score, details, uint32_t(count));
}

CallId DownloadLeaderboardEntries(BoardHandle board, int range, int32_t first, int32_t last) {
  Client* c = Current();
  const std::string name = BoardName(board);
  if (!c || name.empty()) return 0;
  const CallId call = c->DownloadScores(name, uint8_t(range), first, last);
  std::lock_guard<std::mutex> lock(S().mutex);
  // Recorded like a find, so that the finished download refreshes the board's entry count.
  if (call) S().boardCalls[call] = board;
  return call;
}

bool GetDownloadedLeaderboardEntry(CallId download, int index, BoardEntry* out) {
  Client* c = Current();
  std::vector<BoardEntry> entries;
  // The entries are looked up by the call id of the download, and the index counts from 0 within
  // them. On false, out is left unchanged.
  if (!c || !c->DownloadedEntries(download, &entries) || index < 0 || size_t(index) >= entries.size()) return false;
  *out = entries[size_t(index)];
  return true;
}

CallId AttachLeaderboardUGC(BoardHandle board, ShareHandle file) {
  Client* c = Current();
  const std::string name = BoardName(board);
  return c && !name.empty() ? c->AttachFile(name, file) : 0;
}

bool RequestCurrentStats() {
  Client* c = Current();
  // True means only that the request was started. The values can be read once RunCallbacks has
  // handled the StatsReceived event.
  return c && c->RequestStats() != 0;
}

bool GetStat(const std::string& name, int32_t* value) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // Reads the local copy without asking the hub. An unknown name returns false and leaves value
  // alone.
  for (const auto& [n, v] : S().stats.stats)
    if (n == name) {
      *value = v;
      return true;
    }
  return false;
}

bool SetStat(const std::string& name, int32_t value) {
  std::lock_guard<std::mutex> lock(S().mutex);
  for (auto& [n, v] : S().stats.stats)
    if (n == name) {
      // Only the local copy changes, and GetStat sees it at once; StoreStats sends it to the hub.
      // Names not in the set are refused, not added, so the stats must have been received first.
      v = value;
      return true;
    }
  return false;
}

bool GetAchievement(const std::string& name, bool* unlocked) {
  std::lock_guard<std::mutex> lock(S().mutex);
  for (const auto& [n, v] : S().stats.achievements)
    if (n == name) {
      *unlocked = v != 0;
      return true;
    }
  return false;
}

bool SetAchievement(const std::string& name) {
  std::lock_guard<std::mutex> lock(S().mutex);
  for (auto& [n, v] : S().stats.achievements)
    if (n == name) {
      // As with SetStat, this stays local until StoreStats; setting it a second time changes
      // nothing.
      v = 1;
      return true;
    }
  return false;
}

bool StoreStats() {
  Client* c = Current();
  if (!c) return false;
  StatSet s;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    // The values are copied under the lock and sent after it is released.
    s = S().stats;
  }
  // An empty set means that no values have been received, and it is not sent.
  if (s.stats.empty() && s.achievements.empty()) return false;
  // True says that the store was started. If the hub refuses it with result 8, RunCallbacks later
  // replaces the local values with the client's last stats.
  return c->StoreStats(s) != 0;
}

}  // namespace host::online
