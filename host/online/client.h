// A signed-in connection to the hub. Connect does the key exchange (the hub's key pinned
// on first use) and the challenge sign-in, then an I/O thread reads replies and events.
// Start calls answer a call id whose result arrives as an event; blocking calls wait for
// their reply (at most the time limit) and may run on any thread. Events are queued and
// handed out only by TakeEvents, which the platform's RunCallbacks calls on the main
// thread. Lobby snapshots from replies and updates are cached for the lobby getters.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/online/peer_link.h"
#include "host/online/protocol.h"
#include "host/online/sealed_channel.h"

namespace host::online {

struct ClientOptions {
  std::string hub = "127.0.0.1";   // host[:port]
  std::string user;                 // persona name and key file name
  std::string dataDir;              // keys and pins; OnlineDataDir() when empty
  std::string peerHost = "0.0.0.0"; // where the datagram socket binds
  int timeoutMs = 10000;
};

struct ClientEvent {
  enum Kind {
    LobbyCreated, LobbyEntered, LobbyList, LobbyDataUpdate, JoinRequested, StatsReceived, StatsStored,
    FileShared, UgcDownloaded, BoardFound, ScoreUploaded, ScoresDownloaded, FileAttached, Disconnected,
  };
  Kind kind = Disconnected;
  CallId call = 0;
  uint32_t result = 0;     // 1 success, as the platform's result codes
  LobbyId lobby = 0;
  UserId member = 0;       // the member whose data changed, or the inviting user
  std::vector<LobbyId> lobbies;
  ShareHandle handle = 0;
  uint32_t size = 0;       // bytes, or a board's entry count
  int32_t score = 0;
  int32_t rank = 0;        // the new global rank of an uploaded score
  uint8_t changed = 0;     // the upload changed the stored score
};

class Client {
 public:
  Client() = default;
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool Connect(const ClientOptions& options, std::string* error);
  void Disconnect();
  bool Connected() const { return connected_.load(); }
  UserId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  PeerLink& Peers() { return peers_; }

  // Started calls: the result comes as an event with the call id.
  CallId CreateLobby(uint8_t type, uint16_t maxMembers);
  CallId JoinLobby(LobbyId lobby);
  CallId RequestLobbyList(const std::vector<LobbyFilter>& filters);
  CallId RequestStats();
  CallId StoreStats(const StatSet& stats);
  CallId FileShare(const std::string& name);
  CallId UgcDownload(ShareHandle handle);
  // Boards, by name.
  CallId FindBoard(const std::string& board);
  CallId UploadScore(const std::string& board, uint8_t method, int32_t score, const int32_t* details,
                     uint32_t count);
  CallId DownloadScores(const std::string& board, uint8_t range, int32_t first, int32_t last);
  CallId AttachFile(const std::string& board, ShareHandle file);
  // The entries a finished download (by its call) brought; the last few are kept.
  bool DownloadedEntries(CallId call, std::vector<BoardEntry>* out) const;
  // Sent without waiting.
  void LeaveLobby(LobbyId lobby);
  void SetLobbyData(LobbyId lobby, const std::string& key, const std::string& value);
  void SetMemberData(LobbyId lobby, const std::string& key, const std::string& value);
  void Invite(const std::string& persona, LobbyId lobby);

  // Blocking calls. FileWrite answers 1 written, 2 over the quota, 0 failed.
  int FileWrite(const std::string& name, const uint8_t* data, uint32_t size);
  bool FileRead(const std::string& name, std::vector<uint8_t>* out);
  bool FileDelete(const std::string& name);
  bool FileInfo(const std::string& name, bool* exists, uint32_t* size);
  bool Quota(uint64_t* total, uint64_t* available);
  bool ServerTime(uint32_t* seconds);

  // Cached lobby state (empty when unknown).
  bool GetLobby(LobbyId lobby, LobbySnapshot* out) const;
  // Statistics received last (RequestStats).
  StatSet LastStats() const;
  // Bytes of a downloaded shared file, by handle.
  bool DownloadedFile(ShareHandle handle, std::vector<uint8_t>* out) const;

  std::vector<ClientEvent> TakeEvents();

 struct Reply {
    Msg type;
    std::vector<uint8_t> body;
  };

 private:
  uint32_t SendRequest(Msg type, WireWriter& body, bool wait);
  bool WaitReply(uint32_t id, Reply* out);
  void ReadLoop();
  // False for a message the client refuses (the connection then ends).
  bool OnMessage(Msg type, uint32_t id, const std::vector<uint8_t>& body);
  void Push(ClientEvent e);
  void Fail();

  ClientOptions options_;
  int fd_ = -1;
  std::atomic<bool> connected_{false};
  UserId id_ = 0;
  std::string name_;
  SealedChannel channel_;
  std::mutex sendMutex_;
  std::thread reader_;
  PeerLink peers_;

  mutable std::mutex mutex_;
  std::condition_variable replied_;
  uint32_t nextId_ = 1;
  std::map<uint32_t, Msg> started_;    // started calls and what they asked
  std::map<uint32_t, bool> waiting_;   // blocking calls waiting for their reply
  std::map<uint32_t, Reply> replies_;
  std::deque<ClientEvent> events_;
  std::map<LobbyId, LobbySnapshot> lobbies_;
  std::map<ShareHandle, std::vector<uint8_t>> downloads_;
  std::map<CallId, std::vector<BoardEntry>> entries_;
  StatSet stats_;
};

// Reads one sealed message of the hub as the client does (fuzzing and tests): answers
// false for a message the client would refuse.
bool ParseHubMessage(const uint8_t* data, size_t size);

}  // namespace host::online
